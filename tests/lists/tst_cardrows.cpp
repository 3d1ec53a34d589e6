// The grids of the open card file (Single List: lists, orphans, duplicates),
// the row kept selected, the two searches and the sort back by card number.
#include "lists/CardRows.h"

#include "support/CardTables.h"
#include "support/TestMain.h"

#include <QTest>

using namespace ql;
using namespace ql::test;

namespace {

QStringList rowTexts(const CardStore& store, const std::vector<int>& rows)
{
    QStringList out;
    for (int i : rows)
        out << QString::fromLatin1(store.Cards[i].Side1) + QLatin1Char('/') + QString::fromLatin1(store.Cards[i].Side2);
    return out;
}

// In SortKey1 order, as while the viewer is open.
CardStore viewerStore(const std::vector<CardLine>& cardLines)
{
    CardStore st;
    fillStore(st, cardLines);
    sortBySide1(st.Cards);
    return st;
}

} // namespace

class TestCardRows : public QObject {
    Q_OBJECT
private slots:
    void singleList_data();
    void singleList();
    void listChoices();
    void repeatedCards();
    void rowKeptSelected_data();
    void rowKeptSelected();

    void sourceSearchShowsHitOnListsPage();
    void cardSearchOutsideTheChosenList();
    void sortBack();
};

void TestCardRows::singleList_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("list 1") << 0 << QStringList{"casa/house", "gato/cat", "Gato/tomcat"};
    QTest::newRow("list 3") << 2 << QStringList{"luna/moon", "perro/dog", "perro/hound", "perro/pup"};
    QTest::newRow("list 32") << 31 << QStringList{"sol/sun"};
    QTest::newRow("orphans") << int(kOrphanCards) << QStringList{"agua/water"};
    QTest::newRow("duplicates") << int(kDuplicateCards)
                                << QStringList{"gato/cat", "Gato/tomcat", "perro/dog", "perro/hound", "perro/pup"};
}

void TestCardRows::singleList()
{
    QFETCH(int, choice);
    QFETCH(QStringList, shown);
    // Three perro, and Gato beside gato: every card of a run of duplicates shows.
    CardStore st = viewerStore({{"perro", "dog", 4},
                                {"gato", "cat", 1},
                                {"agua", "water", 0},
                                {"perro", "hound", 4},
                                {"casa", "house", 1},
                                {"Gato", "tomcat", 1},
                                {"perro", "pup", 4},
                                {"luna", "moon", 4},
                                {"sol", "sun", 0x80000000u}});
    const std::vector<int> rows = singleListRows(st, choice);
    QCOMPARE(rowTexts(st, rows), shown);
    for (int i = 0; i < st.cardCount(); ++i) {
        const auto at = std::find(rows.begin(), rows.end(), i);
        QCOMPARE(st.Cards[i].ListRowInGrid, at == rows.end() ? 0u : uint32_t(at - rows.begin() + 1));
    }
    QCOMPARE(selectedListBit(choice), choice < 32 ? 1u << choice : 0u);
}

void TestCardRows::listChoices()
{
    ListNameTable names = defaultListNames();
    setListName(names[2], "Animals");
    const auto items = singleListChoices(names);
    QCOMPARE(items.size(), size_t(34));
    QCOMPARE(items[2], std::string("Animals"));
    QCOMPARE(items[32], std::string("Orphan Cards"));
    QCOMPARE(items[33], std::string("Duplicate Cards"));
    QCOMPARE(highestActiveList(0), 0);
    QCOMPARE(highestActiveList(1), 0);
    QCOMPARE(highestActiveList(0b10110), 4);
    QCOMPARE(highestActiveList(0x80000001u), 31);
}

void TestCardRows::repeatedCards()
{
    // Both sides equal ignoring case, compared with the card before.
    const CardStore st = viewerStore(
        {{"gato", "cat"}, {"Gato", "CAT"}, {"gato", "cat"}, {"gato", "tomcat"}, {"perro", "dog"}, {"hablar", "to speak", 1, AttrVerb}});
    QCOMPARE(countRepeatedCards(st), 2);
    QCOMPARE(countInfinitives(st), 1);
}

void TestCardRows::rowKeptSelected_data()
{
    QTest::addColumn<uint>("keep");
    QTest::addColumn<uint>("before");
    QTest::addColumn<int>("previousRow");
    QTest::addColumn<int>("row");
    // rows show cards 3, 1, 2 (by number)
    QTest::newRow("the given card") << 2u << 3u << 1 << 3;
    QTest::newRow("else the card shown before") << 0u << 1u << 3 << 2;
    QTest::newRow("a removed card: the same row") << 9u << 8u << 2 << 2;
    QTest::newRow("else row 1") << 0u << 0u << 7 << 1;
}

void TestCardRows::rowKeptSelected()
{
    QFETCH(uint, keep);
    QFETCH(uint, before);
    QFETCH(int, previousRow);
    QFETCH(int, row);
    CardStore st;
    fillStore(st, {{"a", "a"}, {"b", "b"}, {"c", "c"}});
    QCOMPARE(rowToSelect({2, 0, 1}, st, keep, before, previousRow), row);
    QCOMPARE(entireFileRows(st), (std::vector<int>{0, 1, 2}));
    // After a merge: the same row, two rows up at the end of the list, or row 1.
    QCOMPARE(rowAfterMerge(3, 5), 3);
    QCOMPARE(rowAfterMerge(5, 3), 3);
    QCOMPARE(rowAfterMerge(2, 0), 1);
}

void TestCardRows::sourceSearchShowsHitOnListsPage()
{
    SourceTable t;
    fillSource(t, {{"casa", "house", 2}, {"gato", "cat", 1}, {"la casa", "the house", 1}, {"comer", "to eat", 1, AttrVerb}});
    // Table order: casa, la casa (the same key: the article is skipped), comer, gato;
    // the Lists page shows list 1: la casa, comer, gato.
    SourceSearch s;
    SearchStep step = s.next(t, "house");
    QCOMPARE(int(step.kind), int(SearchStep::Found));
    QCOMPARE(std::string(t.Cards[step.index].Side1), std::string("casa"));
    QCOMPARE(step.page, int(CatMoreCards));
    QCOMPARE(step.row, 1);
    // casa is not on the Lists page: the next click searches on.
    step = s.next(t, "house");
    QCOMPARE(int(step.kind), int(SearchStep::Found));
    QCOMPARE(std::string(t.Cards[step.index].Side1), std::string("la casa"));
    QCOMPARE(step.page, int(CatNouns));
    // la casa is on the Lists page (row 1): the next click shows it there.
    step = s.next(t, "house");
    QCOMPARE(int(step.kind), int(SearchStep::ShowInList));
    QCOMPARE(step.page, SourceSearch::kListsPage);
    QCOMPARE(step.row, 1);
    step = s.next(t, "house");
    QCOMPARE(int(step.kind), int(SearchStep::EndOfTable));
    QCOMPARE(searchEndText("house"), std::string("Reached End of File.\n\rNot Found: house"));
    // After the end the search starts over; an empty text finds the first card.
    s.reset();
    step = s.next(t, "");
    QCOMPARE(step.index, 0);
    // Case-sensitive; a click on a row moves the position.
    s.setPosition(2);
    QCOMPARE(int(s.next(t, "Casa").kind), int(SearchStep::EndOfTable));
    s.setPosition(1);
    step = s.next(t, "e");
    QCOMPARE(std::string(t.Cards[step.index].Side1), std::string("comer"));
}

void TestCardRows::cardSearchOutsideTheChosenList()
{
    CardStore st = viewerStore({{"perro", "dog", 1}, {"gato", "cat", 4}, {"casa", "house", 1}, {"gatito", "kitten", 1}});
    // Table order: casa, gatito, gato, perro. The Single List page shows list 3: gato.
    singleListRows(st, 2);
    CardSearch s;
    SearchStep step = s.next(st, "gat");
    QCOMPARE(int(step.kind), int(SearchStep::Found));
    QCOMPARE(std::string(st.Cards[step.index].Side1), std::string("gatito"));
    QCOMPARE(step.row, 2);
    // gatito is not in list 3: shown on Entire File only, the next click searches on.
    s.setPosition(step.index); // the hit was loaded into the editor
    step = s.next(st, "gat");
    QCOMPARE(int(step.kind), int(SearchStep::Found));
    QCOMPARE(std::string(st.Cards[step.index].Side1), std::string("gato"));
    s.setPosition(step.index);
    step = s.next(st, "gat");
    QCOMPARE(int(step.kind), int(SearchStep::ShowInList));
    QCOMPARE(step.row, 1);
    QCOMPARE(int(s.next(st, "gat").kind), int(SearchStep::EndOfTable));
    // A card loaded from a grid: the search goes on after it.
    s.setPosition(0);
    step = s.next(st, "o");
    QCOMPARE(std::string(st.Cards[step.index].Side1), std::string("gatito"));
}

void TestCardRows::sortBack()
{
    CardStore st = viewerStore({{"zorro", "fox"}, {"agua", "water"}, {"luna", "moon"}});
    QCOMPARE(side1s(st), L({"agua", "luna", "zorro"}));
    sortBackByCardNo(st);
    QCOMPARE(side1s(st), L({"zorro", "agua", "luna"}));
}

QL_CORE_TEST_MAIN(TestCardRows)
#include "tst_cardrows.moc"
