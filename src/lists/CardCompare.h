#pragma once
// Small rules over card texts and keys that the List Viewer, the card editor
// and the list dialogs share.
#include "data/CardFile.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace ql {

// Two texts equal when letter case (code page 1252) is ignored.
bool equalIgnoringCase(std::string_view a, std::string_view b);

// Length of a key without its four-character card-number tail (0 for keys of
// four characters or fewer).
size_t keyPrefixLength(const char (&key)[kTextField]);
// The first `length` characters of `key` compared with `other` (strncmp).
int compareKeyPrefix(const char (&key)[kTextField], size_t length, const char (&other)[kTextField]);
// Full keys compared as the card table sorts them (plain bytes; empty first).
int compareKeys(const char (&a)[kTextField], const char (&b)[kTextField]);
// The card table's order by side 1: SortKey1, then SortKey2.
bool side1Before(const CardRecord& a, const CardRecord& b);

// A text typed or pasted into a card's side or clue box as a card may hold it:
// cut to `maxChars` characters, and every control character (a pasted tab or
// line end) made a blank, since the card file holds printable texts only.
std::string cardText(std::string_view typed, size_t maxChars);

// Rebuilds both keys of `card` from its texts, its CardNo and the languages.
void rebuildKeys(CardRecord& card, int side1Lang, int side2Lang);

// The attribute word as the editor shows it: AttrBits in the low byte, OffBits
// in the high byte.
inline uint16_t attrWordOf(const CardStored& c) { return static_cast<uint16_t>(c.AttrBits | (c.OffBits << 8)); }
inline void setAttrWord(CardStored& c, uint16_t word)
{
    c.AttrBits = static_cast<uint8_t>(word & 0xFF);
    c.OffBits = static_cast<uint8_t>(word >> 8);
}

} // namespace ql
