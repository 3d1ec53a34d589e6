#pragma once
// Every card that enters the open card file passes through AddCard: it looks
// for cards with the same side-1 text and lets the user decide, card by card,
// in the pre-existing card dialog.
#include "data/CardFile.h"
#include "lists/CardQuestions.h"

namespace ql {

struct AddResult {
    CardAnswer answer = CardAnswer::None;
    int index = -1;                 // the stored card (None, Yes, All) or the pre-existing card (No); -1 after Cancel
    bool preExistingEdited = false; // the dialog wrote its left group into a pre-existing card (its keys changed)
    bool full = false;              // a new card was due but the table holds kMaxCards cards: nothing stored
};

// Adds `edit` to `store`, whose cards are in SortKey1 order. `edit` carries the
// number of the card added last (LastCardNo) as its CardNo, and its keys.
//
// Cards of the same side-1 text are found from the first card whose key
// without the number tail equals edit's (and the cards before it of the same
// text ignoring case):
// - a card with exactly the same texts, clue and attributes takes edit's
//   lists, and the answer is No without a question;
// - otherwise every card whose side-1 text equals edit's exactly is visited:
//   the card added last is passed over (two new cards of one text are both
//   kept); while `applyAll` is set the card takes the answer the user gave
//   last (at first `defaultAnswer`) without a question; any other card is
//   shown in the dialog. The visit stops at the first answer other than None
//   and All.
// Then: No adds edit's lists to the visited card; Cancel stores nothing; None,
// Yes and All store edit under the next card number (LastCardNo grows) with its
// run-time fields cleared and its keys rebuilt for that number: Yes in place
// of the visited card, None and All after the last card. The caller checks the
// 10,000-card limit first; a card that would still go beyond it is not stored
// (`full`).
AddResult AddCard(CardStore& store, CardRecord& edit, CardAnswer defaultAnswer, bool& applyAll, bool applyAllShown,
                  CardQuestions& questions);

// Moves card `index` to its place in SortKey1 order, the others being in that
// order already; returns its new index.
int moveIntoPlace(std::vector<CardRecord>& cards, int index);

} // namespace ql
