#pragma once
// The decisions of the Flash Cards drill without a window: which card comes
// next (and, for a verb card, which of its forms), how a typed answer is
// judged, what is recorded after a verdict, hints, Show, Skip and disabling.
// The page shows what the machine holds and relays the main window's part
// (rebuilding the lists, the status bar, rewards, speech).
#include "data/Settings.h"
#include "data/Study.h"
#include "drills/Answers.h"
#include "drills/CorrectionsOutcome.h"

#include <optional>
#include <string>
#include <string_view>

namespace ql {

class Clock;
class RandomSource;

class FlashMachine {
public:
    // `random` and `clock` null: the process-wide sources, looked up at each use.
    explicit FlashMachine(Study& study, RandomSource* random = nullptr, const Clock* clock = nullptr)
        : study_(study), random_(random), clock_(clock)
    {
    }

    // The drill's settings as the controls hold them (side shown first, the
    // Known rule, the verb forms that may be asked). Read at each event.
    DrillSettings settings;

    int side() const { return settings.cbFcSide == 1 ? 1 : 0; }
    int slot() const { return SlotFlash + side(); }
    KnownRule rule() const { return settings.knownRule(); }
    bool hasCandidates() const { return !study_.active.drill[DrillFlash].empty(); }
    // A card is being asked.
    bool asking() const { return hasCandidates() && current_ >= 0; }

    // The card being asked (-1 = none), its question and answer (code page 1252).
    int current() const { return current_; }
    const std::string& question() const { return question_; }
    const std::string& answer() const { return answer_; }
    // A verb card: the row (0-8) and the engine tense of the form asked;
    // verbRow() is -1 for other cards.
    int verbRow() const { return verbRow_; }
    int verbTense() const { return verbTense_; }

    // "Disable This Card": the card leaves before the next draw.
    bool disableRequested() const { return disable_; }
    void setDisableRequested(bool on) { disable_ = on; }

    // Before a draw: a card the learner asked to stop using is disabled in the
    // current slot. True when that happened; the candidate lists must then be
    // rebuilt (and the status bar refreshed) before drawCard().
    bool dropDisabledCard();
    // Draws the next card; false when there is none (question and answer empty).
    bool drawCard();
    // Skip: records the try when help was taken (true), before the page draws.
    bool skip();
    // Show: the answer counts as shown. False when no card is asked.
    bool show();
    // Hint: one more letter of the answer; nothing when no card is asked.
    std::optional<HintResult> hint(std::string_view typed);

    struct Check {
        std::string typed; // completed from the answer
        bool right = false; // no correction needed
    };
    // Completes and compares a typed answer (at most 64 characters are read).
    // Nothing is recorded: a right answer is settled with Verdict::Accepted,
    // a wrong one with the Corrections dialog's verdict.
    Check check(std::string_view typed) const;
    // Records what a verdict means for the card; sets the disable request.
    TryOutcome settle(Verdict verdict, bool disableRequested);

    // Forgets the current card (a new card file or account is coming).
    void resetCard() { current_ = -1; }
    // The current card stopped being a candidate (or there is none).
    bool currentGone() const;

private:
    RandomSource& random() const;
    uint32_t nowSeconds() const;
    void conjugateVerbCard(const CardRecord& c);
    void record();

    Study& study_;
    RandomSource* random_;
    const Clock* clock_;
    int current_ = -1;
    std::string question_, answer_;
    int verbRow_ = -1;
    int verbTense_ = 0;
    bool disable_ = false;
};

} // namespace ql
