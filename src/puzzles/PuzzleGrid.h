#pragma once
// The letter grid and word table shared by Word Search and Criss Cross: cells,
// placed words with the cells of their letters, clue numbering and the cursor.
#include "data/CardFile.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ql {

class RandomSource;
struct ActiveSet;

enum PuzzleMode : int { PuzzleWordSearch = 0, PuzzleCrissCross = 1, PuzzleMatching = 2 };

inline constexpr int kMaxPuzzleSize = 25;   // grid columns = rows, at most
inline constexpr int kMaxPuzzleWords = 52;  // word table entries
inline constexpr int kMaxWordLength = 25;   // letters of a placed word

// Card marks in WorkBits while a puzzle is generated.
inline constexpr uint32_t kPuzzleTriedBit = 4;  // used or tried for the current puzzle
inline constexpr uint32_t kPuzzlePlacedBit = 8; // placed in the current Criss Cross

inline constexpr char kFreeCell = 0;      // no letter yet (only while generating)
inline constexpr char kBlockedCell = ' '; // black Criss Cross cell

struct CellPos {
    int x = 0; // column
    int y = 0; // row
    bool operator==(const CellPos&) const = default;
};

struct PuzzleCell {
    char letter = kFreeCell;  // solution letter
    char entered = ' ';       // Criss Cross: the letter typed by the user
    bool clueShown = false;   // the letter is shown as a clue or hint
    bool solved = false;      // state colour green (false = aqua)

    bool holdsLetter() const { return letter != kFreeCell && letter != kBlockedCell; }
};

struct PuzzleWord {
    int clueSlot = -1;  // position in the clue list
    int card = -1;      // CardTable index
    int length = 0;     // letters
    bool found = false;
    std::array<CellPos, kMaxWordLength> cells{}; // cell of letter k of the card's word

    CellPos first() const { return cells[0]; }
    CellPos last() const { return cells[static_cast<size_t>(length > 0 ? length - 1 : 0)]; }
    bool contains(CellPos p) const;
    int indexOf(CellPos p) const; // letter index of p, -1 when not in the word
};

struct PuzzleGrid {
    int size = 0;                                  // N
    std::array<PuzzleCell, kMaxPuzzleSize * kMaxPuzzleSize> cells{};
    std::vector<PuzzleWord> words;                 // placed words in placement order
    int clueSide = 0;                              // card side shown in the clue list
    int puzzleSide = 1;                            // card side hidden in the grid

    void reset(int n);
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < size && y < size; }
    bool inside(CellPos p) const { return inside(p.x, p.y); }
    PuzzleCell& at(int x, int y) { return cells[static_cast<size_t>(y * kMaxPuzzleSize + x)]; }
    const PuzzleCell& at(int x, int y) const { return cells[static_cast<size_t>(y * kMaxPuzzleSize + x)]; }
    PuzzleCell& at(CellPos p) { return at(p.x, p.y); }
    const PuzzleCell& at(CellPos p) const { return at(p.x, p.y); }
    // The solution letter, kFreeCell outside the grid.
    char letterAt(int x, int y) const { return inside(x, y) ? at(x, y).letter : kFreeCell; }
    bool holdsLetter(int x, int y) const { return inside(x, y) && at(x, y).holdsLetter(); }

    // Index of the word holding `p`: `current` when it holds p, else a word
    // starting at p, else one ending there, else any; -1 when none.
    int wordContaining(CellPos p, int current = -1) const;
    int foundCount() const;
    bool allFound() const { return foundCount() == static_cast<int>(words.size()); }
    // The letters of word `w` as they stand in the grid, in the card's order.
    std::string wordLetters(int w) const;
};

// Clue numbering: walking the card table in order, every card whose word was
// placed takes the next clue slot (0, 1, 2 ...). Returns the count.
int numberClues(PuzzleGrid& grid);
// Word indexes ordered by clue slot.
std::vector<int> wordsByClueSlot(const PuzzleGrid& grid);

// The text of one side of a card.
std::string_view cardSideText(const CardStore& store, int card, int side);
// The clue of word `w`: the clue side's text of its card.
std::string_view clueText(const CardStore& store, const PuzzleGrid& grid, int w);

// Clears the given WorkBits of every card.
void clearWorkBits(CardStore& store, uint32_t bits);

// The card pick of the puzzles: pickPuzzleCard over the all-active list, with
// the generator re-seeded from its own stream (so a seeded source gives the
// same puzzle every time). A card that already carries kPuzzleTriedBit is
// never returned (the one-card shortcut of pickPuzzleCard would return it).
int pickCardForPuzzle(const CardStore& store, const ActiveSet& active, int side, int minLength, int maxLength,
                      RandomSource& random);

// The same pick, fast on large tables: keeps bit sets of the active cards
// still without kPuzzleTriedBit and of those of each text length, so a pick
// costs a look at a few words instead of a walk over the texts. Gives exactly the card
// pickCardForPuzzle gives, as long as every change of kPuzzleTriedBit goes
// through mark(), unmark() or unmarkAllBut().
class PuzzleCardPicker {
public:
    PuzzleCardPicker(CardStore& store, const ActiveSet& active, int side);
    int pick(int minLength, int maxLength, RandomSource& random);
    void mark(int card);   // sets kPuzzleTriedBit
    void unmark(int card); // clears kPuzzleTriedBit
    // Clears kPuzzleTriedBit of every card marked through mark() that has not got `keepBit`.
    void unmarkAllBut(uint32_t keepBit);

private:
    static constexpr int kLengths = kTextField;
    CardStore& store_;
    const ActiveSet& active_;
    int side_;
    size_t words_ = 0;
    std::vector<int> position_;      // card index -> position in active.all, -1 when not active
    std::vector<uint64_t> withLength_; // kLengths bit sets: the positions whose text has that length
    std::vector<uint64_t> free_;     // bit set of the positions without the mark
    struct Marked {
        int card = -1;
        int position = -1;           // in active.all, -1 when not active
    };
    std::vector<Marked> marked_;     // cards marked through mark()
    Marked lastPick_;                // the card last returned by pick()
    // The free positions of the length range last picked from, kept up to date
    // by mark() and unmark(): picks look at a single bit set, and at its words
    // holding a free position.
    void selectRange(int lo, int hi);
    void take(size_t position);    // the position is no longer free
    void release(size_t position); // the position is free again
    int firstInRange(size_t from) const; // first free position in range at or after `from`, -1 none
    int rangeLo_ = 1, rangeHi_ = 0; // empty until the first pick
    std::vector<uint64_t> rangeMembers_; // bit set of the positions with a length in range
    std::vector<uint64_t> inRange_;   // free_ & rangeMembers_
    std::vector<uint64_t> busyWords_; // bit set of the words of inRange_ that are not 0
};

// ---- cursor ------------------------------------------------------------------

struct PuzzleCursor {
    CellPos cell;
    int word = 0;
    int letter = 0;
    CellPos previousCell;
    int previousWord = 0;
    int previousLetter = 0;
};

// Puts the cursor on the first letter of word 0.
void startCursor(const PuzzleGrid& grid, PuzzleCursor& cursor);
// Moves the cursor onto letter cell `p` (the current word becomes the word
// containing it). False, cursor unchanged, when p is not a letter cell of a word.
bool moveCursor(const PuzzleGrid& grid, PuzzleCursor& cursor, CellPos p);
// The cursor advance after a correct letter and for a hint: from the current
// word, skip found words (cycling); in that word look forward from the current
// letter for a cell `solved` says no to, else backward. False when every word
// is found (the puzzle is done).
bool advanceCursor(const PuzzleGrid& grid, PuzzleCursor& cursor, const std::function<bool(CellPos)>& solved);

} // namespace ql
