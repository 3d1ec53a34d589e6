/*
 * Works out the List Viewer's six button states from one EditorButtonInputs snapshot. Copy List is
 * set the same way on every page. The other buttons then take one of three sets of captions: a
 * source page, the editor in create mode, or the editor on an existing card. The Activate button
 * always comes from activateButton, but only on an existing card does it keep the enabled flag
 * computed there.
 */
#include "lists/EditorButtons.h"

namespace ql {

namespace {

constexpr int kListCount = 32;
constexpr int kDuplicates = 33;
constexpr int kFirstPersonalList = 24; // lists 25-32 (choices 24..31) belong to each user

ButtonState button(const char* caption, const char* hint, bool visible, bool enabled)
{
    return ButtonState{caption, hint, visible, enabled};
}

// btnActivate on the Modify Card page while a card is modified.
ButtonState activateButton(const EditorButtonInputs& in)
{
    // Choices 32 (orphans) and 33 (duplicates) are not lists, so listChosen is false for them.
    const bool listChosen = in.singleListChoice >= 0 && in.singleListChoice < kListCount;
    // Merge replaces Into/Out of List only when the duplicates choice is shown, a merge is pending
    // and the account may edit. It is enabled only while the selected card is unchanged.
    if (in.mayEditCards && in.mergePending && in.singleListChoice == kDuplicates)
        return button("Merge", "Merge These Two Cards Into One", true, in.cardSelected && !in.cardChanged);
    ButtonState b = in.cardInChosenList && listChosen
                        ? button("Out of List", "Remove This Card From \"Single List\" Tab Page", true, false)
                        : button("Into List", "Add This Card to the \"Single List\" Tab Page", true, false);
    // An account without edit rights may change only choices 24..31. For example, choice 10 stays
    // disabled and choice 26 is enabled, given a selected and unchanged card.
    b.enabled = listChosen && in.cardSelected && !in.cardChanged &&
                (in.mayEditCards || in.singleListChoice >= kFirstPersonalList);
    return b;
}

} // namespace

EditorButtons editorButtons(const EditorButtonInputs& in)
{
    EditorButtons b;
    // Copy List is visible only with edit rights and needs at least two cards on the Lists page.
    b.btnCopyList = button("Copy List", "Copy List Shown Below", in.mayEditCards, in.listsGridCards >= 2);

    if (in.page != kPageModify) {
        b.btnNew = button("Read", "Read a File of Cards", true, true);
        b.btnRemove = button("Import", "Import a Text File of Cards", true, true);
        b.btnRestore = button("Wizard #1", "Start Wizard Help Tour", true, true);
        b.btnModify = button("Copy", "Copy Card to Grid at Right", in.mayEditCards, in.sourceRowHoldsCard);
        b.btnActivate = activateButton(in);
        // Outside the editor, Activate keeps its caption but is always disabled.
        b.btnActivate.enabled = false;
        return b;
    }
    if (in.createMode) {
        b.btnNew = button("New", "Create a New Flash Card", in.mayEditCards, in.cardChanged);
        b.btnRemove = button("Cancel", "Cancel Input Mode", true, true);
        b.btnRestore = button("Clear", "Clear All Input Areas", true, in.cardChanged);
        b.btnModify = button("Create", "Copy Card to File", true, in.cardChanged);
        b.btnActivate = activateButton(in);
        // In create mode no card is being changed in place, so Activate is disabled here too.
        b.btnActivate.enabled = false;
        return b;
    }
    b.btnNew = button("New", "Create a New Flash Card", in.mayEditCards, true);
    b.btnRemove = button("Remove", "Remove This Card From File", in.mayEditCards, in.cardSelected);
    b.btnRestore = button("Restore", "UnDo Changes to This Card", true, in.cardChanged);
    b.btnModify = button("Modify", "Keep Changes to This Card", true, in.cardChanged);
    b.btnActivate = activateButton(in);
    return b;
}

} // namespace ql
