// Drives the quillory-cards tool as a user would: the shipped starter text, the
// info and export views, and the way bad input is refused.
#include "support/FileSizeLimit.h"
#include "support/RunTool.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using ql::test::Run;

// The tool's path comes from the QUILLORY_CARDS string-literal macro, so every run through runTool
// below starts the same executable.
const QString kTool = QStringLiteral(QUILLORY_CARDS);
// The adjacent string literals join at compile time into the path of the shipped Spanish–English
// starter text, which most tests import and compare against.
const QString kShippedText = QStringLiteral(QUILLORY_CONTENT_DIR "/cards/SpnEngCards.txt");

// Fixes the executable to kTool; input and stdoutFile are passed on unchanged, with empty
// defaults, so most calls give only the arguments.
Run runTool(const QStringList& args, const QByteArray& input = {}, const QString& stdoutFile = {})
{
    return ql::test::runTool(kTool, args, input, stdoutFile);
}

// True when `err` holds no byte that could act on a terminal: only printable
// text and the line ends of the messages.
bool terminalSafe(const QByteArray& err)
{
    // Any C0 control byte except LF fails, and so does DEL; tab and CR fail too, so a message
    // passes only when its lines end in a bare LF. Example: "a\tb\n" returns false at the tab.
    for (const char c : err)
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\n') || c == 0x7F)
            return false;
    // The three two-byte sequences are searched for as whole pairs, because each of their bytes is
    // 0x80 or above and so passes the loop above.
    return !err.contains("\xC2\x80") && !err.contains("\xC2\x9B") && !err.contains("\xC2\x9D");
}

// Returns an empty array when the file cannot be opened, so callers cannot tell a missing file
// from an empty one.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// The write is tried only when the open succeeds, and it counts only if every byte went out;
// Truncate drops any older content first.
bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Turns CR LF into LF so an export with CR LF ends compares equal to a text with LF ends; a lone
// CR is left in place.
QByteArray withoutCr(QByteArray text)
{
    return text.replace("\r\n", "\n");
}

QByteArray shippedText()
{
    return readAll(kShippedText);
}

// The cards of an export text: (tag line, side 1, side 2), decoded from UTF-8.
struct TextCard {
    // Each field holds one whole line of the text, already without its CR.
    QString tags, side1, side2;
};

QList<TextCard> cardsOf(const QByteArray& text, QStringList* listNames = nullptr)
{
    const QStringList lines = QString::fromUtf8(withoutCr(text)).split(QLatin1Char('\n'));
    // Optional out parameter; it receives the first 32 lines, or fewer when the text is shorter,
    // since mid clamps to the list size.
    if (listNames)
        *listNames = lines.mid(0, 32);
    QList<TextCard> cards;
    // i + 3 < size keeps only complete four-line groups, so a partial group at the end is dropped,
    // as is the empty element after a final line end. Example: 41 lines give cards at i = 32 and i
    // = 36; i = 40 fails because 43 is not below 41.
    for (qsizetype i = 32; i + 3 < lines.size(); i += 4)
        cards.append({lines[i + 1], lines[i + 2], lines[i + 3]});
    return cards;
}

// 1-based number of the first card's tag line in an export text.
int firstTagLine(const QByteArray& text)
{
    // Works on raw bytes; the first line starting with '[' counts as the tag line, so list-name
    // lines must start with another character, as their '>' does.
    const QList<QByteArray> lines = withoutCr(text).split('\n');
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].startsWith('['))
            return i + 1;
    return -1;
}

// The shipped text with one line (1-based) replaced.
QByteArray replaceLine(const QByteArray& text, int lineNo, const QByteArray& replacement)
{
    // Precondition: lineNo lies between 1 and the line count. The result has LF ends only, and the
    // split keeps the empty element after a final LF, so the join restores the last line end.
    QList<QByteArray> lines = withoutCr(text).split('\n');
    lines[lineNo - 1] = replacement;
    return lines.join('\n');
}

// MultilineOption lets ^ and $ match at each line, so the first "label: value" line anywhere in
// the output is found. The label is escaped to match literally, trimmed removes a trailing CR, and
// a missing label gives an empty string.
QString infoValue(const QByteArray& info, const QString& label)
{
    const QRegularExpression re(QStringLiteral("^%1:\\s*(.*)$").arg(QRegularExpression::escape(label)),
                                QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = re.match(QString::fromUtf8(info));
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

} // namespace

// Each private slot is a test function run by QTest; a slot named X_data fills the table of rows
// for X, which X reads back with QFETCH column by column.
class TestQuilloryCards : public QObject {
    Q_OBJECT

private slots:
    void shippedTextRoundTrips();
    void exportUsesCrLf();
    void reimportOfExportIsIdentical();
    void infoShowsTheFile();
    void sideLanguages_data();
    void sideLanguages();
    void shippedFileIsGoodStudyMaterial();
    void everyShippedTextIsSound_data();
    void everyShippedTextIsSound();
    void help();
    void badInputIsRefused_data();
    void badInputIsRefused();
    void unreadableCardFile_data();
    void unreadableCardFile();
    void outputThatCannotBeWritten_data();
    void outputThatCannotBeWritten();
    void cardFileThatCannotBeWritten();
    void specialOutputs_data();
    void specialOutputs();
    void specialInputs_data();
    void specialInputs();
    void messagesShowInputSafely_data();
    void messagesShowInputSafely();
    void exportWithBlankLinesAfterItImports_data();
    void exportWithBlankLinesAfterItImports();
    void infoHidesControlCodesOfListNames();
};

void TestQuilloryCards::shippedTextRoundTrips()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString qlc = dir.filePath(QStringLiteral("SpnEngCards.qlc"));

    // Import compiles the text into a card file, and export turns it back into text; the two runs
    // together must reproduce the shipped text.
    const Run imp = runTool({QStringLiteral("import"), kShippedText, qlc});
    // On failure QVERIFY2 prints the tool's standard error, which names the reason.
    QVERIFY2(imp.exitCode == 0 && !imp.crashed, imp.err.constData());
    QVERIFY(QFileInfo::exists(qlc));

    const Run exp = runTool({QStringLiteral("export"), qlc});
    QVERIFY2(exp.exitCode == 0 && !exp.crashed, exp.err.constData());
    // Both sides pass through withoutCr because export writes CR LF (see exportUsesCrLf), so only
    // the line ends may differ.
    QCOMPARE(withoutCr(exp.out), withoutCr(shippedText()));
}

void TestQuilloryCards::exportUsesCrLf()
{
    QTemporaryDir dir;
    const QString qlc = dir.filePath(QStringLiteral("c.qlc"));
    QCOMPARE(runTool({QStringLiteral("import"), kShippedText, qlc}).exitCode, 0);
    const Run exp = runTool({QStringLiteral("export"), qlc});
    QCOMPARE(exp.exitCode, 0);
    // Together the three checks require CR LF after the last line, no bare LF and no bare CR.
    // Example: "a\r\nb\n" holds two LF but one CR LF, so the first count fails.
    QVERIFY(exp.out.endsWith("\r\n"));
    QCOMPARE(exp.out.count('\n'), exp.out.count("\r\n"));
    QCOMPARE(exp.out.count('\r'), exp.out.count("\r\n"));
}

void TestQuilloryCards::reimportOfExportIsIdentical()
{
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("first.qlc"));
    const QString text = dir.filePath(QStringLiteral("export.txt"));
    const QString second = dir.filePath(QStringLiteral("second.qlc"));
    QCOMPARE(runTool({QStringLiteral("import"), kShippedText, first}).exitCode, 0);
    const Run exp = runTool({QStringLiteral("export"), first});
    QCOMPARE(exp.exitCode, 0);
    QVERIFY(writeAll(text, exp.out)); // CR LF line ends this time
    const Run imp = runTool({QStringLiteral("import"), text, second});
    QVERIFY2(imp.exitCode == 0, imp.err.constData());
    // The second import reads CR LF text, yet its compiled file must match the first one byte for
    // byte.
    QCOMPARE(readAll(second), readAll(first));

    // The text may also come from standard input.
    const QString third = dir.filePath(QStringLiteral("third.qlc"));
    // "-" in place of the input path makes the tool read the text from standard input, and exp.out
    // is fed to it there.
    QCOMPARE(runTool({QStringLiteral("import"), QStringLiteral("-"), third}, exp.out).exitCode, 0);
    QCOMPARE(readAll(third), readAll(first));
}

void TestQuilloryCards::infoShowsTheFile()
{
    QTemporaryDir dir;
    const QString qlc = dir.filePath(QStringLiteral("c.qlc"));
    QCOMPARE(runTool({QStringLiteral("import"), kShippedText, qlc}).exitCode, 0);
    const Run info = runTool({QStringLiteral("info"), qlc});
    QVERIFY2(info.exitCode == 0, info.err.constData());

    QStringList names;
    // The card count is taken from the shipped text itself; info must report it both as Cards and
    // as LastCardNo.
    const int cards = int(cardsOf(shippedText(), &names).size());
    QCOMPARE(infoValue(info.out, QStringLiteral("Side 1")), QStringLiteral("Spanish"));
    QCOMPARE(infoValue(info.out, QStringLiteral("Side 2")), QStringLiteral("English"));
    QCOMPARE(infoValue(info.out, QStringLiteral("Cards")), QString::number(cards));
    QCOMPARE(infoValue(info.out, QStringLiteral("LastCardNo")), QString::number(cards));

    // Every list is shown with its number and name.
    const QString shown = QString::fromUtf8(info.out);
    // names holds the raw lines, '>' included; mid(1) below drops that sign before matching.
    QCOMPARE(names.size(), 32);
    for (int k = 0; k < 32; ++k) {
        const QString name = names[k].mid(1);
        // Matches a line of optional blanks, the list number k + 1, blanks, the escaped name, then
        // whitespace. Because \s also matches a line end, a name that ends the line still matches,
        // but a name that is only the start of a longer name does not. Example: k = 1 expects a
        // row like "   2  Food ".
        const QRegularExpression row(QStringLiteral("^\\s*%1\\s+%2\\s").arg(k + 1).arg(QRegularExpression::escape(name)),
                                     QRegularExpression::MultilineOption);
        QVERIFY2(row.match(shown).hasMatch(), qPrintable(name));
    }
}

void TestQuilloryCards::sideLanguages_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("side1");
    QTest::addColumn<QString>("side2");
    // With no options the compiled file must record Spanish on side 1 and English on side 2.
    QTest::newRow("defaults") << QStringList{} << "Spanish" << "English";
    QTest::newRow("french-german") << QStringList{"--side1", "French", "--side2", "German"} << "French" << "German";
    // The "--option=value" form is accepted as well, and the two sides may be given in either
    // order.
    QTest::newRow("italian-spanish") << QStringList{"--side2=Spanish", "--side1=Italian"} << "Italian" << "Spanish";
    QTest::newRow("english-french") << QStringList{"--side1", "English", "--side2", "French"} << "English" << "French";
}

void TestQuilloryCards::sideLanguages()
{
    QFETCH(QStringList, options);
    QFETCH(QString, side1);
    QFETCH(QString, side2);
    QTemporaryDir dir;
    const QString qlc = dir.filePath(QStringLiteral("c.qlc"));
    // Options go between the command and the two paths.
    const Run imp = runTool(QStringList{QStringLiteral("import")} + options + QStringList{kShippedText, qlc});
    QVERIFY2(imp.exitCode == 0, imp.err.constData());
    const Run info = runTool({QStringLiteral("info"), qlc});
    QCOMPARE(infoValue(info.out, QStringLiteral("Side 1")), side1);
    QCOMPARE(infoValue(info.out, QStringLiteral("Side 2")), side2);
}

void TestQuilloryCards::shippedFileIsGoodStudyMaterial()
{
    QStringList names;
    const QList<TextCard> cards = cardsOf(shippedText(), &names);
    // The card count is read from the text as cardsOf parses it, not from the tool.
    QVERIFY(cards.size() >= 150);

    // The named lists come first; the personal lists 25-32 are left to the users.
    QCOMPARE(names.size(), 32);
    int named = 0;
    for (int k = 0; k < 32; ++k) {
        QVERIFY(names[k].startsWith(QLatin1Char('>')));
        // size() - 1 leaves out the '>' sign, so a name holds at most 15 characters; the
        // 20-character ">A list name too long" is refused in badInputIsRefused.
        QVERIFY(names[k].size() - 1 <= 15);
        if (!names[k].startsWith(QStringLiteral(">Unused - ")))
            ++named;
        // Indices 24 to 31 are lists 25 to 32. Example: k = 24 expects ">Unused - 25".
        if (k >= 24)
            QCOMPARE(names[k], QStringLiteral(">Unused - %1").arg(k + 1));
    }
    // named counts the lists whose name does not begin with ">Unused - ", wherever they sit among
    // the 32.
    QVERIFY(named >= 5);

    // Zero or more one-letter tags from [fmtuspni], then an optional clue tag [c:…] of one to
    // three characters, then a required [g:…] holding two-digit list numbers. Group 3 holds the
    // numbers. Example: "[i][g:01,05]" gives "01,05".
    const QRegularExpression tagLine(QStringLiteral("^(\\[[fmtuspni]\\])*(\\[c:[^\\]]{1,3}\\])?\\[g:(\\d\\d(,\\d\\d)*)\\]$"));
    int verbs = 0, gendered = 0, clues = 0;
    QSet<QString> fronts;
    for (const TextCard& c : cards) {
        const QRegularExpressionMatch m = tagLine.match(c.tags);
        QVERIFY2(m.hasMatch(), qPrintable(c.tags));
        for (const QString& n : m.captured(3).split(QLatin1Char(','))) {
            // Each list number must lie between 1 and 24 and must point to a list with a real
            // name.
            QVERIFY2(n.toInt() >= 1 && n.toInt() <= 24, qPrintable(c.side1));
            QVERIFY2(!names[n.toInt() - 1].startsWith(QStringLiteral(">Unused")), qPrintable(c.side1));
        }
        QVERIFY2(!c.side1.isEmpty() && c.side1.size() <= 35, qPrintable(c.side1));
        QVERIFY2(!c.side2.isEmpty() && c.side2.size() <= 35, qPrintable(c.side2));
        // No side may begin or end with whitespace.
        QVERIFY2(c.side1 == c.side1.trimmed() && c.side2 == c.side2.trimmed(), qPrintable(c.side1));
        // Side 1 must be unique across all cards; the set holds every side 1 seen so far.
        QVERIFY2(!fronts.contains(c.side1), qPrintable(c.side1));
        fronts.insert(c.side1);
        // Cards tagged [i] are counted as verbs: side 2 must begin with "to ", and side 1 must end
        // in one of the four endings listed.
        if (c.tags.contains(QStringLiteral("[i]"))) {
            ++verbs;
            QVERIFY2(c.side2.startsWith(QStringLiteral("to ")), qPrintable(c.side2));
            QVERIFY2(c.side1.endsWith(QStringLiteral("ar")) || c.side1.endsWith(QStringLiteral("er")) ||
                         c.side1.endsWith(QStringLiteral("ir")) || c.side1.endsWith(QStringLiteral("ír")),
                     qPrintable(c.side1));
        }
        // A card counts as gendered when it carries [m] or [f]; one carrying both is counted once.
        if (c.tags.contains(QStringLiteral("[m]")) || c.tags.contains(QStringLiteral("[f]")))
            ++gendered;
        if (c.tags.contains(QStringLiteral("[c:")))
            ++clues;
    }
    // Minimum counts of verbs, gendered cards and clue cards that the shipped text must reach.
    QVERIFY(verbs >= 40);
    QVERIFY(gendered >= 50);
    QVERIFY(clues >= 3);
}

// Every card file under content/cards, named as the program folder names them:
// "SpnEngMaster" holds Spanish on side 1 and English on side 2.
void TestQuilloryCards::everyShippedTextIsSound_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("side1");
    QTest::addColumn<QString>("side2");
    // codes and langs are parallel lists, so the index found in codes picks the language name.
    // Example: "SpnEngCards.txt" gives left(3) "Spn", index 4, Spanish, and mid(3, 3) "Eng", index
    // 0, English.
    const QStringList codes{"Eng", "Frn", "Ger", "Itn", "Spn"};
    const QStringList langs{"English", "French", "German", "Italian", "Spanish"};
    const QDir dir(QStringLiteral(QUILLORY_CONTENT_DIR "/cards"));
    // Sorting by name keeps the row order the same from run to run.
    const QStringList files = dir.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    QVERIFY(!files.isEmpty());
    for (const QString& file : files) {
        const qsizetype a = codes.indexOf(file.left(3));
        const qsizetype b = codes.indexOf(file.mid(3, 3));
        // A file whose name does not start with two known codes stops the row table with this
        // message.
        QVERIFY2(a >= 0 && b >= 0, qPrintable(file + ": the name does not begin with the two side languages"));
        QTest::newRow(qPrintable(file)) << dir.filePath(file) << langs[a] << langs[b];
    }
}

// What every shipped card file owes its learners: it compiles, its texts hold
// no card twice, lists 25-32 are left to the users, every card sits in a named
// list, and every verb card conjugates on each side whose language has an
// engine. A master file is the full vocabulary of its language pair.
void TestQuilloryCards::everyShippedTextIsSound()
{
    QFETCH(QString, path);
    QFETCH(QString, side1);
    QFETCH(QString, side2);
    QTemporaryDir dir;
    const QString qlc = dir.filePath(QStringLiteral("c.qlc"));
    // Both side languages are passed explicitly, taken from the file's name.
    const Run imp = runTool({QStringLiteral("import"), QStringLiteral("--side1"), side1, QStringLiteral("--side2"), side2,
                             path, qlc});
    QVERIFY2(imp.exitCode == 0 && !imp.crashed, imp.err.constData());
    // The program's reader takes the compiled file without a word of complaint.
    const Run info = runTool({QStringLiteral("info"), qlc});
    // Beyond success, info must write nothing at all to standard error for the compiled file.
    QVERIFY2(info.exitCode == 0 && !info.crashed && info.err.isEmpty(), info.err.constData());

    QStringList names;
    const QList<TextCard> cards = cardsOf(readAll(path), &names);
    QCOMPARE(names.size(), 32);
    // k counts lists from 1, so index k - 1 is used. Example: list 25 is names[24].
    for (int k = 25; k <= 32; ++k)
        QCOMPARE(names[k - 1], QStringLiteral(">Unused - %1").arg(k));

    QSet<QString> seen;
    // verbs[0] collects side 1 and verbs[1] side 2 of every [i] card, ready to hand to the
    // conjugation tool per side.
    QStringList verbs[2];
    // inList[k] counts the cards in list k + 1; the braces zero it.
    int inList[24] = {};
    // Looser than tagLine above: only the trailing [g:…] group is checked, as digits and commas;
    // an empty item such as in "1,,2" gives toInt 0 and fails the range check.
    const QRegularExpression lists(QStringLiteral("\\[g:([\\d,]+)\\]$"));
    for (const TextCard& c : cards) {
        // LF cannot occur inside a side, since each side is one line, so the key tells "a b" / "c"
        // apart from "a" / "b c".
        const QString both = c.side1 + QLatin1Char('\n') + c.side2;
        QVERIFY2(!seen.contains(both), qPrintable(QStringLiteral("twice: ") + c.side1 + " = " + c.side2));
        seen.insert(both);
        const QRegularExpressionMatch m = lists.match(c.tags);
        QVERIFY2(m.hasMatch(), qPrintable(c.tags));
        // Each number in the group must name a real list among 1 to 24, and it adds one to that
        // list's count.
        for (const QString& n : m.captured(1).split(QLatin1Char(','))) {
            QVERIFY2(n.toInt() >= 1 && n.toInt() <= 24, qPrintable(c.side1 + " is in list " + n));
            QVERIFY2(!names[n.toInt() - 1].startsWith(QStringLiteral(">Unused")), qPrintable(c.side1));
            ++inList[n.toInt() - 1];
        }
        if (c.tags.contains(QStringLiteral("[i]"))) {
            verbs[0].append(c.side1);
            verbs[1].append(c.side2);
        }
    }

    for (int k = 0; k < 24; ++k) // a list with a name offers cards
        QVERIFY2(names[k].startsWith(QStringLiteral(">Unused")) || inList[k] > 0, qPrintable(names[k] + " is empty"));

    // Only these three languages are checked; a side in another language, or a side with no verb
    // cards, is skipped.
    const QHash<QString, QString> engines{{"English", "en"}, {"French", "fr"}, {"Spanish", "es"}};
    const QString sides[2] = {side1, side2};
    for (int s = 0; s < 2; ++s) {
        if (!engines.contains(sides[s]) || verbs[s].isEmpty())
            continue;
        // Runs the conjugation tool from QUILLORY_CONJUGATE with the side's verbs on standard
        // input, one per line and ending in LF, for the language code and the tense "0".
        const Run conj = ql::test::runTool(QStringLiteral(QUILLORY_CONJUGATE),
                                           {QStringLiteral("--lang"), engines[sides[s]], QStringLiteral("--tense"),
                                            QStringLiteral("0")},
                                           verbs[s].join(QLatin1Char('\n')).toUtf8() + '\n');
        QVERIFY2(!conj.crashed, qPrintable(sides[s]));
        // A verb counts as refused when an output line holds a tab-delimited "error" field; all
        // such lines form the failure message.
        const QStringList refused = QString::fromUtf8(conj.out).split(QLatin1Char('\n')).filter(QStringLiteral("\terror\t"));
        QVERIFY2(conj.exitCode == 0 && refused.isEmpty(), qPrintable(refused.join(QLatin1Char('\n'))));
    }

    // baseName stops at the first dot, so "SpnEngMaster.txt" gives "SpnEngMaster". Such a file
    // needs at least 1500 cards, at least 300 verbs on side 1, and names for all 24 lists.
    if (QFileInfo(path).baseName().endsWith(QStringLiteral("Master"))) {
        QVERIFY2(cards.size() >= 1500, qPrintable(QString::number(cards.size())));
        QVERIFY2(verbs[0].size() >= 300, qPrintable(QString::number(verbs[0].size())));
        int named = 0;
        for (int k = 0; k < 24; ++k)
            named += names[k].startsWith(QStringLiteral(">Unused")) ? 0 : 1;
        QCOMPARE(named, 24);
    }
}

void TestQuilloryCards::help()
{
    // --help succeeds and prints the usage, which must mention the import command.
    const Run r = runTool({QStringLiteral("--help")});
    QCOMPARE(r.exitCode, 0);
    QVERIFY(r.out.contains("Usage"));
    QVERIFY(r.out.contains("import"));

    // With no arguments the tool exits nonzero without crashing, and its message begins with the
    // tool's name.
    const Run none = runTool({});
    QVERIFY(none.exitCode != 0 && !none.crashed);
    QVERIFY(none.err.startsWith("quillory-cards: "));
}

// Every refused import leaves the output as it was: absent, or byte-identical.
void TestQuilloryCards::badInputIsRefused_data()
{
    QTest::addColumn<QStringList>("args"); // %IN, %OUT: the two files; %DIR: their folder
    QTest::addColumn<bool>("inputExists");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("expected"); // part of the message, %IN stands for the input path
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("outputExists");

    // Line numbers in the expected messages derive from tag: tag is the first card's tag line, tag
    // + 1 its side 1 and tag + 2 its side 2, as in cardsOf's layout.
    const QByteArray text = shippedText();
    const int tag = firstTagLine(text);
    // status defaults to 1, so only the usage and output cases below set it.
    struct Case {
        const char* name;
        QStringList args;
        bool inputExists;
        QByteArray input;
        QString expected;
        int status = 1; // bad input; 2 wrong usage, 3 the output cannot be written
    };
    const QStringList plain{"import", "%IN", "%OUT"};
    const QList<Case> cases = {
        {"missing input", plain, false, {}, QStringLiteral("%IN: no such file")},
        {"malformed tag line", plain, true, replaceLine(text, tag, "[i][g:01"), QStringLiteral("%IN:%1: ").arg(tag)},
        {"unknown tag", plain, true, replaceLine(text, tag, "[x][g:01]"), QStringLiteral("%IN:%1: ").arg(tag)},
        {"character outside cp1252", plain, true, replaceLine(text, tag + 1, "hablar \xCE\xA9"),
         QStringLiteral("%IN:%1: ").arg(tag + 1)},
        {"invalid UTF-8", plain, true, replaceLine(text, tag + 2, "to sp\xFF" "eak"), QStringLiteral("%IN:%1: ").arg(tag + 2)},
        {"side 2 too long", plain, true, replaceLine(text, tag + 2, QByteArray(36, 'a')), QStringLiteral("%IN:%1: ").arg(tag + 2)},
        {"side 1 too long", plain, true, replaceLine(text, tag + 1, "el " + QByteArray(33, 'x')),
         QStringLiteral("%IN:%1: ").arg(tag + 1)},
        {"list name too long", plain, true, replaceLine(text, 3, ">A list name too long"), QStringLiteral("%IN:3: ")},
        {"missing list names", plain, true, ">Verbs\n>Food\n", QStringLiteral("%IN:3: ")},
        {"bare CR line ends", plain, true, withoutCr(text).replace('\n', '\r'),
         QStringLiteral("%IN:1: The text uses bare CR line ends; use LF or CR LF line ends.")},
        {"unknown language", {"import", "--side1", "Klingon", "%IN", "%OUT"}, true, text, QStringLiteral("'Klingon'"), 2},
        {"language without value", {"import", "%IN", "%OUT", "--side2"}, true, text, QStringLiteral("--side2"), 2},
        {"output is a folder", {"import", "%IN", "%DIR"}, true, text, QStringLiteral("is a folder"), 3},
        {"output folder missing", {"import", "%IN", "%DIR/missing/cards.qlc"}, true, text,
         QStringLiteral("does not exist"), 3},
    };
    // Each of the 14 cases runs twice, without and with an older output file, giving 28 rows such
    // as "unknown tag, existing output".
    for (const Case& c : cases)
        for (bool outputExists : {false, true})
            QTest::addRow("%s, %s", c.name, outputExists ? "existing output" : "no output")
                << c.args << c.inputExists << c.input << c.expected << c.status << outputExists;
}

void TestQuilloryCards::badInputIsRefused()
{
    QFETCH(QStringList, args);
    QFETCH(bool, inputExists);
    QFETCH(QByteArray, input);
    QFETCH(QString, expected);
    QFETCH(int, status);
    QFETCH(bool, outputExists);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString in = dir.filePath(QStringLiteral("cards.txt"));
    const QString out = dir.filePath(QStringLiteral("cards.qlc"));
    // When inputExists is false the input file is never created, which yields the "no such file"
    // case.
    if (inputExists)
        QVERIFY(writeAll(in, input));
    const QByteArray old = "an older card file that must survive\n";
    if (outputExists)
        QVERIFY(writeAll(out, old));
    // The snapshot includes hidden entries, so any file the tool leaves beside the output is
    // caught by the comparison after the run.
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

    // a is a reference, so the placeholders are replaced in place in args, which QFETCH gave as a
    // local copy.
    for (QString& a : args)
        a.replace(QStringLiteral("%IN"), in).replace(QStringLiteral("%OUT"), out).replace(QStringLiteral("%DIR"), dir.path());
    const Run r = runTool(args);

    QVERIFY(!r.crashed);
    QCOMPARE(r.exitCode, status);
    const QString err = QString::fromUtf8(r.err);
    QVERIFY2(err.startsWith(QStringLiteral("quillory-cards: ")), qPrintable(err));
    // expected is copied before replace, because QString::replace changes the string it is called
    // on.
    QVERIFY2(err.contains(QString(expected).replace(QStringLiteral("%IN"), in)), qPrintable(err));
    // A refused run writes nothing to standard output.
    QVERIFY(r.out.isEmpty());

    // Nothing created, nothing left behind, nothing changed.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    // The output must exist afterwards exactly when it existed before, and the older bytes must
    // still be there unchanged.
    QCOMPARE(QFileInfo::exists(out), outputExists);
    if (outputExists)
        QCOMPARE(readAll(out), old);
}

void TestQuilloryCards::unreadableCardFile_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("expected");
    // Each command gets three rows: a missing file, 100 bytes of 'x', and an empty file.
    for (const char* command : {"info", "export"}) {
        QTest::addRow("%s missing", command) << command << false << QByteArray() << QByteArray("no such file");
        QTest::addRow("%s too short", command) << command << true << QByteArray(100, 'x')
                                               << QByteArray("not a card file");
        QTest::addRow("%s empty", command) << command << true << QByteArray() << QByteArray("not a card file");
    }
}

void TestQuilloryCards::unreadableCardFile()
{
    QFETCH(QString, command);
    QFETCH(bool, exists);
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.qlc"));
    if (exists)
        QVERIFY(writeAll(path, bytes));
    const Run r = runTool({command, path});
    QVERIFY(!r.crashed);
    QVERIFY(r.exitCode != 0);
    QVERIFY(r.out.isEmpty());
    // The message must join the path as given and the reason with ": ".
    QVERIFY2(r.err.contains(path.toUtf8() + ": " + expected), r.err.constData());
}

// Standard output that takes no data (a full disk) is reported with the
// system's reason and exit status 3, for every command that writes to it.
void TestQuilloryCards::outputThatCannotBeWritten_data()
{
    // %QLC is filled in by the test after the card file is built.
    QTest::addColumn<QStringList>("args"); // %QLC: a card file built from the shipped text
    QTest::newRow("export") << QStringList{"export", "%QLC"};
    QTest::newRow("info") << QStringList{"info", "%QLC"};
    QTest::newRow("help") << QStringList{"--help"};
}

void TestQuilloryCards::outputThatCannotBeWritten()
{
    QFETCH(QStringList, args);
    QTemporaryDir dir;
    const QString qlc = dir.filePath(QStringLiteral("c.qlc"));
    QCOMPARE(runTool({QStringLiteral("import"), kShippedText, qlc}).exitCode, 0);
    // The help row has no %QLC, so it passes unchanged; the import above still runs for it.
    args.replaceInStrings(QStringLiteral("%QLC"), qlc);

    // On Linux every write to /dev/full fails with ENOSPC, so the tool has to notice that a write
    // to standard output failed.
    const Run r = runTool(args, {}, QStringLiteral("/dev/full"));
    QVERIFY(!r.crashed);
    QCOMPARE(r.exitCode, 3);
    // Compared exactly: standard error must hold this single line and nothing else.
    QCOMPARE(r.err, QByteArray("quillory-cards: cannot write to standard output: No space left on device\n"));
}

// A card file that cannot be written completely (here: past the size limit of
// the process) is reported with exit status 3, and the old file stays.
void TestQuilloryCards::cardFileThatCannotBeWritten()
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("cards.qlc"));
    const QByteArray old = "an older card file that must survive\n";
    QVERIFY(writeAll(out, old));
    Run r;
    {
        // The inner braces end the limit object's lifetime right after the import, so the later
        // reads in this test are made after it.
        const ql::test::FileSizeLimit limit(4096);
        r = runTool({QStringLiteral("import"), kShippedText, out});
    }
    QVERIFY(!r.crashed);
    QCOMPARE(r.exitCode, 3);
    // The message names the card file and the system's reason.
    QCOMPARE(r.err, "quillory-cards: " + out.toUtf8() + ": cannot write the card file: File too large\n");
    // The older content must still be there byte for byte after the refused write.
    QCOMPARE(readAll(out), old);
}

// The output of an import is only ever a regular file: a pipe, a device or a
// folder in its place is refused and left as it was; a link is written through
// (the file it leads to is replaced, the link stays).
void TestQuilloryCards::specialOutputs_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("message");
    // The FIFO and the link to /dev/null must be refused with exit status 3; the link to a regular
    // file must be written through with status 0.
    QTest::newRow("named pipe") << "fifo" << 3 << QByteArray("cannot write the card file: Not a regular file");
    QTest::newRow("link to /dev/null") << "devnull" << 3 << QByteArray("cannot write the card file: Not a regular file");
    QTest::newRow("link to a file") << "link" << 0 << QByteArray();
}

void TestQuilloryCards::specialOutputs()
{
    QFETCH(QString, kind);
    QFETCH(int, status);
    QFETCH(QByteArray, message);
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out.qlc"));
    const QString target = dir.filePath(QStringLiteral("target.qlc"));
    // The std::string outlives every POSIX call below that uses its c_str.
    const std::string outPath = out.toStdString();
    if (kind == "fifo")
        QCOMPARE(::mkfifo(outPath.c_str(), 0600), 0);
    else if (kind == "devnull")
        QCOMPARE(::symlink("/dev/null", outPath.c_str()), 0);
    else {
        QVERIFY(writeAll(target, "old"));
        // The link target is relative, so it resolves against the link's own folder and leads to
        // target.qlc in the same temporary folder.
        QCOMPARE(::symlink("target.qlc", outPath.c_str()), 0);
    }
    const Run r = runTool({QStringLiteral("import"), kShippedText, out});
    QVERIFY(!r.crashed);
    QCOMPARE(r.exitCode, status);
    if (!message.isEmpty())
        QCOMPARE(r.err, "quillory-cards: " + out.toUtf8() + ": " + message + "\n");
    const QFileInfo info(out);
    // lstat does not follow links, so this shows out is still the FIFO and was not replaced by a
    // regular file.
    if (kind == "fifo") {
        struct stat st {};
        QCOMPARE(::lstat(outPath.c_str(), &st), 0);
        QVERIFY(S_ISFIFO(st.st_mode));
    } else {
        // For both link rows the link itself must remain; QFileInfo::isSymLink looks at the link,
        // not at what it leads to.
        QVERIFY(info.isSymLink());
    }
    if (kind == "devnull") {
        struct stat st {};
        // /dev/null must still be a character device after the refused import.
        QCOMPARE(::stat("/dev/null", &st), 0);
        QVERIFY(S_ISCHR(st.st_mode));
    }
    if (kind == "link") {
        // target now holds the compiled card file, so exporting it must give back the shipped
        // text.
        const Run exp = runTool({QStringLiteral("export"), target});
        QCOMPARE(exp.exitCode, 0);
        QCOMPARE(withoutCr(exp.out), withoutCr(shippedText()));
    }
}

// Inputs that are no regular files, too large or damaged are refused at once
// with the reason.
void TestQuilloryCards::specialInputs_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("message");
    for (const char* command : {"info", "import"}) {
        QTest::addRow("%s named pipe", command)
            << command << "fifo" << QByteArray("cannot open the file for reading: Not a regular file");
        QTest::addRow("%s endless device", command)
            << command << "zero" << QByteArray("cannot open the file for reading: Not a regular file");
        // Every row expects exit status 1 and this exact reason after the path.
        QTest::addRow("%s huge file", command) << command << "huge" << QByteArray("the file is larger than 32 MB");
    }
    // Only info gets the random-bytes row; its reason names list 1, the first thing read.
    QTest::newRow("info random bytes") << "info" << "noise" << QByteArray("not a card file: the name of list 1 is not text");
}

void TestQuilloryCards::specialInputs()
{
    QFETCH(QString, command);
    QFETCH(QString, kind);
    QFETCH(QByteArray, message);
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in"));
    const std::string inPath = in.toStdString();
    if (kind == "fifo")
        QCOMPARE(::mkfifo(inPath.c_str(), 0600), 0); // nobody writes: must not wait
    else if (kind == "zero")
        QCOMPARE(::symlink("/dev/zero", inPath.c_str()), 0);
    else if (kind == "huge") {
        QVERIFY(writeAll(in, "x"));
        // off_t{1} << 30 is 1073741824 bytes, far above 32 MB, so the tool must refuse on the size
        // before it reads the file.
        QCOMPARE(::truncate(inPath.c_str(), off_t{1} << 30), 0); // sparse: takes no room
    } else {
        QByteArray noise(4000, '\0');
        for (int i = 0; i < noise.size(); ++i)
            noise[i] = static_cast<char>((i * 7919 + 13) % 251);
        QVERIFY(writeAll(in, noise));
    }
    QStringList args{command, in};
    // import needs an output path; the check below makes sure it is never created, for info rows
    // as well.
    if (command == "import")
        args << dir.filePath(QStringLiteral("out.qlc"));
    const Run r = runTool(args);
    QVERIFY(!r.crashed);
    QCOMPARE(r.exitCode, 1);
    // Exact message: the tool's name, the input path, then the reason.
    QCOMPARE(r.err, "quillory-cards: " + in.toUtf8() + ": " + message + "\n");
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("out.qlc"))));
}

// Input quoted in a message cannot act on the terminal and stays short: control
// characters are escaped and long texts cut after 60 characters.
void TestQuilloryCards::messagesShowInputSafely_data()
{
    QTest::addColumn<QStringList>("args"); // %IN: the input file, %OUT: the card file
    QTest::addColumn<QString>("inName");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected"); // a part of the message
    QTest::addColumn<int>("status");

    const QByteArray text = shippedText();
    const int tag = firstTagLine(text);
    const QString in = QStringLiteral("cards.txt");
    const QStringList plain{"import", "%IN", "%OUT"};
    // x60 is the cut-off part a message may quote: the first 60 characters, followed by "..."
    // outside the quotes.
    const QByteArray x60(60, 'x');
    const QByteArray tagNo = QByteArray::number(tag);
    // Line numbers of the tag line and of side 1 as bytes, for building the expected messages.
    const QByteArray side1No = QByteArray::number(tag + 1);

    // The control bytes in side 1 must come back as \x1b and \x07 escapes inside the quoted text.
    QTest::newRow("window title and clear screen in side 1")
        << plain << in << replaceLine(text, tag + 1, "\x1b]0;owned\x07\x1b[2J")
        << "cards.txt:" + side1No + ": Side 1 \"\\x1b]0;owned\\x07\\x1b[2J\" holds a control character." << 1;
    QTest::newRow("escape sequence in a tag") << plain << in << replaceLine(text, tag, "[\x1b[2J][g:01]")
                                              << "cards.txt:" + tagNo + ": Unknown tag [\\x1b[2J]." << 1;
    // A 20 MiB side is quoted only by its first 60 characters.
    QTest::newRow("20 MB side") << plain << in << replaceLine(text, tag + 1, QByteArray(20 * 1024 * 1024, 'x'))
                                << "Side 1 \"" + x60 + "\"... is longer than 35 characters." << 1;
    QTest::newRow("20 MB line from standard input")
        << QStringList{"import", "-", "%OUT"} << in << replaceLine(text, 3, QByteArray(20 * 1024 * 1024, 'x'))
        << "(standard input):3: Expected the name of list 3 as \">name\", found \"" + x60 + "\"...." << 1;
    QTest::newRow("tab in a list name") << plain << in << replaceLine(text, 2, ">Ver\tbs")
                                        << QByteArray("cards.txt:2: The list name \"Ver\\tbs\" holds a control character.") << 1;
    QTest::newRow("right-to-left override in a side") << plain << in << replaceLine(text, tag + 2, "to \xE2\x80\xAE" "speak")
                                                      << QByteArray("character '\\u202e' (U+202E) cannot be stored") << 1;
    // The file is really created under this name, so the escape byte must be shown escaped inside
    // the path.
    QTest::newRow("escape sequence in the file name")
        << plain << QStringLiteral("n\x1b[2Jame.txt") << replaceLine(text, tag, "[q][g:01]")
        << "n\\x1b[2Jame.txt:" + tagNo + ": Unknown tag [q]." << 1;
    // "\a" is byte 0x07 in a C string; the file named here is never written, so the "no such file"
    // message must escape it.
    QTest::newRow("missing file with a bell in its name")
        << QStringList{"import", "%DIR/mi\assing.txt", "%OUT"} << in << text << QByteArray("/mi\\x07ssing.txt: no such file") << 1;
    // The unknown command itself is quoted escaped, with usage status 2.
    QTest::newRow("escape sequence as a command") << QStringList{"\x1b[2J"} << in << text
                                                  << QByteArray("unknown command '\\x1b[2J'") << 2;
    // A 100000-character language name is cut to 60 characters, followed by "...".
    QTest::newRow("long language name") << QStringList{"import", "--side1", QString(100000, QLatin1Char('x')), "%IN", "%OUT"}
                                        << in << text << "unknown language '" + x60 + "'... for --side1" << 2;
    QTest::newRow("bell in an option") << QStringList{"import", "--si\ade", "%IN", "%OUT"} << in << text
                                       << QByteArray("unknown option '--si\\x07de'") << 2;
}

void TestQuilloryCards::messagesShowInputSafely()
{
    QFETCH(QStringList, args);
    QFETCH(QString, inName);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);
    QFETCH(int, status);

    QTemporaryDir dir;
    // in uses the row's file name, so a name holding an escape byte is really created on disk.
    const QString in = dir.filePath(inName);
    const QString out = dir.filePath(QStringLiteral("cards.qlc"));
    QVERIFY(writeAll(in, input));
    args.replaceInStrings(QStringLiteral("%IN"), in)
        .replaceInStrings(QStringLiteral("%OUT"), out)
        .replaceInStrings(QStringLiteral("%DIR"), dir.path());
    // The input is fed to standard input only when the arguments hold "-"; otherwise standard
    // input is empty.
    const Run r = runTool(args, args.contains(QStringLiteral("-")) ? input : QByteArray());

    QVERIFY(!r.crashed);
    QCOMPARE(r.exitCode, status);
    QVERIFY2(r.err.contains(expected), r.err.left(400).constData());
    // Under 400 bytes in all, so no message may repeat a large input in full; on failure only the
    // first 400 bytes are shown.
    QVERIFY2(r.err.size() < 400, r.err.left(400).constData());
    QVERIFY2(terminalSafe(r.err), r.err.constData());
    // No refused run may leave a card file behind.
    QVERIFY(!QFileInfo::exists(out));
}

// An export saved with blank lines after it, or without its last line end,
// imports to the same card file.
void TestQuilloryCards::exportWithBlankLinesAfterItImports_data()
{
    QTest::addColumn<QByteArray>("tail");  // added to the export
    QTest::addColumn<int>("chop");         // bytes taken from its end first
    QTest::newRow("as exported") << QByteArray() << 0;
    QTest::newRow("one empty line") << QByteArray("\r\n") << 0;
    QTest::newRow("empty LF lines") << QByteArray("\n\n") << 0;
    QTest::newRow("a line of blanks") << QByteArray("\r\n   ") << 0;
    // chop 2 removes the final CR LF, so the last line has no line end.
    QTest::newRow("no last line end") << QByteArray() << 2;
}

void TestQuilloryCards::exportWithBlankLinesAfterItImports()
{
    QFETCH(QByteArray, tail);
    QFETCH(int, chop);
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("first.qlc"));
    const QString text = dir.filePath(QStringLiteral("export.txt"));
    const QString second = dir.filePath(QStringLiteral("second.qlc"));
    QCOMPARE(runTool({QStringLiteral("import"), kShippedText, first}).exitCode, 0);
    const Run exp = runTool({QStringLiteral("export"), first});
    QCOMPARE(exp.exitCode, 0);
    // The end is chopped first and tail added after. Example: "a line of blanks" ends with
    // "…\r\n\r\n   ".
    QVERIFY(writeAll(text, exp.out.chopped(chop) + tail));
    const Run imp = runTool({QStringLiteral("import"), text, second});
    QVERIFY2(imp.exitCode == 0, imp.err.constData());
    // The card file from the altered text must match the first one byte for byte.
    QCOMPARE(readAll(second), readAll(first));
}

// A list name may hold one of the five codes that code page 1252 leaves
// unassigned; they are C1 controls in Unicode and are shown as '?'.
void TestQuilloryCards::infoHidesControlCodesOfListNames()
{
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("cards.txt"));
    const QString qlc = dir.filePath(QStringLiteral("c.qlc"));
    QVERIFY(writeAll(in, replaceLine(shippedText(), 2, ">Bad\xC2\x9D" "name")));
    const Run imp = runTool({QStringLiteral("import"), in, qlc});
    QVERIFY2(imp.exitCode == 0, imp.err.constData());
    const Run info = runTool({QStringLiteral("info"), qlc});
    QCOMPARE(info.exitCode, 0);
    // info prints the number, two spaces, then the name with the code replaced by '?', and the
    // exact spacing is checked.
    QVERIFY2(info.out.contains("   2  Bad?name "), info.out.constData());
    // The code's raw UTF-8 bytes must not reach the output at all.
    QVERIFY(!info.out.contains("\xC2\x9D"));
}

// The moc include after the macro supplies the meta-object code that Q_OBJECT needs for a class
// defined in this .cpp file.
QL_CORE_TEST_MAIN(TestQuilloryCards)
#include "tst_quillory_cards.moc"
