/*
 * Reads and writes the per-user statistics file of a card file and merges it into the in-memory
 * cards. Loading first wipes the previous user's data from every card, then copies the header's
 * active-list word and, for non-administrators, the names of lists 25 to 32. It then walks the
 * file records and the cards together by ascending card number. Saving rebuilds the same layout:
 * the list names, the active-list word, 12 zero bytes, then one record per card, written through
 * writeFileAtomically.
 */
#include "data/UserStats.h"

#include "platform/FileIO.h"

#include <algorithm>
#include <cstring>

namespace ql {

namespace {

// Byte offset of the active-list word: all list names come first in the header.
constexpr size_t kActiveListsAt = static_cast<size_t>(kListCount) * kListNameSize; // 512
constexpr int kFirstPrivateList = 24;                                                // list 25
// Bits of the lists the card file itself holds, as opposed to the per-user lists 25 to 32.
constexpr uint32_t kSharedListMask = ~kPrivateListMask;

// Offsets inside a 60-byte card record.
constexpr size_t kRecCardNo = 0;
constexpr size_t kRecHistory = 4;
constexpr size_t kRecListBits = 52;
// The static_assert below fixes room for eleven 4-byte history words and one spare word before the
// list bits.
constexpr size_t kRecOffBits = 56;

static_assert(kActiveListsAt == 512 && kActiveListsAt + 4 + 12 == kStatsHeaderSize);
static_assert(kRecHistory + 11 * 4 + 4 == kRecListBits && kRecOffBits + 4 == kStatsRecordSize);

uint32_t getU32(std::string_view bytes, size_t at)
{
    uint32_t v;
    std::memcpy(&v, bytes.data() + at, sizeof v);
    // Copied byte by byte, so the read needs no alignment.
    return v; // the files are little-endian, as is every supported host
}

void putU32(std::string& out, uint32_t v)
{
    char b[4];
    std::memcpy(b, &v, sizeof b);
    out.append(b, sizeof b);
}

// Per-user data of the previous account must not stay on the cards.
void clearUserData(int account, CardStore& store)
{
    // Administrators keep every list bit; other accounts lose only their private list bits, which
    // the file then restores.
    for (CardRecord& card : store.Cards) {
        card.History.fill(0);
        card.OffBits = 0;
        if (account != kAdministrator)
            card.ListBits &= kSharedListMask;
    }
}

void appendRecords(std::string& out, const CardStore& store)
{
    for (const CardRecord& card : store.Cards) {
        putU32(out, card.CardNo);
        for (uint32_t h : card.History)
            putU32(out, h);
        // The spare word after the histories is always written as zero.
        putU32(out, 0);
        putU32(out, card.ListBits & kPrivateListMask);
        // OffBits travels in bits 8 to 15 of its word; parseStats shifts it back down by 8.
        putU32(out, static_cast<uint32_t>(card.OffBits) << 8);
    }
}

} // namespace

StatsLoadStatus parseStats(std::string_view bytes, int account, CardStore& store, uint32_t& activeLists)
{
    // Clears before the size check, so a short or empty file still leaves no previous user's data
    // behind.
    clearUserData(account, store);
    if (bytes.size() < static_cast<size_t>(kStatsHeaderSize))
        return StatsLoadStatus::ShortHeader;

    // A ShortHeader return leaves activeLists untouched; only from here on is it replaced.
    activeLists = getU32(bytes, kActiveListsAt);
    const bool administrator = account == kAdministrator;
    if (!administrator) {
        // The Administrator keeps the card file's names of lists 25-32.
        for (int k = kFirstPrivateList; k < kListCount; ++k) {
            const std::string_view raw = bytes.substr(static_cast<size_t>(k) * kListNameSize, kListNameSize);
            // A name with no zero byte takes all kListNameSize bytes, because find gives npos and
            // min caps it at the slice size.
            setListName(store.ListNames[static_cast<size_t>(k)], raw.substr(0, std::min(raw.find('\0'), raw.size())));
        }
    }

    // Both sequences ascend by card number: records of removed cards are
    // skipped, cards without a record keep their cleared data.
    size_t at = kStatsHeaderSize;
    size_t i = 0;
    const size_t count = store.Cards.size();
    // Stops once the cards run out or less than a whole record remains, so a trailing partial
    // record is ignored.
    while (at + kStatsRecordSize <= bytes.size() && i < count) {
        CardRecord& card = store.Cards[i];
        const uint32_t recNo = getU32(bytes, at + kRecCardNo);
        // Two-pointer merge. Example: cards 3, 5, 9 and records 3, 4, 9. Card 3 matches and both
        // advance; record 4 is below card 5 and is skipped; card 5 is below record 9 and keeps its
        // cleared data; card 9 matches.
        if (card.CardNo == recNo) {
            for (size_t h = 0; h < card.History.size(); ++h)
                card.History[h] = getU32(bytes, at + kRecHistory + 4 * h);
            // The administrator takes only histories, so its OffBits stays at the zero set by
            // clearUserData.
            if (!administrator) {
                card.ListBits = (card.ListBits & kSharedListMask) | (getU32(bytes, at + kRecListBits) & kPrivateListMask);
                card.OffBits = static_cast<uint8_t>(getU32(bytes, at + kRecOffBits) >> 8);
            }
            at += kStatsRecordSize;
            ++i;
        } else if (card.CardNo < recNo) {
            ++i;
        } else {
            at += kStatsRecordSize;
        }
    }
    return StatsLoadStatus::Loaded;
}

StatsLoadStatus loadStats(const std::filesystem::path& path, int account, CardStore& store, uint32_t& activeLists)
{
    std::string bytes;
    if (path.empty() || readWholeFile(path, bytes, kMaxStatsFileBytes) != FileReadStatus::Ok) {
        clearUserData(account, store);
        // With no file, or any read status other than Ok, the user starts with only the first
        // active-list bit set.
        activeLists = 1;
        return StatsLoadStatus::Missing;
    }
    return parseStats(bytes, account, store, activeLists);
}

std::string encodeStats(const CardStore& store, uint32_t activeLists)
{
    std::string out;
    out.reserve(kStatsHeaderSize + store.Cards.size() * kStatsRecordSize);
    // Names go out at their full stored size. Records start at kStatsHeaderSize only when
    // ListNames holds kListCount names of kListNameSize bytes each.
    for (const ListName& name : store.ListNames)
        out.append(name.data(), name.size());
    putU32(out, activeLists);
    out.append(12, '\0');
    appendRecords(out, store);
    return out;
}

std::string encodeStatsRecords(const CardStore& store)
{
    std::string out;
    out.reserve(store.Cards.size() * kStatsRecordSize);
    appendRecords(out, store);
    return out;
}

bool saveStats(const std::filesystem::path& path, const CardStore& store, uint32_t activeLists,
               std::error_code* error)
{
    return writeFileAtomically(path, encodeStats(store, activeLists), error);
}

} // namespace ql
