// The List Viewer's source table: categories, reading a card file as the
// source, the category and Lists pages, and the marks of present cards.
#include "lists/SourceTable.h"
#include "lists/ViewerTexts.h"

#include "support/CardTables.h"
#include "support/TestMain.h"

#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstring>

using namespace ql;
using namespace ql::test;

namespace {

// A card file's bytes holding the given cards (numbered 1..), list names
// "Name 01".., languages Spanish and English.
std::string cardFileBytes(const std::vector<CardLine>& cardLines, uint8_t offBits = 0)
{
    // Every card gets the same OffBits. List k+1 is named "Name " plus the unpadded number, as the
    // ListChoices checks confirm.
    CardStore st;
    fillStore(st, cardLines);
    for (CardRecord& c : st.Cards)
        c.OffBits = offBits;
    for (int k = 0; k < kListCount; ++k)
        setListName(st.ListNames[k], "Name " + std::to_string(k + 1));
    return encodeCardFile(st);
}

QStringList markList(const SourceTable& t)
{
    // Entries read side1/side2=marks and are sorted, so comparisons do not depend on table order.
    QStringList out;
    for (const SourceCard& c : t.Cards)
        out << QStringLiteral("%1/%2=%3")
                   .arg(QString::fromLatin1(c.Side1), QString::fromLatin1(c.Side2))
                   .arg(c.PresentMarks);
    out.sort();
    return out;
}

QStringList textsOfRows(const SourceTable& t, const std::vector<int>& rows)
{
    QStringList out;
    for (int i : rows)
        out << QString::fromLatin1(t.Cards[i].Side1);
    return out;
}

} // namespace

class TestSourceTable : public QObject {
    Q_OBJECT
private slots:
    void classify_data();
    void classify();

    void readKeepsEveryRecordAndFillsPages();
    void readTakesLanguagesAndListNames_data();
    void readTakesLanguagesAndListNames();
    void unreadableFilesLeaveTheTable_data();
    void unreadableFilesLeaveTheTable();
    void readStopsAtTenThousandCards_data();
    void readStopsAtTenThousandCards();

    void listsPage_data();
    void listsPage();
    void infinitiveLists();

    void presentCards_data();
    void presentCards();
    void presentCardsSortTheOpenFile();

    void statusPanelsAndHeaders();
};

void TestSourceTable::classify_data()
{
    QTest::addColumn<int>("lang");
    QTest::addColumn<QByteArray>("text"); // code page 1252
    QTest::addColumn<uint>("attr");
    QTest::addColumn<int>("category");

    // The infinitive bit decides before anything else.
    QTest::newRow("verb bit") << int(Spanish) << QByteArray("hablar") << uint(AttrVerb) << int(CatInfinitives);
    QTest::newRow("verb bit beats article") << int(Spanish) << QByteArray("el hablar") << uint(AttrVerb | AttrMasculine)
                                            << int(CatInfinitives);
    QTest::newRow("other bits do not") << int(Spanish) << QByteArray("hablar") << uint(AttrFormal) << int(CatMoreCards);

    // Articles of each language, case-sensitive, with their blank or apostrophe.
    QTest::newRow("es el gato") << int(Spanish) << QByteArray("el gato") << 0u << int(CatNouns);
    QTest::newRow("es las casas") << int(Spanish) << QByteArray("las casas") << 0u << int(CatNouns);
    QTest::newRow("es El gato: capital") << int(Spanish) << QByteArray("El gato") << 0u << int(CatMoreCards);
    QTest::newRow("es el: no blank") << int(Spanish) << QByteArray("el") << 0u << int(CatMoreCards);
    QTest::newRow("es a casa: not Spanish") << int(Spanish) << QByteArray("a casa") << 0u << int(CatMoreCards);
    QTest::newRow("en to eat") << int(English) << QByteArray("to eat") << 0u << int(CatNouns);
    QTest::newRow("en the cat") << int(English) << QByteArray("the cat") << 0u << int(CatNouns);
    QTest::newRow("fr l'eau") << int(French) << QByteArray("l'eau") << 0u << int(CatNouns);
    QTest::newRow("fr s'asseoir") << int(French) << QByteArray("s'asseoir") << 0u << int(CatNouns);
    QTest::newRow("de der Hund") << int(German) << QByteArray("der Hund") << 0u << int(CatNouns);
    QTest::newRow("it il gatto") << int(Italian) << QByteArray("il gatto") << 0u << int(CatNouns);
    QTest::newRow("it el gato: not Italian") << int(Italian) << QByteArray("el gato") << 0u << int(CatMoreCards);

    // Up to two words between letters.
    QTest::newRow("gato") << int(Spanish) << QByteArray("gato") << 0u << int(CatMoreCards);
    QTest::newRow("one letter") << int(Spanish) << QByteArray("y") << 0u << int(CatMoreCards);
    QTest::newRow("gato negro") << int(Spanish) << QByteArray("gato negro") << 0u << int(CatMoreCards);
    QTest::newRow("two blanks") << int(Spanish) << QByteArray("gato negro y") << 0u << int(CatPhrases);
    QTest::newRow("three blanks") << int(Spanish) << QByteArray("gato negro y blanco") << 0u << int(CatPhrases);
    QTest::newRow("accented letters") << int(Spanish) << QByteArray("\xF1" "and\xFA") << 0u << int(CatMoreCards);
    QTest::newRow("ends in a digit") << int(Spanish) << QByteArray("a\xF1o 2000") << 0u << int(CatPhrases);
    QTest::newRow("question marks") << int(Spanish) << QByteArray("\xBFqu\xE9?") << 0u << int(CatPhrases);
    QTest::newRow("trailing blank") << int(Spanish) << QByteArray("gato ") << 0u << int(CatPhrases);
    QTest::newRow("O stroke is no letter") << int(German) << QByteArray("\xD8re") << 0u << int(CatPhrases);
    QTest::newRow("empty") << int(Spanish) << QByteArray() << 0u << int(CatPhrases);
}

void TestSourceTable::classify()
{
    QFETCH(int, lang);
    QFETCH(QByteArray, text);
    QFETCH(uint, attr);
    QFETCH(int, category);
    QCOMPARE(int(ClassifyCard(ql::test::text(text), attr, lang)), category);
}

void TestSourceTable::readKeepsEveryRecordAndFillsPages()
{
    // An empty side-2 text would be dropped from an open file; the source keeps it.
    const std::string file = cardFileBytes({{"hablar", "to speak", 1, AttrVerb},
                                            {"el gato", "the cat", 2},
                                            {"comer", "to eat", 1, AttrVerb},
                                            {"casa", "house", 0},
                                            {"buenos d\xED" "as a todos", "good morning", 1},
                                            {"perro", ""}},
                                           0x05);
    SourceTable t;
    // parseSourceFile reads bytes held in memory, and the name passed in becomes FileName.
    const SourceReadResult r = parseSourceFile(file, "Animals", t);
    QCOMPARE(int(r.status), int(SourceReadStatus::Ok));
    QCOMPARE(t.count(), 6);
    QCOMPARE(t.FileName, std::string("Animals"));
    QVERIFY(!t.reachedMax);

    // SortKey1 order, each card on its page in that order.
    QCOMPARE(textsOfRows(t, t.CategoryRows[CatInfinitives]), L({"comer", "hablar"}));
    QCOMPARE(textsOfRows(t, t.CategoryRows[CatNouns]), L({"el gato"}));
    QCOMPARE(textsOfRows(t, t.CategoryRows[CatMoreCards]), L({"casa", "perro"}));
    QCOMPARE(textsOfRows(t, t.CategoryRows[CatPhrases]), L({"buenos d\xED" "as a todos"}));
    for (int p = 0; p < kCategoryCount; ++p)
        for (size_t r = 0; r < t.CategoryRows[p].size(); ++r) {
            const SourceCard& c = t.Cards[t.CategoryRows[p][r]];
            QCOMPARE(c.Category, p);
            QCOMPARE(c.CategoryRow, int(r) + 1);
        }
    for (int i = 1; i < t.count(); ++i)
        QVERIFY(std::strncmp(t.Cards[i - 1].SortKey1, t.Cards[i].SortKey1, kTextField) <= 0);

    // The attribute word keeps the disabled bits; the Lists page shows list 1.
    const auto hablar = std::find_if(t.Cards.begin(), t.Cards.end(),
                                     [](const SourceCard& c) { return std::string_view(c.Side1) == "hablar"; });
    // The off bits sit in the attribute word's second byte: 0x05 shows up as 0x0500 beside
    // AttrVerb.
    QCOMPARE(hablar->AttrBits, uint32_t(AttrVerb | 0x0500));
    // ListChoice 0 is list 1. Its page holds the four cards with bit 0, perro included, in sort
    // order. It leaves out el gato (list 2) and casa (no list).
    QCOMPARE(t.ListChoice, 0);
    QCOMPARE(textsOfRows(t, t.ListRows), L({"buenos d\xED" "as a todos", "comer", "hablar", "perro"}));
    // The single phrase card still gets a 24-row grid, while 30 cards get 31 rows.
    QCOMPARE(gridRowCount(t.categoryCount(CatPhrases)), 24);
    QCOMPARE(gridRowCount(30), 31);
}

void TestSourceTable::readTakesLanguagesAndListNames_data()
{
    QTest::addColumn<int>("side1In");
    QTest::addColumn<int>("side2In");
    QTest::addColumn<int>("side1");
    QTest::addColumn<int>("side2");
    QTest::newRow("French German") << int(French) << int(German) << int(French) << int(German);
    QTest::newRow("7 and -1") << 7 << -1 << int(Spanish) << int(English);
    QTest::newRow("English Italian") << int(English) << int(Italian) << int(English) << int(Italian);
}

void TestSourceTable::readTakesLanguagesAndListNames()
{
    QFETCH(int, side1In);
    QFETCH(int, side2In);
    QFETCH(int, side1);
    QFETCH(int, side2);
    std::string file = cardFileBytes({{"perro", "dog"}});
    // The four bytes at offsets 512 and 516 are read as the side-1 and side-2 languages. Valid
    // codes are kept; 7 and -1 become Spanish and English.
    std::memcpy(file.data() + 512, &side1In, 4);
    std::memcpy(file.data() + 516, &side2In, 4);
    SourceTable t;
    QCOMPARE(int(parseSourceFile(file, "x", t).status), int(SourceReadStatus::Ok));
    QCOMPARE(t.SourceSide1Lang, side1);
    QCOMPARE(t.SourceSide2Lang, side2);
    // The choices are the 32 list names followed by Orphan Cards and All Cards, 34 in all.
    QCOMPARE(t.ListChoices.size(), size_t(34));
    QCOMPARE(t.ListChoices[0], std::string("Name 1"));
    QCOMPARE(t.ListChoices[31], std::string("Name 32"));
    QCOMPARE(t.ListChoices[32], std::string("Orphan Cards"));
    QCOMPARE(t.ListChoices[33], std::string("All Cards"));
}

void TestSourceTable::unreadableFilesLeaveTheTable_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("status");
    QTest::newRow("short") << QByteArray("not a card file") << int(SourceReadStatus::Damaged);
    std::string controls = cardFileBytes({{"perro", "dog"}, {"gato", ""}});
    // The second record (empty side 2, dropped by an open file) has a tab in side 1 once unscrambled.
    const size_t after = kCardHeaderSize + kCardRecordSize + 4 + 4; // the NUL after "gato"
    controls[after] = static_cast<char>(controls[after] + '\t');
    QTest::newRow("control character in a kept empty-side record") << bytes(controls) << int(SourceReadStatus::Damaged);
    // An empty byte array means no file is written, so the path does not exist.
    QTest::newRow("missing") << QByteArray() << int(SourceReadStatus::NotExist);
}

void TestSourceTable::unreadableFilesLeaveTheTable()
{
    QFETCH(QByteArray, file);
    QFETCH(int, status);
    SourceTable t;
    // The table is filled first, so the test can show a failed read leaves its one card in place.
    fillSource(t, {{"casa", "house"}});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Source.qlc"));
    if (!file.isEmpty()) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(file);
    }
    const SourceReadResult r = readSourceFile(path.toStdString(), t);
    QCOMPARE(int(r.status), status);
    if (status == int(SourceReadStatus::Damaged))
        QVERIFY(!r.problem.empty());
    // Neither a damaged nor a missing file clears or changes the table.
    QCOMPARE(t.count(), 1);
    QCOMPARE(std::string_view(t.Cards[0].Side1), std::string_view("casa"));
}

void TestSourceTable::readStopsAtTenThousandCards_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("kept");
    QTest::addColumn<bool>("warning");
    // The cap is 10,000 cards. A file of exactly 10,000 fills the table and already sets
    // reachedMax. A file of 10,001 keeps 10,000.
    QTest::newRow("9,999") << 9999 << 9999 << false;
    QTest::newRow("exactly 10,000") << 10000 << 10000 << true;
    QTest::newRow("10,001") << 10001 << 10000 << true;
}

void TestSourceTable::readStopsAtTenThousandCards()
{
    QFETCH(int, records);
    QFETCH(int, kept);
    QFETCH(bool, warning);
    std::vector<CardLine> cardLines;
    for (int i = 0; i < records; ++i)
        cardLines.push_back({"palabra" + std::to_string(i), "word" + std::to_string(i)});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Big.qlc"));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes(cardFileBytes(cardLines)));
    }
    SourceTable t;
    QCOMPARE(int(readSourceFile(path.toStdString(), t).status), int(SourceReadStatus::Ok));
    QCOMPARE(t.count(), kept);
    QCOMPARE(t.reachedMax, warning);
    // FileName is the path's stem, without folder or .qlc extension.
    QCOMPARE(t.FileName, std::string("Big"));
    QCOMPARE(fullTableWarning(), std::string("Not all records were read.\nReached maximum file size."));
}

void TestSourceTable::listsPage_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<QStringList>("shown");
    // In the table below, perro is in list 2, gato in lists 1 and 2, casa in list 1, luna in none
    // and sol in list 32 only. Each page is in sort order.
    QTest::newRow("list 1") << 0 << L({"casa", "gato"});
    QTest::newRow("list 2") << 1 << L({"gato", "perro"});
    QTest::newRow("list 32") << 31 << L({"sol"});
    QTest::newRow("orphans") << int(kSourceOrphans) << L({"luna"});
    QTest::newRow("all") << int(kSourceAll) << L({"casa", "gato", "luna", "perro", "sol"});
}

void TestSourceTable::listsPage()
{
    QFETCH(int, choice);
    QFETCH(QStringList, shown);
    SourceTable t;
    fillSource(t, {{"perro", "dog", 2}, {"gato", "cat", 3}, {"casa", "house", 1}, {"luna", "moon", 0},
                   {"sol", "sun", 0x80000000u}});
    fillListRows(t, choice);
    QCOMPARE(textsOfRows(t, t.ListRows), shown);
    int rowsSet = 0;
    for (const SourceCard& c : t.Cards) {
        // ListRow is a card's 1-based position on the Lists page, or 0 when the card is not shown.
        // Each nonzero value must point back to its own card.
        if (c.ListRow > 0) {
            ++rowsSet;
            QCOMPARE(t.ListRows[c.ListRow - 1], int(&c - t.Cards.data()));
        }
    }
    QCOMPARE(rowsSet, int(shown.size()));
}

void TestSourceTable::infinitiveLists()
{
    SourceTable t;
    fillSource(t, {{"hablar", "to speak", 1, AttrVerb},
                   {"comer", "to eat", 1, AttrVerb},
                   {"hablar", "to talk", 1, AttrVerb},
                   {"hablar", "to speak", 2, AttrVerb},
                   {"casa", "house"}});
    // The two lists hold the verb cards' side texts, sorted and without repeats: hablar appears
    // once for three cards. casa is not a verb and is left out.
    QCOMPARE(t.Infinitives1, (std::vector<std::string>{"comer", "hablar"}));
    QCOMPARE(t.Infinitives2, (std::vector<std::string>{"to eat", "to speak", "to talk"}));
}

void TestSourceTable::presentCards_data()
{
    QTest::addColumn<QStringList>("open");   // side1/side2 of the open file
    QTest::addColumn<QStringList>("source");
    QTest::addColumn<QStringList>("marks");  // side1/side2=marks of the source, sorted
    QTest::addColumn<int>("count1");
    QTest::addColumn<int>("count2");

    // A mark of 1 means side 1 matched, 2 means side 2, and 3 means both. Matching ignores case,
    // so Casa/House marks both sides, but it needs the whole text, so casas and la casa mark
    // nothing.
    QTest::newRow("Casa marks casa") << QStringList{"Casa/House"} << QStringList{"casa/house"}
                                     << QStringList{"casa/house=3"} << 1 << 1;
    QTest::newRow("casas does not mark casa") << QStringList{"casas/houses"} << QStringList{"casa/house"}
                                              << QStringList{"casa/house=0"} << 0 << 0;
    QTest::newRow("other side 2: first column only") << QStringList{"casa/home"} << QStringList{"casa/house"}
                                                     << QStringList{"casa/house=1"} << 1 << 0;
    QTest::newRow("same key, other text") << QStringList{"la casa/the house"} << QStringList{"casa/house"}
                                          << QStringList{"casa/house=0"} << 0 << 0;
    // Each source card is matched on its own: casa/home gets both marks and casa/house only side
    // 1. The counts are two side-1 marks and one side-2 mark.
    QTest::newRow("two source cards of one text")
        << QStringList{"casa/home"} << QStringList{"casa/house", "casa/home"}
        << QStringList{"casa/home=3", "casa/house=1"} << 2 << 1;
    // When several open cards share one side-1 text, house still matches through the second of
    // them, giving 3.
    QTest::newRow("two open cards of one text")
        << QStringList{"casa/home", "casa/house"} << QStringList{"casa/house"} << QStringList{"casa/house=3"} << 1 << 1;
    // agua and gato/Cat match on both sides, perro on side 1 only, and luna and zorro on neither,
    // giving counts 3 and 2.
    QTest::newRow("walk over several")
        << QStringList{"agua/water", "gato/cat", "perro/hound", "sol/sun"}
        << QStringList{"perro/dog", "agua/water", "luna/moon", "zorro/fox", "gato/Cat"}
        << QStringList{"agua/water=3", "gato/Cat=3", "luna/moon=0", "perro/dog=1", "zorro/fox=0"} << 3 << 2;
    QTest::newRow("empty open file") << QStringList{} << QStringList{"casa/house"} << QStringList{"casa/house=0"}
                                     << 0 << 0;
}

void TestSourceTable::presentCards()
{
    QFETCH(QStringList, open);
    QFETCH(QStringList, source);
    QFETCH(QStringList, marks);
    QFETCH(int, count1);
    QFETCH(int, count2);
    // Splits each "side1/side2" at the first slash into a CardLine.
    const auto cardLines = [](const QStringList& l) {
        std::vector<CardLine> out;
        for (const QString& s : l)
            out.push_back({s.section('/', 0, 0).toStdString(), s.section('/', 1).toStdString()});
        return out;
    };
    Study study;
    fillStore(study.store, cardLines(open));
    SourceTable t;
    fillSource(t, cardLines(source));
    MarkPresentCards(t, study.store);
    QCOMPARE(markList(t), marks);
    QCOMPARE(t.PresentCount1, count1);
    QCOMPARE(t.PresentCount2, count2);
}

void TestSourceTable::presentCardsSortTheOpenFile()
{
    Study study;
    fillStore(study.store, {{"zorro", "fox"}, {"agua", "water"}, {"luna", "moon"}});
    SourceTable t;
    fillSource(t, {{"luna", "moon"}});
    MarkPresentCards(t, study.store);
    // MarkPresentCards leaves the open file sorted by side 1.
    QCOMPARE(side1s(study.store), L({"agua", "luna", "zorro"}));
    QCOMPARE(t.Cards[0].PresentMarks, kPresentSide1 | kPresentSide2);
}

void TestSourceTable::statusPanelsAndHeaders()
{
    Study study;
    study.store.CardFileName = "Mine";
    fillStore(study.store, {{"hablar", "to speak", 1, AttrVerb}, {"casa", "house"}});
    SourceTable t;
    t.FileName = "SpnEngMaster";
    fillSource(t, {{"casa", "house"}, {"gato", "cat"}, {"comer", "to eat", 1, AttrVerb}});
    MarkPresentCards(t, study.store);
    // The first five panels are the source's name, card count, count on the chosen page (MoreCards
    // holds casa and gato), and its Spn and Eng present counts. The last four are the open file's
    // name and counts.
    const auto panels = statusPanels(t, study.store, {CatMoreCards, 1});
    QCOMPARE(panels, (std::array<std::string, 9>{"SpnEngMaster", "File: 3", "List: 2", "Spn: 1", "Eng: 1", "Mine",
                                                 "File: 2", "List: 1", "Infn: 1"}));
    // The third panel follows the page: 3 for page kCategoryCount and 0 for page 5.
    QCOMPARE(statusPanels(t, study.store, {kCategoryCount, 0})[2], std::string("List: 3"));
    QCOMPARE(statusPanels(t, study.store, {5, 0})[2], std::string("List: 0"));
    // The grid header pads the language name with twelve blanks.
    QCOMPARE(gridHeader(Spanish), std::string("            Spanish Side"));
    QCOMPARE(viewerCaption(true, "Mine"), std::string("List Maker  -  Mine"));
    QCOMPARE(viewerCaption(false, "Mine"), std::string("List Viewer  -  Mine"));
    // The default source lies in a CardList folder under the given root. Its name is Frn, the
    // short form for French, followed by EngMaster.qlc.
    QCOMPARE(defaultSourcePath("/p", French), std::filesystem::path("/p/CardList/FrnEngMaster.qlc"));
}

QL_CORE_TEST_MAIN(TestSourceTable)
#include "tst_sourcetable.moc"
