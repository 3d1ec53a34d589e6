/*
 * Adds a card to a table kept in SortKey1 order. AddCard finds the run of cards sharing edit's key
 * prefix or side-1 text, settles each clash through the CardQuestions dialog, and then merges
 * lists, replaces a card, appends, or stores nothing. moveIntoPlace restores the order after one
 * append with a single rotate, so a caller adding many cards keeps the table searchable without a
 * full sort.
 */
#include "lists/AddCard.h"

#include "lists/CardCompare.h"

#include <algorithm>

namespace ql {

namespace {

// Lists, history and numbers are ignored, so an exact duplicate can only add its ListBits to the
// card already there.
bool sameEntry(const CardRecord& a, const CardRecord& b)
{
    return fieldText(a.Side1) == fieldText(b.Side1) && fieldText(a.Side2) == fieldText(b.Side2) &&
           fieldText(a.Clue) == fieldText(b.Clue) && a.AttrBits == b.AttrBits;
}

// Clears what a card carries only while the program runs or from an earlier
// life in the file.
void clearRunTimeFields(CardRecord& c)
{
    c.TextMark = 0;
    c.Reserved1[0] = c.Reserved1[1] = 0;
    std::fill(std::begin(c.Reserved2), std::end(c.Reserved2), uint8_t{0});
    c.History.fill(0);
    c.WorkListBits = 0;
    c.WorkAttrBits = 0;
    c.ListRowInGrid = 0;
    c.WorkBits = 0;
}

} // namespace

int moveIntoPlace(std::vector<CardRecord>& cards, int index)
{
    const auto it = cards.begin() + index;
    const CardRecord& card = *it;
    // Where the card belongs among the cards before it, or after it.
    if (index > 0 && side1Before(card, cards[index - 1])) {
        // upper_bound puts the card after any equal cards before it, e.g. keys [A,C,D,B] with
        // index 3: B goes to position 1, rotating [1,4) gives [A,B,C,D] and returns 1.
        const auto to = std::upper_bound(cards.begin(), it, card, side1Before);
        std::rotate(to, it, it + 1);
        return static_cast<int>(to - cards.begin());
    }
    if (index + 1 < static_cast<int>(cards.size()) && side1Before(cards[index + 1], card)) {
        const auto to = std::upper_bound(it + 1, cards.end(), card, side1Before);
        std::rotate(it, it + 1, to);
        // The cards passed over shift left by one, so the card lands just before `to`: keys
        // [A,D,B,C] with index 1 give to = 4, [A,B,C,D], and 3 is returned.
        return static_cast<int>(to - cards.begin()) - 1;
    }
    return index;
}

AddResult AddCard(CardStore& store, CardRecord& edit, CardAnswer defaultAnswer, bool& applyAll, bool applyAllShown,
                  CardQuestions& questions)
{
    AddResult result;
    std::vector<CardRecord>& cards = store.Cards;
    const int n = store.cardCount();
    const std::string_view side1 = fieldText(edit.Side1);
    // Keys end in a four-character card-number tail, so comparing only the prefix brings together
    // cards of the same text whatever their numbers.
    const size_t prefix = keyPrefixLength(edit.SortKey1);

    // The first card whose key without its tail equals edit's ...
    const auto first = std::lower_bound(cards.begin(), cards.end(), edit, [prefix](const CardRecord& c, const CardRecord& e) {
        return compareKeyPrefix(c.SortKey1, prefix, e.SortKey1) < 0;
    });
    int start = static_cast<int>(first - cards.begin());
    const auto samePrefix = [&](int i) { return compareKeyPrefix(cards[i].SortKey1, prefix, edit.SortKey1) == 0; };
    const auto sameText = [&](int i) { return equalIgnoringCase(fieldText(cards[i].Side1), side1); };

    CardAnswer answer = CardAnswer::None;
    int visited = -1;
    if (start < n && samePrefix(start)) {
        // ... and the cards before it of the same text ignoring case.
        while (start > 0 && sameText(start - 1))
            --start;
        int end = start;
        // The run goes on while either the key prefix or the case-blind side-1 text matches, so it
        // covers both ways a same-text card can sort.
        while (end < n && (samePrefix(end) || sameText(end)))
            ++end;

        for (int i = start; i < end; ++i) {
            // An exact duplicate ends the call with No and no question, even while applyAll is
            // set.
            if (sameEntry(cards[i], edit)) {
                cards[i].ListBits |= edit.ListBits;
                result.answer = CardAnswer::No;
                result.index = i;
                return result;
            }
        }

        CardAnswer remembered = defaultAnswer;
        for (int i = start; i < end; ++i) {
            CardRecord& card = cards[i];
            if (fieldText(card.Side1) != side1)
                continue; // another text of the same key, or of another letter case
            if (card.CardNo == edit.CardNo)
                continue; // the card added last
            CardAnswer a;
            if (applyAll) {
                a = remembered;
            } else {
                ExistQuestion q;
                q.form = ExistForm::NewCardEntered;
                q.preExisting = groupOf(card);
                q.entered = groupOf(edit);
                q.applyAllShown = applyAllShown;
                q.applyAll = applyAll;
                a = questions.askPreExisting(q);
                // None counts here too, so an unanswered dialog cancels rather than storing a
                // card.
                if (a != CardAnswer::Yes && a != CardAnswer::No && a != CardAnswer::All)
                    a = CardAnswer::Cancel; // the dialog closed some other way: take nothing
                if (applyAllShown)
                    applyAll = q.applyAll;
                // No writes the dialog's pre-existing group into that card, Yes writes the entered
                // group into edit, and All does both.
                if (a == CardAnswer::No || a == CardAnswer::All) {
                    takeGroup(card, q.preExisting, store.Side1Lang, store.Side2Lang);
                    result.preExistingEdited = true;
                }
                if (a == CardAnswer::Yes || a == CardAnswer::All)
                    takeGroup(edit, q.entered, store.Side1Lang, store.Side2Lang);
                if (a != CardAnswer::Cancel)
                    remembered = a;
            }
            answer = a;
            visited = i;
            // None and All go on to the next same-text card; Yes, No and Cancel stop with visited
            // at the card they answered.
            if (a != CardAnswer::None && a != CardAnswer::All)
                break;
        }
    }

    result.answer = answer;
    switch (answer) {
    case CardAnswer::Cancel:
        return result;
    case CardAnswer::No:
        cards[visited].ListBits |= edit.ListBits;
        result.index = visited;
        return result;
    case CardAnswer::None:
    case CardAnswer::Yes:
    case CardAnswer::All:
        break;
    }
    // Yes overwrites an existing slot and needs no room, so only an append is refused at
    // kMaxCards.
    if (answer != CardAnswer::Yes && n >= kMaxCards) {
        result.full = true;
        return result;
    }
    // The number is taken before the keys are rebuilt because buildSortKey uses CardNo for the key
    // tail.
    edit.CardNo = ++store.LastCardNo;
    clearRunTimeFields(edit);
    rebuildKeys(edit, store.Side1Lang, store.Side2Lang);
    if (answer == CardAnswer::Yes) {
        cards[visited] = edit;
        result.index = visited;
    } else {
        cards.push_back(edit);
        // n was read before push_back, so it is the new index; the table is out of SortKey1 order
        // until the caller re-sorts or calls moveIntoPlace.
        result.index = n;
    }
    return result;
}

} // namespace ql
