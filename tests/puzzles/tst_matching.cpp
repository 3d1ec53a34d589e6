// Matching: layouts, generation (each card twice, once per side), hit
// testing and hints.
#include "puzzles/Matching.h"
#include "puzzles/PuzzleGrid.h"
#include "PuzzleTestCards.h"
#include "support/TestMain.h"

#include <QTest>

#include <map>

using namespace ql;
using namespace ql::test;

class TestMatching : public QObject {
    Q_OBJECT
private slots:
    void layouts_data();
    void layouts();
    void eachCardTwice_data();
    void eachCardTwice();
    void smallestWithThreeCards();
    void notEnoughCards();
    void runsOutOfRecords();
    void sameSeedSamePuzzle();
    void hitTest_data();
    void hitTest();
    void hint();
    void fastPickSameAsPick();
};

// Each layout index gives columns × rows windows and half as many cards, e.g. 6 × 10 = 60 windows
// and 30 cards; -1 falls back to 4 × 5, the same as index 2.
void TestMatching::layouts_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cards");
    QTest::newRow("6") << 0 << 2 << 3 << 3;
    QTest::newRow("12") << 1 << 3 << 4 << 6;
    QTest::newRow("20") << 2 << 4 << 5 << 10;
    QTest::newRow("24") << 3 << 4 << 6 << 12;
    QTest::newRow("30") << 4 << 5 << 6 << 15;
    QTest::newRow("40") << 5 << 5 << 8 << 20;
    QTest::newRow("54") << 6 << 6 << 9 << 27;
    QTest::newRow("60") << 7 << 6 << 10 << 30;
    QTest::newRow("none") << -1 << 4 << 5 << 10;
}

void TestMatching::layouts()
{
    QFETCH(int, index);
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(int, cards);
    const MatchLayout l = matchLayout(index);
    QCOMPARE(l.columns, columns);
    QCOMPARE(l.rows, rows);
    QCOMPARE(l.cardsNeeded(), cards);
}

// Each layout is tried with exactly as many cards as it needs and with 200.
void TestMatching::eachCardTwice_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("cards");
    for (int i = 0; i < 8; ++i)
        for (int cards : {kMatchLayouts[static_cast<size_t>(i)].cardsNeeded(), 200})
            QTest::addRow("layout%d cards%d", i, cards) << i << cards;
}

void TestMatching::eachCardTwice()
{
    QFETCH(int, index);
    QFETCH(int, cards);
    // The store's seed comes from index and count so each row differs, e.g. index 2 with 10 cards
    // gives 72.
    CardStore store = syntheticStore(cards, static_cast<uint32_t>(index * 31 + cards));
    const ActiveSet active = activeAll(store);
    const MatchLayout layout = matchLayout(index);
    QVERIFY(enoughCardsForMatching(active, layout));
    int firstSide0 = 0;
    // 50 seeds per row, with the side argument alternating as seed % 2.
    for (uint32_t seed = 1; seed <= 50; ++seed) {
        DefaultRandom random(seed);
        MatchingPuzzle p;
        QCOMPARE(generateMatching(store, active, layout, static_cast<int>(seed % 2), random, p), MatchGenerate::Ok);
        QCOMPARE(static_cast<int>(p.windows.size()), layout.windows());
        std::map<int, std::vector<int>> sides;
        for (const MatchWindow& w : p.windows) {
            QVERIFY(w.card >= 0 && w.card < store.cardCount());
            QVERIFY(!w.matched);
            sides[w.card].push_back(w.side);
        }
        QCOMPARE(static_cast<int>(sides.size()), layout.cardsNeeded());
        for (const auto& [card, s] : sides) {
            QCOMPARE(s.size(), size_t(2));
            QCOMPARE(s[0] + s[1], 1); // once with each side
            // Every card used in the puzzle is left with the tried bit set.
            QVERIFY(store.Cards[static_cast<size_t>(card)].WorkBits & kPuzzleTriedBit);
        }
        QVERIFY(!p.allMatched());
        firstSide0 += p.windows[0].side == 0 ? 1 : 0;
    }
    // The side of the first window is drawn at random.
    QVERIFY(firstSide0 > 0 && firstSide0 < 50);
}

void TestMatching::smallestWithThreeCards()
{
    CardStore store = puzzleStore({{"uno", "one"}, {"dos", "two"}, {"tres", "three"}});
    const ActiveSet active = activeAll(store);
    DefaultRandom random(4);
    MatchingPuzzle p;
    QCOMPARE(generateMatching(store, active, matchLayout(0), 0, random, p), MatchGenerate::Ok);
    QCOMPARE(p.windows.size(), size_t(6));
    std::map<int, int> count;
    for (const MatchWindow& w : p.windows)
        ++count[w.card];
    QCOMPARE(count.size(), size_t(3));
    for (const auto& [card, c] : count)
        QCOMPARE(c, 2);
}

// Three cards are enough for layout 0 (6 windows) but not for layout 1 (12 windows) or layout 7
// (60 windows).
void TestMatching::notEnoughCards()
{
    CardStore store = puzzleStore({{"uno", "one"}, {"dos", "two"}, {"tres", "three"}});
    const ActiveSet active = activeAll(store);
    QVERIFY(enoughCardsForMatching(active, matchLayout(0)));
    QVERIFY(!enoughCardsForMatching(active, matchLayout(7)));
    QVERIFY(!enoughCardsForMatching(active, matchLayout(1)));
}

void TestMatching::runsOutOfRecords()
{
    // Cards with an empty text on the picked side are never chosen; one card
    // alone cannot fill a pair twice.
    CardStore store = puzzleStore({{"uno", "one"}, {"", "two"}, {"tres", "three"}});
    const ActiveSet active = activeAll(store);
    DefaultRandom random(4);
    MatchingPuzzle p;
    QCOMPARE(generateMatching(store, active, matchLayout(0), 0, random, p), MatchGenerate::NotEnoughCards);
    // A single card cannot fill layout 0 either; this call reuses the generator the first one
    // advanced.
    CardStore single = puzzleStore({{"uno", "one"}});
    const ActiveSet one = activeAll(single);
    QCOMPARE(generateMatching(single, one, matchLayout(0), 0, random, p), MatchGenerate::NotEnoughCards);
}

// Two generators with the same seed must give the same card and side in every window of a
// 60-window puzzle.
void TestMatching::sameSeedSamePuzzle()
{
    CardStore store = syntheticStore(100, 3);
    const ActiveSet active = activeAll(store);
    DefaultRandom r1(77), r2(77);
    MatchingPuzzle a, b;
    generateMatching(store, active, matchLayout(7), 0, r1, a);
    generateMatching(store, active, matchLayout(7), 0, r2, b);
    for (size_t i = 0; i < a.windows.size(); ++i) {
        QCOMPARE(a.windows[i].card, b.windows[i].card);
        QCOMPARE(a.windows[i].side, b.windows[i].side);
    }
}

void TestMatching::hitTest_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("index");
    // 4 x 5 on 630 x 403: windows 157 x 80.
    QTest::newRow("first") << 0 << 0 << 0;
    // 630 / 4 = 157 and 403 / 5 = 80 in whole numbers, so x = 157 is column 1 and y = 80 is row 1,
    // giving 1 and 4; 627, 399 is column 3, row 4, giving 19.
    QTest::newRow("second column") << 157 << 79 << 1;
    QTest::newRow("second row") << 0 << 80 << 4;
    QTest::newRow("last") << 627 << 399 << 19;
    // x = 628 is 4 × 157 and y = 401 is past 5 × 80 = 400, both beyond the last cell, so the
    // margins hit nothing.
    QTest::newRow("right margin") << 628 << 10 << -1;
    QTest::newRow("bottom margin") << 10 << 401 << -1;
}

void TestMatching::hitTest()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, index);
    QCOMPARE(matchWindowAt(matchLayout(2), 630, 403, x, y), index);
}

void TestMatching::hint()
{
    CardStore store = syntheticStore(30, 9);
    const ActiveSet active = activeAll(store);
    DefaultRandom random(12);
    MatchingPuzzle p;
    QCOMPARE(generateMatching(store, active, matchLayout(1), 0, random, p), MatchGenerate::Ok);
    // With no window open (-1) the hint starts at window 0 and returns its partner, which lies
    // higher.
    auto [a, b] = matchHint(p, -1);
    QCOMPARE(a, 0);
    QVERIFY(isMatchingPair(p, a, b));
    QVERIFY(b > a);
    // Marking the first pair matched makes the next hint pick another pair.
    p.windows[static_cast<size_t>(a)].matched = p.windows[static_cast<size_t>(b)].matched = true;
    QCOMPARE(p.matchedPairs(), 1);
    auto [c, d] = matchHint(p, -1);
    QVERIFY(c != a && c != b);
    QVERIFY(isMatchingPair(p, c, d));
    // With a window open the hint pairs that window.
    const int open = (c + 1 == b || c + 1 == a) ? 11 : c + 1;
    auto [e, f] = matchHint(p, open);
    QCOMPARE(e, open);
    QVERIFY(isMatchingPair(p, e, f));
}

void TestMatching::fastPickSameAsPick()
{
    // The bit-set picker gives the card of pickCardForPuzzle for any marks.
    CardStore store = syntheticStore(700, 44);
    // Every third card gets ListBits 2, which makes it inactive, so the pickers have gaps to skip.
    for (int i = 0; i < store.cardCount(); i += 3)
        store.Cards[static_cast<size_t>(i)].ListBits = 2; // not active
    const ActiveSet active = activeAll(store);
    for (int side = 0; side < 2; ++side) {
        clearWorkBits(store, kPuzzleTriedBit);
        PuzzleCardPicker picker(store, active, side);
        // ra and rb share a seed so both pickers get the same draws; marks drives the ranges and
        // the marking on its own.
        DefaultRandom ra(side + 5), rb(side + 5), marks(side + 9);
        for (int round = 0; round < 3000; ++round) {
            // The range starts at 0 to 29 and ends up to 7 higher.
            const int lo = static_cast<int>(marks.below(30));
            const int hi = lo + static_cast<int>(marks.below(8));
            const int expected = pickCardForPuzzle(store, active, side, lo, hi, ra);
            QCOMPARE(picker.pick(lo, hi, rb), expected);
            // Three picks in four are marked, and about one round in 200 clears every mark but the
            // placed bit.
            if (expected >= 0 && marks.below(4) != 0)
                picker.mark(expected);
            if (marks.below(200) == 0)
                picker.unmarkAllBut(kPuzzlePlacedBit);
        }
    }
}

QL_CORE_TEST_MAIN(TestMatching)
#include "tst_matching.moc"
