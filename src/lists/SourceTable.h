#pragma once
// The List Viewer's source table: the cards of a second card file (by default
// the master file of the program language) or of an imported text file, shown
// on the left beside the open card file so that cards can be compared and
// copied across. The table, its category pages, its Lists page and the marks of
// the cards the open file already holds; nothing here shows anything.
#include "data/CardFile.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace ql {

// The four category pages of the source, in page order.
enum Category : int32_t { CatInfinitives = 0, CatNouns = 1, CatMoreCards = 2, CatPhrases = 3 };
inline constexpr int kCategoryCount = 4;

// PresentMarks: a card of the open file has the same side-1 text (bit 0), and
// that card also has the same side-2 text (bit 1).
inline constexpr uint32_t kPresentSide1 = 1;
inline constexpr uint32_t kPresentSide2 = 2;

struct SourceCard {
    char Side1[kTextField] = {};
    char Side2[kTextField] = {};
    char SortKey1[kTextField] = {}; // built with SourceSide1Lang
    char SortKey2[kTextField] = {}; // built with SourceSide2Lang
    uint32_t ListBits = 0;          // lists of the source file
    uint32_t AttrBits = 0;          // attribute word: AttrBits low byte, OffBits next byte
    char Clue[4] = {};
    int32_t Category = CatInfinitives;
    int32_t CategoryRow = 0;        // row in its category grid, from 1
    int32_t ListRow = 0;            // row on the Lists page, 0 when not shown there
    uint32_t PresentMarks = 0;
};

// The Lists page's choices (cbList1) after a card file was read: lists 0..31,
// then these two.
inline constexpr int kSourceOrphans = 32; // "Orphan Cards": cards in no list
inline constexpr int kSourceAll = 33;     // "All Cards"

struct SourceTable {
    std::vector<SourceCard> Cards; // at most kMaxCards, in SortKey1 order once filled
    int32_t SourceSide1Lang = Spanish;
    int32_t SourceSide2Lang = English;
    std::string FileName;          // status panel 0: the file's name without folder and extension
    bool imported = false;         // filled from a text file: the Lists page offers "Import List" only
    std::vector<std::string> ListChoices; // cbList1's items
    int ListChoice = 0;            // cbList1's selection

    // Filled by fillSourcePages and fillListRows.
    std::array<std::vector<int>, kCategoryCount> CategoryRows; // per page: row r (from 1) shows card [r - 1]
    std::vector<int> ListRows;     // the Lists page: row r (from 1) shows card [r - 1]
    bool reachedMax = false;       // the table holds kMaxCards cards: "Not all records were read."

    // The verb model window's two infinitive lists: the distinct side-2 texts of
    // the infinitives in SortKey2 order, and the distinct side-1 texts in SortKey1
    // order.
    std::vector<std::string> Infinitives2;
    std::vector<std::string> Infinitives1;

    // Set by MarkPresentCards.
    int PresentCount1 = 0;         // cards with kPresentSide1
    int PresentCount2 = 0;         // cards with kPresentSide2

    int count() const { return static_cast<int>(Cards.size()); }
    int categoryCount(int category) const { return static_cast<int>(CategoryRows[category].size()); }
};

// The category a card's page is chosen by: an infinitive (AttrBits bit 7); a
// text that begins with an article of its language (compared case-sensitively;
// English "to " counts as one); a text of at most two words that begins and
// ends with a letter; or a phrase.
Category ClassifyCard(std::string_view text, uint32_t attrBits, int lang);

// A letter of code page 1252: A-Z, a-z and À-ÿ except Å Æ Ð × Ø Þ å æ ð ÷ ø þ.
bool isCardLetter(unsigned char c);

// ---- reading a card file as the source ---------------------------------------

enum class SourceReadStatus {
    Ok,
    NotExist,   // silently ignored by the window
    CannotOpen, // silently ignored by the window
    Damaged,    // not a card file: `problem` says why; the table is unchanged
};
struct SourceReadResult {
    SourceReadStatus status = SourceReadStatus::Ok;
    std::string problem;
    std::error_code error;
};

// Reads a card file into `table` (only when it can be read whole): the 32
// list names followed by "Orphan Cards" and "All Cards" as the Lists page's
// choices (selection 0), the side languages (side 1 outside 0..4 becomes
// Spanish, side 2 English), and up to kMaxCards records with their texts, keys,
// clue, lists and attribute word; records with empty texts are kept. Then the
// pages are filled as fillSourcePages does and the Lists page for list 1. The
// caller marks the present cards (CardEditor::markPresentCards while the viewer
// is open) and, when `reachedMax` is set, shows the "Not all records were
// read." warning.
SourceReadResult readSourceFile(const std::filesystem::path& path, SourceTable& table);
SourceReadResult parseSourceFile(std::string_view bytes, std::string_view fileName, SourceTable& table);

// The default source file of a program language: "CardList/SpnEngMaster.qlc"
// and so on, in the program folder.
std::filesystem::path defaultSourcePath(const std::filesystem::path& programFolder, int programLang);

// After every refill of the table: sorts it by SortKey2 to gather the side-2
// infinitives, then by SortKey1 (the order kept from then on), gives every
// card its row on its category page and gathers the side-1 infinitives.
void fillSourcePages(SourceTable& table);

// The Lists page (FillList1Grid): the cards of list `choice` (0..31), the
// cards in no list (kSourceOrphans) or all cards (kSourceAll), in table order;
// ListRow of every card is set (0 when not shown). An imported table offers one
// choice, "Import List", that shows list 1.
void fillListRows(SourceTable& table, int choice);

// Marks the source cards that the open file holds already: a walk through
// the source (in SortKey1 order) and the card table, which is sorted by SortKey1
// first. A card of the open file whose key equals the source card's without the
// number tail and whose side-1 text equals ignoring case sets kPresentSide1;
// when its side-2 text is also equal, kPresentSide2. Counts both.
void MarkPresentCards(SourceTable& table, CardStore& store);

// Rows of a grid that shows `used` cards: one header row and at least 24 rows.
inline int gridRowCount(int used) { return used + 1 > 24 ? used + 1 : 24; }

} // namespace ql
