#pragma once
// Matching: a memory game of numbered face-down windows holding each chosen
// card twice, once with its side-1 text and once with its side-2 text.
#include "data/CardFile.h"

#include <array>
#include <utility>
#include <vector>

namespace ql {

class RandomSource;
struct ActiveSet;

struct MatchLayout {
    int columns = 0;
    int rows = 0;
    int windows() const { return columns * rows; }
    int cardsNeeded() const { return windows() / 2; }
};

// Layouts of the size buttons 0-7.
inline constexpr std::array<MatchLayout, 8> kMatchLayouts = {{
    {2, 3}, {3, 4}, {4, 5}, {4, 6}, {5, 6}, {5, 8}, {6, 9}, {6, 10},
}};
// The layout of size button `index`; the 4 x 5 default otherwise.
MatchLayout matchLayout(int index);

inline constexpr int kMatchEmpty = -1; // window not filled yet (only while generating)

struct MatchWindow {
    int card = kMatchEmpty; // CardTable index
    int side = 0;           // card side whose text the window shows
    bool matched = false;   // the pair was matched (stays open)
};

struct MatchingPuzzle {
    MatchLayout layout;
    std::vector<MatchWindow> windows; // row by row, left to right

    int matchedPairs() const;
    bool allMatched() const;
};

// Whether the active lists hold enough cards for the layout (the start check).
bool enoughCardsForMatching(const ActiveSet& active, const MatchLayout& layout);

enum class MatchGenerate { Ok, NotEnoughCards };

// Generates a puzzle: clears kPuzzleTriedBit of every card, then for each pair
// picks a card (text length 1-99 on `pickSide`) and puts it into the next empty
// window with a random side and into a random empty window with the other side.
// NotEnoughCards when the cards run out ("Not enough active records").
MatchGenerate generateMatching(CardStore& store, const ActiveSet& active, const MatchLayout& layout, int pickSide,
                               RandomSource& random, MatchingPuzzle& out);

// Window index under image point (x, y) of an image width × height; -1 outside.
int matchWindowAt(const MatchLayout& layout, int width, int height, int x, int y);
// Whether two distinct windows hold the same card.
bool isMatchingPair(const MatchingPuzzle& puzzle, int a, int b);
// The hint pair: the open window (or, with none open, the first window not
// matched) and the next window after it holding the same card; {-1, -1} when none.
std::pair<int, int> matchHint(const MatchingPuzzle& puzzle, int openWindow);

} // namespace ql
