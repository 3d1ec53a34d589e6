/*
 * Builds and plays Word Search grids. generateWordSearch picks active cards, turns each card's
 * hidden side into a word of letters, and places it in one of four directions, read forwards or
 * backwards, scanning start cells until it fits. Leftover cells then get random letters.
 * clickWordSearch toggles clicked cells in a selection and marks a word found once the selection
 * holds exactly that word's cells. wordOutline turns a found word into drawing geometry. Placed
 * words keep their cells in the card word's order, and wordStep and wordOutline read their ends
 * and direction from that order.
 */
#include "puzzles/WordSearch.h"

#include "drills/Selection.h"
#include "platform/Random.h"

#include <algorithm>
#include <cmath>

namespace ql {

namespace {

// Steps of the four placing directions: left to right, rising diagonal, top to
// bottom, falling diagonal. Reversed words read the other way.
constexpr int kStepX[4] = {1, 1, 0, 1};
// Image rows grow downwards, so the rising diagonal steps y by -1.
constexpr int kStepY[4] = {0, -1, 1, 1};

// Whether word can start at (x, y) in direction d. A bounds check per direction comes first, then
// every cell must be free or already hold the same letter, so crossing words may share letters.
// Example: n = 10, a 4-letter word with d = 1 at y = 2 fails, because 4 > 3 would climb above row
// 0.
bool fits(const PuzzleGrid& g, const std::string& word, int x, int y, int d)
{
    const int n = g.size;
    const int len = static_cast<int>(word.size());
    switch (d) {
    case 0: if (x + len > n) return false; break;
    case 1: if (x + len > n || len > y + 1) return false; break;
    case 2: if (y + len > n) return false; break;
    default: if (x + len > n || y + len > n) return false; break;
    }
    for (int k = 0; k < len; ++k) {
        const char c = g.at(x + kStepX[d] * k, y + kStepY[d] * k).letter;
        if (c != kFreeCell && c != word[static_cast<size_t>(k)])
            return false;
    }
    return true;
}

} // namespace

int wordSearchSize(int index)
{
    return index >= 0 && index < 8 ? kWordSearchSizes[index] : 12;
}

// Each byte is taken as one Latin-1 character. Adding 0x20 maps both ASCII and accented capitals
// to their lower-case forms, for example 0xC1 Á to 0xE1 á. A multi-byte encoding of an accented
// letter is dropped byte by byte. Example: "Niño!" in Latin-1 gives "niño".
std::string wordSearchWord(std::string_view text)
{
    std::string w;
    w.reserve(text.size());
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 'A' && c <= 'Z')
            w.push_back(static_cast<char>(c + 32));
        else if (c >= 'a' && c <= 'z')
            w.push_back(static_cast<char>(c));
        else if (c == 0xC1 || c == 0xC9 || c == 0xCD || c == 0xD1 || c == 0xD3 || c == 0xDA) // Á É Í Ñ Ó Ú
            w.push_back(static_cast<char>(c + 0x20));
        else if (c == 0xE1 || c == 0xE9 || c == 0xED || c == 0xF1 || c == 0xF3 || c == 0xFA) // á é í ñ ó ú
            w.push_back(static_cast<char>(c));
    }
    return w;
}

PuzzleGrid generateWordSearch(CardStore& store, const ActiveSet& active, const WordSearchOptions& options,
                              RandomSource& random)
{
    PuzzleGrid g;
    // Any requested size is clamped to 3..kMaxPuzzleSize. Any non-zero clueSide counts as side 1,
    // and the word is taken from the other side.
    g.reset(std::clamp(options.size, 3, kMaxPuzzleSize));
    g.clueSide = options.clueSide ? 1 : 0;
    g.puzzleSide = 1 - g.clueSide;
    const int n = g.size;
    clearWorkBits(store, kPuzzleTriedBit);

    // Direction and reading start at random. Each card advances d by one, so successive words
    // cycle through the four directions, while reversed carries over whatever the previous word's
    // scan left.
    int d = static_cast<int>(random.below(4));
    bool reversed = random.below(2) == 1;
    // The loop runs at most once per active card, so cards that cannot be placed still end it. The
    // target is 2·N words, capped by kMaxPuzzleWords; for example, N = 12 asks for 24.
    const size_t rounds = active.all.size();
    const size_t wanted = static_cast<size_t>(std::min(2 * n, kMaxPuzzleWords));

    PuzzleCardPicker picker(store, active, g.puzzleSide);
    for (size_t round = 0; round < rounds && g.words.size() < wanted; ++round) {
        const int card = picker.pick(3, n, random);
        if (card < 0)
            break;
        std::string word = wordSearchWord(cardSideText(store, card, g.puzzleSide));
        const int len = static_cast<int>(word.size());
        const int x0 = static_cast<int>(random.below(static_cast<uint32_t>(n)));
        const int y0 = static_cast<int>(random.below(static_cast<uint32_t>(n)));
        // The direction advances even for a card that is skipped below.
        d = (d + 1) % 4;
        if (reversed)
            std::reverse(word.begin(), word.end());
        // A text without letters (or, with a single active card, one too long)
        // has nothing that could be found.
        if (len < 1 || len > n)
            continue;

        // Tries every cell row by row from the random start, wrapping at the end. Each full lap
        // back to the start flips the reading, and every second lap advances the direction, so 8
        // laps cover the four directions in both readings before the card is given up.
        int x = x0, y = y0, passes = 0;
        for (;;) {
            if (fits(g, word, x, y, d)) {
                // Only a card whose word is actually placed is marked.
                picker.mark(card);
                PuzzleWord pw;
                pw.card = card;
                pw.length = len;
                for (int k = 0; k < len; ++k) {
                    const CellPos p{x + kStepX[d] * k, y + kStepY[d] * k};
                    g.at(p).letter = word[static_cast<size_t>(k)];
                    // Cells are kept in the order of the card's word.
                    pw.cells[static_cast<size_t>(reversed ? len - 1 - k : k)] = p;
                }
                g.words.push_back(pw);
                break;
            }
            if (++x == n) {
                x = 0;
                if (++y == n)
                    y = 0;
            }
            if (x == x0 && y == y0) {
                ++passes;
                std::reverse(word.begin(), word.end());
                reversed = !reversed;
                if (passes % 2 == 0)
                    d = (d + 1) % 4;
                if (passes == 8)
                    break;
            }
        }
    }

    // After this loop no cell is kFreeCell.
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            if (g.at(x, y).letter == kFreeCell)
                g.at(x, y).letter = static_cast<char>('a' + random.below(26));
    numberClues(g);
    return g;
}

// Because cells follow the card word's order, a word placed reversed left to right gives {-1, 0}.
CellPos wordStep(const PuzzleWord& word)
{
    if (word.length < 2)
        return {0, 0};
    const CellPos a = word.cells[0], b = word.cells[1];
    return {b.x - a.x, b.y - a.y};
}

// The match is by sets: the counts must be equal and every word cell must be in the selection, in
// any order. Words already found are skipped.
int wordForSelection(const PuzzleGrid& grid, const std::vector<SelectedCell>& selection)
{
    for (int w = 0; w < static_cast<int>(grid.words.size()); ++w) {
        const PuzzleWord& word = grid.words[static_cast<size_t>(w)];
        if (word.found || word.length != static_cast<int>(selection.size()))
            continue;
        bool all = true;
        for (int k = 0; k < word.length && all; ++k)
            all = std::any_of(selection.begin(), selection.end(),
                              [&](const SelectedCell& s) { return s.cell == word.cells[static_cast<size_t>(k)]; });
        if (all)
            return w;
    }
    return -1;
}

// Only the two end cells are compared, and words of length below 1 never match.
int wordBetween(const PuzzleGrid& grid, CellPos a, CellPos b)
{
    for (int w = 0; w < static_cast<int>(grid.words.size()); ++w) {
        const PuzzleWord& word = grid.words[static_cast<size_t>(w)];
        if (word.length < 1)
            continue;
        if ((word.first() == a && word.last() == b) || (word.first() == b && word.last() == a))
            return w;
    }
    return -1;
}

bool cellInAnyWord(const PuzzleGrid& grid, CellPos p)
{
    return std::any_of(grid.words.begin(), grid.words.end(), [&](const PuzzleWord& w) { return w.contains(p); });
}

WordSearchClick clickWordSearch(PuzzleGrid& grid, std::vector<SelectedCell>& selection, CellPos p,
                                bool& hintPending)
{
    WordSearchClick r;
    // An outside click changes nothing, not even the try count.
    if (!grid.inside(p)) {
        r.ignored = true;
        return r;
    }
    const auto it = std::find_if(selection.begin(), selection.end(), [&](const SelectedCell& s) { return s.cell == p; });
    // Clicking a selected cell removes it. Taking it back adds no try, and if that cell had been
    // counted, correct = -1 undoes its earlier +1.
    if (it != selection.end()) {
        r.deselected = true;
        if (it->counted)
            r.correct = -1;
        selection.erase(it);
    } else {
        // Every newly selected cell counts one try, even one that lies in no word.
        r.tries = 1;
        SelectedCell s{p, false};
        if (cellInAnyWord(grid, p)) {
            // A pending hint is used up by the next cell that lies in a word; that cell beeps but
            // is not counted correct.
            s.counted = !hintPending;
            if (s.counted)
                r.correct = 1;
            hintPending = false;
            r.beep = true;
        }
        selection.push_back(s);
    }

    // Same set test as wordForSelection, but every word completed by this click is marked found
    // and its cells solved.
    for (int w = 0; w < static_cast<int>(grid.words.size()); ++w) {
        PuzzleWord& word = grid.words[static_cast<size_t>(w)];
        if (word.found || word.length != static_cast<int>(selection.size()))
            continue;
        bool all = true;
        for (int k = 0; k < word.length && all; ++k)
            all = std::any_of(selection.begin(), selection.end(),
                              [&](const SelectedCell& s) { return s.cell == word.cells[static_cast<size_t>(k)]; });
        if (!all)
            continue;
        word.found = true;
        for (int k = 0; k < word.length; ++k)
            grid.at(word.cells[static_cast<size_t>(k)]).solved = true;
        r.found.push_back(w);
    }
    // The selection is emptied only when something was found.
    if (!r.found.empty())
        selection.clear();
    // An empty grid never counts as done.
    r.done = !grid.words.empty() && grid.allFound();
    return r;
}

WordOutline wordOutline(const PuzzleWord& word, int cellSize)
{
    WordOutline o;
    // r is 3/8 of a cell, and d is r divided by √2 in integers, after halving r·r. Example:
    // cellSize 32 gives r = 12, 144 / 2 = 72, √72 ≈ 8.49, so d = 8.
    const int r = 3 * cellSize / 8;
    const int d = static_cast<int>(std::sqrt(static_cast<double>((r * r) / 2)));
    o.radius = r;
    if (word.length < 1)
        return o;
    auto centre = [&](CellPos c) { return Point{c.x * cellSize + cellSize / 2, c.y * cellSize + cellSize / 2}; };
    Point a = centre(word.first()), b = centre(word.last());
    // After the swap, A is the right-hand end, or the top end when the word is vertical.
    if (b.x > a.x || (b.x == a.x && b.y < a.y))
        std::swap(a, b);
    Point off1, off2;
    // The offsets are perpendicular to the word: below and above for rows, right and left for
    // columns, and the two diagonal normals of length d otherwise.
    if (a.y == b.y) {
        off1 = {0, r};
        off2 = {0, -r};
    } else if (a.x == b.x) {
        off1 = {r, 0};
        off2 = {-r, 0};
    } else if (b.y < a.y) {
        off1 = {-d, d};
        off2 = {d, -d};
    } else {
        off1 = {d, d};
        off2 = {-d, -d};
    }
    o.centreA = a;
    o.centreB = b;
    o.line1From = {a.x + off1.x, a.y + off1.y};
    o.line1To = {b.x + off1.x, b.y + off1.y};
    o.line2From = {a.x + off2.x, a.y + off2.y};
    o.line2To = {b.x + off2.x, b.y + off2.y};
    o.arcAFrom = o.line2From;
    o.arcATo = o.line1From;
    o.arcBFrom = o.line1To;
    o.arcBTo = o.line2To;
    o.drawLine2 = o.line2From.x > 0;
    return o;
}

} // namespace ql
