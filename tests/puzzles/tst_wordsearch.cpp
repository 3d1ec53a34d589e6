// Word Search: generation, hidden words, selection and outlines.
#include "puzzles/WordSearch.h"
#include "PuzzleTestCards.h"
#include "support/TestMain.h"

#include <QTest>

#include <set>

using namespace ql;
using namespace ql::test;

namespace {

// The letters of a placed word, read from the grid along its cells, and
// whether the cells run in a straight line in one of the eight directions.
bool straight(const PuzzleWord& w)
{
    // A word of one cell, or none, is trivially straight.
    if (w.length < 2)
        return true;
    const CellPos s = wordStep(w);
    // The step must move at most one cell on each axis and must not be zero, which leaves exactly
    // the eight directions.
    if (s.x < -1 || s.x > 1 || s.y < -1 || s.y > 1 || (s.x == 0 && s.y == 0))
        return false;
    // Every consecutive pair of cells must differ by that same step. For cells (2,5), (3,4), (4,3)
    // with step (1,-1), both differences are (1,-1), so the word is straight.
    for (int k = 1; k < w.length; ++k) {
        const CellPos a = w.cells[static_cast<size_t>(k - 1)], b = w.cells[static_cast<size_t>(k)];
        if (b.x - a.x != s.x || b.y - a.y != s.y)
            return false;
    }
    return true;
}

} // namespace

class TestWordSearch : public QObject {
    Q_OBJECT
private slots:
    void hiddenWord_data();
    void hiddenWord();
    void sizes();
    void invariants_data();
    void invariants();
    void sameSeedSamePuzzle();
    void fewCardsFewWords();
    void lengthsOutsideRangeNeverUsed();
    void singleCardNeverLoops();
    void risingDiagonalCornerToCorner();
    void selectionAnyOrder();
    void selectionTwiceWithdraws();
    void selectionOneTooMany();
    void hintNotCounted();
    void sharedCellCountsOncePerClick();
    void clickOutsideIgnored();
    void outline_data();
    void outline();
    void cursorStartsOnWordZero();
};

void TestWordSearch::hiddenWord_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("word");
    // Spaces, punctuation and digits are dropped and capitals are lowered. Some non-ASCII bytes
    // map to other bytes and are kept, while others are dropped. "it's 2-way!" loses its
    // apostrophe, space, digit, hyphen and exclamation mark, leaving "itsway".
    QTest::newRow("article kept") << QByteArray("el gato") << QByteArray("elgato");
    QTest::newRow("capitals") << QByteArray("Madrid") << QByteArray("madrid");
    QTest::newRow("spanish accents") << QByteArray("\xC1rbol ni\xF1o") << QByteArray("\xE1rbolni\xF1o");
    QTest::newRow("capital accents") << QByteArray("\xC9\xCD\xD1\xD3\xDA") << QByteArray("\xE9\xED\xF1\xF3\xFA");
    QTest::newRow("u umlaut dropped") << QByteArray("ping\xFCino") << QByteArray("pingino");
    QTest::newRow("c cedilla dropped") << QByteArray("gar\xE7on") << QByteArray("garon");
    QTest::newRow("a grave dropped") << QByteArray("voil\xE0") << QByteArray("voil");
    QTest::newRow("punctuation") << QByteArray("it's 2-way!") << QByteArray("itsway");
    QTest::newRow("empty") << QByteArray("") << QByteArray("");
}

void TestWordSearch::hiddenWord()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, word);
    QCOMPARE(QByteArray::fromStdString(wordSearchWord(text.toStdString())), word);
}

void TestWordSearch::sizes()
{
    // Sizes step by two from 10, so index 7 gives 24; index -1 gives 12.
    for (int i = 0; i < 8; ++i)
        QCOMPARE(wordSearchSize(i), 10 + 2 * i);
    QCOMPARE(wordSearchSize(-1), 12);
}

void TestWordSearch::invariants_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("cards");
    // Every size in kWordSearchSizes is run with a small and a large card store. The store seed
    // size*1000+cards differs for each row.
    for (int n : kWordSearchSizes)
        for (int cards : {30, 400})
            QTest::addRow("N%d cards%d", n, cards) << n << cards;
}

void TestWordSearch::invariants()
{
    QFETCH(int, size);
    QFETCH(int, cards);
    CardStore store = syntheticStore(cards, static_cast<uint32_t>(size * 1000 + cards));
    const ActiveSet active = activeAll(store);
    // One store serves all 40 seeds, and the clue side alternates between 0 and 1.
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        DefaultRandom random(seed);
        const int clueSide = static_cast<int>(seed % 2);
        const PuzzleGrid g = generateWordSearch(store, active, {size, clueSide}, random);
        QCOMPARE(g.size, size);
        QCOMPARE(g.clueSide, clueSide);
        // The word count is bounded by twice the grid size: at most 20 words for a 10-cell grid.
        QVERIFY(static_cast<int>(g.words.size()) <= 2 * size);
        QVERIFY(!g.words.empty());
        std::set<int> usedCards, slotSet;
        for (int w = 0; w < static_cast<int>(g.words.size()); ++w) {
            const PuzzleWord& word = g.words[static_cast<size_t>(w)];
            // insert fails on a second use of a card, so each card appears once, and each one used
            // carries the tried bit.
            QVERIFY(usedCards.insert(word.card).second);
            QVERIFY(store.Cards[static_cast<size_t>(word.card)].WorkBits & kPuzzleTriedBit);
            const std::string text(cardSideText(store, word.card, 1 - clueSide));
            // The raw text on the hidden side, measured before wordSearchWord strips it, is 3 to
            // size bytes long.
            QVERIFY(text.size() >= 3 && static_cast<int>(text.size()) <= size);
            QCOMPARE(g.wordLetters(w), wordSearchWord(text));
            QCOMPARE(word.length, static_cast<int>(wordSearchWord(text).size()));
            for (int k = 0; k < word.length; ++k)
                QVERIFY(g.inside(word.cells[static_cast<size_t>(k)]));
            QVERIFY2(straight(word), qPrintable(QString("word %1 seed %2").arg(w).arg(seed)));
            QVERIFY(!word.found);
            slotSet.insert(word.clueSlot);
        }
        // Clue slots 0 .. k-1 in card order.
        QCOMPARE(static_cast<int>(slotSet.size()), static_cast<int>(g.words.size()));
        // k distinct slots with a minimum of 0 and a maximum of k-1 must be exactly 0 to k-1.
        if (!slotSet.empty()) {
            QCOMPARE(*slotSet.begin(), 0);
            QCOMPARE(*slotSet.rbegin(), static_cast<int>(g.words.size()) - 1);
        }
        // Taken in clue-slot order, the card indices rise, so slots follow card order.
        const std::vector<int> order = wordsByClueSlot(g);
        for (size_t i = 1; i < order.size(); ++i)
            QVERIFY(g.words[static_cast<size_t>(order[i - 1])].card < g.words[static_cast<size_t>(order[i])].card);
        // No free cell is left.
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                QVERIFY(g.at(x, y).letter != kFreeCell && g.at(x, y).letter != kBlockedCell);
        // Unplaced cards are not marked.
        int marked = 0;
        // The store is shared by all 40 seeds, yet the marked count must equal this grid's word
        // count. So each generation leaves the tried bit only on the cards it placed.
        for (const CardRecord& c : store.Cards)
            marked += (c.WorkBits & kPuzzleTriedBit) ? 1 : 0;
        QCOMPARE(marked, static_cast<int>(g.words.size()));
    }
}

void TestWordSearch::sameSeedSamePuzzle()
{
    CardStore store = syntheticStore(200, 7);
    const ActiveSet active = activeAll(store);
    // Two sources with the same seed must give the same word count and the same letters.
    DefaultRandom r1(99), r2(99);
    const PuzzleGrid a = generateWordSearch(store, active, {16, 0}, r1);
    const PuzzleGrid b = generateWordSearch(store, active, {16, 0}, r2);
    QCOMPARE(a.words.size(), b.words.size());
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            QCOMPARE(a.at(x, y).letter, b.at(x, y).letter);
}

void TestWordSearch::fewCardsFewWords()
{
    CardStore store = puzzleStore({{"casa", "house"}, {"perro", "dog"}, {"gato", "cat"}});
    const ActiveSet active = activeAll(store);
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        DefaultRandom random(seed);
        const PuzzleGrid g = generateWordSearch(store, active, {10, 1}, random);
        QCOMPARE(static_cast<int>(g.words.size()), 3); // slots 3-19 stay empty
        // numberClues counts the same three clues.
        QCOMPARE(numberClues(const_cast<PuzzleGrid&>(g)), 3);
    }
}

void TestWordSearch::lengthsOutsideRangeNeverUsed()
{
    // Hidden side is side 2 (clue side 0).
    CardStore store = puzzleStore({{"a", "ox"}, {"b", "abcdefghijk"}, {"c", "el gato"}, {"d", "y"}});
    const ActiveSet active = activeAll(store);
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        DefaultRandom random(seed);
        const PuzzleGrid g = generateWordSearch(store, active, {10, 0}, random);
        // Only "el gato" fits a 10-cell grid: "ox" and "y" are under 3 bytes and "abcdefghijk" is
        // 11. That gives one word, card index 2, letters "elgato", clued by the side-0 text "c".
        QCOMPARE(static_cast<int>(g.words.size()), 1);
        QCOMPARE(g.words[0].card, 2);
        QCOMPARE(g.wordLetters(0), std::string("elgato"));
        QCOMPARE(std::string(clueText(store, g, 0)), std::string("c"));
    }
}

void TestWordSearch::singleCardNeverLoops()
{
    // The texts are one that is empty, one that strips to nothing, one far longer than the grid,
    // and a short plain word. Each time, generation must return with at most one word of 1 to 10
    // letters.
    for (const char* text : {"", "123", "abcdefghijklmnopqrstuvwxyz", "sol"}) {
        CardStore store = puzzleStore({{text, text}});
        const ActiveSet active = activeAll(store);
        DefaultRandom random(3);
        const PuzzleGrid g = generateWordSearch(store, active, {10, 0}, random);
        QVERIFY(g.words.size() <= 1);
        for (const PuzzleWord& w : g.words)
            QVERIFY(w.length >= 1 && w.length <= 10);
    }
}

void TestWordSearch::risingDiagonalCornerToCorner()
{
    // A 10-letter word in a 10-cell grid must fill a whole row, a whole column or a whole
    // diagonal.
    CardStore store = puzzleStore({{"x", "abcdefghij"}, {"y", "zzz"}});
    const ActiveSet active = activeAll(store);
    int diagonals = 0;
    for (uint32_t seed = 1; seed <= 400; ++seed) {
        DefaultRandom random(seed);
        const PuzzleGrid g = generateWordSearch(store, active, {10, 0}, random);
        for (const PuzzleWord& w : g.words) {
            if (w.length != 10)
                continue;
            const CellPos s = wordStep(w);
            // A step product of -1 means (1,-1) or (-1,1), the rising diagonal. The only 10-cell
            // rising diagonal in a 10-cell grid runs between (0,9) and (9,0).
            if (s.x * s.y != -1)
                continue;
            ++diagonals;
            const CellPos bl{0, 9}, tr{9, 0};
            QVERIFY((w.first() == bl && w.last() == tr) || (w.first() == tr && w.last() == bl));
        }
    }
    // The 400 seeds must produce at least one such diagonal, so the check above does not pass
    // vacuously.
    QVERIFY(diagonals > 0);
}

void TestWordSearch::selectionAnyOrder()
{
    CardStore store = syntheticStore(100, 11);
    const ActiveSet active = activeAll(store);
    DefaultRandom random(5);
    PuzzleGrid g = generateWordSearch(store, active, {14, 0}, random);
    QVERIFY(!g.words.empty());
    const PuzzleWord w = g.words[0];
    std::vector<SelectedCell> sel;
    bool hint = false;
    // Last letter first, then the rest from the front.
    std::vector<int> order{w.length - 1};
    for (int k = 0; k < w.length - 1; ++k)
        order.push_back(k);
    // The set skips a cell that was already clicked, since a second click would deselect it.
    std::set<std::pair<int, int>> clicked;
    int correct = 0;
    WordSearchClick r;
    for (int k : order) {
        const CellPos p = w.cells[static_cast<size_t>(k)];
        if (!clicked.insert({p.x, p.y}).second)
            continue;
        // Each click counts one try and beeps. The result of the last click carries the found
        // word.
        r = clickWordSearch(g, sel, p, hint);
        QCOMPARE(r.tries, 1);
        QVERIFY(r.beep);
        correct += r.correct;
    }
    QCOMPARE(correct, w.length);
    QVERIFY(!r.found.empty());
    QVERIFY(g.words[static_cast<size_t>(r.found[0])].found);
    QVERIFY(sel.empty());
    for (int k = 0; k < w.length; ++k)
        QVERIFY(g.at(w.cells[static_cast<size_t>(k)]).solved);
    // wordBetween, called from the last cell back to the first, still finds the word, so direction
    // does not matter.
    QCOMPARE(wordBetween(g, w.last(), w.first()), r.found[0]);
}

void TestWordSearch::selectionTwiceWithdraws()
{
    CardStore store = syntheticStore(100, 12);
    const ActiveSet active = activeAll(store);
    DefaultRandom random(6);
    PuzzleGrid g = generateWordSearch(store, active, {14, 0}, random);
    const CellPos p = g.words[0].cells[0];
    std::vector<SelectedCell> sel;
    bool hint = false;
    // The first click selects the cell and counts it. The second click deselects it, counting no
    // try and withdrawing the correct point (-1).
    WordSearchClick a = clickWordSearch(g, sel, p, hint);
    QCOMPARE(a.correct, 1);
    QCOMPARE(sel.size(), size_t(1));
    WordSearchClick b = clickWordSearch(g, sel, p, hint);
    QVERIFY(b.deselected);
    QCOMPARE(b.tries, 0);
    QCOMPARE(b.correct, -1);
    QVERIFY(sel.empty());
}

void TestWordSearch::selectionOneTooMany()
{
    CardStore store = syntheticStore(100, 13);
    const ActiveSet active = activeAll(store);
    DefaultRandom random(7);
    PuzzleGrid g = generateWordSearch(store, active, {14, 0}, random);
    const PuzzleWord w = g.words[0];
    // A cell outside the word, selected first.
    CellPos extra{-1, -1};
    // Takes the first cell, in scan order, that is not in word 0.
    for (int y = 0; y < g.size && extra.x < 0; ++y)
        for (int x = 0; x < g.size && extra.x < 0; ++x)
            if (!w.contains({x, y}))
                extra = {x, y};
    std::vector<SelectedCell> sel;
    bool hint = false;
    clickWordSearch(g, sel, extra, hint);
    // While the extra cell is selected, the selection never equals word 0 alone, so the word is
    // not found.
    for (int k = 0; k < w.length; ++k) {
        const WordSearchClick r = clickWordSearch(g, sel, w.cells[static_cast<size_t>(k)], hint);
        QVERIFY(std::find(r.found.begin(), r.found.end(), 0) == r.found.end());
    }
    QVERIFY(!g.words[0].found);
    // Deselecting the extra cell leaves exactly the word's cells selected, which completes the
    // word at once.
    const WordSearchClick r = clickWordSearch(g, sel, extra, hint); // deselect
    QVERIFY(g.words[0].found);
    QVERIFY(r.deselected);
}

void TestWordSearch::hintNotCounted()
{
    CardStore store = syntheticStore(100, 14);
    const ActiveSet active = activeAll(store);
    DefaultRandom random(8);
    PuzzleGrid g = generateWordSearch(store, active, {14, 0}, random);
    std::vector<SelectedCell> sel;
    // A pending hint makes the click count as a try but not as correct, clears the flag, and marks
    // the selected cell as uncounted.
    bool hint = true;
    const WordSearchClick r = clickWordSearch(g, sel, g.words[0].cells[0], hint);
    QCOMPARE(r.tries, 1);
    QCOMPARE(r.correct, 0);
    QVERIFY(!hint);
    QVERIFY(!sel[0].counted);
    // Deselecting an uncounted cell withdraws nothing.
    QCOMPARE(clickWordSearch(g, sel, g.words[0].cells[0], hint).correct, 0);
}

void TestWordSearch::sharedCellCountsOncePerClick()
{
    PuzzleGrid g;
    g.reset(5);
    // "sol" across row 0 and "sal" down column 0 share the s.
    PuzzleWord a, b;
    a.card = 0;
    a.length = 3;
    b.card = 1;
    b.length = 3;
    for (int k = 0; k < 3; ++k) {
        a.cells[static_cast<size_t>(k)] = {k, 0};
        b.cells[static_cast<size_t>(k)] = {0, k};
    }
    g.words = {a, b};
    std::vector<SelectedCell> sel;
    bool hint = false;
    // One click on the shared cell counts one try and one correct, not one per word.
    const WordSearchClick r = clickWordSearch(g, sel, {0, 0}, hint);
    QCOMPARE(r.tries, 1);
    QCOMPARE(r.correct, 1);
    // At the shared cell, a third argument of 1 gives word 1 and -1 gives word 0. Cell (0,2) lies
    // only in word 1.
    QCOMPARE(g.wordContaining({0, 0}, 1), 1);
    QCOMPARE(g.wordContaining({0, 0}, -1), 0);
    QCOMPARE(g.wordContaining({0, 2}, -1), 1);
}

void TestWordSearch::clickOutsideIgnored()
{
    PuzzleGrid g;
    g.reset(10);
    std::vector<SelectedCell> sel;
    bool hint = false;
    // x = 10 is one past the last column of a 10-cell grid.
    QVERIFY(clickWordSearch(g, sel, {10, 3}, hint).ignored);
    QVERIFY(sel.empty());
}

void TestWordSearch::outline_data()
{
    // Each row gives a word's end cells, the expected centreA, and the offset of line1From from
    // centreA. Cell centres sit at 40·x + 20, so centreA (100,20) is cell (2,0), and both
    // horizontal orders choose that same end. Horizontal words are offset vertically by the radius
    // 15, vertical words horizontally, and diagonal words by 10 on each axis.
    QTest::addColumn<int>("x0");
    QTest::addColumn<int>("y0");
    QTest::addColumn<int>("x1");
    QTest::addColumn<int>("y1");
    QTest::addColumn<int>("ax");
    QTest::addColumn<int>("ay");
    QTest::addColumn<int>("off1x");
    QTest::addColumn<int>("off1y");
    // cell 40: r = 15, d = int(sqrt(112)) = 10
    QTest::newRow("horizontal") << 0 << 0 << 2 << 0 << 100 << 20 << 0 << 15;
    QTest::newRow("horizontal reversed") << 2 << 0 << 0 << 0 << 100 << 20 << 0 << 15;
    QTest::newRow("vertical") << 1 << 3 << 1 << 0 << 60 << 20 << 15 << 0;
    QTest::newRow("rising") << 0 << 2 << 2 << 0 << 100 << 20 << 10 << 10;
    QTest::newRow("falling") << 0 << 0 << 2 << 2 << 100 << 100 << -10 << 10;
}

void TestWordSearch::outline()
{
    QFETCH(int, x0);
    QFETCH(int, y0);
    QFETCH(int, x1);
    QFETCH(int, y1);
    QFETCH(int, ax);
    QFETCH(int, ay);
    QFETCH(int, off1x);
    QFETCH(int, off1y);
    PuzzleWord w;
    w.length = 3;
    w.cells[0] = {x0, y0};
    // The middle cell is the midpoint of the two ends, which holds for the three-cell words in
    // these rows.
    w.cells[1] = {(x0 + x1) / 2, (y0 + y1) / 2};
    w.cells[2] = {x1, y1};
    // Uses 40 pixels per cell.
    const WordOutline o = wordOutline(w, 40);
    QCOMPARE(o.radius, 15);
    QCOMPARE(o.centreA, (Point{ax, ay}));
    QCOMPARE(o.line1From, (Point{ax + off1x, ay + off1y}));
    // line2 mirrors line1 around centreA. Arc A joins line2From to line1From, and arc B joins
    // line1To to line2To, which closes the outline.
    QCOMPARE(o.line2From, (Point{ax - off1x, ay - off1y}));
    QCOMPARE(o.arcAFrom, o.line2From);
    QCOMPARE(o.arcATo, o.line1From);
    QCOMPARE(o.arcBFrom, o.line1To);
    QCOMPARE(o.arcBTo, o.line2To);
}

void TestWordSearch::cursorStartsOnWordZero()
{
    CardStore store = syntheticStore(60, 15);
    const ActiveSet active = activeAll(store);
    DefaultRandom random(9);
    PuzzleGrid g = generateWordSearch(store, active, {12, 0}, random);
    PuzzleCursor c;
    startCursor(g, c);
    // The cursor starts on the first cell of word 0.
    QCOMPARE(c.cell, g.words[0].first());
    // Hint: the next letter of the current word not in the selection.
    std::vector<SelectedCell> sel{{g.words[0].cells[0], true}};
    // The predicate marks selected cells. With cell 0 selected, the cursor moves on to cell 1 of
    // the same word.
    QVERIFY(advanceCursor(g, c, [&](CellPos p) {
        return std::any_of(sel.begin(), sel.end(), [&](const SelectedCell& s) { return s.cell == p; });
    }));
    QCOMPARE(c.word, 0);
    QCOMPARE(c.cell, g.words[0].cells[1]);
    for (PuzzleWord& w : g.words)
        w.found = true;
    // Once every word is found there is nowhere to move, so advanceCursor returns false.
    QVERIFY(!advanceCursor(g, c, [](CellPos) { return false; }));
}

QL_CORE_TEST_MAIN(TestWordSearch)
#include "tst_wordsearch.moc"
