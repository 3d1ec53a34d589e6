// Criss Cross: hidden words, the placing rules on the even lattice, clue
// letters by neighbour code and letter entry.
#include "puzzles/CrissCross.h"
#include "PuzzleTestCards.h"
#include "support/TestMain.h"

#include <QTest>

#include <set>

using namespace ql;
using namespace ql::test;

namespace {

// Returns true as soon as any of the first `length` cells of `a` is held by `b`; the order of the
// two words only changes which one is walked.
bool sharesCell(const PuzzleWord& a, const PuzzleWord& b)
{
    for (int k = 0; k < a.length; ++k)
        if (b.contains(a.cells[static_cast<size_t>(k)]))
            return true;
    return false;
}

// A hand-made grid: words given by start, direction and text.
struct Laid {
    int x, y;
    bool across;
    const char* text;
};
// Lays out words exactly as given, with no fit check, so a later word simply overwrites the cells
// it shares with an earlier one. Each word's card number is its position in the list, and no card
// store stands behind it. Clue letters are not set here; tests that need them call
// applyClueLetters themselves.
PuzzleGrid handGrid(int n, std::initializer_list<Laid> laid)
{
    PuzzleGrid g;
    g.reset(n);
    for (const Laid& l : laid) {
        PuzzleWord w;
        // Card index equals word index, so word 0 is card 0, word 1 is card 1, and so on.
        w.card = static_cast<int>(g.words.size());
        w.length = static_cast<int>(std::strlen(l.text));
        for (int k = 0; k < w.length; ++k) {
            const CellPos p{l.x + (l.across ? k : 0), l.y + (l.across ? 0 : k)};
            w.cells[static_cast<size_t>(k)] = p;
            g.at(p).letter = l.text[k];
        }
        g.words.push_back(w);
    }
    // Turning every still-free cell into a blocked one gives the same end state the invariants
    // test expects from the generator: a cell either holds a letter or is kBlockedCell.
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            if (g.at(x, y).letter == kFreeCell)
                g.at(x, y).letter = kBlockedCell;
    return g;
}

// The generator written out plainly, without the shortcuts of the real one
// (the card pick walk, every start tried): both must build the same grid.
PuzzleGrid plainCrissCross(CardStore& store, const ActiveSet& active, const CrissCrossOptions& o, RandomSource& random)
{
    PuzzleGrid g;
    g.reset(o.size);
    // The hidden words come from the other side of the card: clue side 0 gives puzzle side 1, and
    // clue side 1 gives puzzle side 0.
    g.clueSide = o.clueSide;
    g.puzzleSide = 1 - o.clueSide;
    const int n = g.size;
    // Drops the tried and placed marks a previous run left on the shared store, so this run starts
    // from the same card state as the generator it is compared with.
    clearWorkBits(store, kPuzzleTriedBit | kPuzzlePlacedBit);
    // Cells outside the grid count as holding no letter, so a word may start at column 0 or end on
    // the last row.
    auto letter = [&](int x, int y) { return g.inside(x, y) && g.at(x, y).holdsLetter(); };
    // A word fits only if it has at least two letters and ends inside the grid. The cells just
    // before and just after it must hold no letter. Every cell along it must be free or already
    // hold the same letter. `crossing` follows the last held cell: a held cell after a free one
    // sets it, and a held cell right after another held one clears it. For example, held cells at
    // k=1 give true, while held cells at k=1 and k=2 give false. The first word passes `need`
    // false and needs no crossing.
    auto fits = [&](const std::string& w, int x, int y, int d, bool need) {
        const int len = static_cast<int>(w.size()), dx = d == 0, dy = d == 1;
        // Example with n=11 and a word of five letters across: x=6 ends at 11, which is allowed,
        // while x=8 would end at 13 and is rejected.
        if (len < 2 || x + dx * len > n || y + dy * len > n)
            return false;
        if (letter(x - dx, y - dy) || letter(x + dx * len, y + dy * len))
            return false;
        bool crossing = false, prev = false;
        for (int k = 0; k < len; ++k) {
            const char c = g.at(x + dx * k, y + dy * k).letter;
            bool held = false;
            if (c != kFreeCell) {
                if (c != w[static_cast<size_t>(k)])
                    return false;
                held = true;
                crossing = !prev;
            }
            prev = held;
        }
        return crossing || !need;
    };
    // `d` is flipped before each card is placed, so the first word runs in the direction opposite
    // to this draw.
    int d = static_cast<int>(random.below(2)), bound = n;
    bool placed = false;
    // Ends at 2n words, or earlier when no card can be picked at any bound.
    while (static_cast<int>(g.words.size()) < 2 * n) {
        // After a successful placement, the tried mark is cleared on every card not yet placed, so
        // cards that failed earlier get another try on the changed grid, and the bound goes back
        // to n. After a failure, the marks and the lowered bound stay as they are.
        if (placed) {
            for (CardRecord& c : store.Cards)
                if (!(c.WorkBits & kPuzzlePlacedBit))
                    c.WorkBits &= ~kPuzzleTriedBit;
            bound = n;
        }
        int card = pickCardForPuzzle(store, active, g.puzzleSide, bound, bound + 6, random);
        // The bound drops one step at a time, with the second limit always six above the first,
        // until a card is returned or the bound reaches 2.
        while (card < 0 && bound > 2) {
            --bound;
            card = pickCardForPuzzle(store, active, g.puzzleSide, bound, bound + 6, random);
        }
        if (card < 0)
            break;
        // The card is marked tried before any placement attempt, so a card that finds no place
        // still carries the mark.
        store.Cards[static_cast<size_t>(card)].WorkBits |= kPuzzleTriedBit;
        const std::string w = crissCrossWord(cardSideText(store, card, g.puzzleSide), o.omitArticles);
        // Counts the even coordinates inside the grid: n=11 gives 6, namely 0, 2, …, 10.
        const uint32_t lattice = static_cast<uint32_t>((n + 1) / 2);
        // Both random draws happen for the first word too, even though its start is overwritten
        // just below, so every card uses the same number of draws.
        int x0 = 2 * static_cast<int>(random.below(lattice)), y0 = 2 * static_cast<int>(random.below(lattice));
        d = (d + 1) % 2;
        const bool first = g.words.empty();
        if (first) {
            x0 = d == 0 ? 0 : 2 * ((n + 1) / 4);
            y0 = d == 0 ? 2 * ((n + 1) / 4) : 0;
        }
        placed = false;
        // `passes` counts how many times the scan has come back to its starting cell.
        int x = x0, y = y0, passes = 0;
        for (;;) {
            if (fits(w, x, y, d, !first)) {
                const int dx = d == 0, dy = d == 1, len = static_cast<int>(w.size());
                store.Cards[static_cast<size_t>(card)].WorkBits |= kPuzzlePlacedBit;
                PuzzleWord pw;
                pw.card = card;
                pw.length = len;
                // Blocked cells written at both ends stop later words from touching this one end
                // to end. They also stop crossings through those cells, because a blocked cell
                // never equals a word letter in `fits`.
                if (g.inside(x - dx, y - dy))
                    g.at(x - dx, y - dy).letter = kBlockedCell;
                if (g.inside(x + dx * len, y + dy * len))
                    g.at(x + dx * len, y + dy * len).letter = kBlockedCell;
                for (int k = 0; k < len; ++k) {
                    pw.cells[static_cast<size_t>(k)] = {x + dx * k, y + dy * k};
                    g.at(x + dx * k, y + dy * k).letter = w[static_cast<size_t>(k)];
                }
                g.words.push_back(pw);
                placed = true;
                break;
            }
            // Steps over even columns, then moves to the next even row, wrapping to row 0. For
            // n=11, x runs 0, 2, …, 10, then 12 ≥ 11 resets x to 0 and y grows by 2.
            x += 2;
            if (x >= n) {
                x = 0;
                y += 2;
                if (y >= n)
                    y = 0;
            }
            // The first return to the start flips the direction for a full second lap. The second
            // return gives up on this card, leaving `placed` false.
            if (x == x0 && y == y0) {
                if (++passes == 1)
                    d = (d + 1) % 2;
                else
                    break;
            }
        }
    }
    // Cells left free here are never checked, because the comparison test only looks at the words
    // and the placed marks.
    return g;
}

} // namespace

// Each `_data` slot fills a table that the test slot of the same name reads row by row with
// QFETCH.
class TestCrissCross : public QObject {
    Q_OBJECT
private slots:
    void hiddenWord_data();
    void hiddenWord();
    void sizes();
    void invariants_data();
    void invariants();
    void firstWordAtEdge_data();
    void firstWordAtEdge();
    void sameSeedSamePuzzle();
    void sameAsPlainGenerator_data();
    void sameAsPlainGenerator();
    void singleCardEnds();
    void noCardsNoWords();
    void clueLetters_data();
    void clueLetters();
    void startOnlyShowsCode14();
    void accentLettersShown();
    void composing_data();
    void composing();
    void entry();
    void clickEntersShownLetter();
    void hintedLetterNotCorrect();
    void wordFoundWhenAllGreen();
    void cursorMoves();
};

void TestCrissCross::hiddenWord_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("omit");
    QTest::addColumn<QByteArray>("word");
    // An article is dropped only when `omit` is set and the article is in lower case followed by a
    // blank. "La casa" keeps its article but is lowered, and "lana" stays whole. The last row
    // shows that hyphen, apostrophe, blank and digit are removed from the text.
    QTest::newRow("la casa omitted") << QByteArray("la casa") << true << QByteArray("casa");
    QTest::newRow("la casa kept") << QByteArray("la casa") << false << QByteArray("lacasa");
    QTest::newRow("the") << QByteArray("the dog") << true << QByteArray("dog");
    QTest::newRow("los") << QByteArray("los ni\xF1os") << true << QByteArray("ni\xF1os");
    QTest::newRow("capital article stays") << QByteArray("La casa") << true << QByteArray("lacasa");
    QTest::newRow("no blank after article") << QByteArray("lana") << true << QByteArray("lana");
    QTest::newRow("a") << QByteArray("a cat") << true << QByteArray("cat");
    QTest::newRow("an") << QByteArray("an owl") << true << QByteArray("owl");
    QTest::newRow("capitals lowered") << QByteArray("\xC0\xC7\xC9\xD1\xD6\xDC\xDD") << true
                                      << QByteArray("\xE0\xE7\xE9\xF1\xF6\xFC\xFD");
    QTest::newRow("kept small letters") << QByteArray("\xE0\xE4\xE7\xEF\xF1\xF6\xF9\xFD\xFF") << true
                                        << QByteArray("\xE0\xE4\xE7\xEF\xF1\xF6\xF9\xFD\xFF");
    QTest::newRow("dropped") << QByteArray("a-b' c1\xDF\xE5\xE6\xF8\xC5\xC6\xD8") << false << QByteArray("abc");
}

void TestCrissCross::hiddenWord()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, omit);
    QFETCH(QByteArray, word);
    QCOMPARE(QByteArray::fromStdString(crissCrossWord(text.toStdString(), omit)), word);
}

void TestCrissCross::sizes()
{
    // Sizes run over odd numbers from 11 to 25 for indexes 0 to 7. Index −1 gives 13.
    for (int i = 0; i < 8; ++i)
        QCOMPARE(crissCrossSize(i), 11 + 2 * i);
    QCOMPARE(crissCrossSize(-1), 13);
}

void TestCrissCross::invariants_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("cards");
    // Every grid size is paired with a small store of 40 cards and a large store of 600.
    for (int n : kCrissCrossSizes)
        for (int cards : {40, 600})
            QTest::addRow("N%d cards%d", n, cards) << n << cards;
}

void TestCrissCross::invariants()
{
    QFETCH(int, size);
    QFETCH(int, cards);
    // The seed mixes size and card count, so each row gets its own store. For example, N11 with 40
    // cards gives 11*77+40 = 887.
    CardStore store = syntheticStore(cards, static_cast<uint32_t>(size * 77 + cards));
    const ActiveSet active = activeAll(store);
    // Across the 30 seeds the clue side alternates, and every third seed keeps articles.
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        DefaultRandom random(seed);
        CrissCrossOptions o;
        o.size = size;
        o.clueSide = static_cast<int>(seed % 2);
        o.omitArticles = seed % 3 != 0;
        // The same store is reused for every seed, so the mark checks below depend on each call
        // resetting the marks itself.
        const PuzzleGrid g = generateCrissCross(store, active, o, random);
        const int n = g.size;
        QCOMPARE(n, size);
        QVERIFY(!g.words.empty());
        QVERIFY(static_cast<int>(g.words.size()) <= 2 * n);

        std::set<int> usedCards;
        std::vector<bool> inWord(static_cast<size_t>(n * n), false);
        for (int w = 0; w < static_cast<int>(g.words.size()); ++w) {
            const PuzzleWord& word = g.words[static_cast<size_t>(w)];
            const std::string msg = "seed " + std::to_string(seed) + " word " + std::to_string(w);
            // `insert(...).second` is false for a repeated card, so no card may appear in the grid
            // twice.
            QVERIFY2(usedCards.insert(word.card).second, msg.c_str());
            QVERIFY(store.Cards[static_cast<size_t>(word.card)].WorkBits & kPuzzlePlacedBit);
            QVERIFY(store.Cards[static_cast<size_t>(word.card)].WorkBits & kPuzzleTriedBit);
            const std::string hidden =
                crissCrossWord(cardSideText(store, word.card, 1 - o.clueSide), o.omitArticles);
            // The grid letters of word w must equal the hidden form of the card's puzzle side,
            // with the same article option.
            QCOMPARE(g.wordLetters(w), hidden);
            QVERIFY(word.length >= 1 && word.length <= n);
            const bool across = isAcrossWord(word);
            const int dx = across ? 1 : 0, dy = across ? 0 : 1;
            const CellPos s = word.first();
            // On the lattice: across words on even rows, down words on even
            // columns, every word starting at an even column and row.
            QVERIFY2(s.x % 2 == 0 && s.y % 2 == 0, msg.c_str());
            for (int k = 0; k < word.length; ++k) {
                const CellPos p = word.cells[static_cast<size_t>(k)];
                QCOMPARE(p, (CellPos{s.x + dx * k, s.y + dy * k}));
                QVERIFY(g.inside(p));
                // Marks covered cells for the check after the loop that every letter cell lies in
                // some word.
                inWord[static_cast<size_t>(p.y * n + p.x)] = true;
            }
            // Blocked ends: nothing touches a word end to end.
            const CellPos before{s.x - dx, s.y - dy};
            const CellPos after{s.x + dx * word.length, s.y + dy * word.length};
            // An end that falls outside the grid has no cell to check and is skipped.
            for (CellPos e : {before, after})
                if (g.inside(e))
                    QVERIFY2(g.at(e).letter == kBlockedCell, msg.c_str());
            // Every word after the first crosses an earlier one, at right angles.
            if (w > 0) {
                bool crosses = false;
                // A crossing counts only when the shared cell belongs to an earlier word of the
                // other direction.
                for (int v = 0; v < w; ++v)
                    if (sharesCell(word, g.words[static_cast<size_t>(v)]) &&
                        isAcrossWord(g.words[static_cast<size_t>(v)]) != across)
                        crosses = true;
                QVERIFY2(crosses, msg.c_str());
            }
            // Parallel words never share a cell or lie side by side.
            for (int v = 0; v < w; ++v) {
                const PuzzleWord& other = g.words[static_cast<size_t>(v)];
                // Only pairs running the same way are checked, and words of one letter are
                // skipped.
                if (isAcrossWord(other) != across || word.length < 2 || other.length < 2)
                    continue;
                QVERIFY2(!sharesCell(word, other), msg.c_str());
                if (across)
                    QVERIFY2(std::abs(other.first().y - s.y) != 1, msg.c_str());
                else
                    QVERIFY2(std::abs(other.first().x - s.x) != 1, msg.c_str());
            }
        }
        // Every cell no word uses is black; every letter cell is in a word.
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const PuzzleCell& c = g.at(x, y);
                // A cell holds a letter exactly when some word covers it.
                QCOMPARE(c.holdsLetter(), bool(inWord[static_cast<size_t>(y * n + x)]));
                if (!c.holdsLetter())
                    QCOMPARE(c.letter, kBlockedCell);
                else
                    QCOMPARE(c.clueShown, clueLetterShown(neighbourCode(g, x, y), c.letter, o));
                // A cell with an odd column and an odd row lies on no even row and no even column,
                // so no lattice word can reach it.
                QVERIFY(!(x % 2 == 1 && y % 2 == 1 && c.holdsLetter()));
                QVERIFY(!c.solved);
            }
        // No card outside the grid keeps the placed mark.
        for (int i = 0; i < store.cardCount(); ++i)
            if (store.Cards[static_cast<size_t>(i)].WorkBits & kPuzzlePlacedBit)
                QVERIFY(usedCards.count(i));
    }
}

void TestCrissCross::firstWordAtEdge_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("line");
    // The line values follow 2*((n+1)/4): 11 and 13 give 6, 15 gives 8, and 25 gives 12.
    QTest::newRow("11") << 11 << 6;
    QTest::newRow("13") << 13 << 6;
    QTest::newRow("15") << 15 << 8;
    QTest::newRow("25") << 25 << 12;
}

void TestCrissCross::firstWordAtEdge()
{
    QFETCH(int, size);
    QFETCH(int, line);
    CardStore store = syntheticStore(300, 21);
    const ActiveSet active = activeAll(store);
    std::set<bool> seen;
    // Across 40 seeds, both directions must occur for the first word, as checked by `seen` at the
    // end.
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        DefaultRandom random(seed);
        CrissCrossOptions o;
        o.size = size;
        const PuzzleGrid g = generateCrissCross(store, active, o, random);
        const PuzzleWord& w = g.words[0];
        if (w.length > size - 0 || w.length < 1)
            QFAIL("bad first word");
        // The first word is tried at its fixed start first; a word that fits
        // there (always, when it is no longer than N) stays there.
        if (isAcrossWord(w))
            QCOMPARE(w.first(), (CellPos{0, line}));
        else
            QCOMPARE(w.first(), (CellPos{line, 0}));
        seen.insert(isAcrossWord(w));
    }
    QCOMPARE(seen.size(), size_t(2));
}

void TestCrissCross::sameSeedSamePuzzle()
{
    // The store is shared by both runs, so the second run starts with the marks the first one left
    // behind. Identical letters show those marks do not change the outcome.
    CardStore store = syntheticStore(500, 5);
    const ActiveSet active = activeAll(store);
    DefaultRandom r1(1234), r2(1234);
    CrissCrossOptions o;
    o.size = 21;
    const PuzzleGrid a = generateCrissCross(store, active, o, r1);
    const PuzzleGrid b = generateCrissCross(store, active, o, r2);
    QCOMPARE(a.words.size(), b.words.size());
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 21; ++x)
            QCOMPARE(a.at(x, y).letter, b.at(x, y).letter);
}

void TestCrissCross::sameAsPlainGenerator_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("cards");
    for (int n : {11, 17, 25})
        for (int cards : {50, 1500})
            QTest::addRow("N%d cards%d", n, cards) << n << cards;
}

void TestCrissCross::sameAsPlainGenerator()
{
    QFETCH(int, size);
    QFETCH(int, cards);
    // The store is reused for all six seeds, and the placed marks are compared after each pair of
    // runs.
    CardStore store = syntheticStore(cards, static_cast<uint32_t>(size + cards));
    const ActiveSet active = activeAll(store);
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        CrissCrossOptions o;
        o.size = size;
        o.clueSide = static_cast<int>(seed % 2);
        // Both generators draw from equal seeds. The real one runs first, its placed marks are
        // copied, and then the plain one runs on the same store.
        DefaultRandom r1(seed), r2(seed);
        const PuzzleGrid fast = generateCrissCross(store, active, o, r1);
        // The copy is needed because the plain run clears and rewrites the same bits.
        std::vector<uint32_t> bits;
        for (const CardRecord& c : store.Cards)
            bits.push_back(c.WorkBits & kPuzzlePlacedBit);
        const PuzzleGrid plain = plainCrissCross(store, active, o, r2);
        QCOMPARE(fast.words.size(), plain.words.size());
        for (size_t w = 0; w < fast.words.size(); ++w) {
            // Comparing the card and both end cells of each word also fixes its direction and
            // length.
            QCOMPARE(fast.words[w].card, plain.words[w].card);
            QCOMPARE(fast.words[w].first(), plain.words[w].first());
            QCOMPARE(fast.words[w].last(), plain.words[w].last());
        }
        for (size_t i = 0; i < store.Cards.size(); ++i)
            QCOMPARE(bits[i], store.Cards[i].WorkBits & kPuzzlePlacedBit);
    }
}

void TestCrissCross::singleCardEnds()
{
    // The cases are one card with an empty text, a text of one digit, a short word, and a word of
    // 30 letters, longer than the 11-cell grid. Each call must return with no more than one word.
    for (const char* text : {"", "1", "sol", "abcdefghijklmnopqrstuvwxyzabcd"}) {
        CardStore store = puzzleStore({{text, text}});
        const ActiveSet active = activeAll(store);
        DefaultRandom random(2);
        CrissCrossOptions o;
        o.size = 11;
        const PuzzleGrid g = generateCrissCross(store, active, o, random);
        QVERIFY(g.words.size() <= 1);
    }
}

void TestCrissCross::noCardsNoWords()
{
    CardStore store;
    const ActiveSet active = activeAll(store);
    DefaultRandom random(2);
    // Default options with an empty store still give a grid whose cells are all blocked, so
    // blocking does not depend on any word being placed.
    const PuzzleGrid g = generateCrissCross(store, active, {}, random);
    QVERIFY(g.words.empty());
    for (int y = 0; y < g.size; ++y)
        for (int x = 0; x < g.size; ++x)
            QCOMPARE(g.at(x, y).letter, kBlockedCell);
}

void TestCrissCross::clueLetters_data()
{
    QTest::addColumn<int>("m");
    QTest::addColumn<bool>("start");
    QTest::addColumn<bool>("end");
    QTest::addColumn<bool>("cross");
    // Expected results per neighbour code for start-only, end-only and cross-only options. In
    // startOnlyShowsCode14 the codes trace as left 1, above 2, right 4, below 8.
    const std::set<int> s{4, 6, 8, 9, 12, 13, 14}, e{0, 1, 2, 3, 6, 7, 9, 11}, c{3, 6, 7, 9, 11, 12, 13, 14, 15};
    for (int m = 0; m < 16; ++m)
        QTest::addRow("m%d", m) << m << bool(s.count(m)) << bool(e.count(m)) << bool(c.count(m));
}

void TestCrissCross::clueLetters()
{
    QFETCH(int, m);
    QFETCH(bool, start);
    QFETCH(bool, end);
    QFETCH(bool, cross);
    CrissCrossOptions o;
    // Letter 'a' is used with the accent flag off, so only the neighbour code decides, one flag at
    // a time.
    o.startLetters = o.endLetters = o.crossLetters = o.accentLetters = false;
    QVERIFY(!clueLetterShown(m, 'a', o));
    o.startLetters = true;
    QCOMPARE(clueLetterShown(m, 'a', o), start);
    o.startLetters = false;
    o.endLetters = true;
    QCOMPARE(clueLetterShown(m, 'a', o), end);
    o.endLetters = false;
    o.crossLetters = true;
    QCOMPARE(clueLetterShown(m, 'a', o), cross);
}

void TestCrissCross::startOnlyShowsCode14()
{
    // "casa" down column 2 from row 0; "tasas" across row 2 from column 2:
    // its first letter lies inside the down word (left empty, above, right, below).
    PuzzleGrid g = handGrid(11, {{2, 0, false, "casa"}, {2, 2, true, "sasas"}});
    // Traced: (2,2) has letters above, right and below, giving 2+4+8 = 14. (2,0) has a letter only
    // below, giving 8. (2,3) has one only above, giving 2. (6,2) has one only on the left, giving
    // 1.
    QCOMPARE(neighbourCode(g, 2, 2), 14);
    QCOMPARE(neighbourCode(g, 2, 0), 8);
    QCOMPARE(neighbourCode(g, 2, 3), 2);
    QCOMPARE(neighbourCode(g, 6, 2), 1);
    CrissCrossOptions o;
    o.startLetters = true;
    o.endLetters = o.crossLetters = o.accentLetters = false;
    applyClueLetters(g, o);
    QVERIFY(g.at(2, 2).clueShown);
    QVERIFY(g.at(2, 0).clueShown);
    QVERIFY(!g.at(2, 3).clueShown);
    // (4,2) has letters left and right, giving 1+4 = 5. Like 2 and 1, it is not in the start set,
    // while 14 and 8 are.
    QVERIFY(!g.at(4, 2).clueShown);
    QVERIFY(!g.at(6, 2).clueShown);
}

void TestCrissCross::accentLettersShown()
{
    PuzzleGrid g = handGrid(11, {{0, 0, true, "ca\xF1\xF3n"}});
    CrissCrossOptions o;
    o.startLetters = o.endLetters = o.crossLetters = false;
    o.accentLetters = true;
    applyClueLetters(g, o);
    // With only the accent flag on, the two high bytes at columns 2 and 3 show, while the plain
    // letters at columns 0 and 4 stay hidden.
    QVERIFY(!g.at(0, 0).clueShown);
    QVERIFY(g.at(2, 0).clueShown);
    QVERIFY(g.at(3, 0).clueShown);
    QVERIFY(!g.at(4, 0).clueShown);
}

void TestCrissCross::composing_data()
{
    QTest::addColumn<char>("last");
    QTest::addColumn<char>("key");
    QTest::addColumn<char>("result");
    QTest::newRow("acute e") << '\'' << 'e' << '\xE9';
    QTest::newRow("plain e") << ' ' << 'e' << 'e';
    QTest::newRow("grave a") << '`' << 'a' << '\xE0';
    QTest::newRow("circumflex o") << '^' << 'o' << '\xF4';
    QTest::newRow("tilde n") << '~' << 'n' << '\xF1';
    QTest::newRow("acute n") << '\'' << 'n' << '\xF1';
    QTest::newRow("colon u") << ':' << 'u' << '\xFC';
    QTest::newRow("quote y") << '"' << 'y' << '\xFF';
    QTest::newRow("acute s") << '\'' << 's' << '\xDF';
    QTest::newRow("acute b") << '\'' << 'b' << '\xDF';
    QTest::newRow("acute c") << '\'' << 'c' << '\xE7';
    // A mark with no combination for the key returns the key unchanged.
    QTest::newRow("tilde e none") << '~' << 'e' << 'e';
    QTest::newRow("grave y none") << '`' << 'y' << 'y';
}

void TestCrissCross::composing()
{
    QFETCH(char, last);
    QFETCH(char, key);
    QFETCH(char, result);
    QCOMPARE(composeTyped(last, key), result);
}

void TestCrissCross::entry()
{
    PuzzleGrid g = handGrid(11, {{0, 0, true, "caf\xE9"}});
    // The hint flag stays false, so a right letter is also counted as correct.
    bool hint = false;
    const CellPos p{3, 0};
    // The apostrophe is not a try, the colon is.
    CrissCrossEntry r = enterCrissCross(g, p, '\'', hint);
    QVERIFY(r.taken && !r.tried && !r.right);
    QCOMPARE(g.at(p).entered, '\'');
    r = enterCrissCross(g, p, ':', hint);
    QVERIFY(r.tried && !r.right);
    // The grave, tilde and circumflex marks are stored but are not tries.
    for (char mark : {'`', '~', '^'})
        QVERIFY(!enterCrissCross(g, p, mark, hint).tried);
    // A wrong letter stays and is counted.
    r = enterCrissCross(g, p, 'e', hint);
    QVERIFY(r.tried && !r.right && !r.countedCorrect);
    QCOMPARE(g.at(p).entered, 'e');
    QVERIFY(!isRightLetter(g, p, 'e'));
    // The composed letter is right.
    const char c = composeTyped('\'', 'e');
    QVERIFY(isRightLetter(g, p, c));
    r = enterCrissCross(g, p, c, hint);
    QVERIFY(r.right && r.countedCorrect);
    QVERIFY(g.at(p).solved);
    // A solved cell takes nothing.
    QVERIFY(!enterCrissCross(g, p, 'x', hint).taken);
    QCOMPARE(g.at(p).entered, c);
}

void TestCrissCross::clickEntersShownLetter()
{
    PuzzleGrid g = handGrid(11, {{0, 0, true, "sol"}});
    bool hint = false;
    // A key of 0 is taken only on a cell that is solved or showing its clue letter.
    QVERIFY(!enterCrissCross(g, {1, 0}, 0, hint).taken); // neither solved nor shown
    g.at(0, 0).clueShown = true;
    const CrissCrossEntry r = enterCrissCross(g, {0, 0}, 0, hint);
    QVERIFY(r.taken && r.tried && r.right && r.countedCorrect);
    // Entering the shown letter this way solves the cell and clears its shown flag.
    QVERIFY(!g.at(0, 0).clueShown);
}

void TestCrissCross::hintedLetterNotCorrect()
{
    PuzzleGrid g = handGrid(11, {{0, 0, true, "sol"}});
    PuzzleCursor cur;
    startCursor(g, cur);
    // The predicate treats solved cells as ones to skip, so the cursor stops on the first unsolved
    // cell.
    QVERIFY(advanceCursor(g, cur, [&](CellPos q) { return g.at(q).solved; }));
    QCOMPARE(cur.cell, (CellPos{0, 0}));
    g.at(cur.cell).clueShown = true; // the hint
    bool hint = true;
    // With the hint flag set, the letter is right but not counted, and the call resets the flag
    // through its reference.
    const CrissCrossEntry r = enterCrissCross(g, cur.cell, 0, hint);
    QVERIFY(r.right);
    QVERIFY(!r.countedCorrect);
    QVERIFY(!hint);
    // (0,0) is now solved, so the cursor skips on to (1,0).
    QVERIFY(advanceCursor(g, cur, [&](CellPos q) { return g.at(q).solved; }));
    QCOMPARE(cur.cell, (CellPos{1, 0}));
}

void TestCrissCross::wordFoundWhenAllGreen()
{
    PuzzleGrid g = handGrid(11, {{0, 0, true, "sol"}, {2, 0, false, "luz"}});
    bool hint = false;
    enterCrissCross(g, {0, 0}, 's', hint);
    enterCrissCross(g, {1, 0}, 'o', hint);
    // (2,0) ends "sol" and starts "luz", so this entry completes word 0 only. `found` lists the
    // words completed by this single entry.
    CrissCrossEntry r = enterCrissCross(g, {2, 0}, 'l', hint);
    QCOMPARE(r.found, std::vector<int>{0});
    QVERIFY(!r.done);
    enterCrissCross(g, {2, 1}, 'u', hint);
    r = enterCrissCross(g, {2, 2}, 'z', hint);
    QCOMPARE(r.found, std::vector<int>{1});
    // `done` turns true once every word is solved.
    QVERIFY(r.done);
    PuzzleCursor cur;
    // With no unsolved cell left, advancing even a fresh cursor fails.
    QVERIFY(!advanceCursor(g, cur, [&](CellPos q) { return g.at(q).solved; }));
}

void TestCrissCross::cursorMoves()
{
    PuzzleGrid g = handGrid(11, {{0, 0, true, "sol"}, {2, 0, false, "luz"}});
    PuzzleCursor cur;
    startCursor(g, cur);
    // Rejected moves leave the cursor where it was.
    QVERIFY(!moveCursor(g, cur, {3, 0}));   // black cell
    QVERIFY(!moveCursor(g, cur, {-1, 0}));  // outside
    QCOMPARE(cur.cell, (CellPos{0, 0}));
    // A shared cell keeps the current word: the cursor stays in word 0 and moves to letter 2.
    QVERIFY(moveCursor(g, cur, {2, 0}));    // current word holds it
    QCOMPARE(cur.word, 0);
    QCOMPARE(cur.letter, 2);
    QVERIFY(moveCursor(g, cur, {2, 1}));
    QCOMPARE(cur.word, 1);
    // Going back to (2,0) from word 1 stays in word 1, at letter 0.
    QVERIFY(moveCursor(g, cur, {2, 0}));    // still in the current word
    QCOMPARE(cur.word, 1);
    QCOMPARE(cur.letter, 0);
}

// Q_OBJECT in a class defined in this .cpp needs the generated moc file included after it.
QL_CORE_TEST_MAIN(TestCrissCross)
#include "tst_crisscross.moc"
