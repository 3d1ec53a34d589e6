/*
 * Merges a pair of card-table entries. mergeNeedsDialog decides whether to ask, makeMergeProposal
 * builds the three groups offered, and applyMergeChoice writes the chosen group into a card.
 * joinMergedCards then folds the other card into the kept one and erases it. The last two take the
 * same answer and are called in that order with a and b still valid.
 */
#include "lists/MergeCards.h"

#include "lists/CardCompare.h"

namespace ql {

bool mergeNeedsDialog(const CardRecord& a, const CardRecord& b)
{
    return !equalIgnoringCase(fieldText(a.Side2), fieldText(b.Side2)) ||
           !equalIgnoringCase(fieldText(a.Clue), fieldText(b.Clue));
}

MergeProposal makeMergeProposal(const CardRecord& a, const CardRecord& b)
{
    MergeProposal p;
    p.a = groupOf(a);
    p.b = groupOf(b);
    p.merged = p.a;
    if (!equalIgnoringCase(p.a.side2, p.b.side2))
        p.merged.side2 = (p.a.side2 + "; " + p.b.side2).substr(0, kTextField - 1);
    if (!equalIgnoringCase(p.a.clue, p.b.clue))
        p.merged.clue = (p.a.clue + " " + p.b.clue).substr(0, sizeof a.Clue - 1);
    p.merged.attrBits = static_cast<uint8_t>(a.AttrBits | b.AttrBits);
    return p;
}

void applyMergeChoice(CardStore& store, int a, int b, CardAnswer answer, const MergeProposal& proposal)
{
    switch (answer) {
    case CardAnswer::No:
        takeGroup(store.Cards[a], proposal.a, store.Side1Lang, store.Side2Lang);
        break;
    case CardAnswer::Yes:
        takeGroup(store.Cards[b], proposal.b, store.Side1Lang, store.Side2Lang);
        break;
    case CardAnswer::All:
        takeGroup(store.Cards[a], proposal.merged, store.Side1Lang, store.Side2Lang);
        break;
    case CardAnswer::None:
    case CardAnswer::Cancel:
        break;
    }
}

uint32_t joinMergedCards(CardStore& store, int a, int b, CardAnswer answer)
{
    // Yes keeps B. No, All, None and Cancel all keep A.
    const int keep = answer == CardAnswer::Yes ? b : a;
    const int drop = keep == a ? b : a;
    CardRecord& kept = store.Cards[keep];
    const CardRecord& other = store.Cards[drop];
    kept.ListBits |= other.ListBits;
    kept.AttrBits |= other.AttrBits;
    kept.OffBits |= other.OffBits;
    // The number is read before the erase, because removing an earlier card shifts the vector and
    // leaves `kept` referring to the wrong slot.
    const uint32_t number = kept.CardNo;
    // Cards after drop move up one, so any index above drop is one lower afterwards.
    store.Cards.erase(store.Cards.begin() + drop);
    return number;
}

} // namespace ql
