/*
 * Builds and queries a Matching puzzle. generateMatching clears every card's kPuzzleTriedBit, then
 * fills the window vector pair by pair with one card drawn through a PuzzleCardPicker, shown once
 * with a random side and once with the other side. matchWindowAt turns an image point into a
 * window index, isMatchingPair compares two windows by card, and matchHint looks for a window pair
 * to show. matchedPairs and allMatched only read the matched flags, which are set elsewhere.
 */
#include "puzzles/Matching.h"

#include "drills/Selection.h"
#include "platform/Random.h"
#include "puzzles/PuzzleGrid.h"

#include <algorithm>

namespace ql {

MatchLayout matchLayout(int index)
{
    // Any index outside 0-7, such as the -1 returned when no size button is checked, falls back to
    // entry 2, the 4 x 5 layout.
    return index >= 0 && index < static_cast<int>(kMatchLayouts.size()) ? kMatchLayouts[static_cast<size_t>(index)]
                                                                          : kMatchLayouts[2];
}

int MatchingPuzzle::matchedPairs() const
{
    // Both windows of a matched pair carry the flag, so the count of flagged windows is halved.
    return static_cast<int>(std::count_if(windows.begin(), windows.end(), [](const MatchWindow& w) { return w.matched; })) / 2;
}

bool MatchingPuzzle::allMatched() const
{
    // An empty puzzle is never complete, although zero pairs times two would equal its zero
    // windows.
    return !windows.empty() && matchedPairs() * 2 == static_cast<int>(windows.size());
}

bool enoughCardsForMatching(const ActiveSet& active, const MatchLayout& layout)
{
    return static_cast<int>(active.all.size()) >= layout.cardsNeeded();
}

MatchGenerate generateMatching(CardStore& store, const ActiveSet& active, const MatchLayout& layout, int pickSide,
                               RandomSource& random, MatchingPuzzle& out)
{
    out.layout = layout;
    const int count = layout.windows();
    // A negative window count gives no windows, and every window starts as kMatchEmpty so the
    // loops below can find the free ones.
    out.windows.assign(static_cast<size_t>(std::max(count, 0)), MatchWindow{});
    clearWorkBits(store, kPuzzleTriedBit);

    PuzzleCardPicker picker(store, active, pickSide);
    int next = 0;
    // One card per pair, count / 2 pairs in all; with an odd count one window would stay
    // kMatchEmpty.
    for (int pair = 0; pair < count / 2; ++pair) {
        // The first window of a pair is the lowest one still empty, so partners placed earlier are
        // skipped and next only moves forward.
        while (next < count && out.windows[static_cast<size_t>(next)].card != kMatchEmpty)
            ++next;
        // Only cards whose pickSide text is 1 to 99 characters long qualify; mark() below keeps
        // the same card from being drawn for a second pair.
        const int card = picker.pick(1, 99, random);
        if (card < 0 || next >= count)
            return MatchGenerate::NotEnoughCards;
        picker.mark(card);
        const int side = static_cast<int>(random.below(2));
        out.windows[static_cast<size_t>(next)] = MatchWindow{card, side, false};

        // The partner goes to a random empty window among 1 ... W-1.
        int empty = 0;
        // Window 0 is the first window filled (next starts at 0), so the partner is only ever
        // placed in windows 1 to W-1.
        for (int w = 1; w < count; ++w)
            if (out.windows[static_cast<size_t>(w)].card == kMatchEmpty)
                ++empty;
        if (empty == 0)
            return MatchGenerate::NotEnoughCards;
        // The partner takes the k-th empty window in index order: with empty windows 2, 3 and 5
        // and k = 1, it lands in window 3.
        int k = static_cast<int>(random.below(static_cast<uint32_t>(empty)));
        for (int w = 1; w < count; ++w) {
            if (out.windows[static_cast<size_t>(w)].card != kMatchEmpty)
                continue;
            if (k-- == 0) {
                out.windows[static_cast<size_t>(w)] = MatchWindow{card, 1 - side, false};
                break;
            }
        }
    }
    return MatchGenerate::Ok;
}

int matchWindowAt(const MatchLayout& layout, int width, int height, int x, int y)
{
    if (layout.columns < 1 || layout.rows < 1)
        return -1;
    // Each window is width / columns by height / rows pixels, rounded down. Points in the leftover
    // strip give a column or row past the last one and so -1: with width 100 and 3 columns, ww is
    // 33 and x = 99 gives column 3.
    const int ww = width / layout.columns, wh = height / layout.rows;
    if (ww < 1 || wh < 1 || x < 0 || y < 0)
        return -1;
    const int col = x / ww, row = y / wh;
    if (col >= layout.columns || row >= layout.rows)
        return -1;
    return row * layout.columns + col;
}

bool isMatchingPair(const MatchingPuzzle& puzzle, int a, int b)
{
    const int n = static_cast<int>(puzzle.windows.size());
    // A window never pairs with itself, and indexes outside the vector never pair.
    if (a < 0 || b < 0 || a >= n || b >= n || a == b)
        return false;
    const MatchWindow& wa = puzzle.windows[static_cast<size_t>(a)];
    const MatchWindow& wb = puzzle.windows[static_cast<size_t>(b)];
    // Only the card is compared, not the side. Excluding kMatchEmpty keeps two unfilled windows
    // from counting as a pair.
    return wa.card != kMatchEmpty && wa.card == wb.card;
}

std::pair<int, int> matchHint(const MatchingPuzzle& puzzle, int openWindow)
{
    const int n = static_cast<int>(puzzle.windows.size());
    int first = -1;
    if (openWindow >= 0 && openWindow < n) {
        first = openWindow;
    } else {
        for (int w = 0; w < n && first < 0; ++w)
            if (!puzzle.windows[static_cast<size_t>(w)].matched)
                first = w;
    }
    if (first < 0)
        return {-1, -1};
    // The search walks forward from first and wraps around. With 6 windows, first 4 and its
    // partner in window 1, it visits 5, 0 and then 1. It returns {first, -1} when no other window
    // holds the card.
    for (int step = 1; step < n; ++step) {
        const int w = (first + step) % n;
        if (isMatchingPair(puzzle, first, w))
            return {first, w};
    }
    return {first, -1};
}

} // namespace ql
