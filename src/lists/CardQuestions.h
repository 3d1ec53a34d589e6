#pragma once
// The questions the card editor asks the user while it changes the open card
// file: the pre-existing card dialog (TExistBox), the merge dialog (TMergeBox)
// and the progress of a copy. The windows implement CardQuestions; tests
// answer from a script.
#include "data/CardRecord.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace ql {

// Results of the two dialogs, with the values of the message-box results.
// AddCard also answers None when no card with the same side-1 text exists.
enum class CardAnswer : int {
    None = 0,
    Cancel = 2, // "Cancel Entry" / "Cancel Changes" / "Cancel Merge"
    Yes = 6,    // "Use New" / "Use Card B"
    No = 7,     // "Use PreExisting" / "Use Card A"
    All = 8,    // "Use Both" / "Keep Changes" / "Use Merged Form"
};

// One editable group of a dialog: a card's texts, clue, number and its eight
// attribute bits (the disabled bits and the lists are not shown and stay).
struct CardGroup {
    std::string side1;    // code page 1252
    std::string side2;
    std::string clue;
    uint8_t attrBits = 0; // Feminine .. Infinitive Form, AttrBits bits 0-7
    uint32_t cardNo = 0;
};
CardGroup groupOf(const CardStored& card);
// Writes a group the user chose back into a card: texts (at most 35
// characters) and clue (at most 3), control characters made blanks, the eight
// attribute bits, and both keys rebuilt. A side left empty in the dialog keeps
// the card's text (a card with an empty side cannot be stored).
void takeGroup(CardRecord& card, const CardGroup& group, int side1Lang, int side2Lang);

// The pre-existing card dialog. NewCardEntered when a card is created or
// copied (all four buttons); CardBeingModified when a changed card's side-1
// text equals another card's (only "Keep Changes" = All and "Cancel Changes").
enum class ExistForm { NewCardEntered, CardBeingModified };
struct ExistQuestion {
    ExistForm form = ExistForm::NewCardEntered;
    CardGroup preExisting;      // left: "Use PreExisting" (No) and "Use Both" (All) take it over
    CardGroup entered;          // right: "Use New" (Yes) and "Use Both" (All) take it over
    bool applyAllShown = false; // cbApplyAll is offered (a copy of several cards; the dialog is taller)
    bool applyAll = false;      // cbApplyAll: checked by the user to answer the rest of the copy alike
};

// The merge dialog: card A (upper row), card B (lower row) and the proposed
// merged form, each editable. No keeps A, Yes keeps B, All keeps A in the
// merged form, Cancel merges nothing.
struct MergeProposal {
    CardGroup a;
    CardGroup b;
    CardGroup merged;
};

class CardQuestions {
public:
    virtual ~CardQuestions() = default;
    // Shows the pre-existing card dialog; the user's edits stay in `question`
    // (both groups and applyAll) and are taken over as the answer says.
    virtual CardAnswer askPreExisting(ExistQuestion& question) = 0;
    // Shows the merge dialog; the chosen group's edits stay in `proposal`.
    virtual CardAnswer askMerge(MergeProposal& proposal) = 0;
    // A copy of source rows is at row `done` (0-based) of `total`, copying the
    // card whose side-1 text is `side1` (the copy list dialog's progress bar
    // and "Now Copying :" label).
    virtual void copying(int done, int total, std::string_view side1)
    {
        (void)done;
        (void)total;
        (void)side1;
    }
};

} // namespace ql
