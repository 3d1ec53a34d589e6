#pragma once
// Which cards each drill may ask, the Known List counts and the question counters:
// the rules over the study state of data/Study.h.
#include "data/CardFile.h"
#include "data/Settings.h"
#include "data/Study.h"

#include <array>
#include <cstdint>
#include <vector>

namespace ql {

// True when at least Cor of the lowest Try bits of `history` are set.
bool isKnown(uint32_t history, const KnownRule& rule);

// sides: the side shown first (0 or 1) of each Drill.
void rebuildActiveLists(const CardStore& store, uint32_t activeLists, const std::array<int, 4>& sides,
                        const KnownRule& rule, ActiveSet& out);

// Disables `card` for `slot` ("Stop Using Card Temporarily"); the statistics
// change. The caller rebuilds the candidate lists.
void disableCard(Study& study, int card, int slot);

class RandomSource;

// Records one answered question for `card` (or -1) in `slot`: counters, the
// card's history and the known count. The caller refreshes the status bar and
// marks the statistics changed.
void recordTry(CardStore& store, ActiveSet& active, Counters& counters, int card, int slot, const KnownRule& rule);

// Draws the next card of a candidate list (everything of NextCard after the
// page's "Stop Using Card Temporarily" box has been handled): the random start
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
