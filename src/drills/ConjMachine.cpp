/*
 * Runs the Conjugation Cards drill on the shared Study: its card store, active candidate lists,
 * per-slot counters, recent cards and StatsDirty flag. It also keeps the asked card index, the
 * verb and meaning buffers, the expected forms and a disable request. A round goes
 * dropDisabledCard, then the caller rebuilds the lists, then drawCard and conjugate; check judges
 * the typed rows and settle records the verdict. Skip and tenseChanged record a try only when help
 * was taken.
 */
#include "drills/ConjMachine.h"

#include "drills/VerbLookup.h"
#include "platform/Random.h"

#include <chrono>

namespace ql {

namespace {

// Truncates to n bytes.
std::string cut(std::string_view text, size_t n) { return std::string(text.substr(0, n)); }

} // namespace

// The fallback is looked up at every call, not kept.
RandomSource& ConjMachine::random() const { return random_ ? *random_ : randomSource(); }

uint32_t ConjMachine::nowSeconds() const
{
    return (clock_ ? *clock_ : clock()).seconds();
}

int ConjMachine::lang() const { return side() == 0 ? study_.store.Side1Lang : study_.store.Side2Lang; }
int ConjMachine::otherLang() const { return side() == 0 ? study_.store.Side2Lang : study_.store.Side1Lang; }

int ConjMachine::engineTense() const
{
    const int i = settings.cbVbTense;
    // A setting outside 0-7 falls back to the first entry of kListTense.
    return kListTense[i >= 0 && i < 8 ? i : 0];
}

bool ConjMachine::supported() const
{
    const int l = lang();
    return l == English || l == French || l == Spanish;
}

bool ConjMachine::asked(int row) const
{
    if (row < 0 || row >= kConjRows)
        return false;
    const bool greyed = engineTense() == TenseImperative && lang() != Spanish;
    // The same persons that allowedVerbForms removes: rows 0, 2 and 5 of a non-Spanish imperative.
    return !greyed || (row != 0 && row != 2 && row != 5);
}

bool ConjMachine::currentInvalid() const
{
    const CardStore& store = study_.store;
    // -1 (no card, or a verb of one's own) is not invalid.
    return current_ >= store.cardCount() ||
           (current_ >= 0 && !(store.Cards[static_cast<size_t>(current_)].AttrBits & AttrVerb));
}

bool ConjMachine::needsNewCard() const
{
    const CardStore& store = study_.store;
    // With no card asked, a new one is due only when no verb of one's own is typed and there are
    // candidates.
    if (current_ < 0)
        return !hasVerb() && hasCandidates();
    if (current_ >= store.cardCount())
        return true;
    const CardRecord& c = store.Cards[static_cast<size_t>(current_)];
    return (c.ListBits & study_.ActiveLists) == 0 || !(c.AttrBits & AttrVerb);
}

bool ConjMachine::dropDisabledCard()
{
    if (current_ < 0 || !disable_)
        return false;
    // Only after this is disable_ cleared, so a failed call leaves the request pending.
    disableCard(study_, current_, slot());
    disable_ = false;
    return true;
}

bool ConjMachine::drawCard()
{
    const std::vector<int>& list = study_.active.drill[DrillConj];
    bool drawn = false;
    if (list.empty()) {
        current_ = -1;
        verb_.clear();
        meaning_.clear();
    } else {
        // A stale index from a smaller file is passed as -1, so nextCard never sees a card outside
        // the store.
        const int previous = current_ >= 0 && current_ < study_.store.cardCount() ? current_ : -1;
        current_ = nextCard(list, previous, slot(), study_.store, study_.active, rule(), study_.recent, random(),
                            nowSeconds());
        const CardRecord& c = study_.store.Cards[static_cast<size_t>(current_)];
        // The conjugated side supplies the verb and the other side its meaning, both cut to the
        // 35-byte buffers.
        verb_ = cut(side() == 0 ? fieldText(c.Side1) : fieldText(c.Side2), kBufferSize);
        meaning_ = cut(side() == 0 ? fieldText(c.Side2) : fieldText(c.Side1), kBufferSize);
        disable_ = false;
        drawn = true;
    }
    // The slot's counters restart even when no card was drawn.
    const auto s = static_cast<size_t>(slot());
    study_.counters.missed[s] = false;
    study_.counters.shown[s] = false;
    study_.counters.hints[s] = 0;
    return drawn;
}

bool ConjMachine::conjugate(ConjMessages* messages)
{
    const bool ok = Conjugate(lang(), verb_, engineTense(), expected_, messages);
    // Cleared on failure, so forms left from an earlier verb are never judged or shown.
    if (!ok)
        expected_ = ConjResult{};
    return ok;
}

void ConjMachine::record()
{
    recordTry(study_.store, study_.active, study_.counters, current_, slot(), rule());
    study_.StatsDirty = true;
}

bool ConjMachine::skip()
{
    // Only a try where helpTaken reports help is recorded; otherwise leaving the card costs
    // nothing.
    if (!hasCandidates() || !hasVerb() || !helpTaken(study_.counters, slot()))
        return false;
    record();
    return true;
}

bool ConjMachine::tenseChanged()
{
    if (!hasVerb() || !helpTaken(study_.counters, slot()))
        return false;
    record();
    return true;
}

bool ConjMachine::show(ConjMessages* messages)
{
    if (!hasVerb())
        return false;
    expected_ = ConjResult{};
    // Clearing first means a failed Show leaves no forms on the page.
    if (!supported() || !conjugate(messages))
        return false;
    study_.counters.shown[static_cast<size_t>(slot())] = true;
    return true;
}

std::optional<HintResult> ConjMachine::hint(int row, std::string_view typed)
{
    if (!hasCandidates() || !hasVerb() || row < 0 || row >= kConjRows)
        return std::nullopt;
    HintResult h = showHint(typed, expected_.form(row));
    // Hints are counted on the Flash Cards slot.
    const int flashSlot = SlotFlash + settings.cbFcSide;
    // The slot is bounds-checked, since cbFcSide comes straight from the settings.
    if (flashSlot >= 0 && flashSlot < kCounterSlots)
        ++study_.counters.hints[static_cast<size_t>(flashSlot)];
    return h;
}

bool ConjMachine::setOwnVerb(std::string_view text)
{
    current_ = -1;
    disable_ = false;
    verb_ = cut(text, kBufferSize);
    const std::optional<std::string> found = findVerbTranslation(study_.store, side(), verb_);
    // A verb with no matching card keeps an empty meaning; the verb itself is still asked.
    meaning_ = found ? cut(*found, kBufferSize) : std::string();
    return found.has_value();
}

ConjMachine::Check ConjMachine::check(const std::array<std::string, kConjRows>& typed, ConjMessages* messages)
{
    Check c;
    if (!supported() || !hasVerb() || !conjugate(messages))
        return c;
    std::array<std::string, kConjRows> answers;
    for (size_t r = 0; r < answers.size(); ++r)
        answers[r] = cut(typed[r], kConjRowSize - 1);
    c.judgement = judgeConjRows(answers, expected_);
    if (!c.judgement.anyTyped)
        c.status = CheckStatus::Empty;
    else if (c.judgement.anyWrong)
        c.status = CheckStatus::Corrections;
    else
        c.status = CheckStatus::Right;
    return c;
}

TryOutcome ConjMachine::settle(Verdict verdict, bool disableRequested)
{
    const TryOutcome o = correctionsOutcome(verdict, disableRequested);
    // A request is only ever set here, never cleared, so an earlier Disable Card request survives
    // a verdict without one.
    if (o.disable)
        disable_ = true;
    applyOutcome(o, study_.store, study_.active, study_.counters, current_, slot(), rule());
    // Every checked answer changes the statistics, even one that is not recorded yet.
    study_.StatsDirty = true;
    return o;
}

std::vector<std::pair<std::string, std::string>> ConjMachine::answersToSpeak(
    const std::array<bool, kConjRows>& typed) const
{
    // The meaning in the same tense: the translation of each form.
    ConjResult other;
    // When the meaning cannot be conjugated, each spoken form is paired with an empty translation.
    if (meaning_.empty() || !Conjugate(otherLang(), meaning_, engineTense(), other, nullptr))
        other = ConjResult{};
    std::vector<std::pair<std::string, std::string>> out;
    for (int r : {8, 6, 7, 0, 1, 2, 3, 4, 5})
        if (typed[static_cast<size_t>(r)])
            out.emplace_back(std::string(expected_.form(r)), std::string(other.form(r)));
    return out;
}

void ConjMachine::resetCard()
{
    current_ = -1;
    verb_.clear();
    meaning_.clear();
    expected_ = ConjResult{};
}

} // namespace ql
