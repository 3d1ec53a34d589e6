// The assistants' speech markup: the prefix and the abbreviations of AgentSpeak,
// the Slower/Faster steps of the popup menu and the tag parser.
#include "speech/SpeechText.h"

#include "support/TestMain.h"

#include <QStringList>
#include <QTest>
#include <string>

using namespace ql;

namespace {
// Both copies use an explicit length, so zero bytes and bytes above 127 pass through unchanged.
std::string bytes(const QByteArray& a) { return std::string(a.constData(), static_cast<size_t>(a.size())); }
QByteArray qbytes(const std::string& s) { return QByteArray(s.data(), static_cast<qsizetype>(s.size())); }

// One piece as "spoken|shown|pause|e" ("-" instead of "e" without emphasis).
QStringList describe(const Utterance& u)
{
    QStringList out;
    // fromLatin1 maps each byte to one character, so code-page bytes reach the comparison one to
    // one.
    for (const SpeechPiece& p : u.pieces)
        out << QString::fromLatin1(qbytes(p.spoken)) + '|' + QString::fromLatin1(qbytes(p.shown)) + '|' +
                   QString::number(p.pauseMs) + '|' + (p.emphasis ? 'e' : '-');
    return out;
}
} // namespace

class TestSpeechText : public QObject {
    Q_OBJECT
private slots:
    void speakText_data();
    void speakText();
    void speakWideText_data();
    void speakWideText();
    void mapAbbreviationKeepsBalloon();
    void slower_data();
    void slower();
    void faster_data();
    void faster();
    void slowerFourTimes();
    void parse_data();
    void parse();
    void pieces_data();
    void pieces();
    void agentStates();
};

// agentSpeakText puts a speed tag and a pitch tag in front of the text. Empty text becomes the
// repeat tag alone, with no prefix, whatever the speed and pitch.
void TestSpeechText::speakText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("pitch");
    QTest::addColumn<QByteArray>("expected");

    // The prefixes expected for the pairs 67/130 and 156/50, used by rows that pass those values.
    const QByteArray p0 = "\\spd=67\\\\pit=130\\"; // assistant 0's defaults
    const QByteArray p1 = "\\spd=156\\\\pit=50\\"; // assistant 1's defaults

    QTest::newRow("empty repeats, assistant 0") << QByteArray() << 67 << 130 << QByteArray("\\lst\\");
    QTest::newRow("empty repeats, assistant 1") << QByteArray() << 156 << 50 << QByteArray("\\lst\\");
    QTest::newRow("plain") << QByteArray("hola") << 67 << 130 << p0 + "hola";
    QTest::newRow("other values") << QByteArray("hi") << 250 << 75 << QByteArray("\\spd=250\\\\pit=75\\hi");
    QTest::newRow("cp1252 kept") << QByteArray("ni\xF1o") << 156 << 50 << p1 + "ni\xF1o";
    // A single blank is not empty, so it gets the prefix rather than the repeat tag.
    QTest::newRow("single blank") << QByteArray(" ") << 156 << 50 << p1 + " ";

    // The seven rows, each at the start of the text.
    QTest::newRow("two blanks ud") << QByteArray("  ud habla") << 67 << 130 << p0 + "usted habla";
    QTest::newRow("uds") << QByteArray("uds hablan") << 67 << 130 << p0 + "ustedes hablan";
    QTest::newRow("no two blanks ud") << QByteArray("no  ud habla") << 67 << 130 << p0 + "no usted habla";
    QTest::newRow("no uds") << QByteArray("no uds hablan") << 67 << 130 << p0 + "no ustedes hablan";
    QTest::newRow("nst") << QByteArray("nst hablamos") << 67 << 130 << p0 + "nosotros hablamos";
    QTest::newRow("vst") << QByteArray("vst habl\xE1is") << 67 << 130 << p0 + "vosotros habl\xE1is";
    QTest::newRow("els") << QByteArray("els hablan") << 67 << 130 << p0 + "ellos hablan";
    QTest::newRow("pattern alone") << QByteArray("nst ") << 67 << 130 << p0 + "nosotros ";

    // Near misses stay as they are.
    QTest::newRow("ud without the two blanks") << QByteArray("ud habla") << 67 << 130 << p0 + "ud habla";
    // An abbreviation matches only at the very start, case-sensitively and with its blanks exact:
    // one leading blank is not the two that "  ud " needs.
    QTest::newRow("ud after one blank") << QByteArray(" ud habla") << 67 << 130 << p0 + " ud habla";
    QTest::newRow("no ud with one blank") << QByteArray("no ud habla") << 67 << 130 << p0 + "no ud habla";
    QTest::newRow("uds without blank") << QByteArray("uds") << 67 << 130 << p0 + "uds";
    QTest::newRow("case counts") << QByteArray("Nst hablamos") << 67 << 130 << p0 + "Nst hablamos";
    QTest::newRow("not in the middle") << QByteArray("habla  ud y nst ") << 67 << 130 << p0 + "habla  ud y nst ";
    // Only the first matching row is applied, and only once: "  ud " becomes "usted ", and the
    // "uds " and "nst " that follow stay.
    QTest::newRow("only one row, once") << QByteArray("  ud uds nst ") << 67 << 130 << p0 + "usted uds nst ";
    QTest::newRow("first row that matches") << QByteArray("no  ud no uds ") << 67 << 130
                                            << p0 + "no usted no uds ";

    // A leading map tag moves into the prefix; the abbreviation then applies to
    // its spoken half.
    QTest::newRow("map") << QByteArray("\\map=\"perro\"=\"voz s\xF3lo\"\\") << 156 << 50
                         << p1 + "\\map=\"perro\"=\"voz s\xF3lo\"\\";
    // Inside a leading lower-case map tag, expansion applies to the spoken half only; the shown
    // half keeps "nst hablamos".
    QTest::newRow("map with nst") << QByteArray("\\map=\"nst hablamos\"=\"nst hablamos\"\\") << 67 << 130
                                  << p0 + "\\map=\"nosotros hablamos\"=\"nst hablamos\"\\";
    QTest::newRow("map with two blanks ud") << QByteArray("\\map=\"  ud habla\"=\"x\"\\") << 67 << 130
                                            << p0 + "\\map=\"usted habla\"=\"x\"\\";
    // The tag has to be exactly lower-case "map" with an opening quote to be treated as a map.
    // Here and in the next two rows only the prefix is added.
    QTest::newRow("map tag in capitals is not moved") << QByteArray("\\MAP=\"nst a\"=\"b\"\\") << 67 << 130
                                                      << p0 + "\\MAP=\"nst a\"=\"b\"\\";
    QTest::newRow("map without quote") << QByteArray("\\map=nst ") << 67 << 130 << p0 + "\\map=nst ";
    QTest::newRow("map opening alone") << QByteArray("\\map=\"") << 67 << 130 << p0 + "\\map=\"";
}

void TestSpeechText::speakText()
{
    QFETCH(QByteArray, text);
    QFETCH(int, speed);
    QFETCH(int, pitch);
    QFETCH(QByteArray, expected);
    QCOMPARE(qbytes(agentSpeakText(bytes(text), speed, pitch)), expected);
}

// agentSpeakWideText follows the same prefix and repeat rule but expands no abbreviation, not even
// inside a map tag.
void TestSpeechText::speakWideText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("empty repeats") << QByteArray() << QByteArray("\\lst\\");
    QTest::newRow("plain") << QByteArray("Hello there") << QByteArray("\\spd=156\\\\pit=50\\Hello there");
    QTest::newRow("no abbreviations") << QByteArray("nst hablamos") << QByteArray("\\spd=156\\\\pit=50\\nst hablamos");
    QTest::newRow("map untouched") << QByteArray("\\map=\"  ud \"=\"b\"\\")
                                   << QByteArray("\\spd=156\\\\pit=50\\\\map=\"  ud \"=\"b\"\\");
    // Multi-byte sequences pass through byte for byte.
    QTest::newRow("utf-8 bytes untouched") << QByteArray("\xC3\xA9t\xC3\xA9")
                                           << QByteArray("\\spd=156\\\\pit=50\\\xC3\xA9t\xC3\xA9");
}

void TestSpeechText::speakWideText()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, expected);
    QCOMPARE(qbytes(agentSpeakWideText(bytes(text), 156, 50)), expected);
}

// Round trip through parseSpeech: the prefix sets speed and pitch, and the map gives different
// spoken and shown text.
void TestSpeechText::mapAbbreviationKeepsBalloon()
{
    const Utterance u = parseSpeech(agentSpeakText("\\map=\"nst hablamos\"=\"nst hablamos\"\\", 67, 130));
    QCOMPARE(u.speed, 67);
    QCOMPARE(u.pitch, 130);
    QVERIFY(!u.repeatLast);
    QCOMPARE(qbytes(u.spokenText()), QByteArray("nosotros hablamos"));
    QCOMPARE(qbytes(u.shownText()), QByteArray("nst hablamos"));

    // Empty text sends only the repeat tag, so the parse keeps -1, the value for "no tag seen", in
    // both fields.
    const Utterance lst = parseSpeech(agentSpeakText("", 67, 130));
    QVERIFY(lst.repeatLast);
    QCOMPARE(lst.speed, -1); // no speed or pitch tag is sent
    QCOMPARE(lst.pitch, -1);
    QVERIFY(lst.pieces.empty());
}

// The rows expect a step of 25 down only while the result stays above 50: 156 gives 131 and 76
// gives 51, but 75 stays because 50 is not above 50.
void TestSpeechText::slower_data()
{
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("expected");
    QTest::newRow("156") << 156 << 131;
    QTest::newRow("76") << 76 << 51;
    QTest::newRow("75 stays") << 75 << 75;
    QTest::newRow("56 stays") << 56 << 56;
    QTest::newRow("50 stays") << 50 << 50;
    QTest::newRow("250") << 250 << 225;
}

void TestSpeechText::slower()
{
    QFETCH(int, speed);
    QFETCH(int, expected);
    QCOMPARE(slowerSpeed(speed), expected);
}

// The rows expect a step of 25 up only while the result is at most 250: 225 gives 250, but 226
// stays because 251 is too high.
void TestSpeechText::faster_data()
{
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("expected");
    QTest::newRow("226 stays") << 226 << 226;
    QTest::newRow("225") << 225 << 250;
    QTest::newRow("250 stays") << 250 << 250;
    QTest::newRow("50") << 50 << 75;
    QTest::newRow("156") << 156 << 181;
}

void TestSpeechText::faster()
{
    QFETCH(int, speed);
    QFETCH(int, expected);
    QCOMPARE(fasterSpeed(speed), expected);
}

// From assistant 1's default of 156 the steps are 131, 106, 81, 56. The fifth call keeps 56, since
// 31 is below the floor.
void TestSpeechText::slowerFourTimes()
{
    int speed = kAgentDefaultSpeed[1];
    QCOMPARE(speed, 156);
    QList<int> seen;
    for (int i = 0; i < 5; ++i)
        seen << (speed = slowerSpeed(speed));
    QCOMPARE(seen, (QList<int>{131, 106, 81, 56, 56}));
}

// -1 in the speed and pitch columns means no valid tag was seen. Tag names are matched without
// regard to case.
void TestSpeechText::parse_data()
{
    QTest::addColumn<QByteArray>("tagged");
    QTest::addColumn<QByteArray>("spoken");
    QTest::addColumn<QByteArray>("shown");
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("pitch");
    QTest::addColumn<bool>("repeatLast");

    QTest::newRow("plain") << QByteArray("hola") << QByteArray("hola") << QByteArray("hola") << -1 << -1 << false;
    QTest::newRow("empty") << QByteArray() << QByteArray() << QByteArray() << -1 << -1 << false;
    QTest::newRow("prefix") << QByteArray("\\spd=67\\\\pit=130\\hola") << QByteArray("hola") << QByteArray("hola")
                            << 67 << 130 << false;
    QTest::newRow("repeat") << QByteArray("\\lst\\") << QByteArray() << QByteArray() << -1 << -1 << true;
    QTest::newRow("tags in capitals") << QByteArray("\\Spd=100\\\\PIT=90\\\\Lst\\Hi") << QByteArray("Hi")
                                      << QByteArray("Hi") << 100 << 90 << true;
    QTest::newRow("map") << QByteArray("\\map=\"a\"=\"b\"\\") << QByteArray("a") << QByteArray("b") << -1 << -1
                         << false;
    QTest::newRow("map inside text") << QByteArray("x \\map=\"dos\"=\"2\"\\ y") << QByteArray("x dos y")
                                     << QByteArray("x 2 y") << -1 << -1 << false;
    QTest::newRow("voice only") << QByteArray("\\spd=156\\\\pit=50\\\\map=\"perro\"=\"voz s\xF3lo\"\\")
                                << QByteArray("perro") << QByteArray("voz s\xF3lo") << 156 << 50 << false;
    QTest::newRow("note") << QByteArray("\\map=\"perro\"=\"Nota ----- perro\"\\") << QByteArray("perro")
                          << QByteArray("Nota ----- perro") << -1 << -1 << false;
    // The rows expect quotes inside the spoken half to stay part of it; only the closing quote
    // followed by ="… ends the half.
    QTest::newRow("map with quotes inside") << QByteArray("\\map=\"say \"hi\" now\"=\"shown\"\\")
                                            << QByteArray("say \"hi\" now") << QByteArray("shown") << -1 << -1
                                            << false;
    // Empty halves add nothing, so the spoken and shown texts are just the x after the tag.
    QTest::newRow("map with empty halves") << QByteArray("\\map=\"\"=\"\"\\x") << QByteArray("x") << QByteArray("x")
                                           << -1 << -1 << false;
    QTest::newRow("map in capitals") << QByteArray("\\Map=\"a\"=\"b\"\\") << QByteArray("a") << QByteArray("b")
                                     << -1 << -1 << false;
    // Unknown tags, with or without a number, are dropped from both texts and set nothing.
    QTest::newRow("unknown tag") << QByteArray("\\chr=\"whisper\"\\hola") << QByteArray("hola")
                                 << QByteArray("hola") << -1 << -1 << false;
    QTest::newRow("unknown number tag") << QByteArray("\\vol=50\\hola") << QByteArray("hola") << QByteArray("hola")
                                        << -1 << -1 << false;
    // A speed or pitch value that is not digits, is empty, is too long or is negative is ignored:
    // the tag is dropped and the field stays -1.
    QTest::newRow("bad speed value") << QByteArray("\\spd=abc\\hola") << QByteArray("hola") << QByteArray("hola")
                                     << -1 << -1 << false;
    QTest::newRow("speed without value") << QByteArray("\\spd=\\hola") << QByteArray("hola") << QByteArray("hola")
                                         << -1 << -1 << false;
    QTest::newRow("speed too long") << QByteArray("\\spd=1234567890\\a") << QByteArray("a") << QByteArray("a")
                                    << -1 << -1 << false;
    QTest::newRow("negative pitch") << QByteArray("\\pit=-5\\a") << QByteArray("a") << QByteArray("a") << -1 << -1
                                    << false;
    // A tag with no closing backslash drops everything after the backslash, and a lone backslash
    // at the end is dropped too.
    QTest::newRow("unterminated tag") << QByteArray("hola \\spd=5") << QByteArray("hola ") << QByteArray("hola ")
                                      << -1 << -1 << false;
    QTest::newRow("lone backslash at end") << QByteArray("hola\\") << QByteArray("hola") << QByteArray("hola") << -1
                                           << -1 << false;
    QTest::newRow("empty tag") << QByteArray("a\\\\b") << QByteArray("ab") << QByteArray("ab") << -1 << -1 << false;
    // This map has no =" after its first half, so the rows expect everything up to the next
    // backslash to be dropped, leaving " rest".
    QTest::newRow("malformed map") << QByteArray("\\map=\"a\"hola\\ rest") << QByteArray(" rest")
                                   << QByteArray(" rest") << -1 << -1 << false;
    // A map that never closes drops the rest of the text; what came before it is kept.
    QTest::newRow("unterminated map") << QByteArray("x\\map=\"a\"=\"b") << QByteArray("x") << QByteArray("x") << -1
                                      << -1 << false;
    // A later speed tag overrides an earlier one, here 100 then 120, while the text on both sides
    // is kept.
    QTest::newRow("last speed wins") << QByteArray("\\spd=100\\a\\spd=120\\b") << QByteArray("ab")
                                     << QByteArray("ab") << 120 << -1 << false;
    // Emphasis and pause tags put no text of their own into either version.
    QTest::newRow("emphasis and pause tags are silent") << QByteArray("a \\emp\\big \\pau=300\\dog")
                                                        << QByteArray("a big dog") << QByteArray("a big dog") << -1
                                                        << -1 << false;
    // Code-page bytes above 127 pass through unchanged in both texts.
    QTest::newRow("cp1252 text") << QByteArray("\xBF" "D\xF3nde?") << QByteArray("\xBF" "D\xF3nde?")
                                 << QByteArray("\xBF" "D\xF3nde?") << -1 << -1 << false;
}

void TestSpeechText::parse()
{
    QFETCH(QByteArray, tagged);
    QFETCH(QByteArray, spoken);
    QFETCH(QByteArray, shown);
    QFETCH(int, speed);
    QFETCH(int, pitch);
    QFETCH(bool, repeatLast);
    const Utterance u = parseSpeech(bytes(tagged));
    QCOMPARE(qbytes(u.spokenText()), spoken);
    QCOMPARE(qbytes(u.shownText()), shown);
    QCOMPARE(u.speed, speed);
    QCOMPARE(u.pitch, pitch);
    QCOMPARE(u.repeatLast, repeatLast);
}

// Each piece carries the pause that came before it. Emphasis marks the next word only, and a map
// always forms its own piece.
void TestSpeechText::pieces_data()
{
    QTest::addColumn<QByteArray>("tagged");
    QTest::addColumn<QStringList>("pieces");
    QTest::newRow("one piece") << QByteArray("\\spd=67\\\\pit=130\\uno dos") << QStringList{"uno dos|uno dos|0|-"};
    QTest::newRow("pause between") << QByteArray("one\\pau=300\\two") << QStringList{"one|one|0|-", "two|two|300|-"};
    // Pauses in a row add up: 100 + 50 gives 150 on the next piece.
    QTest::newRow("pauses add up") << QByteArray("\\pau=100\\\\pau=50\\x") << QStringList{"x|x|150|-"};
    // A pause with no text after it gives an empty piece that holds only the pause.
    QTest::newRow("pause at the end") << QByteArray("x\\pau=20\\") << QStringList{"x|x|0|-", "||20|-"};
    QTest::newRow("pause alone") << QByteArray("\\pau=250\\") << QStringList{"||250|-"};
    QTest::newRow("zero pause") << QByteArray("a\\pau=0\\b") << QStringList{"a|a|0|-", "b|b|0|-"};
    QTest::newRow("emphasis") << QByteArray("a \\emp\\big dog")
                              << QStringList{"a |a |0|-", "big|big|0|e", " dog| dog|0|-"};
    // Blanks between the emphasis tag and the word stay with the piece before, so the emphasised
    // piece starts at the word.
    QTest::newRow("emphasis skips blanks") << QByteArray("a\\emp\\  big")
                                           << QStringList{"a  |a  |0|-", "big|big|0|e"};
    // With no word after it, the emphasis tag does nothing and no empty piece is made.
    QTest::newRow("emphasis at the end") << QByteArray("word\\emp\\") << QStringList{"word|word|0|-"};
    QTest::newRow("pause and emphasis") << QByteArray("\\pau=10\\\\emp\\word rest")
                                        << QStringList{"word|word|10|e", " rest| rest|0|-"};
    // An emphasised map keeps both of its halves and the emphasis mark.
    QTest::newRow("emphasised map") << QByteArray("\\emp\\\\map=\"a\"=\"b\"\\c")
                                    << QStringList{"a|b|0|e", "c|c|0|-"};
    QTest::newRow("map splits") << QByteArray("x\\map=\"a\"=\"b\"\\y")
                                << QStringList{"x|x|0|-", "a|b|0|-", "y|y|0|-"};
    QTest::newRow("pause before map") << QByteArray("\\pau=5\\\\map=\"a\"=\"b\"\\")
                                      << QStringList{"a|b|5|-"};
    QTest::newRow("only tags") << QByteArray("\\spd=1\\\\pit=2\\\\lst\\") << QStringList{};
}

void TestSpeechText::pieces()
{
    QFETCH(QByteArray, tagged);
    QFETCH(QStringList, pieces);
    QCOMPARE(describe(parseSpeech(bytes(tagged))), pieces);
}

// Loaded and on-screen checks on an agent's state bits. Values 4, 6 and 7 count as loaded and 0
// does not; 6 is loaded but not on screen.
void TestSpeechText::agentStates()
{
    QVERIFY(!agentLoaded(0));
    QVERIFY(agentLoaded(4) && agentLoaded(6) && agentLoaded(7));
    QVERIFY(!agentOnScreen(6));
    // The three flags together count as on screen.
    QVERIFY(agentOnScreen(AgentLoaded | AgentWanted | AgentVisible));
    QCOMPARE(kAgentDefaultSpeed[0], 67);
    QCOMPARE(kAgentDefaultPitch[0], 130);
    QCOMPARE(kAgentDefaultPitch[1], 50);
}

QL_CORE_TEST_MAIN(TestSpeechText)
#include "tst_speechtext.moc"
