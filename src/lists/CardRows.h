#pragma once
// What the List Viewer's grids of the open card file show (the Entire File
// page shows the card table in its order; the Single List page a list, the
// orphans or the duplicates), the two searches, and putting the card table
// back in card-number order when the viewer closes.
#include "data/CardFile.h"
#include "lists/SourceTable.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ql {

// The Single List page's choices (cbList2): lists 0..31, then these two.
inline constexpr int kOrphanCards = 32;    // "Orphan Cards": cards in no list
inline constexpr int kDuplicateCards = 33; // "Duplicate Cards"

// SelectedListBit: the bit of the chosen list, 0 for the orphans and duplicates.
inline uint32_t selectedListBit(int choice) { return choice >= 0 && choice < kListCount ? 1u << choice : 0u; }

// The choice the page opens with: the highest-numbered active list, 0 when none.
int highestActiveList(uint32_t activeLists);

// cbList2's items: the 32 list names, "Orphan Cards", "Duplicate Cards".
std::vector<std::string> singleListChoices(const ListNameTable& names);

// The cards the Single List page shows for `choice`, in table order: the
// cards of a list, the cards in no list, or every card whose next card has the
// same side-1 text ignoring case together with that card (the table is in
// SortKey1 order while the viewer is open, so each run of duplicates shows
// whole). ListRowInGrid of every card is set (0 when not shown).
std::vector<int> singleListRows(CardStore& store, int choice);

// Cards whose side-1 and side-2 texts both equal those of the card before them,
// ignoring case (the list dialog's "Duplicates").
int countRepeatedCards(const CardStore& store);
// Cards with the infinitive bit (status panel 8 and the list dialog).
int countInfinitives(const CardStore& store);
// Index of the card with this number; -1 when none.
int findCardNo(const CardStore& store, uint32_t cardNo);

// The row (from 1) a grid of the open file selects after it is refilled:
// the row of card `keep` (a CardNo, 0 for none), else of card `before`, else
// `previousRow` while it still shows a card, else row 1. `rows` lists the
// table indexes the grid shows (for the Entire File page: every card).
int rowToSelect(const std::vector<int>& rows, const CardStore& store, uint32_t keep, uint32_t before,
                int previousRow);
// The Single List row selected after a merge: the same row, or two rows up
// when the list now ends before it, or row 1.
int rowAfterMerge(int row, int rowCount);
// The Entire File page's rows: every card in table order.
std::vector<int> entireFileRows(const CardStore& store);

// ---- searches --------------------------------------------------------------------

// One click of a Search button.
struct SearchStep {
    enum Kind {
        Found,       // the next card holding the text: select `row` on page `page`
        ShowInList,  // the previous hit again, on the Lists / Single List page at `row`
        EndOfTable,  // nothing more: "Reached End of File." (searchEndText); the next click starts over
    };
    Kind kind = EndOfTable;
    int index = -1; // the card (source or card-table index)
    int page = 0;   // source search: the category page of a hit, 4 for the Lists page
    int row = 0;    // row of that page's grid, from 1
};

// The message at the end of the table: "Reached End of File.\n\rNot Found: ..."
std::string searchEndText(std::string_view searched);

// Searching the source (btnSearch1): cards whose side-1 or side-2 text holds
// the first 35 characters of the search text, case-sensitively. A hit also on
// the Lists page is shown there at the next click.
class SourceSearch {
public:
    static constexpr int kListsPage = 4;
    // The search text changed or the window is shown: start from the top.
    void reset();
    // A row of a source grid was clicked: go on after that card.
    void setPosition(int index);
    SearchStep next(const SourceTable& table, std::string_view text);

private:
    int position_ = -1;
    int pending_ = -1; // a hit not yet shown on the Lists page
};

// Searching the open file (btnSearch2): the same over the card table; a hit
// selects its Entire File row, and the next click shows it on the Single List
// page when it is shown there (ListRowInGrid).
class CardSearch {
public:
    void reset();
    // A card was loaded into the editor: go on after it (a hit that waits to
    // be shown on the Single List page keeps waiting when it is this card).
    void setPosition(int index);
    SearchStep next(const CardStore& store, std::string_view text);

private:
    int position_ = -1;
    int pending_ = -1;
};

// Closing the viewer: the card table goes back to card-number order. The
// caller rebuilds the drills' candidate lists (card indexes changed).
void sortBackByCardNo(CardStore& store);

} // namespace ql
