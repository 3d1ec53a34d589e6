#pragma once
// One flash card: the 176 bytes stored in a card file, followed by fields that
// live only while the program runs.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace ql {

static_assert(std::endian::native == std::endian::little, "file records are little-endian");

inline constexpr int kMaxCards = 10000;          // cards a table holds at most
inline constexpr int kTextField = 36;             // Side1, Side2, SortKey1, SortKey2
inline constexpr uint32_t kTextMark = 0x37AA9181; // texts scrambled with key CardNo
inline constexpr int kListCount = 32;
inline constexpr uint32_t kPrivateListMask = 0xFF000000u; // lists 25-32 belong to each user

// Attribute bits (AttrBits).
enum AttrBit : uint8_t {
    AttrFeminine = 0x01, AttrMasculine = 0x02, AttrFamiliar = 0x04, AttrFormal = 0x08,
    AttrSingular = 0x10, AttrPlural = 0x20, AttrImplied = 0x40, AttrVerb = 0x80,
};

// Bytes 0-175 of a card record, exactly as a card file holds them.
struct CardStored {
    uint32_t CardNo = 0;
    char Side1[kTextField] = {};
    char Side2[kTextField] = {};
    char SortKey1[kTextField] = {};
    char SortKey2[kTextField] = {};
    uint32_t ListBits = 0;
    uint8_t AttrBits = 0;
    uint8_t OffBits = 0;
    uint8_t Reserved1[2] = {};
    char Clue[4] = {};
    uint32_t TextMark = 0;
    uint8_t Reserved2[12] = {};
};
static_assert(sizeof(CardStored) == 176);
static_assert(offsetof(CardStored, Side1) == 4 && offsetof(CardStored, Side2) == 40);
static_assert(offsetof(CardStored, SortKey1) == 76 && offsetof(CardStored, SortKey2) == 112);
static_assert(offsetof(CardStored, ListBits) == 148 && offsetof(CardStored, AttrBits) == 152);
static_assert(offsetof(CardStored, Clue) == 156 && offsetof(CardStored, TextMark) == 160);

struct CardRecord : CardStored {
    std::array<uint32_t, 11> History{}; // answer history per drill slot (8-10 carried only)
    uint32_t WorkListBits = 0;          // list dialog's working copy of ListBits
    uint32_t WorkAttrBits = 0;          // list dialog's copy of the attribute word
    uint32_t ListRowInGrid = 0;         // row on the List Viewer's single-list page
    uint32_t WorkBits = 0;              // puzzle and printing selection flags
};

// Text of a NUL-terminated fixed-width field (never reads past the field).
template <size_t N>
inline std::string_view fieldText(const char (&field)[N])
{
    return std::string_view(field, strnlen(field, N));
}

// Stores text in a fixed-width field, cut to N-1 bytes, NUL-padded.
template <size_t N>
inline void setField(char (&field)[N], std::string_view text)
{
    const size_t n = text.size() < N - 1 ? text.size() : N - 1;
    if (n)
        std::memcpy(field, text.data(), n);
    std::memset(field + n, 0, N - n);
}

} // namespace ql
