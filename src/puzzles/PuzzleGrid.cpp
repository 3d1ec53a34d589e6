/*
 * Holds the grid and word table logic shared by the puzzles, the card pick used while a puzzle is
 * generated, and cursor movement. A PuzzleGrid keeps its cells in a fixed array kMaxPuzzleSize
 * wide whatever its size, and its words in placement order. numberClues gives each word a clue
 * slot, and wordsByClueSlot sorts word indexes by that slot. pickCardForPuzzle and
 * PuzzleCardPicker both draw active cards that lack kPuzzleTriedBit; the picker keeps bit sets
 * that stay accurate only while mark, unmark and unmarkAllBut make every change to that bit. The
 * cursor functions save the previous cell, word and letter before they move it.
 */
#include "puzzles/PuzzleGrid.h"

#include "drills/Selection.h"
#include "platform/Random.h"

#include <algorithm>
#include <bit>
#include <numeric>
#include <string>

namespace ql {

bool PuzzleWord::contains(CellPos p) const
{
    return indexOf(p) >= 0;
}

int PuzzleWord::indexOf(CellPos p) const
{
    // A linear scan over the first `length` cells; the first match wins.
    for (int k = 0; k < length; ++k)
        if (cells[static_cast<size_t>(k)] == p)
            return k;
    return -1;
}

void PuzzleGrid::reset(int n)
{
    // The size is clamped to 1-25. Every cell of the array is reset, including cells outside the
    // new size. clueSide and puzzleSide are left as they were.
    size = std::clamp(n, 1, kMaxPuzzleSize);
    cells.fill(PuzzleCell{});
    words.clear();
}

int PuzzleGrid::wordContaining(CellPos p, int current) const
{
    const int n = static_cast<int>(words.size());
    // The current word wins at a crossing, so the cursor keeps its direction. Otherwise a word
    // starting at p beats one ending there: where word 3 ends and word 5 starts, with current -1,
    // the result is 5.
    if (current >= 0 && current < n && words[static_cast<size_t>(current)].contains(p))
        return current;
    for (int w = 0; w < n; ++w)
        if (words[static_cast<size_t>(w)].length > 0 && words[static_cast<size_t>(w)].first() == p)
            return w;
    for (int w = 0; w < n; ++w)
        if (words[static_cast<size_t>(w)].length > 0 && words[static_cast<size_t>(w)].last() == p)
            return w;
    for (int w = 0; w < n; ++w)
        if (words[static_cast<size_t>(w)].contains(p))
            return w;
    return -1;
}

int PuzzleGrid::foundCount() const
{
    return static_cast<int>(std::count_if(words.begin(), words.end(), [](const PuzzleWord& w) { return w.found; }));
}

std::string PuzzleGrid::wordLetters(int w) const
{
    std::string s;
    if (w < 0 || w >= static_cast<int>(words.size()))
        return s;
    const PuzzleWord& word = words[static_cast<size_t>(w)];
    for (int k = 0; k < word.length; ++k) {
        const CellPos p = word.cells[static_cast<size_t>(k)];
        // A cell outside the grid gives kFreeCell, so the string always holds exactly `length`
        // characters.
        s.push_back(inside(p) ? at(p).letter : kFreeCell);
    }
    return s;
}

std::vector<int> wordsByClueSlot(const PuzzleGrid& grid)
{
    std::vector<int> order(grid.words.size());
    std::iota(order.begin(), order.end(), 0);
    // A stable sort keeps words with equal slots in placement order, for example all words still
    // at -1 before numberClues has run.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return grid.words[static_cast<size_t>(a)].clueSlot < grid.words[static_cast<size_t>(b)].clueSlot;
    });
    return order;
}

int numberClues(PuzzleGrid& grid)
{
    // Walking the table in card order is the same as ordering the words by card.
    std::vector<int> order(grid.words.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorting by card index with a stable sort keeps words of the same card in placement order.
    // The slots then run 0 to n-1 with no gaps, and the return value equals the word count.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return grid.words[static_cast<size_t>(a)].card < grid.words[static_cast<size_t>(b)].card;
    });
    int slot = 0;
    for (int w : order)
        grid.words[static_cast<size_t>(w)].clueSlot = slot++;
    return slot;
}

std::string_view cardSideText(const CardStore& store, int card, int side)
{
    // A card index outside the table gives an empty view.
    if (card < 0 || card >= store.cardCount())
        return {};
    const CardRecord& c = store.Cards[static_cast<size_t>(card)];
    // Any side other than 0 selects Side2.
    return side ? fieldText(c.Side2) : fieldText(c.Side1);
}

std::string_view clueText(const CardStore& store, const PuzzleGrid& grid, int w)
{
    if (w < 0 || w >= static_cast<int>(grid.words.size()))
        return {};
    return cardSideText(store, grid.words[static_cast<size_t>(w)].card, grid.clueSide);
}

void clearWorkBits(CardStore& store, uint32_t bits)
{
    // Every card in the store is cleared, whether it is active or not.
    for (CardRecord& c : store.Cards)
        c.WorkBits &= ~bits;
}

int pickCardForPuzzle(const CardStore& store, const ActiveSet& active, int side, int minLength, int maxLength,
                      RandomSource& random)
{
    // pickPuzzleCard re-seeds the generator; seeding it from its own stream keeps
    // the draws of one generation apart instead of repeating after every pick.
    const uint32_t seed = random.below(0xFFFFFFFFu);
    // The seed is drawn before the pick, so each call uses up one value of the stream.
    const int card = pickPuzzleCard(store, active, side, minLength, maxLength, random, seed);
    if (card < 0 || card >= store.cardCount())
        return -1;
    // A card already tried makes this draw fail with -1. No further card is looked for.
    if (store.Cards[static_cast<size_t>(card)].WorkBits & kPuzzleTriedBit)
        return -1;
    return card;
}

PuzzleCardPicker::PuzzleCardPicker(CardStore& store, const ActiveSet& active, int side)
    : store_(store), active_(active), side_(side ? 1 : 0)
{
    const size_t n = active.all.size();
    // One 64-bit word per 64 positions. With 130 active cards, words_ is 3, and busyWords_, with
    // one bit per word, needs (3 + 63) / 64 = 1 entry.
    words_ = (n + 63) / 64;
    position_.assign(static_cast<size_t>(store.cardCount()), -1);
    withLength_.assign(static_cast<size_t>(kLengths) * words_, 0);
    free_.assign(words_, 0);
    inRange_.assign(words_, 0);
    rangeMembers_.assign(words_, 0);
    busyWords_.assign((words_ + 63) / 64, 0);
    for (size_t i = 0; i < n; ++i) {
        const int card = active.all[i];
        // An invalid card index is left out of every bit set, so pick never returns it.
        if (card < 0 || card >= store.cardCount())
            continue; // never qualifies
        position_[static_cast<size_t>(card)] = static_cast<int>(i);
        const CardRecord& c = store.Cards[static_cast<size_t>(card)];
        // The text length of the picker's side selects which of the kLengths bit sets gets
        // position i.
        const size_t len = side_ ? fieldText(c.Side2).size() : fieldText(c.Side1).size();
        withLength_[len * words_ + i / 64] |= uint64_t{1} << (i % 64);
        // Before the first pick the range is empty and rangeMembers_ is all zero, so release only
        // sets the position in free_.
        if (!(c.WorkBits & kPuzzleTriedBit))
            release(i);
    }
}

void PuzzleCardPicker::take(size_t position)
{
    // When the last in-range bit of a word goes, the word's busyWords_ bit is cleared so
    // firstInRange skips it.
    const size_t w = position / 64;
    const uint64_t bit = uint64_t{1} << (position % 64);
    free_[w] &= ~bit;
    inRange_[w] &= ~bit;
    if (!inRange_[w])
        busyWords_[w / 64] &= ~(uint64_t{1} << (w % 64));
}

// A released position enters inRange_ only when its text length lies in the range currently
// selected.
void PuzzleCardPicker::release(size_t position)
{
    const size_t w = position / 64;
    const uint64_t bit = uint64_t{1} << (position % 64);
    free_[w] |= bit;
    if (rangeMembers_[w] & bit) {
        inRange_[w] |= bit;
        busyWords_[w / 64] |= uint64_t{1} << (w % 64);
    }
}

void PuzzleCardPicker::selectRange(int lo, int hi)
{
    // A position has one length: a length enters or leaves the range by xor.
    for (int len = 0; len < kLengths; ++len) {
        // Because of the empty initial range 1..0, the first call xors in every length in [lo,
        // hi]. Going from 1-99 to 3-99 xors out only lengths 1 and 2.
        const bool was = len >= rangeLo_ && len <= rangeHi_, is = len >= lo && len <= hi;
        if (was != is)
            for (size_t w = 0; w < words_; ++w)
                rangeMembers_[w] ^= withLength_[static_cast<size_t>(len) * words_ + w];
    }
    rangeLo_ = lo;
    rangeHi_ = hi;
    // inRange_ and busyWords_ are rebuilt from scratch for the new range.
    std::fill(busyWords_.begin(), busyWords_.end(), 0);
    for (size_t w = 0; w < words_; ++w) {
        inRange_[w] = free_[w] & rangeMembers_[w];
        if (inRange_[w])
            busyWords_[w / 64] |= uint64_t{1} << (w % 64);
    }
}

int PuzzleCardPicker::firstInRange(size_t from) const
{
    size_t w = from / 64;
    if (w >= words_)
        return -1;
    // Bits below `from` are masked off: with from = 70, word 1 is examined from bit 6 on.
    uint64_t bits = inRange_[w] & (~uint64_t{0} << (from % 64));
    if (!bits) {
        // The next word with a free position, found through busyWords_.
        const size_t next = w + 1;
        w = words_;
        // Only the first busyWords_ entry is masked, so that words before `next` are not found
        // again; later entries are used whole.
        for (size_t b = next / 64; b < busyWords_.size(); ++b) {
            uint64_t busy = busyWords_[b];
            if (b == next / 64)
                busy &= ~uint64_t{0} << (next % 64);
            if (busy) {
                // The lowest set busy bit gives the first later word holding a free in-range
                // position, which by the busyWords_ invariant has a nonzero inRange_ word.
                w = b * 64 + static_cast<size_t>(std::countr_zero(busy));
                break;
            }
        }
        if (w >= words_)
            return -1;
        bits = inRange_[w];
    }
    // The position is the word index times 64 plus the lowest set bit.
    return static_cast<int>(w * 64 + static_cast<size_t>(std::countr_zero(bits)));
}

void PuzzleCardPicker::mark(int card)
{
    if (card < 0 || card >= store_.cardCount())
        return;
    // Usually the card just picked: its position is known without a look-up.
    const int i = card == lastPick_.card ? lastPick_.position : position_[static_cast<size_t>(card)];
    uint32_t& bits = store_.Cards[static_cast<size_t>(card)].WorkBits;
    // A card gets an entry in marked_ only when its bit is newly set, so marking it twice lists it
    // once.
    if (!(bits & kPuzzleTriedBit))
        marked_.push_back({card, i});
    bits |= kPuzzleTriedBit;
    // An inactive card only has its WorkBits changed.
    if (i >= 0)
        take(static_cast<size_t>(i));
}

void PuzzleCardPicker::unmark(int card)
{
    if (card < 0 || card >= store_.cardCount())
        return;
    // The card keeps its entry in marked_. unmarkAllBut later finds its bit clear and drops that
    // entry unless the card holds keepBit.
    store_.Cards[static_cast<size_t>(card)].WorkBits &= ~kPuzzleTriedBit;
    const int i = position_[static_cast<size_t>(card)];
    if (i >= 0)
        release(static_cast<size_t>(i));
}

void PuzzleCardPicker::unmarkAllBut(uint32_t keepBit)
{
    std::vector<Marked> kept;
    // Cards holding keepBit stay marked and stay listed. Other cards are cleared and dropped from
    // the list, and so are cards already unmarked.
    for (const Marked& m : marked_) {
        uint32_t& bits = store_.Cards[static_cast<size_t>(m.card)].WorkBits;
        if (bits & keepBit) {
            kept.push_back(m);
        } else if (bits & kPuzzleTriedBit) {
            bits &= ~kPuzzleTriedBit;
            if (m.position >= 0)
                release(static_cast<size_t>(m.position));
        }
    }
    marked_.swap(kept);
}

int PuzzleCardPicker::pick(int minLength, int maxLength, RandomSource& random)
{
    // The draws and the walk of pickPuzzleCard: the first qualifying card after
    // position r, cycling, position r itself examined last.
    const uint32_t seed = random.below(0xFFFFFFFFu);
    const int n = static_cast<int>(active_.all.size());
    if (n < 1)
        return -1;
    // A single active card is returned when it is untried, whatever the length of its text.
    if (n == 1) {
        const int card = active_.all[0];
        if (card < 0 || card >= store_.cardCount() || (store_.Cards[static_cast<size_t>(card)].WorkBits & kPuzzleTriedBit))
            return -1;
        return card;
    }
    // The generator is reseeded from the drawn seed, then r in 0..n-1 is drawn from it.
    random.seed(seed);
    const int r = static_cast<int>(random.below(static_cast<uint32_t>(n)));
    // The limits are clamped to 0..kLengths-1; a range left empty gives -1.
    const int lo = std::max(minLength, 0), hi = std::min(maxLength, kLengths - 1);
    if (lo > hi)
        return -1;
    // The range is rebuilt only when its limits change, so a run of picks with the same limits
    // costs only the search.
    if (lo != rangeLo_ || hi != rangeHi_)
        selectRange(lo, hi);
    // With n = 10 and r = 4, positions 5-9 are looked at first and then 0-4, so position 4 comes
    // last.
    int pos = firstInRange(static_cast<size_t>(r) + 1);
    if (pos < 0)
        pos = firstInRange(0); // at most r: nothing qualifies after r
    if (pos < 0)
        return -1;
    // The pick is remembered so that mark() can skip the position look-up.
    lastPick_ = {active_.all[static_cast<size_t>(pos)], pos};
    return lastPick_.card;
}

void startCursor(const PuzzleGrid& grid, PuzzleCursor& cursor)
{
    // All fields are reset. previousCell equals cell so that no old cell is left over. With no
    // words the cursor stays at (0, 0).
    cursor = PuzzleCursor{};
    if (!grid.words.empty() && grid.words[0].length > 0)
        cursor.cell = grid.words[0].first();
    cursor.previousCell = cursor.cell;
}

bool moveCursor(const PuzzleGrid& grid, PuzzleCursor& cursor, CellPos p)
{
    // Blocked, free and outside cells are rejected before any word look-up.
    if (!grid.holdsLetter(p.x, p.y))
        return false;
    // The current word is preferred, so a click on a crossing cell keeps the cursor in the word it
    // was in.
    const int w = grid.wordContaining(p, cursor.word);
    if (w < 0)
        return false;
    cursor.previousCell = cursor.cell;
    cursor.previousWord = cursor.word;
    cursor.previousLetter = cursor.letter;
    cursor.cell = p;
    cursor.word = w;
    cursor.letter = grid.words[static_cast<size_t>(w)].indexOf(p);
    return true;
}

bool advanceCursor(const PuzzleGrid& grid, PuzzleCursor& cursor, const std::function<bool(CellPos)>& solved)
{
    // The previous fields are updated even when the call returns false.
    cursor.previousCell = cursor.cell;
    cursor.previousWord = cursor.word;
    cursor.previousLetter = cursor.letter;
    const int n = static_cast<int>(grid.words.size());
    if (n == 0)
        return false;
    int w = std::clamp(cursor.word, 0, n - 1);
    int steps = 0;
    // Found words are skipped cyclically; after n steps every word has been found and the call
    // returns false.
    while (grid.words[static_cast<size_t>(w)].found) {
        if (++steps >= n)
            return false;
        w = (w + 1) % n;
    }
    const PuzzleWord& word = grid.words[static_cast<size_t>(w)];
    // The letter index is kept only when the word did not change; a new word starts its search at
    // letter 0.
    int letter = w == cursor.word ? std::clamp(cursor.letter, 0, std::max(0, word.length - 1)) : 0;
    int pick = -1;
    // Unsolved cells are looked for forward first, then backward. In a 5-letter word at letter 2
    // with cells 2-4 solved, cell 1 is picked when it is unsolved.
    for (int k = letter; k < word.length && pick < 0; ++k)
        if (!solved(word.cells[static_cast<size_t>(k)]))
            pick = k;
    for (int k = letter - 1; k >= 0 && pick < 0; --k)
        if (!solved(word.cells[static_cast<size_t>(k)]))
            pick = k;
    // When every cell of the word is solved, the cursor stays on the starting letter.
    if (pick < 0)
        pick = letter;
    cursor.word = w;
    cursor.letter = pick;
    cursor.cell = word.cells[static_cast<size_t>(pick)];
    return true;
}

} // namespace ql
