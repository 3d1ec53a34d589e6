/*
 * Works out what the List Viewer's card-file grids show and which row they select, and runs the
 * two text searches. singleListRows sets ListRowInGrid on every card. CardSearch later reads that
 * field to tell whether its last hit also appears on the Single List page. The duplicate row and
 * count logic compare only neighbouring cards, so they rely on the SortKey1 order the card table
 * keeps while the viewer is open.
 */
#include "lists/CardRows.h"

#include "lists/CardCompare.h"

#include <algorithm>

namespace ql {

int highestActiveList(uint32_t activeLists)
{
    // Scans from bit 31 down, so the first set bit found is the highest. For example, activeLists
    // 0b1010 gives 3.
    for (int k = kListCount - 1; k >= 0; --k)
        if (activeLists & (1u << k))
            return k;
    return 0;
}

std::vector<std::string> singleListChoices(const ListNameTable& names)
{
    std::vector<std::string> items;
    // Room for one entry per list name plus the two extra choices.
    items.reserve(kListCount + 2);
    for (const ListName& n : names)
        items.emplace_back(listNameText(n));
    items.emplace_back("Orphan Cards");
    items.emplace_back("Duplicate Cards");
    return items;
}

namespace {

bool sameSide1(const CardRecord& a, const CardRecord& b)
{
    return equalIgnoringCase(fieldText(a.Side1), fieldText(b.Side1));
}

} // namespace

std::vector<int> singleListRows(CardStore& store, int choice)
{
    std::vector<int> rows;
    const uint32_t bit = selectedListBit(choice);
    const int n = store.cardCount();
    // A card is shown for Duplicate Cards when it matches either neighbour. This flag carries the
    // "matches the next" result into the following step.
    bool previousShown = false; // the card before had the same side-1 text as this one
    for (int i = 0; i < n; ++i) {
        CardRecord& c = store.Cards[i];
        bool shown;
        if (choice >= 0 && choice < kListCount) {
            shown = (c.ListBits & bit) != 0;
        } else if (choice == kOrphanCards) {
            shown = c.ListBits == 0;
        } else {
            // For side-1 texts "Haus", "haus", "Hund": i=0 matches its next card and is shown. i=1
            // has no match ahead but previousShown is true, so it is shown. i=2 matches neither
            // and is hidden.
            const bool withNext = i + 1 < n && sameSide1(c, store.Cards[i + 1]);
            shown = withNext || previousShown;
            previousShown = withNext;
        }
        if (shown) {
            rows.push_back(i);
            // Rows are 1-based, so 0 is free to mean "not on this page".
            c.ListRowInGrid = static_cast<uint32_t>(rows.size());
        } else {
            c.ListRowInGrid = 0;
        }
    }
    return rows;
}

int countRepeatedCards(const CardStore& store)
{
    int count = 0;
    // Each adjacent equal pair counts once. A run of three cards that are equal on both sides
    // therefore counts 2.
    for (int i = 1; i < store.cardCount(); ++i) {
        const CardRecord& a = store.Cards[i - 1];
        const CardRecord& b = store.Cards[i];
        if (sameSide1(a, b) && equalIgnoringCase(fieldText(a.Side2), fieldText(b.Side2)))
            ++count;
    }
    return count;
}

int countInfinitives(const CardStore& store)
{
    return static_cast<int>(
        std::count_if(store.Cards.begin(), store.Cards.end(), [](const CardRecord& c) { return c.AttrBits & AttrVerb; }));
}

int findCardNo(const CardStore& store, uint32_t cardNo)
{
    // CardNo 0 is the "no card" value, so it never matches a stored card.
    if (cardNo == 0)
        return -1;
    for (int i = 0; i < store.cardCount(); ++i)
        if (store.Cards[i].CardNo == cardNo)
            return i;
    return -1;
}

int rowToSelect(const std::vector<int>& rows, const CardStore& store, uint32_t keep, uint32_t before, int previousRow)
{
    // `keep` is tried before `before`. A 0 number is skipped. The index bounds check skips rows
    // that no longer name a card.
    for (uint32_t wanted : {keep, before}) {
        if (wanted == 0)
            continue;
        for (size_t r = 0; r < rows.size(); ++r)
            if (rows[r] >= 0 && rows[r] < store.cardCount() && store.Cards[rows[r]].CardNo == wanted)
                return static_cast<int>(r) + 1;
    }
    if (previousRow >= 1 && previousRow <= static_cast<int>(rows.size()))
        return previousRow;
    return 1;
}

int rowAfterMerge(int row, int rowCount)
{
    if (row >= 1 && row <= rowCount)
        return row;
    // For row 7 and rowCount 5, row 7 is gone, so it falls back to row 5. For row 9 and rowCount
    // 5, neither 9 nor 7 exists, so it falls back to row 1.
    if (row - 2 >= 1 && row - 2 <= rowCount)
        return row - 2;
    return 1;
}

std::vector<int> entireFileRows(const CardStore& store)
{
    std::vector<int> rows(store.Cards.size());
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i] = static_cast<int>(i);
    return rows;
}

// ---- searches --------------------------------------------------------------------

std::string searchEndText(std::string_view searched)
{
    // The searched text is cut to the same length the search itself uses.
    return "Reached End of File.\n\rNot Found: " + std::string(searched.substr(0, kTextField - 1));
}

namespace {

bool holds(const char (&field)[kTextField], std::string_view text)
{
    return fieldText(field).find(text) != std::string_view::npos;
}

} // namespace

void SourceSearch::reset()
{
    position_ = -1;
    pending_ = -1;
}

void SourceSearch::setPosition(int index)
{
    position_ = index;
    pending_ = -1;
}

SearchStep SourceSearch::next(const SourceTable& table, std::string_view text)
{
    SearchStep step;
    // A hit from the last click that also appears on the Lists page (ListRow > 0) is shown there
    // now. The search does not advance, and the pending mark is then spent.
    if (pending_ >= 0 && pending_ < table.count() && table.Cards[pending_].ListRow > 0) {
        step.kind = SearchStep::ShowInList;
        step.index = pending_;
        step.page = kListsPage;
        step.row = table.Cards[pending_].ListRow;
        pending_ = -1;
        return step;
    }
    // Cleared here so a hit that is not on the Lists page does not keep blocking later clicks.
    pending_ = -1;
    text = text.substr(0, std::min<size_t>(text.size(), kTextField - 1));
    for (int i = std::max(position_ + 1, 0); i < table.count(); ++i) {
        const SourceCard& c = table.Cards[i];
        if (holds(c.Side1, text) || holds(c.Side2, text)) {
            position_ = i;
            pending_ = i;
            step.kind = SearchStep::Found;
            step.index = i;
            step.page = c.Category;
            step.row = c.CategoryRow;
            return step;
        }
    }
    // No hit up to the end, so the position restarts. The next click searches from the top, and
    // the default step reports EndOfTable.
    position_ = -1;
    return step;
}

void CardSearch::reset()
{
    position_ = -1;
    pending_ = -1;
}

void CardSearch::setPosition(int index)
{
    position_ = index;
    // Selecting the Found card loads it into the editor, which calls this with the same index.
    // Keeping pending_ then lets the next click still show it on the Single List page.
    if (index != pending_)
        pending_ = -1;
}

SearchStep CardSearch::next(const CardStore& store, std::string_view text)
{
    SearchStep step;
    if (pending_ >= 0 && pending_ < store.cardCount() && store.Cards[pending_].ListRowInGrid > 0) {
        step.kind = SearchStep::ShowInList;
        step.index = pending_;
        // Page 1 is the Single List page.
        step.page = 1;
        step.row = static_cast<int>(store.Cards[pending_].ListRowInGrid);
        pending_ = -1;
        return step;
    }
    pending_ = -1;
    text = text.substr(0, std::min<size_t>(text.size(), kTextField - 1));
    for (int i = std::max(position_ + 1, 0); i < store.cardCount(); ++i) {
        const CardRecord& c = store.Cards[i];
        if (holds(c.Side1, text) || holds(c.Side2, text)) {
            position_ = i;
            pending_ = i;
            step.kind = SearchStep::Found;
            step.index = i;
            // The Entire File page shows the table in order, so the grid row is the index plus 1.
            step.page = 0;
            step.row = i + 1;
            return step;
        }
    }
    position_ = -1;
    return step;
}

void sortBackByCardNo(CardStore& store)
{
    sortByCardNo(store.Cards);
}

} // namespace ql
