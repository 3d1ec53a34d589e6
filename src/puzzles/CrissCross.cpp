#include "puzzles/CrissCross.h"

#include "drills/Selection.h"
#include "platform/Random.h"

#include <algorithm>
#include <array>
#include <bit>
#include <optional>
#include <string_view>
#include <vector>

namespace ql {

namespace {

struct Start {
    int x = 0, y = 0;
    int d = 0; // 0 across, 1 down
};

// The grid seen along its rows (across) and columns (down): the letters of
// each line, and bit sets of its cells holding a letter and its blocked cells.
struct GridLines {
    struct Line {
        std::array<char, kMaxPuzzleSize> letters{};
        uint32_t letterCells = 0;
        uint32_t blockedCells = 0;

        // Whether the cells from ... from + len - 1 (inside the grid) hold no
        // blocked cell and the cells just before and after them no letter.
        bool open(int from, int len) const
        {
            const uint32_t cells = ((1u << len) - 1) << from;
            const uint32_t ends = (1u << from >> 1) | (1u << (from + len)); // outside the grid: no letter there
            return !(letterCells & ends) && !(blockedCells & cells);
        }
    };
    int n = 0;
    std::array<std::array<Line, kMaxPuzzleSize>, 2> lines{}; // [0 rows, 1 columns][index]

    void rebuild(const PuzzleGrid& g)
    {
        n = g.size;
        for (int d = 0; d < 2; ++d)
            for (int index = 0; index < n; ++index) {
                Line& line = lines[static_cast<size_t>(d)][static_cast<size_t>(index)];
                line.letterCells = line.blockedCells = 0;
                for (int i = 0; i < n; ++i) {
                    const char ch = d == 0 ? g.at(i, index).letter : g.at(index, i).letter;
                    line.letters[static_cast<size_t>(i)] = ch;
                    if (ch == kBlockedCell)
                        line.blockedCells |= 1u << i;
                    else if (ch != kFreeCell)
                        line.letterCells |= 1u << i;
                }
            }
    }
};

// Checks a word at start s: inside the grid, no letter just before or after
// it, every cell free or holding the same letter, and (unless it is the first
// word) crossing: the crossing flag is set at each cell already holding its
// letter and cleared when two consecutive cells both do; it must be set at
// the end, that is the last of these cells follows a cell without a letter.
bool fits(const GridLines& grid, std::string_view word, const Start& s, bool needCrossing)
{
    const int n = grid.n;
    const int len = static_cast<int>(word.size());
    // A one-letter word would lie inside another word instead of crossing it.
    if (len < 2)
        return false;
    const int from = s.d == 0 ? s.x : s.y; // the word's cells are from ... from + len - 1 of the line
    const int index = s.d == 0 ? s.y : s.x;
    if (from + len > n || index >= n)
        return false;
    const GridLines::Line& line = grid.lines[static_cast<size_t>(s.d)][static_cast<size_t>(index)];
    if (!line.open(from, len))
        return false;
    const uint32_t held = line.letterCells & (((1u << len) - 1) << from);
    if (needCrossing) {
        if (!held)
            return false;
        const int last = std::bit_width(held) - 1;
        if (held & (1u << last >> 1))
            return false;
    }
    for (uint32_t bits = held; bits; bits &= bits - 1) {
        const int i = std::countr_zero(bits);
        if (line.letters[static_cast<size_t>(i)] != word[static_cast<size_t>(i - from)])
            return false;
    }
    return true;
}

// Where new words may cross the grid. A word lies on an even line and starts
// at an even position, so the letters at its even offsets are exactly those on
// the even lines at right angles to it; a word laid along such a line and
// crossing there has that letter at an even offset of its own. A start that
// fits always crosses a letter like this (a word overlapping a parallel one
// never fits), so these crossings are the only starts worth checking.
class CrossingIndex {
public:
    struct Crossing {
        int d = 0;         // direction of the words that may cross here (0 across, 1 down)
        int line = 0;      // their row (across) or column (down)
        int along = 0;     // the cell's column (across) or row (down)
        char letter = 0;
        int room = 0;      // the longest word that could still lie across here
        int previous = -1; // the previous crossing with the same letter and room, -1 when none
    };

    CrossingIndex() { latest_.fill(-1); }

    // A filter of letters: one bit per letter, a few letters sharing a bit.
    static int filterBit(char ch) { return static_cast<unsigned char>(ch) & 63; }
    static uint64_t letterBit(char ch) { return uint64_t{1} << filterBit(ch); }
    // The filter of the letters at the even offsets of a word.
    static uint64_t evenLetters(std::string_view word)
    {
        uint64_t bits = 0;
        for (size_t k = 0; k < word.size(); k += 2)
            bits |= letterBit(word[k]);
        return bits;
    }

    // Adds the crossings of placed word w (the words are added in order).
    void add(const PuzzleGrid& g, int w)
    {
        const PuzzleWord& placed = g.words[static_cast<size_t>(w)];
        const int d = isAcrossWord(placed) ? 1 : 0;
        firstOfWord_.push_back(static_cast<int>(crossings_.size()));
        for (int k = 0; k < placed.length; k += 2) {
            const CellPos c = placed.cells[static_cast<size_t>(k)];
            crossings_.push_back({d, d == 0 ? c.y : c.x, d == 0 ? c.x : c.y, g.at(c).letter});
        }
    }

    // After the grid changed: the room left at every crossing, the chains of
    // the crossings with room for a word, and per first word and length the
    // filter of the letters where a word that long may still cross. The room
    // only shrinks as the grid fills.
    void refresh(const GridLines& grid)
    {
        latest_.fill(-1);
        for (size_t i = 0; i < crossings_.size(); ++i) {
            Crossing& c = crossings_[i];
            c.room = room(grid.lines[static_cast<size_t>(c.d)][static_cast<size_t>(c.line)], c.along, grid.n);
            if (c.room >= 2) {
                int& latest = latest_[static_cast<unsigned char>(c.letter)];
                c.previous = latest;
                latest = static_cast<int>(i);
            }
        }
        const int words = static_cast<int>(firstOfWord_.size());
        lettersFrom_.assign(static_cast<size_t>(words), {});
        std::array<uint64_t, kMaxPuzzleSize + 1> letters{}; // per length, for the words from w on
        for (int w = words - 1; w >= 0; --w) {
            for (int i = firstIndex(w); i < firstIndex(w + 1); ++i) {
                const Crossing& c = crossings_[static_cast<size_t>(i)];
                for (int len = 2; len <= c.room; ++len)
                    letters[static_cast<size_t>(len)] |= letterBit(c.letter);
            }
            lettersFrom_[static_cast<size_t>(w)] = letters;
        }
    }

    // The filter of the letters of the crossings of the words from `fromWord`
    // on where a word of length len may still cross.
    uint64_t lettersFrom(int fromWord, int len) const
    {
        return fromWord < static_cast<int>(lettersFrom_.size())
                   ? lettersFrom_[static_cast<size_t>(fromWord)][static_cast<size_t>(len)]
                   : 0;
    }

    // Calls f for every crossing with letter ch and room for a two-letter word
    // of the words from `fromWord` on.
    template <typename F>
    void forEach(char ch, int fromWord, F&& f) const
    {
        const int first = firstIndex(fromWord);
        for (int i = latest_[static_cast<unsigned char>(ch)]; i >= first;) {
            const Crossing& c = crossings_[static_cast<size_t>(i)];
            f(c);
            i = c.previous;
        }
    }

private:
    // The longest stretch of the line around `along` that a word may take:
    // no blocked cell, and no cell of a word along the line, since a word
    // overlapping a parallel one never fits (two letters side by side on a
    // line belong to a word along it). 0 when such a word holds `along`.
    static int room(const GridLines::Line& line, int along, int n)
    {
        const uint32_t pairs = line.letterCells & (line.letterCells >> 1);
        const uint32_t taken = line.blockedCells | pairs | (pairs << 1);
        if (taken >> along & 1u)
            return 0;
        const int first = std::bit_width(taken & ((1u << along) - 1)); // just after the taken cell before it, or 0
        const uint32_t after = taken >> along;
        const int end = after ? along + std::countr_zero(after) : n;
        return end - first;
    }

    int firstIndex(int fromWord) const
    {
        return fromWord < static_cast<int>(firstOfWord_.size()) ? firstOfWord_[static_cast<size_t>(fromWord)]
                                                                 : static_cast<int>(crossings_.size());
    }

    std::vector<Crossing> crossings_;   // in the order of their words
    std::vector<int> firstOfWord_;      // per placed word: the index of its first crossing
    std::vector<std::array<uint64_t, kMaxPuzzleSize + 1>> lettersFrom_; // see lettersFrom()
    std::array<int, 256> latest_{};     // per letter: its latest crossing with room, -1 when none
};

// The words of the cards, each built when its card is first picked. Every try
// looks at its card's entry, so the entries are small and the letters are kept
// apart in one pool.
class CardWords {
public:
    struct Entry {
        uint64_t evenLetters = 0; // CrossingIndex::evenLetters of the word
        uint32_t offset = 0;      // where its letters begin in the pool
        uint8_t length = 0;
        int8_t failedAt = -1;     // words placed when the card last fitted nowhere, -1 if never
        bool built = false;
    };
    static_assert(kMaxPuzzleWords < 128 && kTextField < 256);

    CardWords(const CardStore& store, int side, bool omitArticles)
        : store_(store), side_(side), omitArticles_(omitArticles), entries_(static_cast<size_t>(store.cardCount()))
    {
    }

    Entry& entry(int card)
    {
        Entry& e = entries_[static_cast<size_t>(card)];
        if (!e.built) {
            const std::string word = crissCrossWord(cardSideText(store_, card, side_), omitArticles_);
            e.offset = static_cast<uint32_t>(pool_.size());
            e.length = static_cast<uint8_t>(word.size());
            e.evenLetters = CrossingIndex::evenLetters(word);
            e.built = true;
            pool_ += word;
        }
        return e;
    }
    std::string_view text(const Entry& e) const { return std::string_view(pool_).substr(e.offset, e.length); }

private:
    const CardStore& store_;
    int side_;
    bool omitArticles_;
    std::vector<Entry> entries_;
    std::string pool_;
};

// The start at which the walk over the lattice places a word that must cross:
// from (x0, y0) in reading order (x by 2, then the next even row, cycling) in
// direction d, then the same walk in the other direction; the first start that
// fits. Only starts crossing a letter of the words from `fromWord` on are
// looked at: when the word fitted nowhere before those words were placed,
// every other start still fails, since placing words only fills free cells.
std::optional<Start> firstCrossingStart(const GridLines& grid, const CrossingIndex& crossings, std::string_view word,
                                        uint64_t evenLetters, int fromWord, int x0, int y0, int d)
{
    const int len = static_cast<int>(word.size());
    const int n = grid.n;
    // A one-letter word never fits, nor one longer than the grid.
    if (len < 2 || len > n || !(crossings.lettersFrom(fromWord, len) & evenLetters))
        return std::nullopt;
    const int lattice = (n + 1) / 2;
    const int starts = lattice * lattice;
    const int origin = (y0 / 2) * lattice + x0 / 2;
    std::optional<Start> best;
    int bestRank = 2 * starts;
    // Every pair of an even offset k of the word and a crossing with the letter
    // there gives the start along - k on the crossing's line.
    for (int k = 0; k < len; k += 2)
        crossings.forEach(word[static_cast<size_t>(k)], fromWord, [&](const CrossingIndex::Crossing& c) {
            const int from = c.along - k;
            if (c.room < len || from < 0 || from + len > n ||
                !grid.lines[static_cast<size_t>(c.d)][static_cast<size_t>(c.line)].open(from, len))
                return; // the cheap part of fits, failing most often
            const Start s = c.d == 0 ? Start{from, c.line, 0} : Start{c.line, from, 1};
            int step = (s.y / 2) * lattice + s.x / 2 - origin;
            if (step < 0)
                step += starts;
            const int rank = (s.d == d ? 0 : starts) + step; // first pass, then second
            if (rank < bestRank && fits(grid, word, s, true)) {
                best = s;
                bestRank = rank;
            }
        });
    return best;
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
    GridLines lines;
    lines.rebuild(g);
    CrossingIndex crossings;
    CardWords cardWords(store, g.puzzleSide, options.omitArticles);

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

        CardWords::Entry& cw = cardWords.entry(card);
        const std::string_view word = cardWords.text(cw);
        const int len = static_cast<int>(word.size());
        int x0 = 2 * static_cast<int>(random.below(lattice));
        int y0 = 2 * static_cast<int>(random.below(lattice));
        d = (d + 1) % 2;

        // Walking the lattice from (x0, y0), first in direction d and then in
        // the other, the word goes to the first start where it fits; when
        // there is none it keeps its mark until another word is placed.
        std::optional<Start> start;
        if (g.words.empty()) {
            // The first word starts at the grid's edge, near the middle. On the
            // empty grid it fits there when it fits anywhere.
            const int mid = 2 * ((n + 1) / 4);
            x0 = d == 0 ? 0 : mid;
            y0 = d == 0 ? mid : 0;
            if (fits(lines, word, Start{x0, y0, d}, false))
                start = Start{x0, y0, d};
        } else {
            start = firstCrossingStart(lines, crossings, word, cw.evenLetters, std::max<int>(cw.failedAt, 0), x0, y0, d);
        }

        previousPlaced = start.has_value();
        if (!start) {
            d = (d + 1) % 2;
            cw.failedAt = static_cast<int8_t>(g.words.size());
            continue;
        }
        const auto [x, y, dir] = *start;
        d = dir;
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
        lines.rebuild(g);
        crossings.add(g, static_cast<int>(g.words.size()) - 1);
        crossings.refresh(lines);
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
