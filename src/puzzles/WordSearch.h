#pragma once
// Word Search: words of the active cards hidden in an N x N letter grid in
// eight reading directions, free cells filled with random letters.
#include "puzzles/PuzzleGrid.h"

#include <string>
#include <string_view>
#include <vector>

namespace ql {

inline constexpr int kWordSearchSizes[8] = {10, 12, 14, 16, 18, 20, 22, 24};
// Grid size of the size button `index` (0-7); the default 12 otherwise.
int wordSearchSize(int index);

struct WordSearchOptions {
    int size = 12;     // N
    int clueSide = 0;  // side shown as the clue; the other side is hidden
};

// The hidden word of a card text: ASCII letters in lower case, Á É Í Ñ Ó Ú in
// lower case, á é í ñ ó ú kept, everything else dropped.
std::string wordSearchWord(std::string_view text);

// Generates a puzzle from the active cards: clears kPuzzleTriedBit of every
// card, places up to 2·N words (marking their cards), fills the free cells with
// random letters a-z and numbers the clues.
PuzzleGrid generateWordSearch(CardStore& store, const ActiveSet& active, const WordSearchOptions& options,
                              RandomSource& random);

// Reading direction of a placed word: the step from one letter's cell to the
// next, each component -1, 0 or 1; {0, 0} for a one-letter word.
CellPos wordStep(const PuzzleWord& word);

// ---- selection ---------------------------------------------------------------

struct SelectedCell {
    CellPos cell;
    bool counted = false; // counted as a correct letter
};

// The word not yet found whose letters are exactly the selected cells; -1 when none.
int wordForSelection(const PuzzleGrid& grid, const std::vector<SelectedCell>& selection);
// The word running from cell a to cell b, either way round; -1 when none.
int wordBetween(const PuzzleGrid& grid, CellPos a, CellPos b);
// Whether any placed word uses the cell.
bool cellInAnyWord(const PuzzleGrid& grid, CellPos p);

// What one click on the grid did, for the window's counters, sounds and repaint.
struct WordSearchClick {
    bool ignored = false;      // outside the grid
    bool deselected = false;   // the cell was taken out of the selection
    int tries = 0;             // added to the puzzle tries and the running total
    int correct = 0;           // added to the correct counts (may be -1)
    bool beep = false;         // a letter of a word was selected
    std::vector<int> found;    // words found by this click (the selection was emptied)
    bool done = false;         // every word is found now
};

// A click on cell p: toggles it in the selection, counts it and finds the
// words it completes (marking them found and their cells solved).
WordSearchClick clickWordSearch(PuzzleGrid& grid, std::vector<SelectedCell>& selection, CellPos p,
                                bool& hintPending);

// ---- outlines ----------------------------------------------------------------

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

// The outline around a found word in image coordinates: two lines from the A
// end to the B end and an arc at each end on the circle of radius r around the
// end's centre (counter-clockwise from `from` to `to`).
struct WordOutline {
    Point line1From, line1To, line2From, line2To;
    Point centreA, centreB;
    int radius = 0;
    Point arcAFrom, arcATo, arcBFrom, arcBTo;
    bool drawLine2 = true; // only when its start x is above 0
};
WordOutline wordOutline(const PuzzleWord& word, int cellSize);

} // namespace ql
