#pragma once
// The card store (the open card file held in memory) and the card-file format:
// a 540-byte header followed by 176-byte records whose two texts are scrambled.
#include "data/CardRecord.h"
#include "data/Lang.h"
#include "platform/FileIO.h"

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace ql {

class RandomSource;

inline constexpr int kListNameSize = 16;
using ListName = std::array<char, kListNameSize>;
using ListNameTable = std::array<ListName, kListCount>;

inline constexpr int kCardHeaderSize = 540;
inline constexpr int kCardRecordSize = 176;

// Factory list names "Unused - 01" ... "Unused - 32".
ListNameTable defaultListNames();
std::string_view listNameText(const ListName& name);
void setListName(ListName& name, std::string_view text);

// The open card file: the card table in file order and the file-level state.
struct CardStore {
    std::vector<CardRecord> Cards;      // the CardTable; Cards.size() is CardCount (<= kMaxCards)
    ListNameTable ListNames = defaultListNames();
    int32_t Side1Lang = Spanish;
    int32_t Side2Lang = English;
    uint32_t LastCardNo = 0;
    std::string CardFileName = "UnNamed"; // base name, no folder, no extension
    bool CardsDirty = false;
    std::vector<CardRecord> SpareCards; // the card reader's working table (memory kept between reads)

    int cardCount() const { return static_cast<int>(Cards.size()); }
};

// ---- scrambling ------------------------------------------------------------

extern const std::array<uint8_t, kTextField> ScrambleTable;
void scrambleText(char (&field)[kTextField], uint32_t key);
void unscrambleText(char (&field)[kTextField], uint32_t key);

// ---- reading and writing ---------------------------------------------------

enum class CardReadStatus { Ok, NotExist, CannotOpen, Damaged };

// Files larger than this are not card files (10,000 cards take 1.7 MB).
inline constexpr size_t kMaxCardFileBytes = size_t{32} << 20;

struct CardReadOptions {
    int defaultLang = Spanish;    // replaces a side-1 language outside 0..4
    bool administrator = false;   // the Administrator keeps lists 25-32 of the file
};

struct CardReadResult {
    CardReadStatus status = CardReadStatus::Ok;
    bool reachedMax = false;      // the table holds kMaxCards cards after the read
    std::string problem;          // Damaged: why the bytes cannot be a card file
    std::error_code error;        // CannotOpen: the system's reason
};

// Replaces Cards, ListNames, the side languages and LastCardNo with the file's
// content (History, WorkBits and OffBits cleared). On NotExist, CannotOpen or
// Damaged the store is left unchanged. Never reads past the data it has.
CardReadResult readCardFile(const std::filesystem::path& path, CardStore& store,
                            const CardReadOptions& options = {});
// The same over bytes already in memory (used by the file reader and the fuzzer).
CardReadResult parseCardFile(std::string_view bytes, CardStore& store, const CardReadOptions& options = {});
// Why `bytes` cannot be a card file ("it is shorter than ...", "card number 7 is
// used twice", ...), or an empty string when they can: a whole header whose list
// names are text and whose languages are language codes, and records (those the
// reader keeps) with printable texts and unique numbers no higher than the last
// number handed out.
std::string cardFileProblem(std::string_view bytes);

// Writes the whole store to `path` through a temporary file in the same folder
// that replaces the old file only once it is complete. Sets TextMark of every
// card in memory. Returns false when anything failed (the reason goes to `error`);
// the old file is then intact.
bool writeCardFile(const std::filesystem::path& path, CardStore& store, std::error_code* error = nullptr);
// The bytes a write would store (also sets TextMark in memory).
std::string encodeCardFile(CardStore& store);

// ---- names and paths -------------------------------------------------------

// Base name of a path: drops the last four characters when the fourth from the
// end is '.', then everything up to the last '\\' or '/'.
std::string baseNameOf(std::string_view path);
// "<folder>/CardList/<base>.qlc"; empty path when the name is not safe.
std::filesystem::path cardPath(const std::filesystem::path& programFolder, std::string_view baseName);
// "<folder>/UserList/<base>.%03i"; empty path when the name is not safe.
std::filesystem::path statsPath(const std::filesystem::path& programFolder, std::string_view baseName, int account);

// ---- sort keys and orderings -------------------------------------------------

using SortKey = std::array<char, kTextField>;
// Alphabetical key of a card text (ignores case, accents, leading articles and
// punctuation) with a unique tail from the card number; a card number of 0 takes
// a random number from `random` instead.
SortKey buildSortKey(int lang, std::string_view text, uint32_t cardNo, RandomSource& random);
// Rebuilds SortKey1 and SortKey2 of every card from the store's side languages.
void rebuildSortKeys(CardStore& store, RandomSource& random);
// Length of the article of `lang` that `text` begins with ("la ", "l'", "the ",
// ...), compared case-sensitively; 0 when it begins with none.
size_t leadingArticleLength(int lang, std::string_view text);

void sortBySide1(std::vector<CardRecord>& cards); // SortKey1, then SortKey2
void sortBySide2(std::vector<CardRecord>& cards); // SortKey2, then SortKey1
void sortByCardNo(std::vector<CardRecord>& cards);

// ---- tagged text -----------------------------------------------------------

// The tagged text export: 32 lines ">name", then per card an empty line, the tag
// line, side 1 and side 2; CR LF line ends, code page 1252 bytes.
std::string exportCardsText(const CardStore& store);
std::string cardTagLine(const CardRecord& card);

struct ImportError {
    int line = 0;         // 1-based line of the fault, 0 when not tied to a line
    std::string message;  // plain English
};
// Parses an export text (code page 1252 bytes, CR LF or LF line ends) into cards
// numbered 1, 2, ... in text order, with sort keys built from the store's side
// languages, LastCardNo the count. On error the store is left unchanged.
bool importCardsText(std::string_view text, CardStore& store, ImportError& error);

} // namespace ql
