#pragma once
// The UnScramble drill's word: the answer tiles holding the solution, the
// shuffled letter tiles, the cursor and the tallies of placed letters. Code page
// 1252 bytes; no window code here.
#include "drills/Selection.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace ql {

class RandomSource;

enum class TileColour : uint8_t { White, Yellow, Aqua };

// Virtual-key codes of the keys the answer tiles understand (as a US keyboard
// numbers them).
enum UnKey : int {
    VkReturn = 0x0D,
    VkEscape = 0x1B,
    VkLeft = 0x25,
    VkRight = 0x27,
    VkSemicolon = 0xBA, // ; :
    VkEquals = 0xBB,    // = +
    VkComma = 0xBC,     // , <
    VkMinus = 0xBD,     // - _
    VkPeriod = 0xBE,    // . >
    VkSlash = 0xBF,     // / ?
    VkGrave = 0xC0,     // ` ~
    VkLBracket = 0xDB,  // [ {
    VkRBracket = 0xDD,  // ] }
    VkQuote = 0xDE,     // ' "
};

// The character a key gives on a US keyboard: letters in lower case with or
// without Shift, digits and punctuation as printed on the key; 0 for any other
// key.
unsigned char usKeyChar(int vk, bool shift);

// What a key released in an answer tile does.
struct UnKeyAction {
    enum Kind { Ignore, Check, NewWord, Left, Right, Place } kind = Ignore;
    unsigned char ch = 0; // for Place
};
// `tileChar` is the character the current answer tile holds (for the two-key
// accents: an accent key followed by its base letter).
UnKeyAction unScrambleKey(int vk, bool shift, bool alt, bool ctrl, unsigned char tileChar);

// Where a finished word is recorded.
struct UnTally {
    CardStore& store;
    ActiveSet& active;
    Counters& counters;
    int card = -1;
    int slot = 0;
    KnownRule rule{};
};

class UnScramble {
public:
    static constexpr int kTiles = 35;

    struct Placed {
        bool counted = false;  // a character went into the answer tile
        bool matched = false;  // the letter was the one to place here
        bool finished = false; // it was the last one: the try was recorded
    };

    // Sets up `word` (the answer side's text): centred answer tiles, blanks as
    // gaps, the letters shuffled into the centred letter tiles, the cursor on the
    // first letter.
    void setUp(std::string_view word, RandomSource& random);
    // No word: every tile hidden.
    void clear();

    // Places `c` (or, with tile >= 0, the letter of that letter tile) into the
    // current answer tile and counts it. Nothing happens when the word is
    // finished or there is no character.
    Placed placeLetter(unsigned char c, int tile, bool hint, UnTally& tally);
    void moveCursor(int step);
    void selectTile(int i);
    void leaveTile();
    // Every answer tile still to solve holds its letter.
    bool checkWord() const;
    // Places the next missing letter as a hint. Returns what placing it did;
    // nothing when no letter remains.
    Placed hintLetter(UnTally& tally);
    // Fills in the rest of the word; neither questions nor hints change for the
    // letters shown.
    Placed showWord(UnTally& tally);

    bool finished() const { return placed_ >= total_; }
    int placed() const { return placed_; }
    int total() const { return total_; }
    int cursor() const { return cursor_; }
    int length() const { return length_; }        // characters of the word, blanks included
    int answerStart() const { return answerStart_; }
    int letterStart() const { return letterStart_; }
    const std::string& word() const { return word_; }

    // Tile state for the window.
    std::array<unsigned char, kTiles> solution{}; // 0: no tile or solved
    std::array<unsigned char, kTiles> letters{};  // 0: no tile or used
    std::array<bool, kTiles> answerVisible{}, letterVisible{};
    std::array<unsigned char, kTiles> answerText{}, letterText{}; // ' ' = empty
    std::array<TileColour, kTiles> answerColour{}, letterColour{};

private:
    bool hasLetterToSolve(int i) const { return solution[static_cast<size_t>(i)] != 0; }

    std::string word_;
    int cursor_ = 0;
    int placed_ = 0;
    int total_ = 0;
    int length_ = 0;
    int answerStart_ = 0;
    int letterStart_ = 0;
};

// Widths of the frame panels around a short word (0 = hidden): n characters of
// the word, m letters without blanks.
struct UnFrame {
    bool visible = false;
    int left = 0;
    int right = 0;
};
UnFrame unScrambleFrame(int n, int m);

} // namespace ql
