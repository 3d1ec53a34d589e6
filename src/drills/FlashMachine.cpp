/*
 * Holds the Flash Cards drill's logic apart from any widgets. drawCard picks the next active card
 * and fills in the question and answer, conjugating verb cards. hint, show and check answer the
 * learner while a card is asked, and settle turns a Corrections verdict into counters and history
 * through the CorrectionsOutcome functions. skip and dropDisabledCard act when the learner leaves
 * a card. The help counters live in study_.counters at the slot of the side shown first, and
 * drawCard clears them for each new card.
 */
#include "drills/FlashMachine.h"

#include "conjugation/Conjugate.h"
#include "platform/Random.h"

#include <chrono>

namespace ql {

// random_ and clock_ are used when set; otherwise the program-wide source and clock are used.
RandomSource& FlashMachine::random() const { return random_ ? *random_ : randomSource(); }

uint32_t FlashMachine::nowSeconds() const
{
    return (clock_ ? *clock_ : clock()).seconds();
}

bool FlashMachine::dropDisabledCard()
{
    // Nothing is dropped without a current card and a pending request. Clearing disable_ keeps the
    // next draw from disabling again.
    if (current_ < 0 || !disable_)
        return false;
    disableCard(study_, current_, slot());
    disable_ = false;
    return true;
}

void FlashMachine::conjugateVerbCard(const CardRecord& c)
{
    const CardStore& store = study_.store;
    VerbFormChoice choice;
    // A tense index outside 0 to 7 falls back to entry 0 of kListTense.
    choice.tense = kListTense[settings.cbUpTense >= 0 && settings.cbUpTense < 8 ? settings.cbUpTense : 0];
    choice.allowed = {settings.cbUp1sing, settings.cbUp2sing, settings.cbUp3sing,
                      settings.cbUp1plur, settings.cbUp2plur, settings.cbUp3plur,
                      settings.cbUpPsPart, settings.cbUpPrPart, settings.cbUpInf};
    const int frontLang = side() == 0 ? store.Side1Lang : store.Side2Lang;
    const int row = drawVerbForm(allowedVerbForms(choice, frontLang), random());
    int tense = choice.tense;
    int shownRow = row;
    ConjResult r2, r1;
    std::string text1(fieldText(c.Side1)), text2(fieldText(c.Side2));
    const bool ok2 = Conjugate(store.Side2Lang, text2, tense, r2);
    const bool ok1 = Conjugate(store.Side1Lang, text1, tense, r1);
    // Both sides take the phrase at the same drawn row, so question and answer name the same form.
    if (ok1 && ok2) {
        text2 = std::string(r2.phrase(row));
        text1 = std::string(r1.phrase(row));
    } else {
        // A side that cannot be conjugated: the card is asked as its infinitive,
        // both sides alike, so question and answer stay a pair.
        shownRow = 8;
        tense = TensePresent;
    }
    question_ = side() == 0 ? text1 : text2;
    answer_ = side() == 0 ? text2 : text1;
    verbRow_ = shownRow;
    verbTense_ = tense;
}

bool FlashMachine::drawCard()
{
    const std::vector<int>& list = study_.active.drill[DrillFlash];
    // The verb fields are reset first so that a card that is not a verb shows no tense or person.
    verbRow_ = -1;
    verbTense_ = 0;
    if (list.empty()) {
        current_ = -1;
        question_.clear();
        answer_.clear();
        return false;
    }
    current_ = nextCard(list, current_, slot(), study_.store, study_.active, rule(), study_.recent, random(),
                        nowSeconds());
    const CardRecord& c = study_.store.Cards[static_cast<size_t>(current_)];
    question_ = std::string(side() == 0 ? fieldText(c.Side1) : fieldText(c.Side2));
    answer_ = std::string(side() == 0 ? fieldText(c.Side2) : fieldText(c.Side1));
    if (c.AttrBits & AttrVerb)
        conjugateVerbCard(c);
    const auto s = static_cast<size_t>(slot());
    // Hints, shown and missed start fresh for each drawn card in this slot.
    study_.counters.hints[s] = 0;
    study_.counters.missed[s] = false;
    study_.counters.shown[s] = false;
    return true;
}

void FlashMachine::record()
{
    recordTry(study_.store, study_.active, study_.counters, current_, slot(), rule());
    study_.StatsDirty = true;
}

bool FlashMachine::skip()
{
    // A try is recorded on skip only when help was taken; a plain skip leaves the card's history
    // untouched.
    if (current_ < 0 || !hasCandidates() || !helpTaken(study_.counters, slot()))
        return false;
    record();
    return true;
}

bool FlashMachine::show()
{
    if (!asking())
        return false;
    study_.counters.shown[static_cast<size_t>(slot())] = true;
    return true;
}

std::optional<HintResult> FlashMachine::hint(std::string_view typed)
{
    if (!asking())
        return std::nullopt;
    HintResult h = showHint(typed, answer_);
    ++study_.counters.hints[static_cast<size_t>(slot())];
    return h;
}

FlashMachine::Check FlashMachine::check(std::string_view typed) const
{
    Check c;
    // The typed text is capped at 64 characters before completing, the same cap the page applies.
    c.typed = completeAnswer(typed.substr(0, 64), answer_);
    c.right = sameAnswer(c.typed, answer_);
    return c;
}

TryOutcome FlashMachine::settle(Verdict verdict, bool disableRequested)
{
    const TryOutcome o = correctionsOutcome(verdict, disableRequested);
    if (o.disable)
        disable_ = true;
    // StatsDirty is set only when applyOutcome recorded a try, which happens for Accepted.
    if (applyOutcome(o, study_.store, study_.active, study_.counters, current_, slot(), rule()))
        study_.StatsDirty = true;
    return o;
}

bool FlashMachine::currentGone() const
{
    return current_ < 0 || !isCandidate(study_.store, study_.ActiveLists, current_, DrillFlash, side());
}

} // namespace ql
