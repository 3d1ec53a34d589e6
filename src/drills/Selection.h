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

} // namespace ql
