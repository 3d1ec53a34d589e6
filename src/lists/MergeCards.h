#pragma once
// Merging two cards of the same side-1 text (a pair of the Single List page's
// "Duplicate Cards"): the merge dialog's proposal (TMergeBox) and the join.
#include "data/CardFile.h"
#include "lists/CardQuestions.h"

namespace ql {

// The dialog is needed when the two side-2 texts or the two clues differ
// ignoring case; otherwise card A is kept without a question.
bool mergeNeedsDialog(const CardRecord& a, const CardRecord& b);

// Card A, card B and the merged form: A's side-1 text; A's side-2 text, or when
// B's differs (ignoring case) A's, "; " and B's cut to 35 characters; A's clue,
// or A's, a blank and B's cut to 3 characters; the attribute bits of both.
MergeProposal makeMergeProposal(const CardRecord& a, const CardRecord& b);

// Writes the group the answer chose into its card before the join: No A's
// group into A, Yes B's group into B, All the merged group into A (keys
// rebuilt; the disabled bits stay). Cancel writes nothing.
void applyMergeChoice(CardStore& store, int a, int b, CardAnswer answer, const MergeProposal& proposal);

// Keeps B for Yes and A otherwise: the kept card gains the other card's lists,
// attribute and disabled bits, and the other card is removed (the cards after
// it move up). Returns the kept card's number.
uint32_t joinMergedCards(CardStore& store, int a, int b, CardAnswer answer);

} // namespace ql
