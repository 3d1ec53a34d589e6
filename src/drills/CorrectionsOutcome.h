#pragma once
// What a drill records after the Corrections dialog: the learner's verdict on a
// typed answer (Correct, Wrong, Skip) and the "Disable" box become the try to
// record, the card's missed flag and the request to stop using the card. Every
// drill with typed answers goes through here.
#include "drills/Selection.h"

namespace ql {

// The dialog's results; any other result (the window closed some other way)
// counts as Skip.
enum class Verdict : int { Accepted = 6, Wrong = 7, Skipped = 2 };

Verdict verdictOf(int dialogResult);

struct TryOutcome {
    Verdict verdict = Verdict::Accepted;
    bool recordNow = false; // the try is recorded at once (it counts as correct unless help was taken)
    bool missed = false;    // the card counts as not correct when its try is recorded
    bool disable = false;   // the learner asked to stop using the card
    bool operator==(const TryOutcome&) const = default;
};

// The outcome of a verdict. An answer that needed no correction is Accepted.
TryOutcome correctionsOutcome(Verdict verdict, bool disableRequested);
inline TryOutcome correctionsOutcome(int dialogResult, bool disableRequested)
{
    return correctionsOutcome(verdictOf(dialogResult), disableRequested);
}

// Applies an outcome to the question counters and the card's history in
// `slot`: marks the card missed, and records the try when it is due now.
// True when a try was recorded.
bool applyOutcome(const TryOutcome& outcome, CardStore& store, ActiveSet& active, Counters& counters, int card,
                  int slot, const KnownRule& rule);

// Whether leaving the card now records a try: the learner took help (more
// than two hints, the answer shown) or got it wrong.
bool helpTaken(const Counters& counters, int slot);

} // namespace ql
