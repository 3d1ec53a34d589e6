/*
 * Reads and writes card files, which hold a header (list-name table, two language codes, the last
 * card number handed out and 16 reserved bytes) followed by fixed-size card records. The two text
 * sides of each record are scrambled by adding a table rotated by the card number. parseCardFile
 * checks the header, then unscrambles, tidies and checks each record into the store's spare table.
 * Only when every record passes does it swap that table into Cards and copy the header fields, so
 * a damaged file leaves Cards, names and languages as they were. encodeCardFile reverses the
 * layout, and writeCardFile stores the result atomically and clears CardsDirty.
 */
#include "data/CardFile.h"

#include "platform/FileIO.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <cstring>

namespace ql {

static_assert(sizeof(ListNameTable) == kListCount * kListNameSize);
// The three 4-byte values are the side 1 language, the side 2 language and the last card number,
// in that order, at the offsets set below.
static_assert(kCardHeaderSize == sizeof(ListNameTable) + 3 * 4 + 16);
static_assert(kCardRecordSize == sizeof(CardStored));

// ---- list names --------------------------------------------------------------

ListNameTable defaultListNames()
{
    // Zero-filling first leaves every name NUL-padded after its text.
    ListNameTable names{};
    // List 1 becomes "Unused - 01"; snprintf cuts at kListNameSize - 1 characters and always
    // terminates.
    for (int i = 0; i < kListCount; ++i)
        std::snprintf(names[i].data(), kListNameSize, "Unused - %02d", i + 1);
    return names;
}

std::string_view listNameText(const ListName& name)
{
    // strnlen is bounded by the array, so a name without a NUL yields all its bytes and reads
    // nothing beyond them.
    return std::string_view(name.data(), strnlen(name.data(), name.size()));
}

void setListName(ListName& name, std::string_view text)
{
    // One byte is kept back so the name stays terminated; longer text is cut.
    const size_t n = text.size() < name.size() - 1 ? text.size() : name.size() - 1;
    if (n > 0) // an empty view may carry no pointer at all
        std::memcpy(name.data(), text.data(), n);
    // Clears every byte after the text, so no earlier name's bytes remain in the field.
    std::memset(name.data() + n, 0, name.size() - n);
}

// ---- scrambling ----------------------------------------------------------------

namespace {

// One offset per byte of a text field; a card's key chooses where in this table the field's
// offsets start.
constexpr std::array<uint8_t, kTextField> kScramble = {
    0x5A, 0xC3, 0x17, 0x8E, 0x2B, 0xF1, 0x64, 0x09, 0xB7, 0x3D, 0xE2, 0x71,
    0x1C, 0x96, 0x4F, 0xD8, 0x25, 0xAB, 0x60, 0x0E, 0xCA, 0x83, 0x39, 0xF5,
    0x52, 0x1B, 0xE9, 0x74, 0xAD, 0x06, 0x9F, 0x48, 0xD3, 0x2E, 0xB1, 0x6C,
};

// The table twice over, so that (i + key) mod 36 for i in 0..35 is a plain index.
constexpr std::array<uint8_t, 2 * kTextField> kScrambleTwice = [] {
    std::array<uint8_t, 2 * kTextField> t{};
    for (int i = 0; i < 2 * kTextField; ++i)
        t[i] = kScramble[i % kTextField];
    return t;
}();

} // namespace

const std::array<uint8_t, kTextField> ScrambleTable = kScramble;

namespace {

inline void scrambleBytes(char* field, uint32_t key)
{
    // Example with the 36-byte field named above: key 40 starts at offset 4, so byte 0 adds
    // kScramble[4] and byte 35 wraps to kScramble[3]; additions wrap modulo 256.
    const uint8_t* t = kScrambleTwice.data() + key % kTextField;
    for (int i = 0; i < kTextField; ++i)
        field[i] = static_cast<char>(static_cast<uint8_t>(field[i]) + t[i]);
}

inline void unscrambleBytes(char* field, uint32_t key)
{
    const uint8_t* t = kScrambleTwice.data() + key % kTextField;
    // Subtracts exactly the offsets that scrambleBytes added for the same key, so only the key
    // used to scramble restores the text.
    for (int i = 0; i < kTextField; ++i)
        field[i] = static_cast<char>(static_cast<uint8_t>(field[i]) - t[i]);
}

// Marks bytes 1 to 31 and 127; NUL and bytes from 128 up count as text.
constexpr std::array<bool, 256> kControl = [] {
    std::array<bool, 256> t{};
    for (int c = 1; c < 0x20; ++c)
        t[c] = true;
    t[0x7F] = true;
    return t;
}();

// Card texts are printable: a control character in a text means the bytes are
// not a card (or not unscrambled with the right key).
bool isCardText(const char* text, size_t length)
{
    // Looks at every byte instead of stopping at the first control character.
    bool control = false;
    for (size_t i = 0; i < length; ++i)
        control |= kControl[static_cast<unsigned char>(text[i])];
    return !control;
}

// Removes trailing blanks of a NUL-terminated field, always keeping the first
// character. False when the text holds a control character.
inline bool tidyText(char (&field)[kTextField])
{
    // The control check runs on the untrimmed text. Only spaces are trimmed, and n > 1 keeps the
    // first byte, so "   " becomes " " and is never emptied.
    size_t n = strnlen(field, kTextField);
    const bool text = isCardText(field, n);
    while (n > 1 && field[n - 1] == ' ')
        field[--n] = '\0';
    return text;
}

// The side 1 language follows the list names; the side 2 language and the last card number follow
// at 4-byte steps.
constexpr size_t kSide1LangOffset = sizeof(ListNameTable);
constexpr size_t kSide2LangOffset = kSide1LangOffset + 4;
constexpr size_t kLastCardNoOffset = kSide2LangOffset + 4;

} // namespace

void scrambleText(char (&field)[kTextField], uint32_t key) { scrambleBytes(field, key); }
void unscrambleText(char (&field)[kTextField], uint32_t key) { unscrambleBytes(field, key); }

// ---- reading -------------------------------------------------------------------

namespace {

// Both numbers are always passed; a pattern with one conversion ignores the second. Messages are
// cut to 159 characters.
std::string format(const char* pattern, unsigned long long a, unsigned long long b = 0)
{
    char text[160];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

// The language codes a header may hold: 0..4, and small codes that a file may
// carry from elsewhere (they are replaced by defaults). Anything else is no
// language code at all.
bool plausibleLang(int32_t code)
{
    // Admits -1 to 31; isLang later decides which are real languages, and the rest are replaced.
    return code >= -1 && code < 32;
}

std::string headerProblem(std::string_view bytes)
{
    if (bytes.size() < static_cast<size_t>(kCardHeaderSize))
        return format("it is shorter than the header of a card file (%llu bytes)", bytes.size());
    const char* data = bytes.data();
    // Checks at most kListNameSize - 1 bytes of each name, because the last byte is forced to NUL
    // when the names are stored.
    for (int i = 0; i < kListCount; ++i)
        if (!isCardText(data + i * kListNameSize, strnlen(data + i * kListNameSize, kListNameSize - 1)))
            return format("the name of list %llu is not text", static_cast<unsigned long long>(i + 1));
    int32_t side1Lang;
    int32_t side2Lang;
    std::memcpy(&side1Lang, data + kSide1LangOffset, 4);
    std::memcpy(&side2Lang, data + kSide2LangOffset, 4);
    if (!plausibleLang(side1Lang) || !plausibleLang(side2Lang))
        return "the languages of its header are not language codes";
    return {};
}

// The first card number used twice, or 0 when every number is unique.
uint32_t numberUsedTwice(const std::vector<CardRecord>& cards)
{
    std::vector<uint32_t> numbers;
    numbers.reserve(cards.size());
    for (const CardRecord& c : cards)
        numbers.push_back(c.CardNo);
    // Sorting a copy leaves the file order alone; adjacent_find then finds the lowest repeated
    // number.
    std::sort(numbers.begin(), numbers.end());
    const auto twice = std::adjacent_find(numbers.begin(), numbers.end());
    return twice == numbers.end() ? 0 : *twice;
}

} // namespace

std::string cardFileProblem(std::string_view bytes)
{
    // Parses into a throwaway store, so only the verdict is kept.
    CardStore scratch;
    return parseCardFile(bytes, scratch).problem;
}

CardReadResult parseCardFile(std::string_view bytes, CardStore& store, const CardReadOptions& options)
{
    CardReadResult result;
    // A short or malformed header is reported before any part of the store is touched.
    result.problem = headerProblem(bytes);
    if (!result.problem.empty()) {
        result.status = CardReadStatus::Damaged;
        return result;
    }
    const char* data = bytes.data();

    int32_t side1Lang;
    int32_t side2Lang;
    uint32_t lastCardNo;
    std::memcpy(&side1Lang, data + kSide1LangOffset, 4);
    std::memcpy(&side2Lang, data + kSide2LangOffset, 4);
    std::memcpy(&lastCardNo, data + kLastCardNoOffset, 4);
    // A plausible but unknown code falls back to options.defaultLang for side 1 and to English for
    // side 2.
    if (!isLang(side1Lang))
        side1Lang = options.defaultLang;
    if (!isLang(side2Lang))
        side2Lang = English;

    // The cards are read into the store's spare table; the store's own stays as it
    // was until every kept record has passed: printable texts, numbers unique and
    // never above the last number handed out. The tables then change places, so
    // the next read reuses this one's memory.
    const size_t recordsInFile = (bytes.size() - kCardHeaderSize) / kCardRecordSize;
    // A trailing partial record is ignored: a header plus two and a half records counts as 2.
    std::vector<CardRecord>& cards = store.SpareCards;
    cards.clear();
    cards.reserve(recordsInFile < static_cast<size_t>(kMaxCards) ? recordsInFile : kMaxCards);
    const auto damaged = [&result](std::string problem) {
        result.status = CardReadStatus::Damaged;
        result.problem = std::move(problem);
        return result;
    };

    // Without administrator rights the private lists' bits are cleared from every card.
    const uint32_t listMask = options.administrator ? 0xFFFFFFFFu : ~kPrivateListMask;
    bool ascending = true; // files are mostly kept in card-number order
    const char* rec = data + kCardHeaderSize;
    // Stops once kMaxCards cards are kept, and any records after that are not read.
    for (size_t r = 0; r < recordsInFile && cards.size() < static_cast<size_t>(kMaxCards);
         ++r, rec += kCardRecordSize) {
        CardRecord& c = cards.emplace_back(); // run-time fields (History, WorkBits ...) start cleared
        // Only the stored prefix of CardRecord is overwritten; the run-time fields keep their
        // cleared values.
        std::memcpy(static_cast<CardStored*>(&c), rec, kCardRecordSize);

        // Records carrying kTextMark are keyed by their card number, and others by 0. Card 37, for
        // example, starts at table offset 1.
        const uint32_t key = c.TextMark == kTextMark ? c.CardNo : 0;
        unscrambleBytes(c.Side1, key);
        unscrambleBytes(c.Side2, key);

        // Forces termination so that strnlen and later string use stay inside each field.
        c.Side1[kTextField - 1] = '\0';
        c.Side2[kTextField - 1] = '\0';
        c.SortKey1[kTextField - 1] = '\0';
        c.SortKey2[kTextField - 1] = '\0';
        c.Clue[sizeof(c.Clue) - 1] = '\0';

        c.OffBits = 0;
        c.Reserved1[0] = 0;
        c.Reserved1[1] = 0;
        c.ListBits &= listMask;

        // The single & makes both sides get tidied even when the first holds a control character.
        const bool texts = tidyText(c.Side1) & tidyText(c.Side2);
        // A record with either side empty is dropped silently rather than reported as damage.
        if (c.Side1[0] == '\0' || c.Side2[0] == '\0') {
            cards.pop_back(); // the next record takes this slot
            continue;
        }
        if (!texts)
            return damaged(format("the texts of record %llu are not card texts", r + 1));
        if (c.CardNo > lastCardNo)
            return damaged(format("card number %llu is higher than the last number handed out (%llu)", c.CardNo,
                                  lastCardNo));
        // Equal neighbours are caught here. If the numbers ever fall, ascending turns false and
        // the full sorted check below finds repeats further apart.
        if (cards.size() > 1) {
            const uint32_t previous = cards[cards.size() - 2].CardNo;
            if (c.CardNo == previous)
                return damaged(format("card number %llu is used twice", c.CardNo));
            ascending = ascending && c.CardNo > previous;
        }
    }
    if (!ascending)
        if (const uint32_t twice = numberUsedTwice(cards))
            return damaged(format("card number %llu is used twice", twice));

    // The old Cards land in the spare table and are cleared, keeping their memory for the next
    // read.
    store.Cards.swap(cards);
    cards.clear();
    std::memcpy(store.ListNames.data(), data, sizeof(ListNameTable));
    for (ListName& name : store.ListNames)
        name[kListNameSize - 1] = '\0'; // at most 15 characters, always terminated
    store.Side1Lang = side1Lang;
    store.Side2Lang = side2Lang;
    store.LastCardNo = lastCardNo;
    store.CardsDirty = false;
    // Reaching kMaxCards may mean that later records of the file were not read.
    result.reachedMax = store.cardCount() == kMaxCards;
    return result;
}

CardReadResult readCardFile(const std::filesystem::path& path, CardStore& store, const CardReadOptions& options)
{
    std::string bytes;
    CardReadResult result;
    // The file is never read beyond kMaxCardFileBytes; a bigger file counts as damaged.
    switch (readWholeFile(path, bytes, kMaxCardFileBytes, &result.error)) {
    case FileReadStatus::NotExist:
        result.status = CardReadStatus::NotExist;
        return result;
    case FileReadStatus::CannotOpen:
        result.status = CardReadStatus::CannotOpen;
        return result;
    case FileReadStatus::TooLarge:
        result.status = CardReadStatus::Damaged;
        result.problem = "it is larger than any card file";
        return result;
    case FileReadStatus::Ok:
        break;
    }
    return parseCardFile(bytes, store, options);
}

// ---- writing -------------------------------------------------------------------

std::string encodeCardFile(CardStore& store)
{
    const size_t count = store.Cards.size();
    // The string starts zero-filled, so the reserved header bytes and any record padding are
    // written as zero.
    std::string out(kCardHeaderSize + count * kCardRecordSize, '\0');
    char* data = out.data();

    std::memcpy(data, store.ListNames.data(), sizeof(ListNameTable));
    std::memcpy(data + kSide1LangOffset, &store.Side1Lang, 4);
    std::memcpy(data + kSide2LangOffset, &store.Side2Lang, 4);
    std::memcpy(data + kLastCardNoOffset, &store.LastCardNo, 4);
    // The 16 reserved header bytes stay zero.

    char* rec = data + kCardHeaderSize;
    for (CardRecord& c : store.Cards) {
        // Marks the card in the store itself, so the next read of this file unscrambles it with
        // its card number.
        c.TextMark = kTextMark;
        std::memcpy(rec, static_cast<const CardStored*>(&c), kCardRecordSize);
        // Only the output copy is scrambled; the texts in the store stay plain.
        scrambleBytes(rec + offsetof(CardStored, Side1), c.CardNo);
        scrambleBytes(rec + offsetof(CardStored, Side2), c.CardNo);
        rec += kCardRecordSize;
    }
    return out;
}

bool writeCardFile(const std::filesystem::path& path, CardStore& store, std::error_code* error)
{
    // CardsDirty is cleared only after the atomic write succeeded.
    if (!writeFileAtomically(path, encodeCardFile(store), error))
        return false;
    store.CardsDirty = false;
    return true;
}

// ---- names and paths -----------------------------------------------------------

std::string baseNameOf(std::string_view path)
{
    // Drops a four-character extension (".qlc") only when its dot is exactly fourth from the end,
    // then anything up to the last slash or backslash: "Lists\French.qlc" gives "French".
    if (path.size() >= 4 && path[path.size() - 4] == '.')
        path.remove_suffix(4);
    const size_t slash = path.find_last_of("\\/");
    if (slash != std::string_view::npos)
        path.remove_prefix(slash + 1);
    return std::string(path);
}

std::filesystem::path cardPath(const std::filesystem::path& programFolder, std::string_view baseName)
{
    // An empty path signals a base name that isSafeBaseName rejects.
    if (!isSafeBaseName(baseName))
        return {};
    std::string file(baseName);
    file += ".qlc";
    return programFolder / "CardList" / file;
}

std::filesystem::path statsPath(const std::filesystem::path& programFolder, std::string_view baseName, int account)
{
    if (!isSafeBaseName(baseName))
        return {};
    char suffix[16];
    // Account 7 gives ".007" and account 1234 gives ".1234".
    std::snprintf(suffix, sizeof suffix, ".%03i", account);
    std::string file(baseName);
    file += suffix;
    return programFolder / "UserList" / file;
}

} // namespace ql
