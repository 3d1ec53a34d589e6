#include "puzzles/CrissCross.h"

#include "drills/Selection.h"
#include "platform/Random.h"

#include <algorithm>
#include <array>

namespace ql {

namespace {

bool isLetterByte(char ch)
{
    const auto c = static_cast<unsigned char>(ch);
    return c != 0 && c != static_cast<unsigned char>(kBlockedCell);
}

// For each row and column, the next cell at or after a position that is not
// free, so that checking a word skips the empty stretches of the grid.
struct FilledIndex {
    int n = 0;
    std::array<std::array<uint8_t, kMaxPuzzleSize + 1>, kMaxPuzzleSize> across{}, down{};

    void rebuild(const PuzzleGrid& g)
    {
        n = g.size;
        for (int line = 0; line < n; ++line) {
            across[static_cast<size_t>(line)][static_cast<size_t>(n)] = static_cast<uint8_t>(n);
            down[static_cast<size_t>(line)][static_cast<size_t>(n)] = static_cast<uint8_t>(n);
            for (int i = n - 1; i >= 0; --i) {
                across[static_cast<size_t>(line)][static_cast<size_t>(i)] =
                    g.at(i, line).letter != kFreeCell ? static_cast<uint8_t>(i) : across[static_cast<size_t>(line)][static_cast<size_t>(i + 1)];
                down[static_cast<size_t>(line)][static_cast<size_t>(i)] =
                    g.at(line, i).letter != kFreeCell ? static_cast<uint8_t>(i) : down[static_cast<size_t>(line)][static_cast<size_t>(i + 1)];
            }
        }
    }
};

// Checks a word at (x, y) in direction d (0 across, 1 down): inside the grid,
// no letter just before or after it, every cell free or holding the same
// letter, and (unless it is the first word) crossing: the crossing flag is set
// at each cell already holding its letter and cleared when two consecutive
// cells both do; it must be set at the end.
bool fits(const PuzzleGrid& g, const FilledIndex& filled, const std::string& word, int x, int y, int d,
          bool needCrossing)
{
    const int n = g.size;
    const int len = static_cast<int>(word.size());
    // A one-letter word would lie inside another word instead of crossing it.
    if (len < 2)
        return false;
    const int dx = d == 0 ? 1 : 0, dy = d == 0 ? 0 : 1;
    if (x + dx * len > n || y + dy * len > n || x >= n || y >= n)
        return false;
    if (isLetterByte(g.letterAt(x - dx, y - dy)) || isLetterByte(g.letterAt(x + dx * len, y + dy * len)))
        return false;
    const auto& next = d == 0 ? filled.across[static_cast<size_t>(y)] : filled.down[static_cast<size_t>(x)];
    const int start = d == 0 ? x : y;
    bool crossing = false;
    int lastHeld = -2;
    for (int i = next[static_cast<size_t>(start)]; i < start + len; i = next[static_cast<size_t>(i + 1)]) {
        const int k = i - start;
        if (g.at(x + dx * k, y + dy * k).letter != word[static_cast<size_t>(k)])
            return false;
        crossing = lastHeld != k - 1;
        lastHeld = k;
    }
    return crossing || !needCrossing;
}

// A filter of the letters a word holds: one bit per letter (accented letters
// share a few bits).
uint32_t letterMask(char ch)
{
    const auto c = static_cast<unsigned char>(ch);
    return uint32_t{1} << (c < 0x80 ? (c - 'a') & 31u : 27u + (c & 3u));
}

struct CardWord {
    bool built = false;
    uint32_t letters = 0;
    std::string text;
};

// Whether the word fits at a start whose cells take in a letter of the words
// placed from index `fromWord` on. A word that fitted nowhere before those
// words were placed can fit now only there: every other start lost nothing
// it lacked, since placing words only fills free cells. Only words at right
// angles to a placed word can cross it.
bool fitsAcrossNewWords(const PuzzleGrid& g, const FilledIndex& filled, const CardWord& word, size_t fromWord)
{
    const int len = static_cast<int>(word.text.size());
    for (size_t w = fromWord; w < g.words.size(); ++w) {
        const PuzzleWord& placed = g.words[w];
        const bool placedAcross = isAcrossWord(placed);
        for (int i = 0; i < placed.length; ++i) {
            const CellPos c = placed.cells[static_cast<size_t>(i)];
            if ((placedAcross ? c.x : c.y) % 2 != 0)
                continue;
            const char ch = g.at(c).letter;
            if (!(word.letters & letterMask(ch)))
                continue;
            for (int k = 0; k < len; ++k) {
                if (word.text[static_cast<size_t>(k)] != ch)
                    continue;
                if (placedAcross) {
                    if (c.y - k >= 0 && (c.y - k) % 2 == 0 && fits(g, filled, word.text, c.x, c.y - k, 1, true))
                        return true;
                } else if (c.x - k >= 0 && (c.x - k) % 2 == 0 && fits(g, filled, word.text, c.x - k, c.y, 0, true)) {
                    return true;
                }
            }
        }
    }
    return false;
}

} // namespace

int crissCrossSize(int index)
{
    return index >= 0 && index < 8 ? kCrissCrossSizes[index] : 13;
}

std::string crissCrossWord(std::string_view text, bool omitArticles)
{
    if (omitArticles) {
        static constexpr std::string_view kArticles[] = {"la ", "el ", "un ", "las ", "los ",
                                                         "una ", "a ", "an ", "the "};
        for (std::string_view a : kArticles)
            if (text.starts_with(a)) {
                text.remove_prefix(a.size());
                break;
            }
    }
    std::string w;
    w.reserve(text.size());
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 'A' && c <= 'Z')
            w.push_back(static_cast<char>(c + 32));
        else if (c >= 'a' && c <= 'z')
            w.push_back(static_cast<char>(c));
        else if ((c >= 0xC0 && c <= 0xC4) || (c >= 0xC7 && c <= 0xCF) || (c >= 0xD1 && c <= 0xD6) ||
                 (c >= 0xD9 && c <= 0xDD))
            w.push_back(static_cast<char>(c + 0x20));
        else if ((c >= 0xE0 && c <= 0xE4) || (c >= 0xE7 && c <= 0xEF) || (c >= 0xF1 && c <= 0xF6) ||
                 (c >= 0xF9 && c <= 0xFD) || c == 0xFF)
            w.push_back(static_cast<char>(c));
    }
    return w;
}

PuzzleGrid generateCrissCross(CardStore& store, const ActiveSet& active, const CrissCrossOptions& options,
                              RandomSource& random)
{
    PuzzleGrid g;
    g.reset(std::clamp(options.size, 1, kMaxPuzzleSize));
    g.clueSide = options.clueSide ? 1 : 0;
    g.puzzleSide = 1 - g.clueSide;
    const int n = g.size;
    clearWorkBits(store, kPuzzleTriedBit | kPuzzlePlacedBit);

    const uint32_t lattice = static_cast<uint32_t>((n + 1) / 2); // even positions 0, 2 ... n-1
    const size_t wanted = static_cast<size_t>(std::min(2 * n, kMaxPuzzleWords));
    int d = static_cast<int>(random.below(2));
    int bound = n;
    bool previousPlaced = false;
    PuzzleCardPicker picker(store, active, g.puzzleSide);
    FilledIndex filled;
    filled.rebuild(g);
    // Per card: the number of words placed when it last fitted nowhere, -1 if never.
    std::vector<int> failedAt(static_cast<size_t>(store.cardCount()), -1);
    std::vector<CardWord> cardWords(static_cast<size_t>(store.cardCount()));

    while (g.words.size() < wanted) {
        if (previousPlaced) {
            // Every card not in the grid may be tried again.
            picker.unmarkAllBut(kPuzzlePlacedBit);
            bound = n;
        }
        int card = picker.pick(bound, bound + 6, random);
        while (card < 0 && bound > 2) {
            --bound;
            card = picker.pick(bound, bound + 6, random);
        }
        if (card < 0)
            break;
        CardRecord& rec = store.Cards[static_cast<size_t>(card)];
        picker.mark(card);

        CardWord& cw = cardWords[static_cast<size_t>(card)];
        if (!cw.built) {
            cw.text = crissCrossWord(cardSideText(store, card, g.puzzleSide), options.omitArticles);
            for (char ch : cw.text)
                cw.letters |= letterMask(ch);
            cw.built = true;
        }
        const std::string& word = cw.text;
        const int len = static_cast<int>(word.size());
        int x0 = 2 * static_cast<int>(random.below(lattice));
        int y0 = 2 * static_cast<int>(random.below(lattice));
        d = (d + 1) % 2;
        const bool first = g.words.empty();
        if (first) {
            // The first word starts at the grid's edge, near the middle.
            const int mid = 2 * ((n + 1) / 4);
            x0 = d == 0 ? 0 : mid;
            y0 = d == 0 ? mid : 0;
        }

        previousPlaced = false;
        int& lastFailure = failedAt[static_cast<size_t>(card)];
        // A card that fitted nowhere can fit now only across a word placed
        // since; when it cannot, both passes would fail again: the same
        // outcome without the walk.
        if (lastFailure >= 0 && !fitsAcrossNewWords(g, filled, cw, static_cast<size_t>(lastFailure))) {
            d = (d + 1) % 2;
            lastFailure = static_cast<int>(g.words.size());
            continue;
        }
        int x = x0, y = y0, passes = 0;
        for (;;) {
            if (fits(g, filled, word, x, y, d, !first)) {
                const int dx = d == 0 ? 1 : 0, dy = d == 0 ? 0 : 1;
                rec.WorkBits |= kPuzzlePlacedBit;
                PuzzleWord pw;
                pw.card = card;
                pw.length = len;
                if (g.inside(x - dx, y - dy))
                    g.at(x - dx, y - dy).letter = kBlockedCell;
                if (g.inside(x + dx * len, y + dy * len))
                    g.at(x + dx * len, y + dy * len).letter = kBlockedCell;
                for (int k = 0; k < len; ++k) {
                    const CellPos p{x + dx * k, y + dy * k};
                    g.at(p).letter = word[static_cast<size_t>(k)];
                    pw.cells[static_cast<size_t>(k)] = p;
                }
                g.words.push_back(pw);
                filled.rebuild(g);
                previousPlaced = true;
                break;
            }
            x += 2;
            if (x >= n) {
                x = 0;
                y += 2;
                if (y >= n)
                    y = 0;
            }
            if (x == x0 && y == y0) {
                if (++passes == 1)
                    d = (d + 1) % 2;
                else {
                    lastFailure = static_cast<int>(g.words.size());
                    break; // this card keeps its mark until another word is placed
                }
            }
        }
    }

    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            if (g.at(x, y).letter == kFreeCell)
                g.at(x, y).letter = kBlockedCell;
    applyClueLetters(g, options);
    numberClues(g);
    return g;
}

bool isAcrossWord(const PuzzleWord& word)
{
    return word.length < 2 || word.cells[0].y == word.cells[1].y;
}

int neighbourCode(const PuzzleGrid& grid, int x, int y)
{
    return (grid.holdsLetter(x - 1, y) ? 1 : 0) + (grid.holdsLetter(x, y - 1) ? 2 : 0) +
           (grid.holdsLetter(x + 1, y) ? 4 : 0) + (grid.holdsLetter(x, y + 1) ? 8 : 0);
}

bool clueLetterShown(int m, char letter, const CrissCrossOptions& options)
{
    auto in = [m](std::initializer_list<int> codes) { return std::find(codes.begin(), codes.end(), m) != codes.end(); };
    if (options.startLetters && in({4, 6, 8, 9, 12, 13, 14}))
        return true;
    if (options.endLetters && in({0, 1, 2, 3, 6, 7, 9, 11}))
        return true;
    if (options.crossLetters && in({3, 6, 7, 9, 11, 12, 13, 14, 15}))
        return true;
    if (options.accentLetters && static_cast<unsigned char>(letter) >= 0x80)
        return true;
    return false;
}

void applyClueLetters(PuzzleGrid& grid, const CrissCrossOptions& options)
{
    for (int y = 0; y < grid.size; ++y)
        for (int x = 0; x < grid.size; ++x) {
            PuzzleCell& c = grid.at(x, y);
            c.entered = ' ';
            c.solved = false;
            c.clueShown = c.holdsLetter() && clueLetterShown(neighbourCode(grid, x, y), c.letter, options);
        }
}

int accentMarkOf(char c)
{
    switch (c) {
    case '`': return AccentGrave;
    case '\'': return AccentAcute;
    case '^': return AccentCircumflex;
    case '~': return AccentTilde;
    case ':':
    case '"': return AccentUmlaut;
    default: return -1;
    }
}

char composeAccent(char base, int mark)
{
    if (mark < AccentGrave || mark > AccentUmlaut)
        return 0;
    // grave, acute, circumflex, tilde, umlaut
    struct Row { char base; unsigned char forms[5]; };
    static constexpr Row kTable[] = {
        {'a', {0xE0, 0xE1, 0xE2, 0xE3, 0xE4}},
        {'b', {0, 0xDF, 0, 0, 0}},
        {'c', {0, 0xE7, 0, 0, 0}},
        {'e', {0xE8, 0xE9, 0xEA, 0, 0xEB}},
        {'i', {0xEC, 0xED, 0xEE, 0, 0xEF}},
        {'n', {0, 0xF1, 0, 0xF1, 0}},
        {'o', {0xF2, 0xF3, 0xF4, 0xF5, 0xF6}},
        {'s', {0, 0xDF, 0, 0, 0}},
        {'u', {0xF9, 0xFA, 0xFB, 0, 0xFC}},
        {'y', {0, 0xFD, 0, 0, 0xFF}},
    };
    for (const Row& r : kTable)
        if (r.base == base)
            return static_cast<char>(r.forms[mark]);
    return 0;
}

char composeTyped(char lastDrawn, char key)
{
    const char composed = composeAccent(key, accentMarkOf(lastDrawn));
    return composed ? composed : key;
}

bool isRightLetter(const PuzzleGrid& grid, CellPos p, char c)
{
    return grid.holdsLetter(p.x, p.y) && grid.at(p).letter == c;
}

CrissCrossEntry enterCrissCross(PuzzleGrid& grid, CellPos p, char c, bool& hintPending)
{
    CrissCrossEntry r;
    if (!grid.holdsLetter(p.x, p.y))
        return r;
    PuzzleCell& cell = grid.at(p);
    if (cell.solved)
        return r;
    if (c == 0) {
        if (!cell.clueShown)
            return r;
        c = cell.letter; // clicking a shown clue or hint letter enters it
    }
    r.taken = true;
    r.tried = !(c == '\'' || c == '`' || c == '~' || c == '^');
    cell.entered = c;
    cell.clueShown = false;
    if (c == cell.letter) {
        r.right = true;
        r.countedCorrect = !hintPending;
        hintPending = false;
        cell.solved = true;
        for (int w = 0; w < static_cast<int>(grid.words.size()); ++w) {
            PuzzleWord& word = grid.words[static_cast<size_t>(w)];
            if (word.found)
                continue;
            bool all = true;
            for (int k = 0; k < word.length && all; ++k)
                all = grid.at(word.cells[static_cast<size_t>(k)]).solved;
            if (all) {
                word.found = true;
                r.found.push_back(w);
            }
        }
    }
    r.done = !grid.words.empty() && grid.allFound();
    return r;
}

void solveCrissCross(PuzzleGrid& grid)
{
    for (int y = 0; y < grid.size; ++y)
        for (int x = 0; x < grid.size; ++x) {
            PuzzleCell& c = grid.at(x, y);
            if (c.holdsLetter())
                c.clueShown = true; // drawn black on its state colour
        }
    for (PuzzleWord& w : grid.words)
        w.found = true;
}

} // namespace ql
