// Code page 1252 <-> UTF-8 conversion and the code-page case mapping.
#include "platform/Cp1252.h"

#include "support/TestMain.h"

#include <QTest>
#include <string>

using namespace ql;

namespace {
// Copies the bytes into a std::string using the explicit size, so embedded NUL bytes are kept
// instead of ending the string early.
std::string bytes(const QByteArray& a) { return std::string(a.constData(), static_cast<size_t>(a.size())); }
// The reverse of bytes(); the explicit size keeps any NUL bytes, so QCOMPARE sees the whole
// content.
QByteArray qbytes(const std::string& s) { return QByteArray(s.data(), static_cast<qsizetype>(s.size())); }
} // namespace

// QtTest runs each slot with a matching _data function once per row of that table, and the slot
// reads the row's columns with QFETCH.
class TestCp1252 : public QObject {
    Q_OBJECT
private slots:
    void toUtf8_data();
    void toUtf8();
    void everyByteRoundTrips();
    void badUtf8_data();
    void badUtf8();
    void caseMapping_data();
    void caseMapping();
    void caseWithoutPartner_data();
    void caseWithoutPartner();
};

// Each row pairs a code page 1252 input with its expected UTF-8, and the slot checks both
// directions, so the UTF-8 must convert back to exactly the input bytes.
void TestCp1252::toUtf8_data()
{
    QTest::addColumn<QByteArray>("cp1252");
    QTest::addColumn<QByteArray>("utf8");
    QTest::newRow("ascii") << QByteArray("El nino") << QByteArray("El nino");
    // Worked bytes: 0xF1 (ñ) becomes C3 B1, 0xBF (¿) becomes C2 BF and 0xE9 (é) becomes C3 A9,
    // while ASCII passes through unchanged.
    QTest::newRow("latin-1 letters") << QByteArray("El ni\xF1o \xBFqu\xE9?") << QByteArray("El ni\xC3\xB1o \xC2\xBFqu\xC3\xA9?");
    QTest::newRow("euro") << QByteArray("\x80") << QByteArray("\xE2\x82\xAC");
    QTest::newRow("curly quotes") << QByteArray("\x93x\x94") << QByteArray("\xE2\x80\x9Cx\xE2\x80\x9D");
    QTest::newRow("capital y diaeresis") << QByteArray("\x9F") << QByteArray("\xC5\xB8");
    // 0x81 and 0x9D have no assigned character, so they are expected to become the C1 control of
    // the same value (U+0081 is C2 81). This keeps them convertible in both directions.
    QTest::newRow("unassigned 0x81 is C1") << QByteArray("\x81") << QByteArray("\xC2\x81");
    QTest::newRow("unassigned 0x9D is C1") << QByteArray("\x9D") << QByteArray("\xC2\x9D");
    // Empty input must give empty output, and converting it back must still report success.
    QTest::newRow("empty") << QByteArray() << QByteArray();
}

void TestCp1252::toUtf8()
{
    QFETCH(QByteArray, cp1252);
    QFETCH(QByteArray, utf8);
    QCOMPARE(qbytes(cp1252ToUtf8(bytes(cp1252))), utf8);
    std::string back;
    // The sentinel 99 shows whether utf8ToCp1252 writes the offset argument on success, which it
    // must not do.
    size_t bad = 99;
    QVERIFY(utf8ToCp1252(bytes(utf8), back, &bad));
    QCOMPARE(qbytes(back), cp1252);
    QCOMPARE(bad, size_t(99)); // untouched on success
}

// Converts all 256 byte values to UTF-8 and back, and requires the result to be identical, so no
// two bytes may map to the same character. This also calls utf8ToCp1252 without the offset
// pointer.
void TestCp1252::everyByteRoundTrips()
{
    std::string all;
    for (int c = 0; c < 256; ++c)
        all.push_back(static_cast<char>(c));
    std::string back;
    QVERIFY(utf8ToCp1252(cp1252ToUtf8(all), back));
    QCOMPARE(qbytes(back), qbytes(all));
}

// offset is the byte index at which the first sequence that cannot be converted starts. For a
// truncated sequence this is where the sequence begins, not where the bad byte sits: in "E2 82 z"
// it is 0, not 2.
void TestCp1252::badUtf8_data()
{
    QTest::addColumn<QByteArray>("utf8");
    QTest::addColumn<int>("offset");
    QTest::newRow("stray continuation") << QByteArray("ab\x80") << 2;
    QTest::newRow("invalid byte") << QByteArray("a\xFFz") << 1;
    QTest::newRow("truncated at end") << QByteArray("abc\xC3") << 3;
    QTest::newRow("truncated in middle") << QByteArray("\xE2\x82z") << 0;
    QTest::newRow("overlong two bytes") << QByteArray("x\xC0\xAF") << 1;
    QTest::newRow("overlong three bytes") << QByteArray("\xE0\x80\xAF") << 0;
    QTest::newRow("surrogate") << QByteArray("ok\xED\xA0\x80") << 2;
    QTest::newRow("beyond U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << 0;
    // "n", "i", the two bytes of ñ, "o" and the space fill indexes 0 to 5, and they all convert.
    // The CJK character starting at index 6 is therefore the first failure.
    QTest::newRow("no byte: CJK") << QByteArray("ni\xC3\xB1o \xE4\xB8\xAD") << 6;
    QTest::newRow("no byte: emoji") << QByteArray("\xF0\x9F\x98\x80") << 0;
    // U+0080 is valid UTF-8 but still fails, because byte 0x80 holds the euro sign and is not one
    // of the unassigned bytes that carry a C1 control.
    QTest::newRow("no byte: U+0080") << QByteArray("\xC2\x80") << 0;
    QTest::newRow("no byte: Cyrillic") << QByteArray("a\xD0\x96") << 1;
}

void TestCp1252::badUtf8()
{
    QFETCH(QByteArray, utf8);
    QFETCH(int, offset);
    std::string out;
    // The sentinel 12345 must be overwritten with the row's offset when conversion fails.
    size_t bad = 12345;
    QVERIFY(!utf8ToCp1252(bytes(utf8), out, &bad));
    QCOMPARE(bad, size_t(offset));
    // Repeats the call without the offset pointer and expects the same failure.
    QVERIFY(!utf8ToCp1252(bytes(utf8), out)); // the offset is optional
}

void TestCp1252::caseMapping_data()
{
    QTest::addColumn<int>("upper");
    QTest::addColumn<int>("lower");
    QTest::newRow("A") << int('A') << int('a');
    QTest::newRow("Z") << int('Z') << int('z');
    QTest::newRow("A grave") << 0xC0 << 0xE0;
    QTest::newRow("N tilde") << 0xD1 << 0xF1;
    QTest::newRow("O diaeresis") << 0xD6 << 0xF6;
    QTest::newRow("Thorn") << 0xDE << 0xFE;
    QTest::newRow("S caron") << 0x8A << 0x9A;
    QTest::newRow("OE") << 0x8C << 0x9C;
    QTest::newRow("Z caron") << 0x8E << 0x9E;
    // The pairs do not share one offset: A to a is 0x20, S caron 0x8A to 0x9A is 0x10, and Y
    // diaeresis 0x9F to 0xFF is 0x60. A mapping by arithmetic alone would not pass.
    QTest::newRow("Y diaeresis") << 0x9F << 0xFF;
}

// Checks both directions, and also that lowering a lowercase byte or raising an uppercase byte
// leaves it unchanged.
void TestCp1252::caseMapping()
{
    QFETCH(int, upper);
    QFETCH(int, lower);
    QCOMPARE(int(cp1252Lower(static_cast<unsigned char>(upper))), lower);
    QCOMPARE(int(cp1252Upper(static_cast<unsigned char>(lower))), upper);
    QCOMPARE(int(cp1252Lower(static_cast<unsigned char>(lower))), lower);
    QCOMPARE(int(cp1252Upper(static_cast<unsigned char>(upper))), upper);
}

// These bytes must map to themselves. 0xD7 sits among the capitals 0xC0 to 0xDE and 0xF7 among the
// lowercase letters, so a range-based mapping has to skip them.
void TestCp1252::caseWithoutPartner_data()
{
    QTest::addColumn<int>("c");
    QTest::newRow("digit") << int('7');
    QTest::newRow("bracket") << int('[');
    QTest::newRow("at") << int('@');
    QTest::newRow("multiply") << 0xD7;
    QTest::newRow("divide") << 0xF7;
    QTest::newRow("sharp s") << 0xDF;
    QTest::newRow("inverted question") << 0xBF;
    QTest::newRow("euro") << 0x80;
}

// Both cp1252Lower and cp1252Upper must return c unchanged.
void TestCp1252::caseWithoutPartner()
{
    QFETCH(int, c);
    QCOMPARE(int(cp1252Lower(static_cast<unsigned char>(c))), c);
    QCOMPARE(int(cp1252Upper(static_cast<unsigned char>(c))), c);
}

QL_CORE_TEST_MAIN(TestCp1252)
#include "tst_cp1252.moc"
