#pragma once
// Which cards each drill may ask, the Known List counts and the question counters.
#include "data/CardFile.h"

#include <array>
#include <cstdint>
#include <vector>

namespace ql {

// History slots: drill base + side shown first.
enum ActSlot : int { SlotUnScramble = 0, SlotPopUp = 2, SlotFlash = 4, SlotConj = 6 };
inline constexpr int kHistorySlots = 11;
inline constexpr int kCounterSlots = 14;

enum Drill : int { DrillUnScramble = 0, DrillPopUp = 1, DrillFlash = 2, DrillConj = 3 };

struct KnownRule {
    int Cor = 4;
    int Try = 6;
    int Rate = 10; // percent of draws that may come from the Known List
};

// True when at least Cor of the lowest Try bits of `history` are set.
bool isKnown(uint32_t history, const KnownRule& rule);

// Candidate lists: CardTable indexes, rebuilt as a whole.
struct ActiveSet {
    std::vector<int> all;                  // in the active lists
    std::array<std::vector<int>, 4> drill; // per Drill: active and not disabled (verbs only for DrillConj)
    std::array<int, kHistorySlots> known{}; // known cards, valid for the four current slots
};

// sides: the side shown first (0 or 1) of each Drill.
void rebuildActiveLists(const CardStore& store, uint32_t activeLists, const std::array<int, 4>& sides,
                        const KnownRule& rule, ActiveSet& out);

// Question counters of the status bar, per counter slot.
struct Counters {
    std::array<int, kCounterSlots> questions{}, correct{}, hints{};
    std::array<bool, kCounterSlots> missed{}, shown{};
    void reset() { *this = Counters{}; }
};

// The 13 most recent draws of all drills, newest first; -1 = none.
using RecentDraws = std::array<int, 13>;
inline RecentDraws noRecentDraws()
{
    RecentDraws r;
    r.fill(-1);
    return r;
}

class RandomSource;

// Records one answered question for `card` (or -1) in `slot`: counters, the
// card's history and the known count. The caller refreshes the status bar and
// marks the statistics changed.
void recordTry(CardStore& store, ActiveSet& active, Counters& counters, int card, int slot, const KnownRule& rule);

// Draws the next card of a candidate list (NextCard steps 2-7): the random start
// (the generator seeded with `nowSeconds`), the repeat window and the Known-List
// rate. Returns `current` for an empty list.
int nextCard(const std::vector<int>& list, int current, int slot, const CardStore& store, const ActiveSet& active,
             const KnownRule& rule, RecentDraws& recent, RandomSource& random, uint32_t nowSeconds);

// Whether `card` is still a candidate of a drill (ValidateCurrentCard's test).
bool isCandidate(const CardStore& store, uint32_t activeLists, int card, int drill, int side);

// A card of the all-active list whose side text length lies within min..max and
// whose puzzle bit (WorkBits 4) is clear; -1 when none.
int pickPuzzleCard(const CardStore& store, const ActiveSet& active, int side, int minLength, int maxLength,
                   RandomSource& random, uint32_t nowSeconds);

// "ReEnable Cards For This Side" and "Remove Cards From Known List".
void reenableSlot(CardStore& store, int slot);
void resetKnown(CardStore& store, Counters& counters, int slot);

} // namespace ql
