#pragma once
// The decisions of the Conjugation Cards drill without a window: which verb
// card comes next, its expected forms in the chosen tense, which rows are asked,
// how the typed forms are judged, what is recorded after a verdict, hints,
// Show, Skip, an infinitive of one's own and the tense and side changes. The
// page shows what the machine holds and relays the main window's part
// (rebuilding the lists, the status bar, rewards, speech).
#include "conjugation/Conjugate.h"
#include "data/Settings.h"
#include "data/Study.h"
#include "drills/Answers.h"
#include "drills/CorrectionsOutcome.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ql {

class Clock;
class RandomSource;

class ConjMachine {
public:
    static constexpr size_t kBufferSize = kTextField - 1; // the infinitive buffers hold 35 characters

    // `random` and `clock` null: the process-wide sources, looked up at each use.
    explicit ConjMachine(Study& study, RandomSource* random = nullptr, const Clock* clock = nullptr)
        : study_(study), random_(random), clock_(clock)
    {
    }

    // The drill's settings as the controls hold them (side conjugated, tense,
    // the Known rule; hints count on the Flash Cards side). Read at each event.
    DrillSettings settings;

    int side() const { return settings.cbVbSide == 1 ? 1 : 0; }
    int slot() const { return SlotConj + side(); }
    int lang() const;        // language of the conjugated side
    int otherLang() const;   // language of the meaning
    int engineTense() const;
    KnownRule rule() const { return settings.knownRule(); }
    bool hasCandidates() const { return !study_.active.drill[DrillConj].empty(); }
    // The conjugated side's language has an engine.
    bool supported() const;
    bool hasVerb() const { return !verb_.empty(); }
    // Whether a row takes an answer: not the 1st and 3rd persons of an
    // imperative in a language other than Spanish.
    bool asked(int row) const;

    // The verb card being asked (-1 = none, also for an infinitive of one's own).
    int current() const { return current_; }
    const std::string& verb() const { return verb_; }
    const std::string& meaning() const { return meaning_; }
    const ConjResult& expected() const { return expected_; }

    // "Disable Card": the card leaves before the next draw.
    bool disableRequested() const { return disable_; }
    void setDisableRequested(bool on) { disable_ = on; }

    // The current card can no longer be asked here (gone from the file or no verb).
    bool currentInvalid() const;
    // The current card left the active lists or the file, or no verb is asked
    // while there are candidates: a new card is due.
    bool needsNewCard() const;
    // Before a draw: a card the learner asked to stop using is disabled in the
    // current slot. True when that happened; the candidate lists must then be
    // rebuilt (and the status bar refreshed) before drawCard().
    bool dropDisabledCard();
    // Draws the next verb card and starts its counters anew; false when there
    // is none (verb and meaning empty).
    bool drawCard();
    // The expected forms of the verb in the current tense; false (and empty
    // forms) when the verb cannot be conjugated. Messages go to `messages`.
    bool conjugate(ConjMessages* messages);
    void clearExpected() { expected_ = ConjResult{}; }

    // Skip (and leaving the card any other way): records the try when help was
    // taken. True when recorded.
    bool skip();
    // The tense changes: the current verb's try is recorded when help was
    // taken; the verb stays.
    bool tenseChanged();
    // Show: conjugates (messages to `messages`); the answers count as shown.
    // False when there is nothing to show.
    bool show(ConjMessages* messages);
    // Hint in `row`; counted on the Flash Cards slot. Nothing when no verb is asked.
    std::optional<HintResult> hint(int row, std::string_view typed);
    // An infinitive of one's own: no card is asked; the meaning comes from a
    // verb card of the file. True when one was found.
    bool setOwnVerb(std::string_view text);

    enum class CheckStatus {
        Nothing,     // no verb, no engine, or it cannot be conjugated: nothing happens
        Empty,       // nothing typed: the page takes a new verb
        Right,       // every typed form is right: settle with Verdict::Accepted
        Corrections, // ask the Corrections dialog, then settle with its verdict
    };
    struct Check {
        CheckStatus status = CheckStatus::Nothing;
        ConjJudgement judgement;
    };
    // Judges the typed rows (rows that are not asked are passed empty).
    // Nothing is recorded.
    Check check(const std::array<std::string, kConjRows>& typed, ConjMessages* messages);
    // Records what a verdict means for the verb; sets the disable request.
    TryOutcome settle(Verdict verdict, bool disableRequested);

    // The answers to speak after a right check, in the order they are spoken
    // (infinitive, participles, persons): each typed form with its translation
    // in the meaning's language.
    std::vector<std::pair<std::string, std::string>> answersToSpeak(const std::array<bool, kConjRows>& typed) const;

    // Forgets the current verb (a new card file or account is coming).
    void resetCard();

private:
    RandomSource& random() const;
    uint32_t nowSeconds() const;
    void record();

    Study& study_;
    RandomSource* random_;
    const Clock* clock_;
    int current_ = -1;
    std::string verb_, meaning_; // the two infinitive buffers
    ConjResult expected_;
    bool disable_ = false;
};

} // namespace ql
