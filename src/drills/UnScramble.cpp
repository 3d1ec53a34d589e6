/*
 * Holds one UnScramble word: the answer tiles with the letters still to solve, the shuffled letter
 * tiles, the cursor and the counts of letters placed, and turns key presses into actions on them.
 * setUp must run before any placing; it fills the tile arrays that a window draws. A letter placed
 * through placeLetter, hintLetter or showWord empties its letter tile and its solution slot, moves
 * the cursor to the next unsolved tile and updates the UnTally counters. The last letter records
 * the finished try.
 */
#include "drills/UnScramble.h"

#include "drills/Answers.h"
#include "platform/Random.h"

#include <algorithm>

namespace ql {

namespace {

// Only ASCII A–Z are lowered; code page 1252 accented bytes pass through unchanged.
unsigned char lowerAscii(unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c; }

struct KeyChars {
    int vk;
    unsigned char plain, shifted;
};
const KeyChars kKeys[] = {
    {'0', '0', ')'},          {'1', '1', '!'},         {'2', '2', '@'},        {'3', '3', '#'},
    {'4', '4', '$'},          {'5', '5', '%'},         {'6', '6', '^'},        {'7', '7', '&'},
    {'8', '8', '*'},          {'9', '9', '('},         {VkSemicolon, ';', ':'}, {VkEquals, '=', '+'},
    {VkComma, ',', '<'},      {VkMinus, '-', '_'},     {VkPeriod, '.', '>'},   {VkSlash, '/', '?'},
    {VkGrave, '`', '~'},      {VkLBracket, '[', '{'},  {VkRBracket, ']', '}'}, {VkQuote, '\'', '"'},
};

} // namespace

// Letters come back lower case whether or not Shift is held. Other keys are found by a linear
// search of the 20 table rows.
unsigned char usKeyChar(int vk, bool shift)
{
    if (vk >= 'A' && vk <= 'Z')
        return static_cast<unsigned char>(vk - 'A' + 'a');
    for (const KeyChars& k : kKeys)
        if (k.vk == vk)
            return shift ? k.shifted : k.plain;
    return 0;
}

// Enter, Escape and the arrows act whatever modifiers are held. Any other key with Alt or Ctrl can
// only be an accent shortcut, and without those modifiers it is a plain character.
UnKeyAction unScrambleKey(int vk, bool shift, bool alt, bool ctrl, unsigned char tileChar)
{
    switch (vk) {
    case VkReturn: return {UnKeyAction::Check};
    case VkEscape: return {UnKeyAction::NewWord};
    case VkLeft: return {UnKeyAction::Left};
    case VkRight: return {UnKeyAction::Right};
    default: break;
    }
    if (alt || ctrl) {
        // Only letters, '1' and the slash key can start a shortcut; any other key gives 0 and is
        // ignored.
        char key = 0;
        if (vk >= 'A' && vk <= 'Z')
            key = static_cast<char>(vk - 'A' + 'a');
        else if (vk == '1')
            key = '1';
        else if (vk == VkSlash)
            key = '/';
        const unsigned char c = key ? accentShortcut(key, shift, alt, ctrl) : 0;
        if (!c)
            return {};
        return {UnKeyAction::Place, c};
    }
    unsigned char c = usKeyChar(vk, shift);
    if (!c)
        return {};
    // tileChar is what the cursor tile already shows. A nonzero byte from accentPair means the
    // earlier key and this one form an accented character, which replaces the plain one.
    if (tileChar) {
        const unsigned char accented = accentPair(static_cast<char>(tileChar), static_cast<char>(c));
        if (accented)
            c = accented;
    }
    return {UnKeyAction::Place, c};
}

void UnScramble::clear()
{
    solution.fill(0);
    letters.fill(0);
    answerVisible.fill(false);
    letterVisible.fill(false);
    answerText.fill(' ');
    letterText.fill(' ');
    answerColour.fill(TileColour::White);
    letterColour.fill(TileColour::White);
    word_.clear();
    cursor_ = 0;
    placed_ = 0;
    total_ = 0;
    length_ = 0;
    answerStart_ = 0;
    letterStart_ = 0;
}

// The word is cut to kTiles characters. The answer row is centred on the full length n, blanks
// included, and the letter row is centred on the m letters without blanks. For example, "la casa"
// gives n = 7 with answerStart_ = (35 − 7) / 2 = 14, and m = 6 with letterStart_ = (35 − 6) / 2 =
// 14.
void UnScramble::setUp(std::string_view word, RandomSource& random)
{
    clear();
    word_ = std::string(word.substr(0, kTiles));
    const int n = static_cast<int>(word_.size());
    length_ = n;
    answerStart_ = (kTiles - n) / 2;
    for (int i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(word_[static_cast<size_t>(i)]);
        if (c == ' ')
            continue; // the gap between words
        const size_t t = static_cast<size_t>(answerStart_ + i);
        answerVisible[t] = true;
        solution[t] = lowerAscii(c);
        answerText[t] = ' ';
        answerColour[t] = TileColour::White;
    }

    // The walk starts at the first tile, so that a word filling every tile
    // begins with its first letter too.
    cursor_ = kTiles - 1;
    // Starting from the last tile, one step wraps to tile 0, and the scan then stops on the first
    // unsolved tile.
    moveCursor(+1);

    std::string w;
    for (char c : word_)
        if (c != ' ')
            w += c;
    const int m = static_cast<int>(w.size());
    placed_ = 0;
    total_ = m;
    for (int i = 0; i < m; ++i)
        std::swap(w[static_cast<size_t>(i)], w[random.below(static_cast<uint32_t>(m))]);
    letterStart_ = (kTiles - m) / 2;
    for (int i = 0; i < m; ++i) {
        const size_t t = static_cast<size_t>(letterStart_ + i);
        const unsigned char c = lowerAscii(static_cast<unsigned char>(w[static_cast<size_t>(i)]));
        letterVisible[t] = true;
        letters[t] = c;
        letterText[t] = c;
        letterColour[t] = TileColour::Aqua;
    }
}

void UnScramble::leaveTile()
{
    const size_t t = static_cast<size_t>(cursor_);
    answerColour[t] = TileColour::White;
    answerText[t] = ' ';
}

// The old cursor tile is reset first: an unsolved tile loses any wrong letter and turns white,
// while a solved tile or gap turns aqua. The scan then takes at most kTiles steps, so with nothing
// left to solve the cursor ends where it started. Adding kTiles keeps the modulo positive for step
// −1, so tile 0 stepping back goes to tile 34.
void UnScramble::moveCursor(int step)
{
    if (hasLetterToSolve(cursor_))
        leaveTile();
    else
        answerColour[static_cast<size_t>(cursor_)] = TileColour::Aqua;
    for (int i = 0; i < kTiles; ++i) {
        cursor_ = (cursor_ + step + kTiles) % kTiles;
        if (hasLetterToSolve(cursor_)) {
            answerColour[static_cast<size_t>(cursor_)] = TileColour::Yellow;
            break;
        }
    }
}

// Gaps, solved tiles and out-of-range indexes are ignored. The previous cursor tile is not touched
// here.
void UnScramble::selectTile(int i)
{
    if (i < 0 || i >= kTiles || !hasLetterToSolve(i))
        return;
    cursor_ = i;
    answerColour[static_cast<size_t>(i)] = TileColour::Yellow;
}

// With tile < 0, the first letter tile holding c is used. If none holds it, the character is still
// shown and counted but never matches. A tile index reads its letter instead, so a used tile (0)
// places nothing.
UnScramble::Placed UnScramble::placeLetter(unsigned char c, int tile, bool hint, UnTally& tally)
{
    Placed result;
    if (finished())
        return result;
    if (tile < 0) {
        for (int i = 0; i < kTiles; ++i)
            if (letters[static_cast<size_t>(i)] == c) {
                tile = i;
                break;
            }
    } else {
        c = tile < kTiles ? letters[static_cast<size_t>(tile)] : 0;
    }
    if (c == 0)
        return result; // nothing typed, or a letter tile already used
    // Every counted placement adds one question at the end, matched or not.
    const size_t slot = static_cast<size_t>(tally.slot);
    const size_t cur = static_cast<size_t>(cursor_);
    answerText[cur] = c;
    result.counted = true;
    if (c == solution[cur] && tile >= 0) {
        result.matched = true;
        if (!hint)
            ++tally.counters.correct[slot];
        ++placed_;
        solution[cur] = 0;
        const size_t lt = static_cast<size_t>(tile);
        letters[lt] = 0;
        letterText[lt] = ' ';
        letterColour[lt] = TileColour::White;
        answerColour[cur] = TileColour::Aqua;
        if (!finished()) {
            moveCursor(+1);
        } else {
            // The whole word replaces its last letter's count.
            result.finished = true;
            // On the last letter the decrement here and the increment at the end cancel, so that
            // letter adds no question. Its correct is taken back when the word needed no hint, and
            // then recordTry counts the whole word.
            if (tally.counters.hints[slot] == 0)
                --tally.counters.correct[slot];
            --tally.counters.questions[slot];
            recordTry(tally.store, tally.active, tally.counters, tally.card, tally.slot, tally.rule);
        }
    }
    ++tally.counters.questions[slot];
    return result;
}

// Solved tiles hold 0 in solution and are skipped, so only tiles still open are compared with what
// they show. A fully solved word passes.
bool UnScramble::checkWord() const
{
    for (int i = 0; i < kTiles; ++i)
        if (solution[static_cast<size_t>(i)] && solution[static_cast<size_t>(i)] != answerText[static_cast<size_t>(i)])
            return false;
    return true;
}

UnScramble::Placed UnScramble::hintLetter(UnTally& tally)
{
    if (finished())
        return {};
    if (!hasLetterToSolve(cursor_))
        moveCursor(+1);
    // The hint is counted before placing, so a word finished this way keeps its last correct
    // count. hint = true stops placeLetter from adding a correct.
    ++tally.counters.hints[static_cast<size_t>(tally.slot)];
    return placeLetter(solution[static_cast<size_t>(cursor_)], -1, true, tally);
}

UnScramble::Placed UnScramble::showWord(UnTally& tally)
{
    Placed last;
    const size_t slot = static_cast<size_t>(tally.slot);
    while (!finished()) {
        // Each pass first takes back the question and the hint that hintLetter's placement adds.
        --tally.counters.questions[slot];
        --tally.counters.hints[slot];
        last = hintLetter(tally);
        if (!last.matched)
            break; // cannot happen with a consistent word; never loop forever
    }
    return last;
}

// Words longer than 24 get no panels. Example: k = 5 gives left = (22 / 2) × 17 = 187 and right =
// (21 / 2) × 17 = 170, using integer division.
UnFrame unScrambleFrame(int n, int m)
{
    const int k = std::max(n, m);
    if (k > 24)
        return {};
    return {true, ((27 - k) / 2) * 17, ((26 - k) / 2) * 17};
}

} // namespace ql
