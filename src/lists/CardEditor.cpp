/*
 * Drives the card editor over the open card store. The selection is held both as a table index and
 * as a CardNo, and refind rebuilds the index from the number after the table is sorted or changed.
 * Form values arrive as CardFields, are cleaned and keyed into edit_ by collect, and are stored by
 * modify, create, copyRows or mergePair, with AddCard and the CardQuestions dialogs settling
 * clashes. The create-mode, changed and merge-pending flags steer what each call may do and feed
 * buttonInputs; each call that changes the table also re-marks which source rows are present.
 */
#include "lists/CardEditor.h"

#include "lists/AddCard.h"
#include "lists/CardCompare.h"
#include "lists/CardRows.h"
#include "lists/MergeCards.h"

#include <algorithm>

namespace ql {

std::string entryErrorText()
{
    return "The maximum file length of 10,000 has been reached.\n\rNo space available for additional cards in this "
           "file.\n\rStart a new file and enter additional cards into it.";
}

CardEditor::CardEditor(Study& study, SourceTable& source) : study_(study), source_(source) {}

uint32_t CardEditor::selectedCardNo() const
{
    return selected_ >= 0 ? selectedNo_ : 0;
}

uint32_t CardEditor::selectedListBit() const
{
    return ql::selectedListBit(singleListChoice_);
}

int CardEditor::findCard(uint32_t cardNo) const
{
    return findCardNo(study_.store, cardNo);
}

void CardEditor::select(uint32_t cardNo)
{
    selected_ = findCard(cardNo);
    // A number no longer in the table clears both, so a later refind leaves nothing selected.
    selectedNo_ = selected_ >= 0 ? cardNo : 0;
}

void CardEditor::refind()
{
    select(selectedNo_);
}

void CardEditor::cardsChanged(bool statsToo)
{
    study_.store.CardsDirty = true;
    if (statsToo)
        study_.StatsDirty = true;
}

void CardEditor::markPresentCards()
{
    MarkPresentCards(source_, study_.store);
    // Re-resolves selected_ from selectedNo_ after marking, so the selection follows the card
    // rather than a row index.
    refind();
}

void CardEditor::show()
{
    createMode_ = false;
    cardChanged_ = false;
    mergePending_ = false;
    pairUpper_ = pairLower_ = 0;
    edit_ = CardRecord{};
    singleListChoice_ = highestActiveList(study_.ActiveLists);
    markPresentCards();
}

void CardEditor::setSingleListChoice(int choice)
{
    // Choices outside 0..kDuplicateCards fall back to 0; any pending merge pair is dropped, since
    // it was picked from the duplicate rows.
    singleListChoice_ = choice >= 0 && choice <= kDuplicateCards ? choice : 0;
    mergePending_ = false;
    pairUpper_ = pairLower_ = 0;
}

CardFields CardEditor::fieldsOf(int index) const
{
    CardFields f;
    if (index < 0 || index >= study_.store.cardCount())
        return f;
    const CardRecord& c = study_.store.Cards[index];
    f.side1 = std::string(fieldText(c.Side1));
    f.side2 = std::string(fieldText(c.Side2));
    f.clue = std::string(fieldText(c.Clue));
    f.attrWord = attrWordOf(c);
    f.listBits = c.ListBits;
    f.cardNo = c.CardNo;
    return f;
}

CardFields CardEditor::load(int index)
{
    if (index < 0 || index >= study_.store.cardCount())
        index = -1;
    selected_ = index;
    selectedNo_ = index >= 0 ? study_.store.Cards[index].CardNo : 0;
    // In create mode a loaded card counts as changed at once; otherwise loading clears the changed
    // flag.
    cardChanged_ = createMode_;
    return fieldsOf(index);
}

CardFields CardEditor::clearedFields() const
{
    CardFields f;
    const uint32_t bit = selectedListBit();
    // With no single list chosen, the blank form starts in every active list.
    f.listBits = bit != 0 ? bit : study_.ActiveLists;
    return f;
}

void CardEditor::reportChange(const CardFields& fields)
{
    // A card with an empty side cannot be stored, so such edits never count as a change.
    if (fields.side1.empty() || fields.side2.empty())
        cardChanged_ = false;
    else
        cardChanged_ = createMode_ || selected_ >= 0;
}

void CardEditor::collect(const CardFields& fields)
{
    // Starting from the stored card keeps the number, history and other fields the form does not
    // show.
    edit_ = selected_ >= 0 ? study_.store.Cards[selected_] : CardRecord{};
    // Sides are cut to kTextField - 1 bytes so each field keeps room for its terminating NUL.
    setField(edit_.Side1, cardText(fields.side1, kTextField - 1));
    setField(edit_.Side2, cardText(fields.side2, kTextField - 1));
    rebuildKeys(edit_, study_.store.Side1Lang, study_.store.Side2Lang);
    setField(edit_.Clue, cardText(fields.clue, sizeof edit_.Clue - 1));
    edit_.ListBits = fields.listBits;
    setAttrWord(edit_, fields.attrWord);
}

// ---- modifying -------------------------------------------------------------------

EditOutcome CardEditor::modify(const CardFields& fields, CardQuestions& questions)
{
    EditOutcome out;
    CardStore& store = study_.store;
    // An empty table or an empty side leaves the card untouched.
    if (store.Cards.empty() || fields.side1.empty() || fields.side2.empty()) {
        out.status = EditStatus::Unchanged;
        return out;
    }
    if (selected_ < 0) {
        out.status = EditStatus::NoCard;
        return out;
    }
    collect(fields);

    // Without edit rights only the private list bits and OffBits are taken; the other list bits
    // stay as stored, and only the statistics are marked dirty.
    if (!mayEditCards()) {
        // Only what belongs to the user: the personal lists and the disabled boxes.
        CardRecord& card = store.Cards[selected_];
        card.ListBits = (card.ListBits & ~kPrivateListMask) | (edit_.ListBits & kPrivateListMask);
        card.OffBits = edit_.OffBits;
        study_.StatsDirty = true;
        cardChanged_ = false;
        return out;
    }

    const CardRecord& stored = store.Cards[selected_];
    // Only text, clue or attribute changes lead to the clash check; list and OffBits changes are
    // stored directly.
    const bool content = fieldText(stored.Side1) != fieldText(edit_.Side1) ||
                         fieldText(stored.Side2) != fieldText(edit_.Side2) ||
                         fieldText(stored.Clue) != fieldText(edit_.Clue) || stored.AttrBits != edit_.AttrBits;
    bool keep = true;
    if (content) {
        // Each other card of equal side 1 ignoring case is shown in turn; All updates both cards
        // from the dialog and goes on, any other answer ends the loop and drops the edit.
        for (int i = 0; i < store.cardCount() && keep; ++i) {
            if (i == selected_ || !equalIgnoringCase(fieldText(store.Cards[i].Side1), fieldText(edit_.Side1)))
                continue;
            ExistQuestion q;
            q.form = ExistForm::CardBeingModified;
            q.preExisting = groupOf(store.Cards[i]);
            q.entered = groupOf(edit_);
            if (questions.askPreExisting(q) == CardAnswer::All) {
                takeGroup(store.Cards[i], q.preExisting, store.Side1Lang, store.Side2Lang);
                takeGroup(edit_, q.entered, store.Side1Lang, store.Side2Lang);
            } else {
                keep = false;
            }
        }
    }
    // On a cancel the selected card stays as stored, while cards already updated by All answers
    // earlier in the loop keep those updates.
    if (keep)
        store.Cards[selected_] = edit_;
    else
        out.status = EditStatus::Cancelled;
    cardChanged_ = false;
    markPresentCards();
    cardsChanged();
    return out;
}

EditOutcome CardEditor::leaveCard(const CardFields& fields, CardQuestions& questions)
{
    // In create mode the card is stored by create instead, so leaving it saves nothing.
    if (!cardChanged_ || createMode_)
        return {EditStatus::Unchanged, CardAnswer::None};
    return modify(fields, questions);
}

// ---- creating --------------------------------------------------------------------

EditOutcome CardEditor::newCard(const CardFields& pending, CardQuestions& questions)
{
    EditOutcome out;
    if (!mayEditCards()) {
        out.status = EditStatus::NotAllowed;
        return out;
    }
    // A pending change is saved first; its status is then replaced by TableFull or Done while its
    // answer is kept.
    if (cardChanged_)
        out = createMode_ ? create(pending, questions) : modify(pending, questions);
    if (study_.store.cardCount() >= kMaxCards) {
        out.status = EditStatus::TableFull;
        return out;
    }
    createMode_ = true;
    cardChanged_ = false;
    mergePending_ = false;
    out.status = EditStatus::Done;
    return out;
}

EditOutcome CardEditor::create(const CardFields& fields, CardQuestions& questions)
{
    EditOutcome out;
    CardStore& store = study_.store;
    if (!mayEditCards()) {
        out.status = EditStatus::NotAllowed;
        return out;
    }
    if (store.cardCount() >= kMaxCards) {
        out.status = EditStatus::TableFull;
        return out;
    }
    // The sides are tested after cleaning, so a side that starts with a NUL byte counts as empty.
    if (cardText(fields.side1, kTextField - 1).empty() || cardText(fields.side2, kTextField - 1).empty()) {
        out.status = EditStatus::Unchanged;
        return out;
    }
    sortBySide1(store.Cards); // AddCard searches the table in SortKey1 order
    refind();
    collect(fields);
    // AddCard passes over the card whose number equals this one, so the card created just before
    // is not asked about again.
    edit_.CardNo = store.LastCardNo;
    bool applyAll = false;
    cardChanged_ = false;
    // One card: no apply-to-all box and applyAll false, so every same-text card is asked about.
    const AddResult r = AddCard(store, edit_, CardAnswer::All, applyAll, false, questions);
    out.answer = r.answer;
    if (r.answer == CardAnswer::Cancel) {
        out.status = EditStatus::Cancelled;
    } else if (r.full) {
        out.status = EditStatus::TableFull;
    } else {
        select(store.Cards[r.index].CardNo);
        cardsChanged();
    }
    markPresentCards();
    endCreateMode();
    return out;
}

void CardEditor::endCreateMode()
{
    createMode_ = false;
    cardChanged_ = false;
}

// ---- lists -----------------------------------------------------------------------

EditOutcome CardEditor::toggleList()
{
    EditOutcome out;
    const uint32_t bit = selectedListBit();
    // Toggling needs a chosen single list and a selected stored card.
    if (bit == 0 || selected_ < 0 || createMode_) {
        out.status = EditStatus::NoCard;
        return out;
    }
    const bool personal = (bit & kPrivateListMask) != 0;
    if (!mayEditCards() && !personal) {
        out.status = EditStatus::NotAllowed;
        return out;
    }
    cardChanged_ = false;
    // XOR flips membership: a card in the list leaves it, one outside joins it.
    study_.store.Cards[selected_].ListBits ^= bit;
    study_.store.CardsDirty = true;
    if (personal)
        study_.StatsDirty = true; // the personal lists live in the statistics file
    return out;
}

// ---- removing --------------------------------------------------------------------

std::string CardEditor::removeQuestion() const
{
    // With a merge pair pending the question names the pair's upper card, which remove then
    // deletes.
    const int index = mergePending_ ? mergeUpper() : selected_;
    if (index < 0)
        return {};
    const CardRecord& c = study_.store.Cards[index];
    return "This will permanently remove this record from the file\n\rand it will no longer be accessible in any "
           "list.\n\n\rRemove: " +
           std::string(fieldText(c.Side1)) + "   ---   " + std::string(fieldText(c.Side2));
}

EditOutcome CardEditor::remove()
{
    EditOutcome out;
    if (!mayEditCards()) {
        out.status = EditStatus::NotAllowed;
        return out;
    }
    if (mergePending_) {
        // Removing during a pending merge removes the pair's upper card and drops the pair.
        select(pairUpper_);
        mergePending_ = false;
    }
    if (selected_ < 0 || createMode_) {
        out.status = EditStatus::NoCard;
        return out;
    }
    std::vector<CardRecord>& cards = study_.store.Cards;
    cards.erase(cards.begin() + selected_);
    cardChanged_ = false;
    markPresentCards();
    // The removed card's row goes; the first row is selected.
    load(cards.empty() ? -1 : 0);
    cardsChanged();
    return out;
}

// ---- merging ---------------------------------------------------------------------

bool CardEditor::selectDuplicateRow(const std::vector<int>& rows, int row)
{
    const CardStore& store = study_.store;
    // Rows count from 1 into `rows`, whose entries are card indexes; a row off the list or an
    // index off the table gives -1.
    const auto cardAt = [&](int r) -> int {
        if (r < 1 || r > static_cast<int>(rows.size()))
            return -1;
        const int index = rows[r - 1];
        return index >= 0 && index < store.cardCount() ? index : -1;
    };
    const int upper = cardAt(row);
    const int lower = cardAt(row + 1);
    // A pair forms only in the duplicate-cards list, from the clicked row and the row below when
    // their side-1 texts match ignoring case; it is held by CardNo so it outlasts reordering.
    if (singleListChoice_ == kDuplicateCards && upper >= 0 && lower >= 0 &&
        equalIgnoringCase(fieldText(store.Cards[upper].Side1), fieldText(store.Cards[lower].Side1))) {
        mergePending_ = true;
        pairUpper_ = store.Cards[upper].CardNo;
        pairLower_ = store.Cards[lower].CardNo;
        load(upper);
        return true;
    }
    mergePending_ = false;
    pairUpper_ = pairLower_ = 0;
    load(upper);
    return false;
}

int CardEditor::mergeUpper() const
{
    return mergePending_ ? findCard(pairUpper_) : -1;
}

int CardEditor::mergeLower() const
{
    return mergePending_ ? findCard(pairLower_) : -1;
}

EditOutcome CardEditor::mergePair(CardQuestions& questions)
{
    EditOutcome out;
    if (!mayEditCards()) {
        out.status = EditStatus::NotAllowed;
        return out;
    }
    const int a = mergeUpper();
    const int b = mergeLower();
    // A pair whose numbers no longer resolve, or resolve to one card, is not merged.
    if (a < 0 || b < 0 || a == b) {
        out.status = EditStatus::NoCard;
        return out;
    }
    CardStore& store = study_.store;
    // Without a dialog the join runs with No.
    CardAnswer answer = CardAnswer::No;
    MergeProposal proposal = makeMergeProposal(store.Cards[a], store.Cards[b]);
    if (mergeNeedsDialog(store.Cards[a], store.Cards[b])) {
        answer = questions.askMerge(proposal);
        // Any answer but Yes, No or All returns before either card is touched.
        if (answer != CardAnswer::Yes && answer != CardAnswer::No && answer != CardAnswer::All) {
            out.status = EditStatus::Cancelled;
            out.answer = CardAnswer::Cancel;
            return out;
        }
        applyMergeChoice(store, a, b, answer, proposal);
    }
    out.answer = answer;
    // The CardNo of the card left by the join becomes the selection.
    const uint32_t kept = joinMergedCards(store, a, b, answer);
    mergePending_ = false;
    pairUpper_ = pairLower_ = 0;
    select(kept);
    cardChanged_ = false;
    markPresentCards();
    cardsChanged();
    return out;
}

// ---- copying ---------------------------------------------------------------------

CopyOutcome CardEditor::copyRows(const std::vector<int>& sourceIndexes, bool swap, uint32_t listBits,
                                 CardQuestions& questions)
{
    CopyOutcome out;
    if (!mayEditCards()) {
        out.status = EditStatus::NotAllowed;
        return out;
    }
    CardStore& store = study_.store;
    sortBySide1(store.Cards); // AddCard searches the table in SortKey1 order
    refind();
    bool applyAll = false;
    // The apply-to-all box is offered only when more than one row is copied.
    const bool applyAllShown = sourceIndexes.size() > 1;
    CardAnswer existAnswer = CardAnswer::None; // ExistAnswer
    uint32_t last = 0;
    const int total = static_cast<int>(sourceIndexes.size());
    for (int k = 0; k < total; ++k) {
        // The limit is tested before each card; cards copied before it stop the loop stay stored.
        if (store.cardCount() >= kMaxCards) {
            out.status = EditStatus::TableFull;
            break;
        }
        const int index = sourceIndexes[k];
        if (index < 0 || index >= source_.count())
            continue;
        const SourceCard& s = source_.Cards[index];
        questions.copying(k, total, fieldText(s.Side1));
        if (s.Side1[0] == '\0' || s.Side2[0] == '\0') {
            ++out.skippedEmpty; // the card file cannot hold a card with an empty side
            continue;
        }
        CardRecord edit{};
        setField(edit.Side1, fieldText(swap ? s.Side2 : s.Side1));
        setField(edit.Side2, fieldText(swap ? s.Side1 : s.Side2));
        setField(edit.Clue, fieldText(s.Clue));
        // Only the low 16 bits of the source attributes carry over, split into AttrBits and
        // OffBits.
        setAttrWord(edit, static_cast<uint16_t>(s.AttrBits & 0xFFFF));
        edit.ListBits = listBits;
        edit.CardNo = store.LastCardNo;
        rebuildKeys(edit, store.Side1Lang, store.Side2Lang);

        // existAnswer hands the last real answer to the next AddCard as its default, so once
        // apply-to-all is ticked later cards repeat it.
        const AddResult r = AddCard(store, edit, existAnswer, applyAll, applyAllShown, questions);
        if (r.answer == CardAnswer::Yes || r.answer == CardAnswer::No || r.answer == CardAnswer::All)
            existAnswer = r.answer;
        if (r.answer == CardAnswer::Cancel) {
            out.cancelled = true;
            out.status = EditStatus::Cancelled;
            break;
        }
        if (r.full) {
            out.status = EditStatus::TableFull;
            break;
        }
        ++out.handled;
        // For No the index is the pre-existing card, so the selection ends on the card that took
        // the lists.
        last = store.Cards[r.index].CardNo;
        // stored counts only cards that were added or replaced; No just adds lists to a card
        // already there.
        if (r.answer != CardAnswer::No)
            ++out.stored;
        // The next search needs the table in SortKey1 order again.
        if (r.preExistingEdited)
            sortBySide1(store.Cards);
        else if (r.answer != CardAnswer::No)
            moveIntoPlace(store.Cards, r.index);
    }
    // With nothing handled last stays 0 and the selection is left as it was.
    if (last != 0)
        select(last);
    markPresentCards();
    cardsChanged();
    endCreateMode();
    return out;
}

EditorButtonInputs CardEditor::buttonInputs(int page, bool sourceRowHoldsCard) const
{
    EditorButtonInputs in;
    in.page = page;
    in.createMode = createMode_;
    in.cardChanged = cardChanged_;
    in.mergePending = mergePending_;
    in.mayEditCards = mayEditCards();
    in.cardSelected = selected_ >= 0;
    in.sourceRowHoldsCard = sourceRowHoldsCard;
    in.listsGridCards = static_cast<int>(source_.ListRows.size());
    in.singleListChoice = singleListChoice_;
    const uint32_t bit = selectedListBit();
    // True only with a card selected, a single list chosen, and that list's bit set on the card.
    in.cardInChosenList = selected_ >= 0 && bit != 0 && (study_.store.Cards[selected_].ListBits & bit) != 0;
    return in;
}

} // namespace ql
