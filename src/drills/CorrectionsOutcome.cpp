/*
 * Turns the Corrections dialog's result into a TryOutcome and applies it. verdictOf maps the raw
 * code to a Verdict, and correctionsOutcome sets the flags. applyOutcome marks the slot missed and
 * records the try only for Accepted. helpTaken tells whether leaving the card later should record
 * the missed or helped try.
 */
#include "drills/CorrectionsOutcome.h"

namespace ql {

Verdict verdictOf(int dialogResult)
{
    switch (dialogResult) {
    case static_cast<int>(Verdict::Accepted): return Verdict::Accepted;
    case static_cast<int>(Verdict::Wrong): return Verdict::Wrong;
    default: return Verdict::Skipped;
    }
}

TryOutcome correctionsOutcome(Verdict verdict, bool disableRequested)
{
    TryOutcome o;
    o.verdict = verdict;
    o.recordNow = verdict == Verdict::Accepted;
    // Wrong keeps the card on show; Skip leaves it. Either way the try counts as
    // not correct once it is recorded.
    o.missed = verdict != Verdict::Accepted;
    o.disable = disableRequested;
    return o;
}

bool applyOutcome(const TryOutcome& outcome, CardStore& store, ActiveSet& active, Counters& counters, int card,
                  int slot, const KnownRule& rule)
{
    // An out-of-range slot changes nothing and reports that no try was recorded.
    if (slot < 0 || slot >= kCounterSlots)
        return false;
    if (outcome.missed)
        counters.missed[static_cast<size_t>(slot)] = true;
    if (!outcome.recordNow)
        return false;
    recordTry(store, active, counters, card, slot, rule);
    return true;
}

bool helpTaken(const Counters& counters, int slot)
{
    if (slot < 0 || slot >= kCounterSlots)
        return false;
    const auto s = static_cast<size_t>(slot);
    // Example: two hints with nothing shown or missed gives false, while a third hint (hints 3)
    // gives true.
    return counters.hints[s] > 2 || counters.shown[s] || counters.missed[s];
}

} // namespace ql
