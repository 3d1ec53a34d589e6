#pragma once
// Captions, hints and states of the List Viewer's buttons for every page and
// editor mode: a pure function of the window's state, recomputed on every
// page change, every change report and after every operation.
#include <string>

namespace ql {

// The left page control's pages.
inline constexpr int kPageInfinitives = 0;
inline constexpr int kPageLists = 4;   // the last source page
inline constexpr int kPageModify = 5;  // the card editor

struct EditorButtonInputs {
    int page = kPageInfinitives;     // PageControl1
    bool createMode = false;
    bool cardChanged = false;
    bool mergePending = false;
    bool mayEditCards = false;
    bool cardSelected = false;       // SelectedCard >= 0
    bool sourceRowHoldsCard = false; // the current source page's selected row shows a card
    int listsGridCards = 0;          // cards shown on the Lists page
    int singleListChoice = 0;        // cbList2: 0..31 a list, 32 orphans, 33 duplicates
    bool cardInChosenList = false;   // the selected card is in the chosen list
};

struct ButtonState {
    std::string caption;
    std::string hint;
    bool visible = true;
    bool enabled = false;
    bool operator==(const ButtonState&) const = default;
};

struct EditorButtons {
    ButtonState btnNew;
    ButtonState btnRemove;
    ButtonState btnRestore;
    ButtonState btnModify;
    ButtonState btnActivate;
    ButtonState btnCopyList;
};

EditorButtons editorButtons(const EditorButtonInputs& in);

} // namespace ql
