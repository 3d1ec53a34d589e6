// Input text shown in messages: escaped, quoted and cut to a readable length.
#include "platform/MessageText.h"

#include "support/TestMain.h"

#include <QTest>
#include <string>

using namespace ql;

namespace {
// Views the bytes including any NULs, and stays valid only while the QByteArray lives.
std::string_view view(const QByteArray& a) { return std::string_view(a.constData(), static_cast<size_t>(a.size())); }
QByteArray qb(const std::string& s) { return QByteArray(s.data(), static_cast<qsizetype>(s.size())); }
} // namespace

class TestMessageText : public QObject {
    Q_OBJECT
private slots:
    void quote_data();
    void quote();
    void longTextIsCut_data();
    void longTextIsCut();
    void hugeTextGivesAShortQuote();
    void escapeKeepsTheWholeText_data();
    void escapeKeepsTheWholeText();
    void decode_data();
    void decode();
};

// plain is expected to be true only for rows whose only escapes are the quote mark and the
// backslash, as the last row shows.
void TestMessageText::quote_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("quoted");
    QTest::addColumn<bool>("plain");
    QTest::newRow("plain") << QByteArray("hablar") << QByteArray("\"hablar\"") << true;
    QTest::newRow("empty") << QByteArray() << QByteArray("\"\"") << true;
    // The literal is split after \xA9 because the C++ hex escape would otherwise also take in the
    // following "f". Rows 475, 476 and 478 are split for the same reason.
    QTest::newRow("accents stay") << QByteArray("pr\xC3\xA9" "f\xC3\xA9rer") << QByteArray("\"pr\xC3\xA9" "f\xC3\xA9rer\"") << true;
    QTest::newRow("euro and CJK stay") << QByteArray("\xE2\x82\xAC \xE6\x97\xA5") << QByteArray("\"\xE2\x82\xAC \xE6\x97\xA5\"") << true;
    QTest::newRow("tab, CR, LF") << QByteArray("a\tb\rc\nd") << QByteArray("\"a\\tb\\rc\\nd\"") << false;
    // The explicit length 7 keeps the NUL byte, which is shown as \x00.
    QTest::newRow("NUL") << QByteArray("hab\0lar", 7) << QByteArray("\"hab\\x00lar\"") << false;
    QTest::newRow("ESC sequence") << QByteArray("\x1b]0;owned\x07") << QByteArray("\"\\x1b]0;owned\\x07\"") << false;
    QTest::newRow("clear screen") << QByteArray("\x1b[2J") << QByteArray("\"\\x1b[2J\"") << false;
    QTest::newRow("DEL") << QByteArray("a\x7f") << QByteArray("\"a\\x7f\"") << false;
    QTest::newRow("C1 CSI") << QByteArray("a\xC2\x9B" "2J") << QByteArray("\"a\\u009b2J\"") << false;
    QTest::newRow("right-to-left override") << QByteArray("abc\xE2\x80\xAE" "fed") << QByteArray("\"abc\\u202efed\"") << false;
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBFx") << QByteArray("\"\\ufeffx\"") << false;
    QTest::newRow("invalid byte") << QByteArray("sp\xFF" "eak") << QByteArray("\"sp\\xffeak\"") << false;
    QTest::newRow("lone continuation") << QByteArray("\x80") << QByteArray("\"\\x80\"") << false;
    QTest::newRow("truncated sequence") << QByteArray("ni\xC3") << QByteArray("\"ni\\xc3\"") << false;
    QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << QByteArray("\"\\xc0\\xaf\"") << false;
    // An encoded surrogate is not decoded; each of its three bytes is escaped separately.
    QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << QByteArray("\"\\xed\\xa0\\x80\"") << false;
    QTest::newRow("cp1252 byte") << QByteArray("ni\xF1o") << QByteArray("\"ni\\xf1o\"") << false;
    QTest::newRow("quote and backslash") << QByteArray("say \"a\\b\"") << QByteArray("\"say \\\"a\\\\b\\\"\"") << true;
}

void TestMessageText::quote()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, quoted);
    QFETCH(bool, plain);
    QCOMPARE(qb(quoteText(view(text))), quoted);
    QCOMPARE(isPlainText(view(text)), plain);
    // Other marks, and none.
    const QByteArray inner = quoted.mid(1, quoted.size() - 2);
    // Rows containing either mark are skipped, because the escaping would then depend on which
    // mark is used. Otherwise a single quote must wrap the same inner text, and '\0' must add no
    // marks at all.
    if (!text.contains('"') && !text.contains('\'')) {
        QCOMPARE(qb(quoteText(view(text), '\'')), "'" + inner + "'");
        QCOMPARE(qb(quoteText(view(text), '\0')), inner);
    }
}

// The default width is 60 characters. A cut puts the closing mark before "..." and never splits a
// character or an escape.
void TestMessageText::longTextIsCut_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("quoted");
    const QByteArray a60(60, 'a');
    QTest::newRow("60 characters fit") << a60 << "\"" + a60 + "\"";
    QTest::newRow("61 are cut") << a60 + "b" << "\"" + a60 + "\"...";
    const QByteArray n60 = QByteArray("\xC3\xB1").repeated(60); // ñ, two bytes each
    QTest::newRow("60 two-byte characters fit") << n60 << "\"" + n60 + "\"";
    QTest::newRow("cut between two-byte characters") << n60 + "x" << "\"" + n60 + "\"...";
    // 57 plus two euro signs is 59 characters in 63 bytes. The third euro makes 60, which still
    // fits, so the cut falls before the "x".
    const QByteArray e59 = QByteArray(57, 'e') + "\xE2\x82\xAC\xE2\x82\xAC"; // 59 characters, the last two of 3 bytes
    QTest::newRow("cut after a three-byte character") << e59 + "\xE2\x82\xAC" "x" << "\"" + e59 + "\xE2\x82\xAC\"...";
    // \x1b takes four columns, and 58 + 4 = 62 exceeds 60, so the whole escape is dropped rather
    // than partly printed.
    QTest::newRow("escape counts its width") << QByteArray(58, 'a') + "\x1b" << "\"" + QByteArray(58, 'a') + "\"...";
    // Here 56 + 4 = 60 fits exactly, so the escape is shown and there is no "...".
    QTest::newRow("escape that fits") << QByteArray(56, 'a') + "\x1b" << "\"" + QByteArray(56, 'a') + "\\x1b\"";
    // 59 letters plus one emoji is exactly 60 characters, so the second emoji is dropped whole.
    QTest::newRow("four-byte character not split") << QByteArray(59, 'a') + "\xF0\x9F\x98\x80\xF0\x9F\x98\x80"
                                                   << "\"" + QByteArray(59, 'a') + "\xF0\x9F\x98\x80\"...";
}

void TestMessageText::longTextIsCut()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, quoted);
    QCOMPARE(qb(quoteText(view(text))), quoted);
}

void TestMessageText::hugeTextGivesAShortQuote()
{
    const QByteArray line(50 * 1024 * 1024, 'x');
    const std::string q = quoteText(view(line));
    // Even 50 MiB gives 65 bytes: two marks, 60 characters and "...".
    QCOMPARE(q.size(), size_t(1 + 60 + 1 + 3));
    // The third argument sets the width, so "abcdef" with width 3 gives "abc" followed by "...".
    QCOMPARE(qb(quoteText("abcdef", '"', 3)), QByteArray("\"abc\"..."));
}

// escapeText escapes control characters and invalid bytes like quoteText, but adds no marks,
// leaves quotes and backslashes alone, and never cuts.
void TestMessageText::escapeKeepsTheWholeText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("escaped");
    QTest::newRow("plain path") << QByteArray("/tmp/cards.txt") << QByteArray("/tmp/cards.txt");
    QTest::newRow("backslash and quotes stay") << QByteArray("a\\b \"c\"") << QByteArray("a\\b \"c\"");
    QTest::newRow("escape sequence") << QByteArray("x\x1b]2;title\x07.txt") << QByteArray("x\\x1b]2;title\\x07.txt");
    QTest::newRow("invalid byte") << QByteArray("ni\xF1o.txt") << QByteArray("ni\\xf1o.txt");
    QTest::newRow("long name is not cut") << QByteArray(300, 'n') << QByteArray(300, 'n');
}

void TestMessageText::escapeKeepsTheWholeText()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, escaped);
    QCOMPARE(qb(escapeText(view(text))), escaped);
}

// length is the number of bytes decodeUtf8 consumed, or 0 on rejection; codePoint is checked only
// when length is positive.
void TestMessageText::decode_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("length");
    QTest::addColumn<uint>("codePoint");
    QTest::newRow("ASCII") << QByteArray("a") << 1 << 0x61u;
    QTest::newRow("NUL") << QByteArray(1, '\0') << 1 << 0u;
    QTest::newRow("two bytes") << QByteArray("\xC3\xB1") << 2 << 0xF1u;
    QTest::newRow("three bytes") << QByteArray("\xE2\x82\xAC") << 3 << 0x20ACu;
    // F4 8F BF BF is U+10FFFF, the highest code point, while F4 90 80 80 just past it is rejected.
    QTest::newRow("four bytes") << QByteArray("\xF4\x8F\xBF\xBF") << 4 << 0x10FFFFu;
    QTest::newRow("past U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << 0 << 0u;
    QTest::newRow("overlong") << QByteArray("\xE0\x80\xAF") << 0 << 0u;
    QTest::newRow("surrogate") << QByteArray("\xED\xBF\xBF") << 0 << 0u;
    QTest::newRow("truncated") << QByteArray("\xE2\x82") << 0 << 0u;
    QTest::newRow("continuation") << QByteArray("\xBF") << 0 << 0u;
}

void TestMessageText::decode()
{
    QFETCH(QByteArray, text);
    QFETCH(int, length);
    QFETCH(uint, codePoint);
    char32_t cp = 0;
    // The 0 argument is the byte position at which decoding starts.
    QCOMPARE(int(decodeUtf8(view(text), 0, cp)), length);
    if (length > 0)
        QCOMPARE(uint(cp), codePoint);
}

QL_CORE_TEST_MAIN(TestMessageText)
#include "tst_messagetext.moc"
