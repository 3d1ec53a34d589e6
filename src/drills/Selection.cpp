/*
 * Decides which cards each of the four drills may ask, and keeps the Known-List counts and the
 * question counters in step with the cards' answer histories. A slot is a drill's base slot plus 1
 * when side 2 is shown first; it indexes a card's History and OffBits bits and the Counters
 * arrays. rebuildActiveLists fills the ActiveSet from scratch. recordTry then moves a card's known
 * status one answer at a time instead of recounting. nextCard draws from one of those lists, using
 * the known count and a RecentDraws buffer shared across calls.
 */
#include "drills/Selection.h"

#include "platform/Random.h"

#include <algorithm>
#include <bit>

namespace ql {

bool isKnown(uint32_t history, const KnownRule& rule)
{
    // Try is clamped to 0..32 because 1u << 32 is undefined. Example: Try 5, Cor 4, history
    // 0b10111 has four of its low five bits set, so the card is known.
    const int t = rule.Try < 0 ? 0 : (rule.Try > 32 ? 32 : rule.Try);
    const uint32_t mask = t == 32 ? 0xFFFFFFFFu : ((1u << t) - 1u);
    return std::popcount(history & mask) >= rule.Cor;
}

void rebuildActiveLists(const CardStore& store, uint32_t activeLists, const std::array<int, 4>& sides,
                        const KnownRule& rule, ActiveSet& out)
{
    // Every output list and count is recomputed, so a rebuild after any change to the lists, sides
    // or OffBits leaves nothing stale.
    out.all.clear();
    for (auto& l : out.drill)
        l.clear();
    out.known.fill(0);
    const int base[4] = {SlotUnScramble, SlotPopUp, SlotFlash, SlotConj};
    for (int i = 0; i < store.cardCount(); ++i) {
        const CardRecord& c = store.Cards[static_cast<size_t>(i)];
        if ((c.ListBits & activeLists) == 0)
            continue;
        out.all.push_back(i);
        for (int d = 0; d < 4; ++d) {
            // Known counts are kept only for the slot of the side currently shown first; the other
            // side's slot of each drill stays 0 here.
            const int slot = base[d] + (sides[static_cast<size_t>(d)] ? 1 : 0);
            if (c.OffBits & (1u << slot))
                continue;
            // The Conjugation drill takes only cards with the verb attribute, even when they are
            // active and enabled.
            if (d == DrillConj && !(c.AttrBits & AttrVerb))
                continue;
            out.drill[static_cast<size_t>(d)].push_back(i);
            if (isKnown(c.History[static_cast<size_t>(slot)], rule))
                ++out.known[static_cast<size_t>(slot)];
        }
    }
}

namespace {

bool validCard(const CardStore& store, int card)
{
    return card >= 0 && card < store.cardCount();
}

bool validSlot(int slot, int slots)
{
    return slot >= 0 && slot < slots;
}

const CardRecord& cardAt(const CardStore& store, int card)
{
    return store.Cards[static_cast<size_t>(card)];
}

bool knownIn(const CardStore& store, int card, int slot, const KnownRule& rule)
{
    return isKnown(cardAt(store, card).History[static_cast<size_t>(slot)], rule);
}

constexpr int kDrillBase[4] = {SlotUnScramble, SlotPopUp, SlotFlash, SlotConj};

} // namespace

void recordTry(CardStore& store, ActiveSet& active, Counters& counters, int card, int slot, const KnownRule& rule)
{
    // Slots from kHistorySlots up to kCounterSlots still count questions but have no card history
    // and no known count.
    if (!validSlot(slot, kCounterSlots))
        return;
    const auto s = static_cast<size_t>(slot);
    const bool historySlot = slot < kHistorySlots;
    const bool hasCard = historySlot && validCard(store, card);

    ++counters.questions[s];
    if (hasCard) {
        // The card's old contribution is removed before its history changes and added back
        // afterwards, so the count follows the change. Example: Try 3, Cor 3, history 0b0111 and a
        // wrong answer: it becomes 0b1110, only two of the low three bits are set, so the count
        // drops by one and is not restored.
        if (knownIn(store, card, slot, rule) && active.known[s] > 0)
            --active.known[s];
        // The newest answer always enters at bit 0; the oldest falls off the top.
        store.Cards[static_cast<size_t>(card)].History[s] <<= 1;
    }
    // An answer counts as correct only if it was not missed, not revealed, and took fewer than
    // three hints.
    const bool correct = !counters.missed[s] && !counters.shown[s] && counters.hints[s] < 3;
    if (correct) {
        ++counters.correct[s];
        if (hasCard)
            store.Cards[static_cast<size_t>(card)].History[s] |= 1u;
    }
    if (hasCard && knownIn(store, card, slot, rule))
        ++active.known[s];

    // The per-question flags are cleared so the next question of this slot starts clean.
    counters.missed[s] = false;
    counters.shown[s] = false;
    counters.hints[s] = 0;
}

int nextCard(const std::vector<int>& list, int current, int slot, const CardStore& store, const ActiveSet& active,
             const KnownRule& rule, RecentDraws& recent, RandomSource& random, uint32_t nowSeconds)
{
    const int n = static_cast<int>(list.size());
    if (n < 1)
        return current;
    if (n == 1)
        return list[0];

    // Seeding from the clock makes every draw within the same second start at the same position.
    random.seed(nowSeconds);
    int r = static_cast<int>(random.below(static_cast<uint32_t>(n)));
    const int first = list[static_cast<size_t>(r)];

    // How far back a card counts as asked too recently.
    const int window = n <= 12 ? n / 2 + 1 : 7;

    const bool slotOk = validSlot(slot, kHistorySlots);
    const int k = slotOk ? active.known[static_cast<size_t>(slot)] : 0;
    bool knownAllowed = true;
    if (k > 0) {
        // Known cards may be drawn with probability t/1000. Example: Rate 10, 20 cards, 5 known
        // gives t = 400, a 40% chance. When every card is known (n - k < 1), they are always
        // allowed.
        const long long t = static_cast<long long>(rule.Rate) * n * 10 / k;
        knownAllowed = static_cast<long long>(random.below(1000)) < t || n - k < 1;
    }

    const auto recentBegin = recent.begin();
    const auto recentEnd = recent.begin() + window;
    int x = first;
    // The walk starts one past the random position and wraps around. It skips recent cards and,
    // when known cards are barred, known ones too. Reaching the starting card again ends the walk,
    // so it always stops.
    for (;;) {
        r = r + 1 == n ? 0 : r + 1;
        x = list[static_cast<size_t>(r)];
        if (x != first && std::find(recentBegin, recentEnd, x) != recentEnd)
            continue;
        if (knownAllowed || x == first)
            break;
        if (!slotOk || !validCard(store, x) || !knownIn(store, x, slot, rule))
            break;
    }

    // The buffer shifts by one, dropping its oldest entry, and the chosen card becomes the most
    // recent.
    std::copy_backward(recent.begin(), recent.end() - 1, recent.end());
    recent[0] = x;
    return x;
}

// Applies the same tests as rebuildActiveLists to a single card, so the current card can be
// checked without a rebuild.
bool isCandidate(const CardStore& store, uint32_t activeLists, int card, int drill, int side)
{
    if (!validCard(store, card) || drill < DrillUnScramble || drill > DrillConj)
        return false;
    const CardRecord& c = cardAt(store, card);
    if ((c.ListBits & activeLists) == 0)
        return false;
    const int slot = kDrillBase[drill] + (side ? 1 : 0);
    if (c.OffBits & (1u << slot))
        return false;
    if (drill == DrillConj && !(c.AttrBits & AttrVerb))
        return false;
    return true;
}

int pickPuzzleCard(const CardStore& store, const ActiveSet& active, int side, int minLength, int maxLength,
                   RandomSource& random, uint32_t nowSeconds)
{
    const int n = static_cast<int>(active.all.size());
    if (n < 1)
        return -1;
    if (n == 1)
        return active.all[0];

    random.seed(nowSeconds);
    int r = static_cast<int>(random.below(static_cast<uint32_t>(n)));
    const int first = active.all[static_cast<size_t>(r)];
    // The scan starts after a random position and returns the first card whose puzzle bit is clear
    // and whose text length fits. The starting card is tested last, then -1 is returned.
    for (;;) {
        r = r + 1 == n ? 0 : r + 1;
        const int x = active.all[static_cast<size_t>(r)];
        if (validCard(store, x)) {
            const CardRecord& c = cardAt(store, x);
            const int len = static_cast<int>(side ? fieldText(c.Side2).size() : fieldText(c.Side1).size());
            if (!(c.WorkBits & 4u) && len >= minLength && len <= maxLength)
                return x;
        }
        if (x == first)
            return -1;
    }
}

void reenableSlot(CardStore& store, int slot)
{
    // OffBits is one byte, so only slots 0..7 exist there.
    if (slot < 0 || slot >= 8)
        return;
    const auto mask = static_cast<uint8_t>(~(1u << slot));
    for (CardRecord& c : store.Cards)
        c.OffBits &= mask;
}

void resetKnown(CardStore& store, Counters& counters, int slot)
{
    if (!validSlot(slot, kHistorySlots))
        return;
    const auto s = static_cast<size_t>(slot);
    // Clearing every history bit empties the Known List for this slot. The slot's known count in
    // the ActiveSet is left for the caller's rebuild.
    for (CardRecord& c : store.Cards)
        c.History[s] = 0;
    counters.questions[s] = 0;
    counters.correct[s] = 0;
    counters.hints[s] = 0;
    counters.missed[s] = false;
    counters.shown[s] = false;
}

void disableCard(Study& study, int card, int slot)
{
    if (card >= 0 && card < study.store.cardCount() && slot >= 0 && slot < 8)
        study.store.Cards[static_cast<size_t>(card)].OffBits |= static_cast<uint8_t>(1u << slot);
    // The statistics are marked changed even when card or slot is out of range.
    study.StatsDirty = true;
}

} // namespace ql
