/*
 * Helpers over the fixed-size, NUL-padded card fields: case-blind equality in code page 1252,
 * prefix and full key comparison, the table's side-1 order, cleaning of typed text, and key
 * rebuilding from a card's texts and number.
 */
#include "lists/CardCompare.h"

#include "platform/Cp1252.h"
#include "platform/Random.h"

#include <cstring>

namespace ql {

bool equalIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    // Identical bytes skip the lowering call; lengths must already match because lowering maps one
    // byte to one byte.
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] &&
            cp1252Lower(static_cast<unsigned char>(a[i])) != cp1252Lower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

size_t keyPrefixLength(const char (&key)[kTextField])
{
    const size_t n = strnlen(key, kTextField);
    // A 10-character key gives a prefix of 6; keys of four characters or fewer give 0, and strncmp
    // over 0 bytes makes every key match.
    return n > 4 ? n - 4 : 0;
}

int compareKeyPrefix(const char (&key)[kTextField], size_t length, const char (&other)[kTextField])
{
    return std::strncmp(key, other, length);
}

int compareKeys(const char (&a)[kTextField], const char (&b)[kTextField])
{
    return std::strncmp(a, b, kTextField);
}

bool side1Before(const CardRecord& a, const CardRecord& b)
{
    const int c = compareKeys(a.SortKey1, b.SortKey1);
    // Equal SortKey1 values fall back to SortKey2, giving the strict ordering that upper_bound and
    // sorting need.
    return c != 0 ? c < 0 : compareKeys(a.SortKey2, b.SortKey2) < 0;
}

std::string cardText(std::string_view typed, size_t maxChars)
{
    // Text after the first NUL is dropped before the length cut, so a pasted NUL ends the field.
    const size_t nul = typed.find('\0');
    if (nul != std::string_view::npos)
        typed = typed.substr(0, nul);
    std::string out(typed.substr(0, maxChars));
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = ' ';
    return out;
}

void rebuildKeys(CardRecord& card, int side1Lang, int side2Lang)
{
    RandomSource& random = randomSource(); // drawn from only for a card without a number
    const SortKey k1 = buildSortKey(side1Lang, fieldText(card.Side1), card.CardNo, random);
    const SortKey k2 = buildSortKey(side2Lang, fieldText(card.Side2), card.CardNo, random);
    std::memcpy(card.SortKey1, k1.data(), kTextField);
    std::memcpy(card.SortKey2, k2.data(), kTextField);
}

} // namespace ql
