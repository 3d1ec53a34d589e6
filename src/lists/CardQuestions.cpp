/*
 * Moves a card between the stored form and the editable dialog group. groupOf copies texts, clue,
 * attribute bits and number out of a card. takeGroup writes a chosen group back.
 */
#include "lists/CardQuestions.h"

#include "lists/CardCompare.h"

namespace ql {

CardGroup groupOf(const CardStored& card)
{
    CardGroup g;
    g.side1 = std::string(fieldText(card.Side1));
    g.side2 = std::string(fieldText(card.Side2));
    g.clue = std::string(fieldText(card.Clue));
    g.attrBits = card.AttrBits;
    g.cardNo = card.CardNo;
    return g;
}

void takeGroup(CardRecord& card, const CardGroup& group, int side1Lang, int side2Lang)
{
    const std::string side1 = cardText(group.side1, kTextField - 1);
    const std::string side2 = cardText(group.side2, kTextField - 1);
    if (!side1.empty())
        setField(card.Side1, side1);
    if (!side2.empty())
        setField(card.Side2, side2);
    setField(card.Clue, cardText(group.clue, sizeof card.Clue - 1));
    card.AttrBits = group.attrBits;
    // The keys are rebuilt after the texts are set, so they follow the stored texts, including a
    // side that kept its old text.
    rebuildKeys(card, side1Lang, side2Lang);
}

} // namespace ql
