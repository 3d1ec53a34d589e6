// Importing a text file of cards: the item reader in its tab and line forms,
// the order question, bad input reported by line with what fits offered, and
// the 10,000-card limit.
#include "lists/TextImport.h"

#include "data/Study.h"
#include "support/CardTables.h"
#include "support/TestMain.h"

#include <QTemporaryDir>
#include <QTest>

using namespace ql;
using namespace ql::test;

namespace {

// Builds the array from the literal's full size minus its closing NUL, so embedded NUL bytes such
// as those in "\x01\x00\x02" stay in the data. A plain QByteArray(const char*) would stop at the
// first NUL.
#define RAW(s) QByteArray(s, sizeof(s) - 1)

// "side1|side2" per card, code-page bytes.
QByteArrayList pairs(const ImportReport& r)
{
    QByteArrayList out;
    // Side1 and Side2 are read as NUL-terminated arrays, so each side ends at its first NUL byte.
    for (const SourceCard& c : r.cards)
        out << QByteArray(c.Side1) + '|' + QByteArray(c.Side2);
    return out;
}

// "kind@line" per problem.
QStringList problems(const ImportReport& r)
{
    // Indexed by p.kind, so the order here must follow the values of the problem kinds. If that
    // order changes, every expected list in the tests would be mislabeled.
    static const char* const kNames[] = {"NotText", "Control", "NotCodePage", "TooLong", "TableFull", "Unpaired"};
    QStringList out;
    for (const ImportProblem& p : r.problems)
        out << QStringLiteral("%1@%2").arg(QLatin1String(kNames[p.kind])).arg(p.line);
    return out;
}

} // namespace

// Each *_data slot feeds rows to the test slot of the same name, which fetches one row per run.
class TestTextImport : public QObject {
    Q_OBJECT
private slots:
    void itemReader_data();
    void itemReader();
    void importOrder();
    void cardsOfAnImport();
    void badInput_data();
    void badInput();
    void tooLongTextIsCut();
    void tableHoldsTenThousand_data();
    void tableHoldsTenThousand();
    void nothingChangesBeforeAccept();
    void fileLoading();
    void realVocabulary();
    void orderQuestion();
};

void TestTextImport::itemReader_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArrayList>("cards");
    QTest::addColumn<QStringList>("problems");

    // Each row holds the raw file bytes, the cards expected as "side1|side2", and the problems
    // expected as "kind@line".
    QTest::newRow("tab form") << QByteArray("perro\tdog\ngato\tcat\n") << QByteArrayList{"perro|dog", "gato|cat"}
                              << QStringList{};
    QTest::newRow("line form") << QByteArray("perro\ndog\ngato\ncat\n") << QByteArrayList{"perro|dog", "gato|cat"}
                               << QStringList{};
    QTest::newRow("mixed forms") << QByteArray("perro\tdog\ngato\ncat") << QByteArrayList{"perro|dog", "gato|cat"}
                                 << QStringList{};
    // Items are paired in the order they come, whatever separates them: perro, dog, gato and cat
    // give two cards even though a tab joins dog and gato.
    QTest::newRow("a pair across lines after a tab") << QByteArray("perro\tdog\tgato\ncat\n")
                                                     << QByteArrayList{"perro|dog", "gato|cat"} << QStringList{};
    QTest::newRow("CR LF line ends") << QByteArray("perro\r\ndog\r\n") << QByteArrayList{"perro|dog"} << QStringList{};
    QTest::newRow("bare CR line ends") << QByteArray("perro\rdog\rgato\rcat") << QByteArrayList{"perro|dog", "gato|cat"}
                                       << QStringList{};
    // Blanks around an item are trimmed, and empty items between tabs or on blank lines are
    // dropped. The blank inside "la casa" is kept.
    QTest::newRow("blanks and empty items") << QByteArray("  perro  \t\t  dog \n\n \t \nla casa\t the house\t\n")
                                            << QByteArrayList{"perro|dog", "la casa|the house"} << QStringList{};
    QTest::newRow("unpaired last item") << QByteArray("perro\tdog\ngato\n") << QByteArrayList{"perro|dog"}
                                        << QStringList{"Unpaired@2"};
    QTest::newRow("unpaired after blank lines") << QByteArray("perro\tdog\n\n\ngato\n\n") << QByteArrayList{"perro|dog"}
                                                << QStringList{"Unpaired@4"};
    // The byte-order mark is dropped, and the two-byte UTF-8 ñ becomes the single code-page byte
    // 0xF1.
    QTest::newRow("UTF-8 with mark") << QByteArray("\xEF\xBB\xBFni\xC3\xB1o\tboy\n") << QByteArrayList{"ni\xF1o|boy"}
                                     << QStringList{};
    // Bytes that are not valid UTF-8 are taken as code page 1252 as they stand, so 0x80 passes
    // through unchanged.
    QTest::newRow("code page 1252") << QByteArray("ni\xF1o\tboy\n\x80uro\teuro\n")
                                    << QByteArrayList{"ni\xF1o|boy", "\x80uro|euro"} << QStringList{};
    QTest::newRow("empty file") << QByteArray() << QByteArrayList{} << QStringList{};
}

void TestTextImport::itemReader()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArrayList, cards);
    QFETCH(QStringList, problems);
    const ImportReport r = readImportText(text(file), ImportOrder::Side1First, Spanish, English);
    QCOMPARE(pairs(r), cards);
    QCOMPARE(::problems(r), problems);
    // An unpaired item on its own is reported but asks for no confirmation, as the two unpaired
    // rows above show.
    QCOMPARE(r.needsConfirmation(), false);
}

void TestTextImport::importOrder()
{
    // "No": the file holds the side-2 text first; the category follows the first text.
    const ImportReport r = readImportText("to eat\tcomer\nthe cat\tel gato\ncat\tgato\n", ImportOrder::Side2First,
                                          Spanish, English);
    QCOMPARE(pairs(r), QByteArrayList({"comer|to eat", "el gato|the cat", "gato|cat"}));
    QCOMPARE(r.cards[0].Category, int(CatNouns)); // English "to " counts as an article
    // Neither "cat" nor "gato" has an article, so this card falls in CatMoreCards rather than
    // CatNouns.
    QCOMPARE(r.cards[2].Category, int(CatMoreCards));
}

void TestTextImport::cardsOfAnImport()
{
    const ImportReport r = readImportText("el gato\tthe cat\n", ImportOrder::Side1First, Spanish, English);
    QCOMPARE(r.cards.size(), size_t(1));
    const SourceCard& c = r.cards[0];
    // An imported card starts in list bit 1, with no attributes, an empty clue and no present
    // marks.
    QCOMPARE(c.ListBits, 1u);
    QCOMPARE(c.AttrBits, 0u);
    QCOMPARE(c.Clue[0], '\0');
    QCOMPARE(c.PresentMarks, 0u);
    QCOMPARE(c.Category, int(CatNouns));
    // Keys of the open file's languages (articles skipped), with a four-digit random tail.
    QCOMPARE(QByteArray(c.SortKey1, qsizetype(keyPrefixLength(c.SortKey1))), QByteArray("RLga$"));
    // Nine characters is the 5-character prefix "RLga$" plus the four-digit tail.
    QCOMPARE(QByteArray(c.SortKey1).size(), 9);
    QCOMPARE(QByteArray(c.SortKey2, qsizetype(keyPrefixLength(c.SortKey2))), QByteArray("NLg$"));
    // Eight characters is the 4-character prefix "NLg$" plus the four-digit tail.
    QCOMPARE(QByteArray(c.SortKey2).size(), 8);
}

void TestTextImport::badInput_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArrayList>("cards"); // what is offered, code-page bytes
    QTest::addColumn<QStringList>("problems");
    // Set when the whole file is refused as not text; those rows offer no cards at all.
    QTest::addColumn<bool>("notText");

    QTest::newRow("NUL: not a text file") << RAW("perro\tdog\r\ngato\rcat\n\x01\x00\x02") << QByteArrayList{}
                                          << QStringList{"NotText@4"} << true;
    QTest::newRow("UTF-16") << RAW("\xFF\xFEp\x00" "e\x00") << QByteArrayList{} << QStringList{"NotText@1"} << true;
    // The control byte is replaced by a blank, and the card is still offered.
    QTest::newRow("control character") << RAW("perro\tdog\ngat\x01o\tcat\n") << QByteArrayList{"perro|dog", "gat o|cat"}
                                       << QStringList{"Control@2"} << false;
    // Three two-byte UTF-8 characters have no code-page byte, so each becomes one '?'.
    QTest::newRow("outside the code page (UTF-8)")
        << RAW("perro\tdog\n\xD0\xBA\xD0\xBE\xD1\x82\tcat\n") << QByteArrayList{"perro|dog", "???|cat"}
        << QStringList{"NotCodePage@2"} << false;
    // 0x81 has no character in code page 1252, so it is shown as '?'.
    QTest::newRow("unassigned code page byte") << RAW("perro\tdog\ngato\x81\tcat\n")
                                               << QByteArrayList{"perro|dog", "gato?|cat"}
                                               << QStringList{"NotCodePage@2"} << false;
    QTest::newRow("too long, on the third line")
        << RAW("perro\tdog\n\ngato\t") + QByteArray(40, 'c') + "\n"
        << QByteArrayList{"perro|dog", "gato|" + QByteArray(35, 'c')} << QStringList{"TooLong@3"} << false;
    QTest::newRow("several, in line order")
        << RAW("a\x01" "b\t") + QByteArray(36, 'x') + RAW("\nc\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\td\ne\n")
        << QByteArrayList{"a b|" + QByteArray(35, 'x'), RAW("c\xE9\x80?|d")}
        << QStringList{"Control@1", "TooLong@1", "NotCodePage@2", "Unpaired@3"} << false;
}

void TestTextImport::badInput()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArrayList, cards);
    QFETCH(QStringList, problems);
    QFETCH(bool, notText);
    const ImportReport r = readImportText(text(file), ImportOrder::Side1First, Spanish, English);
    QCOMPARE(::problems(r), problems);
    QCOMPARE(r.notText, notText);
    // Every row here needs confirmation, unlike the rows of itemReader.
    QVERIFY(r.needsConfirmation());
    QCOMPARE(pairs(r), cards);
    // Every problem is named by its line in the message.
    const std::string message = importProblemsText(r);
    for (const ImportProblem& p : r.problems)
        QVERIFY2(message.find("Line " + std::to_string(p.line)) != std::string::npos, message.c_str());
}

void TestTextImport::tooLongTextIsCut()
{
    // The first 35 characters end in the blank after "quepa". Dropping that blank leaves 34
    // characters.
    const std::string longer = "una palabra muy larga que no quepa en la tarjeta";
    const ImportReport r = readImportText(longer + "\tword\n", ImportOrder::Side1First, Spanish, English);
    QCOMPARE(r.problems.size(), size_t(1));
    // Cut to 35 characters, without the blank the cut left at the end.
    QCOMPARE(r.problems[0].text, std::string("una palabra muy larga que no quepa"));
    // The card offered holds the cut text itself.
    QCOMPARE(std::string(r.cards[0].Side1), r.problems[0].text);
    QCOMPARE(describeImportProblem(r.problems[0]),
             std::string("Line 1: a word is longer than 35 characters; it is cut to \"una palabra muy larga que no quepa\"."));
}

void TestTextImport::tableHoldsTenThousand_data()
{
    // Each row gives the pairs in the file, the cards offered, whether reachedMax is set, and the
    // problems expected.
    QTest::addColumn<int>("pairs");
    QTest::addColumn<int>("offered");
    QTest::addColumn<bool>("warning");
    QTest::addColumn<QStringList>("problems");
    QTest::newRow("9,999") << 9999 << 9999 << false << QStringList{};
    // Filling the table exactly sets reachedMax but reports no problem.
    QTest::newRow("exactly 10,000") << 10000 << 10000 << true << QStringList{};
    QTest::newRow("10,002") << 10002 << 10000 << true << QStringList{"TableFull@10001"};
}

void TestTextImport::tableHoldsTenThousand()
{
    QFETCH(int, pairs);
    QFETCH(int, offered);
    QFETCH(bool, warning);
    QFETCH(QStringList, problems);
    std::string file;
    for (int i = 0; i < pairs; ++i)
        file += "palabra" + std::to_string(i) + "\tword" + std::to_string(i) + "\n";
    const ImportReport r = readImportText(file, ImportOrder::Side1First, Spanish, English);
    QCOMPARE(int(r.cards.size()), offered);
    QCOMPARE(r.reachedMax, warning);
    QCOMPARE(::problems(r), problems);
}

void TestTextImport::nothingChangesBeforeAccept()
{
    Study study;
    fillStore(study.store, {{"casa", "house"}, {"gato", "cat"}});
    SourceTable table;
    fillSource(table, {{"luna", "moon"}});
    const std::string before = encodeCardFile(study.store);

    // The 40 x's are too long, which asks for confirmation. All 3 pairs still fit, the long one
    // cut.
    const ImportReport r = readImportText("gato\tcat\ncasa\thome\n" + std::string(40, 'x') + "\tlong\n",
                                          ImportOrder::Side1First, study.store.Side1Lang, study.store.Side2Lang);
    QVERIFY(r.needsConfirmation());
    QVERIFY(importProblemsText(r).find("Import the 3 cards that fit?") != std::string::npos);
    // Read, not accepted: the open file, its flags and the source are as they were.
    QCOMPARE(encodeCardFile(study.store), before);
    QVERIFY(!study.store.CardsDirty);
    QCOMPARE(table.count(), 1);

    // Set to French so the test can show that acceptImport writes the import's side-1 language
    // over it.
    table.SourceSide1Lang = French;
    acceptImport(study, table, r, "Words");
    // The count becomes the 3 imported cards, so the earlier luna row is not kept.
    QCOMPARE(table.count(), 3);
    QVERIFY(table.imported);
    QCOMPARE(table.ListChoices, std::vector<std::string>{"Import List"});
    QCOMPARE(table.SourceSide1Lang, int(Spanish));
    QCOMPARE(table.FileName, std::string("Words"));
    QCOMPARE(int(table.ListRows.size()), 3);
    // gato and casa match side 1 of the open file. On side 2 only cat matches, because house is
    // not home.
    QCOMPARE(table.PresentCount1, 2);
    QCOMPARE(table.PresentCount2, 1);
    QVERIFY(study.store.CardsDirty);
    QVERIFY(study.StatsDirty);
    // The import touched no card of the open file.
    QCOMPARE(side1s(study.store), L({"casa", "gato"}));
}

void TestTextImport::fileLoading()
{
    // The first call asks for a missing path, and the second passes the directory itself, which
    // exists but cannot be read as a file.
    QTemporaryDir dir;
    std::string bytes;
    QCOMPARE(int(loadImportFile(dir.filePath(QStringLiteral("none.txt")).toStdString(), bytes)),
             int(FileReadStatus::NotExist));
    QCOMPARE(int(loadImportFile(dir.path().toStdString(), bytes)), int(FileReadStatus::CannotOpen));
    QFile f(dir.filePath(QStringLiteral("w.txt")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("perro\tdog\n");
    f.close();
    QCOMPARE(int(loadImportFile(f.fileName().toStdString(), bytes)), int(FileReadStatus::Ok));
    QCOMPARE(bytes, std::string("perro\tdog\n"));
}

void TestTextImport::realVocabulary()
{
    // Real words in UTF-8, Spanish then English.
    std::string file;
    // LISTS_DATA_DIR is pasted before the literal, so the path is joined at compile time.
    QCOMPARE(int(loadImportFile(LISTS_DATA_DIR "/animals-es-en.txt", file)), int(FileReadStatus::Ok));
    const ImportReport r = readImportText(file, ImportOrder::Side1First, Spanish, English);
    QVERIFY(!r.needsConfirmation());
    QCOMPARE(r.cards.size(), size_t(42));
    // UTF-8 letters in the file arrive as single code-page bytes: í is 0xED and ü is 0xFC.
    QCOMPARE(pairs(r).at(1), QByteArray("delf\xEDn|dolphin"));
    QCOMPARE(pairs(r).at(14), QByteArray("ping\xFCino|penguin"));

    Study study;
    fillStore(study.store, {{"ballena", "Whale"}, {"p\xE1jaro carpintero", "woodpecker"}, {"ratones", "mice"}});
    SourceTable table;
    acceptImport(study, table, r, "animals-es-en");
    // Every word is a noun without its article or a name of two words.
    QCOMPARE(table.categoryCount(CatMoreCards), 42);
    QCOMPARE(table.PresentCount1, 2); // Ballena and pájaro carpintero; ratón is not ratones
    QCOMPARE(table.PresentCount2, 2);
    // Answered "No": the first word of each pair goes to side 2.
    const ImportReport swapped = readImportText(file, ImportOrder::Side2First, English, Spanish);
    QCOMPARE(pairs(swapped).at(1), QByteArray("dolphin|delf\xEDn"));
}

void TestTextImport::orderQuestion()
{
    // The question is pinned byte for byte, with the language names from the arguments in both
    // orders and the exact line breaks.
    QCOMPARE(importOrderQuestion(Spanish, English),
             std::string("Note: The words in use by the main program file are\nSpanish and English. The words in this "
                         "file must be\nthe same if you intend to add them to that file.\n\nIs the Spanish word "
                         "followed by the English word?\n\n    YES - The words are in Spanish then English order.\n"
                         "      No - The words are in English then Spanish order.\nCancel - Do not Import and Close "
                         "this procedure."));
    QCOMPARE(kImportOrderCaption, std::string_view("Select Import Order"));
}

QL_CORE_TEST_MAIN(TestTextImport)
#include "tst_textimport.moc"
