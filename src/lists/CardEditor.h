#pragma once
// The card editor of the List Viewer's Modify Card page: the only place where
// single cards of the open card file are created, changed, removed, put into or
// out of a list, or merged with a duplicate, and where source cards are copied
// into the file. It holds the editor's state and works on the session's card
// table; the window shows what the editor holds and asks the user the
// questions the editor puts through CardQuestions.
//
// While the viewer is open the card table is kept in SortKey1 order; every
// operation that changes it marks the present source cards again (which sorts
// it), keeps the selection on its card by card number, and marks the card
// file (and, where per-user data changed, the statistics) as changed.
#include "data/Study.h"
#include "lists/CardQuestions.h"
#include "lists/EditorButtons.h"
#include "lists/SourceTable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ql {

// What the editor's controls hold: the two text boxes, the clue, the 16
// attribute and disabled boxes and the 32 list boxes.
struct CardFields {
    std::string side1;     // code page 1252, as typed
    std::string side2;
    std::string clue;
    uint16_t attrWord = 0; // AttrBits in the low byte, OffBits in the high byte
    uint32_t listBits = 0;
    uint32_t cardNo = 0;   // labIdNo (shown only)
};

enum class EditStatus {
    Done,
    Unchanged,  // nothing to store (an empty table, an empty side, no pending edits)
    Cancelled,  // the user cancelled in a dialog; nothing of the edit was stored
    NotAllowed, // the account may not change this (viewer-only rules)
    TableFull,  // 10,000 cards: "Entry Error" (entryErrorText), nothing stored
    NoCard,     // no card selected (or no list chosen for Into / Out of List)
};

struct EditOutcome {
    EditStatus status = EditStatus::Done;
    CardAnswer answer = CardAnswer::None; // create and copy: the pre-existing card answer
};

struct CopyOutcome {
    EditStatus status = EditStatus::Done; // TableFull when the copy stopped at 10,000 cards
    int handled = 0;      // rows taken through AddCard
    int stored = 0;       // of them stored as new cards (or in place of a pre-existing card)
    int skippedEmpty = 0; // source cards with an empty side, which a card file cannot hold
    bool cancelled = false;
};

class CardEditor {
public:
    CardEditor(Study& study, SourceTable& source);

    // ---- state
    int selectedCard() const { return selected_; } // SelectedCard: index in the card table, -1 for none
    uint32_t selectedCardNo() const;
    bool createMode() const { return createMode_; }
    bool cardChanged() const { return cardChanged_; }
    bool mergePending() const { return mergePending_; }
    int singleListChoice() const { return singleListChoice_; }
    uint32_t selectedListBit() const;
    const CardRecord& editCard() const { return edit_; }
    bool mayEditCards() const { return study_.mayEditCards(); }

    // The window is shown: the editor's state starts over and the Single List
    // page shows the highest active list; the present cards are marked (the
    // table is sorted by SortKey1).
    void show();
    // The Single List page's choice (cbList2) changed.
    void setSingleListChoice(int choice);
    // Marks the present source cards again, which sorts the card table by
    // SortKey1, and finds the selected card again: after a source file was read
    // or imported, and after anything else sorted the table (a language change).
    void markPresentCards();

    // Loads a card (an index, or -1 for the empty card) into the editor: it
    // becomes SelectedCard; CardChanged becomes CreateMode. Returns what the
    // controls show.
    CardFields load(int index);
    CardFields loadCardNo(uint32_t cardNo) { return load(findCard(cardNo)); }
    // The controls of a card, or of the empty card for -1.
    CardFields fieldsOf(int index) const;
    // The inputs as "New" and "Clear" leave them: empty texts and clue, no
    // attribute, and the chosen Single List list checked, or the active lists
    // when none is chosen.
    CardFields clearedFields() const;

    // SetCardModify: a text box or check box changed. No change is pending
    // while either text is empty.
    void reportChange(const CardFields& fields);
    // Collects the controls into EditCard: texts and clue cut to their
    // fields, keys rebuilt with the selected card's number.
    void collect(const CardFields& fields);

    // "Modify": stores the edits of the selected card. A changed card whose
    // side-1 text equals other cards' asks about each of them ("Card Being
    // Modified"); Cancel drops the edit. Viewer-only accounts store only the
    // personal lists and the disabled boxes.
    EditOutcome modify(const CardFields& fields, CardQuestions& questions);
    // A grid click, a page change or "New" leaves a card with pending edits:
    // stores them as "Modify" does (nothing when no edits are pending or when
    // creating).
    EditOutcome leaveCard(const CardFields& fields, CardQuestions& questions);
    // "New": stores pending edits (as "Modify", or as "Create" while creating),
    // then starts create mode unless the table is full. The window then shows
    // clearedFields().
    EditOutcome newCard(const CardFields& pending, CardQuestions& questions);
    // "Create": adds the entered card through AddCard (default answer All)
    // and ends create mode; the stored card, or for No the pre-existing one,
    // is selected.
    EditOutcome create(const CardFields& fields, CardQuestions& questions);
    // "Cancel" in create mode: create mode ends; the window loads the selected
    // card again.
    void endCreateMode();

    // "Into List" / "Out of List": the chosen Single List list's bit of the
    // selected card is toggled; pending edits are dropped.
    EditOutcome toggleList();

    // "Remove": the question (text; caption "Confirm", Yes/No), then the
    // removal on Yes. A selected duplicate pair shrinks to its upper card.
    std::string removeQuestion() const;
    EditOutcome remove();

    // A row (from 1) of the Single List page was clicked while it shows
    // "Duplicate Cards": when the next row holds a card of the same side-1
    // text, the two make a pending merge pair (true) and the upper card is
    // selected; otherwise the pair is dropped and the card of the row is loaded.
    bool selectDuplicateRow(const std::vector<int>& rows, int row);
    // The pending pair's upper and lower card (indexes), -1 when none.
    int mergeUpper() const;
    int mergeLower() const;
    // "Merge": keeps one card of the pending pair (asking in the merge dialog
    // when the side-2 texts or clues differ), gives it the other's lists and
    // attribute bits, and removes the other.
    EditOutcome mergePair(CardQuestions& questions);

    // "Copy" (a range of source rows) and the copy list dialog: each source
    // card (by index into the source table) goes through AddCard with its
    // texts (swapped when `swap`), clue and attribute word and `listBits`,
    // answering alike while the user's apply-to-all box is checked. Stops at
    // 10,000 cards and at Cancel; cards copied before stay.
    CopyOutcome copyRows(const std::vector<int>& sourceIndexes, bool swap, uint32_t listBits, CardQuestions& questions);

    // The state the button function needs, from the editor's side.
    EditorButtonInputs buttonInputs(int page, bool sourceRowHoldsCard) const;

private:
    int findCard(uint32_t cardNo) const;
    void select(uint32_t cardNo);
    void refind();
    void cardsChanged(bool statsToo = true);

    Study& study_;
    SourceTable& source_;
    CardRecord edit_{};
    int selected_ = -1;
    uint32_t selectedNo_ = 0;
    bool createMode_ = false;
    bool cardChanged_ = false;
    bool mergePending_ = false;
    uint32_t pairUpper_ = 0; // CardNo of the pending pair's cards
    uint32_t pairLower_ = 0;
    int singleListChoice_ = 0;
};

// "Entry Error": the card table holds 10,000 cards.
std::string entryErrorText();
inline constexpr std::string_view kEntryErrorCaption = "Entry Error";

} // namespace ql
