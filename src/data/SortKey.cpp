#include "data/CardFile.h"

#include "platform/Cp1252.h"
#include "platform/Random.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

namespace ql {

namespace {

constexpr size_t kKeyMax = kTextField - 1; // characters of a key before its NUL

// Collation of one code-page byte: the character it sorts as, or 0 when it is
// ignored. Blank < digits < letters, with ñ after n and ß after s; accents and
// case fold away.
constexpr std::array<char, 256> kCollation = [] {
    std::array<char, 256> t{};
    for (int c = 0x20; c < 0x7F; ++c)
        t[c] = '#';
    t[' '] = 'A';
    for (int d = 0; d < 10; ++d)
        t['0' + d] = static_cast<char>('B' + d);
    constexpr char letters[] = "LMNOPQRSTUVWXYabcdeghijklm"; // a..z, 'f' left free
    for (int l = 0; l < 26; ++l) {
        t['a' + l] = letters[l];
        t['A' + l] = letters[l];
    }
    t['\''] = 0;
    t['-'] = 0;
    const auto base = [&](int from, int to, char letter) {
        for (int c = from; c <= to; ++c) {
            t[c] = t[static_cast<unsigned char>(letter)];
            t[c - 0x20] = t[static_cast<unsigned char>(letter)]; // upper-case partner
        }
    };
    base(0xE0, 0xE5, 'a'); // à-å
    base(0xE7, 0xE7, 'c'); // ç
    base(0xE8, 0xEB, 'e'); // è-ë
    base(0xEC, 0xEF, 'i'); // ì-ï
    base(0xF2, 0xF6, 'o'); // ò-ö
    base(0xF9, 0xFC, 'u'); // ù-ü
    base(0xFD, 0xFD, 'y'); // ý
    t[0xFF] = t['y'];      // ÿ (its capital Ÿ is 0x9F, lower-cased before this)
    t[0xF1] = 'Z';         // ñ
    t[0xD1] = 'Z';         // Ñ
    t[0xDF] = 'f';         // ß
    // Æ Ð × Ø Þ, their partners and ÷, codes 128-191 and control characters stay 0.
    return t;
}();

constexpr std::string_view kArticlesEnglish[] = {"a ", "an ", "to ", "the "};
constexpr std::string_view kArticlesFrench[] = {"s'", "l'", "la ", "le ", "se ", "un ", "les "};
constexpr std::string_view kArticlesGerman[] = {"der ", "das ", "die "};
constexpr std::string_view kArticlesItalian[] = {"la ", "il ", "l'"};
constexpr std::string_view kArticlesSpanish[] = {"la ", "el ", "un ", "las ", "los ", "una "};

size_t articleLength(int lang, std::string_view lowered)
{
    const auto match = [&](const auto& list) -> size_t {
        for (std::string_view a : list)
            if (lowered.starts_with(a))
                return a.size();
        return 0;
    };
    switch (lang) {
    case English: return match(kArticlesEnglish);
    case French: return match(kArticlesFrench);
    case German: return match(kArticlesGerman);
    case Italian: return match(kArticlesItalian);
    case Spanish: return match(kArticlesSpanish);
    default: return 0;
    }
}

bool isLeadingPunctuation(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    return u == 0xBF /* ¿ */ || u == 0xA1 /* ¡ */ || u == '.';
}

int compareKeys(const char (&a)[kTextField], const char (&b)[kTextField])
{
    // strncmp compares as unsigned char and stops at the first NUL.
    return std::strncmp(a, b, kTextField);
}

} // namespace

SortKey buildSortKey(int lang, std::string_view text, uint32_t cardNo, RandomSource& random)
{
    // Work on a lower-cased copy of the first 35 characters.
    char copy[kTextField] = {};
    size_t len = 0;
    while (len < text.size() && len < kKeyMax && text[len] != '\0') {
        copy[len] = static_cast<char>(cp1252Lower(static_cast<unsigned char>(text[len])));
        ++len;
    }

    size_t pos = 0;
    while (pos < len && isLeadingPunctuation(copy[pos]))
        ++pos;
    pos += articleLength(lang, std::string_view(copy + pos, len - pos));

    SortKey key{};
    size_t k = 0;
    bool highMet = false;
    for (; pos < len; ++pos) {
        const unsigned char c = static_cast<unsigned char>(copy[pos]);
        if (c >= 128)
            highMet = true;
        if (const char mapped = kCollation[c])
            key[k++] = mapped;
    }
    if (k < kKeyMax)
        key[k++] = highMet ? '&' : '$';

    const uint32_t number = cardNo != 0 ? cardNo : random.below(61439);
    char hex[16];
    const int digits = std::snprintf(hex, sizeof hex, "%x", number + 4096u);
    for (int d = 0; d < digits && d < 4 && k < kKeyMax; ++d)
        key[k++] = hex[d];
    key[k] = '\0';
    return key;
}

size_t leadingArticleLength(int lang, std::string_view text)
{
    return articleLength(lang, text);
}

void rebuildSortKeys(CardStore& store, RandomSource& random)
{
    for (CardRecord& c : store.Cards) {
        const SortKey k1 = buildSortKey(store.Side1Lang, fieldText(c.Side1), c.CardNo, random);
        const SortKey k2 = buildSortKey(store.Side2Lang, fieldText(c.Side2), c.CardNo, random);
        std::memcpy(c.SortKey1, k1.data(), kTextField);
        std::memcpy(c.SortKey2, k2.data(), kTextField);
    }
}

void sortBySide1(std::vector<CardRecord>& cards)
{
    std::stable_sort(cards.begin(), cards.end(), [](const CardRecord& a, const CardRecord& b) {
        const int c = compareKeys(a.SortKey1, b.SortKey1);
        return c != 0 ? c < 0 : compareKeys(a.SortKey2, b.SortKey2) < 0;
    });
}

void sortBySide2(std::vector<CardRecord>& cards)
{
    std::stable_sort(cards.begin(), cards.end(), [](const CardRecord& a, const CardRecord& b) {
        const int c = compareKeys(a.SortKey2, b.SortKey2);
        return c != 0 ? c < 0 : compareKeys(a.SortKey1, b.SortKey1) < 0;
    });
}

void sortByCardNo(std::vector<CardRecord>& cards)
{
    std::stable_sort(cards.begin(), cards.end(),
                     [](const CardRecord& a, const CardRecord& b) { return a.CardNo < b.CardNo; });
}

} // namespace ql
