#pragma once
// Criss Cross: a crossword of the active cards' words laid across and down on
// the even rows and columns, each new word crossing a letter already placed;
// unused cells are black. Some letters are shown as clues by neighbour code.
#include "puzzles/PuzzleGrid.h"

#include <string>
#include <string_view>

namespace ql {

inline constexpr int kCrissCrossSizes[8] = {11, 13, 15, 17, 19, 21, 23, 25};
// Grid size of the size button `index` (0-7); 13 when none is checked (-1).
int crissCrossSize(int index);

struct CrissCrossOptions {
    int size = 15;              // N, odd
    int clueSide = 0;           // side shown as the clue; the other side is hidden
    bool startLetters = true;   // "Starting Letters"
    bool endLetters = true;     // "Ending Letters"
    bool crossLetters = false;  // "Crossing Letters"
    bool accentLetters = false; // "Accent Letters"
    bool omitArticles = true;   // "Omit Articles"
};

// The hidden word of a card text: a leading article dropped when asked, then
// the letters only (capitals lowered, accented small letters kept).
std::string crissCrossWord(std::string_view text, bool omitArticles);

// Generates a puzzle from the active cards: clears kPuzzleTriedBit and
// kPuzzlePlacedBit of every card, places up to 2·N words, blocks every unused
// cell, sets the clue-shown flags and numbers the clues.
PuzzleGrid generateCrissCross(CardStore& store, const ActiveSet& active, const CrissCrossOptions& options,
                              RandomSource& random);

bool isAcrossWord(const PuzzleWord& word); // letters in one row (a one-letter word counts as across)

// Neighbour code of a cell: 1 left, 2 above, 4 right, 8 below hold a letter.
int neighbourCode(const PuzzleGrid& grid, int x, int y);
// Whether a letter cell with neighbour code m is shown as a clue.
bool clueLetterShown(int m, char letter, const CrissCrossOptions& options);
// Sets the clue-shown flag of every letter cell from the options.
void applyClueLetters(PuzzleGrid& grid, const CrissCrossOptions& options);

// ---- letter entry ------------------------------------------------------------

enum AccentMark : int { AccentGrave = 0, AccentAcute, AccentCircumflex, AccentTilde, AccentUmlaut };

// The accent mark a typed character stands for ('`', '\'', '^', '~', ':' or
// '"'); -1 for any other character.
int accentMarkOf(char c);
// The accented letter for a base letter and mark, 0 when the table has none.
char composeAccent(char base, int mark);
// A typed letter composed with the character last drawn in the cursor cell
// (when that is an accent mark with an entry for the letter); else the letter.
char composeTyped(char lastDrawn, char key);

// Whether c is the solution letter of cell p.
bool isRightLetter(const PuzzleGrid& grid, CellPos p, char c);

// What entering one character did, for the window's counters, sounds and paint.
struct CrissCrossEntry {
    bool taken = false;          // the cell took the character
    bool tried = false;          // counted as a try (not an accent mark)
    bool right = false;          // it is the solution letter: the cell is solved
    bool countedCorrect = false; // counted as correct (no hint pending)
    std::vector<int> found;      // words found by this letter
    bool done = false;           // every word is found now
};

// Enters character c at cell p (c = 0 is the empty character of a mouse
// click: it enters a shown clue or hint letter and nothing else).
CrissCrossEntry enterCrissCross(PuzzleGrid& grid, CellPos p, char c, bool& hintPending);

// Solve: every letter shown, every word found.
void solveCrissCross(PuzzleGrid& grid);

} // namespace ql
