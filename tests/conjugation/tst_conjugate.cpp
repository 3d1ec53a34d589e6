// The conjugation service: normalising the card text, handing it to the engine
// of its language, the German and Italian notices, refused codes and texts of
// any length.
#include "conjugation/Conjugate.h"
#include "platform/Cp1252.h"

#include "support/ConjRecorder.h"
#include "support/TestMain.h"

#include <QList>
#include <QTest>

#include <cstring>
#include <string>
#include <vector>

using namespace ql;

namespace {

// Converts UTF-8 test text to the code page 1252 bytes passed to Conjugate. Q_ASSERT stops a debug
// build when a character has no such byte; in a release build the check compiles away and out is
// used as is.
std::string cp(const QString& utf8)
{
    std::string out;
    const bool ok = utf8ToCp1252(utf8.toStdString(), out);
    Q_ASSERT(ok);
    return out;
}

// Converts row bytes back, so they can be compared with QString expectations.
QString utf(std::string_view bytes) { return QString::fromStdString(cp1252ToUtf8(bytes)); }

using Recorder = ql::test::ConjRecorder;

// True only when every form row and phrase row holds a NUL inside its kConjRowSize bytes. strnlen
// returns the full size when there is no NUL, and that fails the check.
bool rowsBounded(const ConjResult& r)
{
    for (size_t row = 0; row < kConjRows; ++row)
        if (strnlen(r.Forms[row].data(), kConjRowSize) >= size_t(kConjRowSize) ||
            strnlen(r.Phrases[row].data(), kConjRowSize) >= size_t(kConjRowSize))
            return false;
    return true;
}

// The part of text that a row can hold: kConjRowSize - 1 bytes, leaving room for the closing NUL.
std::string_view cut(const std::string& text) { return std::string_view(text).substr(0, kConjRowSize - 1); }

} // namespace

class TestConjugate : public QObject {
    Q_OBJECT
private slots:
    void noticesStartDisarmed(); // must run first: nothing has armed them yet
    void notices_data();
    void notices();
    void noticeWaitsWhileMessagesAreOff();
    void noticesAreSeparate();
    void normalised_data();
    void normalised();
    void workingCopy_data();
    void workingCopy();
    void callerTextKept_data();
    void callerTextKept();
    void failedCallLeavesNoFlags();
    void badCodes_data();
    void badCodes();
    void longTexts();
};

// QtTest runs private slots in declaration order, so this test sees the notices before any test
// here arms them. German (2) and Italian (3) are refused without a message.
void TestConjugate::noticesStartDisarmed()
{
    Recorder messages;
    ConjResult r;
    QVERIFY(!Conjugate(2, "sprechen", TensePresent, r, &messages));
    QVERIFY(!Conjugate(3, "parlare", TensePresent, r, &messages));
    QCOMPARE(messages.shown.size(), 0);
}

void TestConjugate::notices_data()
{
    QTest::addColumn<int>("lang");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("caption");
    QTest::newRow("German") << 2 << QStringLiteral("German verb conjugation is not supported.") << QStringLiteral("German");
    QTest::newRow("Italian") << 3 << QStringLiteral("Italian verb conjugation is not supported.") << QStringLiteral("Italian");
}

// Shown once per arming, with the exclamation icon.
void TestConjugate::notices()
{
    QFETCH(int, lang);
    QFETCH(QString, text);
    QFETCH(QString, caption);
    Recorder messages;
    ConjResult r;
    // Each arming adds exactly one message, however many tenses are tried. After the n-th arming
    // shown holds n entries, and the last one has this language's text and caption.
    for (int opening = 1; opening <= 3; ++opening) {
        ArmConjugationNotices();
        for (int tense = 0; tense < kConjTenses; ++tense)
            QVERIFY(!Conjugate(lang, "verb", tense, r, &messages));
        QCOMPARE(messages.shown.size(), opening);
        QCOMPARE(messages.shown.last().text, text);
        QCOMPARE(messages.shown.last().caption, caption);
        QVERIFY(messages.shown.last().icon == ConjIcon::Exclamation);
    }
}

// A silent call does not use the notice up.
void TestConjugate::noticeWaitsWhileMessagesAreOff()
{
    ArmConjugationNotices();
    ConjResult r;
    // Calls without a message sink (nullptr) leave the armed notice in place. So the first call
    // with the recorder still shows it and the second does not, one message in all.
    QVERIFY(!Conjugate(2, "sprechen", TensePresent, r, nullptr));
    QVERIFY(!Conjugate(2, "sprechen", TenseFuture, r, nullptr));
    Recorder messages;
    QVERIFY(!Conjugate(2, "sprechen", TensePresent, r, &messages));
    QVERIFY(!Conjugate(2, "sprechen", TensePresent, r, &messages));
    QCOMPARE(messages.shown.size(), 1);
}

void TestConjugate::noticesAreSeparate()
{
    ArmConjugationNotices();
    Recorder messages;
    ConjResult r;
    // German and Italian keep separate notices. Two calls for each still give one message per
    // language, in call order.
    QVERIFY(!Conjugate(2, "sprechen", TensePresent, r, &messages));
    QVERIFY(!Conjugate(2, "gehen", TensePresent, r, &messages));
    QVERIFY(!Conjugate(3, "parlare", TensePresent, r, &messages));
    QVERIFY(!Conjugate(3, "andare", TensePresent, r, &messages));
    QCOMPARE(messages.shown.size(), 2);
    QCOMPARE(messages.shown[0].caption, QStringLiteral("German"));
    QCOMPARE(messages.shown[1].caption, QStringLiteral("Italian"));
    // Spanish never shows them.
    ArmConjugationNotices();
    // Spanish (4) succeeds and adds no message, even straight after arming.
    QVERIFY(Conjugate(4, "hablar", TensePresent, r, &messages));
    QCOMPARE(messages.shown.size(), 2);
}

// The engine sees the lower-cased text, cut at the first ',' or ';'.
void TestConjugate::normalised_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("infinitive");
    const auto row = [](const char* name, const char* text, const char* first, const char* infinitive) {
        QTest::newRow(name) << QString::fromUtf8(text) << QString::fromUtf8(first) << QString::fromUtf8(infinitive);
    };
    row("upper ASCII", "HABLAR", "hablo", "hablar");
    row("mixed case", "Hablar", "hablo", "hablar");
    row("upper Í", "OÍR", "oigo", "oír");
    row("upper Ñ", "REÑIR", "riño", "reñir");
    row("upper Ü", "ARGÜIR", "arguyo", "argüir");
    row("comma", "hablar, charlar", "hablo", "hablar");
    row("comma without blank", "pensar,creer", "pienso", "pensar");
    row("semicolon", "pensar; creer", "pienso", "pensar");
    // Whichever of ',' or ';' comes first ends the text. Here the semicolon is first, so only "ir"
    // is conjugated.
    row("semicolon before comma", "ir; andar, caminar", "voy", "ir");
    // Words before the comma stay together. The first word is conjugated and "que" is kept, giving
    // "tengo que".
    row("words before the comma", "Tener que, deber", "tengo que", "tener que");
}

void TestConjugate::normalised()
{
    QFETCH(QString, text);
    QFETCH(QString, first);
    QFETCH(QString, infinitive);
    ConjResult r;
    // Row 0 holds the first-person form and form 8 the lower-cased infinitive. Phrase 8 keeps text
    // as given, with its capitals and second alternative.
    QVERIFY(Conjugate(4, cp(text), TensePresent, r));
    QCOMPARE(utf(r.form(0)), first);
    QCOMPARE(utf(r.form(8)), infinitive);
    QCOMPARE(utf(r.phrase(8)), text);
}

// What the engine was handed shows in its refusal message.
void TestConjugate::workingCopy_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("tooLong");
    QTest::newRow("accented capitals") << QStringLiteral("ÀÁÂÃÄÇÈÉÊËÌÍÎÏÑÒÓÔÕÖÙÚÛÜÝ")
                                       << QStringLiteral("àáâãäçèéêëìíîïñòóôõöùúûüý") << true;
    // Only capitals with a lower-case partner in the mapping are lowered; in this row just X and Y
    // change.
    QTest::newRow("capitals without partner") << QStringLiteral("XÅÆÐ×ØÞßY") << QStringLiteral("xÅÆÐ×ØÞßy") << false;
    QTest::newRow("cut at comma") << QStringLiteral("CASA, CASAR") << QStringLiteral("casa") << false;
    QTest::newRow("cut at semicolon") << QStringLiteral("Mesa;mesar") << QStringLiteral("mesa") << false;
    const QString long40 = QStringLiteral("abcdefghijklmnopqrstuvwxyzabcdefghijklmn");
    // The refusal shows the text cut to 35 characters, so the 40 letters become their first 35. In
    // the next row the comma at position 41 already lies past the cut.
    QTest::newRow("cut to 35") << long40 << long40.left(35) << true;
    QTest::newRow("cut to 35 before comma") << long40 + QStringLiteral(",x") << long40.left(35) << true;
}

void TestConjugate::workingCopy()
{
    QFETCH(QString, text);
    QFETCH(QString, word);
    QFETCH(bool, tooLong);
    Recorder messages;
    ConjResult r;
    QVERIFY(!Conjugate(4, cp(text), TensePresent, r, &messages));
    QCOMPARE(messages.shown.size(), 1);
    // Rows with tooLong set expect the "Spanish infinitive" wording; the others expect the plain
    // "an infinitive" one.
    const QString expected = tooLong ? QStringLiteral("The word [ %1 ] is not a Spanish infinitive.")
                                     : QStringLiteral("The word [ %1 ] is not an infinitive.");
    QCOMPARE(messages.shown[0].text, expected.arg(word));
}

// Row 8 of the phrases keeps the caller's text, whatever the language and the
// outcome; a failed call leaves the text in every row.
void TestConjugate::callerTextKept_data()
{
    QTest::addColumn<int>("lang");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("spanishSuccess");
    QTest::newRow("Spanish verb") << 4 << QStringLiteral("Tener que, deber") << true;
    QTest::newRow("Spanish noun") << 4 << QStringLiteral("la Casa") << false;
    QTest::newRow("German") << 2 << QStringLiteral("Sprechen, reden") << false;
    QTest::newRow("Italian") << 3 << QStringLiteral("Parlare") << false;
    // Language 7 is no valid code, yet phrase 8 still receives the text.
    QTest::newRow("bad language") << 7 << QStringLiteral("Hablar") << false;
}

void TestConjugate::callerTextKept()
{
    QFETCH(int, lang);
    QFETCH(QString, text);
    QFETCH(bool, spanishSuccess);
    ConjResult r;
    const bool ok = Conjugate(lang, cp(text), TensePresent, r);
    QCOMPARE(ok, spanishSuccess);
    QCOMPARE(utf(r.phrase(8)), text);
    // Outside Spanish a failed call copies the text into every form row and phrase row. Spanish
    // failures are checked only for phrase 8.
    if (!ok && lang != 4) {
        for (int row = 0; row < kConjRows; ++row) {
            QCOMPARE(utf(r.form(row)), text);
            QCOMPARE(utf(r.phrase(row)), text);
        }
    }
}

void TestConjugate::failedCallLeavesNoFlags()
{
    // The same ConjResult goes through every call. Ser's preterite sets Irregular[0] and model 72,
    // and lavarse sets Reflexive. The failed German call must then reset the model to 0, clear
    // Reflexive and zero every Irregular flag.
    ConjResult r;
    QVERIFY(Conjugate(4, "lavarse", TensePreterite, r));
    QVERIFY(Conjugate(4, "ser", TensePreterite, r));
    QVERIFY(r.Irregular[0]);
    QCOMPARE(r.Model, 72);
    QVERIFY(Conjugate(4, "lavarse", TensePresent, r));
    QVERIFY(r.Reflexive);
    QVERIFY(!Conjugate(2, "sprechen", TensePresent, r));
    QCOMPARE(r.Model, 0);
    QVERIFY(!r.Reflexive);
    for (uint8_t flag : r.Irregular)
        QCOMPARE(int(flag), 0);
}

void TestConjugate::badCodes_data()
{
    QTest::addColumn<int>("lang");
    QTest::addColumn<int>("tense");
    // Language codes run from 0 to 4, so -1, 5 and 1000 fall outside.
    QTest::newRow("language -1") << -1 << 0;
    QTest::newRow("language 5") << 5 << 0;
    QTest::newRow("language 1000") << 1000 << 0;
    QTest::newRow("Spanish tense -1") << 4 << -1;
    // Spanish tenses run from 0 to 8, so 9 is the first bad code.
    QTest::newRow("Spanish tense 9") << 4 << 9;
    QTest::newRow("Spanish tense 1000") << 4 << 1000;
    QTest::newRow("English tense 9") << 0 << 9;
    QTest::newRow("French tense -5") << 1 << -5;
    QTest::newRow("German tense 9") << 2 << 9;
    QTest::newRow("Italian tense -1") << 3 << -1;
}

// Refused before any engine or notice.
void TestConjugate::badCodes()
{
    QFETCH(int, lang);
    QFETCH(int, tense);
    // The notices are armed, so a message here would mean a notice slipped past the code check.
    ArmConjugationNotices();
    Recorder messages;
    ConjResult r;
    QVERIFY(!Conjugate(lang, "hablar", tense, r, &messages));
    QCOMPARE(messages.shown.size(), 0);
    // Even a refused code leaves the text in phrase 8, and every row stays terminated.
    QCOMPARE(utf(r.phrase(8)), QStringLiteral("hablar"));
    QVERIFY(rowsBounded(r));
}

// No text, however long or strange, makes any row overflow, in any language
// and tense; row 8 of the phrases always holds the text (cut to the row).
void TestConjugate::longTexts()
{
    std::vector<std::string> texts;
    // Edge texts: empty, far longer than a row, 63 and 64 bytes, nothing but commas or blanks, and
    // verbs followed by long tails or runs of blanks.
    texts.push_back(std::string());
    texts.push_back(std::string(1000, 'a'));
    texts.push_back(std::string(63, 'x'));
    texts.push_back(std::string(64, 'x'));
    texts.push_back(std::string(200, ','));
    texts.push_back(std::string(200, ' '));
    std::string s = "tener";
    while (s.size() < 300)
        s += " que";
    texts.push_back(s);
    texts.push_back("hablarse" + std::string(100, ' ') + "de");
    texts.push_back("ir " + std::string(500, 'z'));
    texts.push_back("abcdefghijklmnopqrar" + std::string(40, 'e'));
    texts.push_back("abcdefghijklmnopqrar muy muy muy muy muy muy largo");
    texts.push_back("mantener que                                                    x");
    texts.push_back("to " + std::string(300, 'w'));
    texts.push_back("se " + std::string(300, 'e') + "r");
    texts.push_back("s'" + std::string(30, 'a') + "er");
    // Pseudo-random bytes, the same on every run.
    uint32_t seed = 12345;
    // Text n has n % 90 bytes, from 0 to 89. Each byte is bits 16 to 23 of the next seed and may
    // be any value, NUL included. Every third non-empty text gets "ar" appended.
    for (int n = 0; n < 300; ++n) {
        std::string t;
        const int len = n % 90;
        for (int i = 0; i < len; ++i) {
            // uint32_t arithmetic wraps modulo 2^32, so the byte sequence is the same on every
            // platform.
            seed = seed * 1103515245u + 12345u;
            t.push_back(static_cast<char>((seed >> 16) & 0xFF));
        }
        if (n % 3 == 0 && !t.empty())
            t += "ar";
        texts.push_back(t);
    }

    ConjResult r;
    Recorder messages;
    for (const std::string& text : texts) {
        // Codes -1 to 5 cover every language plus one bad code below and one above. Tenses from -1
        // to kConjTenses likewise add one bad code on each side.
        for (int lang = -1; lang <= 5; ++lang) {
            for (int tense = -1; tense <= kConjTenses; ++tense) {
                // Messages are on for odd tenses. In C++ -1 % 2 is -1, which counts as true, so
                // tense -1 also runs with the recorder. The return value is ignored because only
                // row bounds and phrase 8 are checked.
                Conjugate(lang, text, tense, r, tense % 2 ? &messages : nullptr);
                QVERIFY(rowsBounded(r));
                const std::string_view kept = cut(text);
                // A NUL inside the text ends the kept phrase, so for "ab\0cd" phrase 8 holds "ab".
                // kept views text, which stays alive for the whole comparison.
                QVERIFY(r.phrase(8) == kept.substr(0, strnlen(kept.data(), kept.size())));
            }
        }
    }
}

QL_CORE_TEST_MAIN(TestConjugate)
#include "tst_conjugate.moc"
