/*
 * Looks up verb translations by scanning a store's cards in order, passing over cards without the
 * verb attribute bit and testing the chosen side with holdsVerbEntry. The two find functions
 * differ only in which sides they let search test; the first matching card wins, and
 * verbTranslationOrNone turns a miss into the fixed display text.
 */
#include "drills/VerbLookup.h"

namespace ql {

bool holdsVerbEntry(std::string_view cardText, std::string_view text)
{
    if (text.empty())
        return false;
    if (cardText == text)
        return true;
    size_t start = 0;
    while (start <= cardText.size()) {
        size_t end = cardText.find_first_of(",;", start);
        if (end == std::string_view::npos)
            end = cardText.size();
        std::string_view item = cardText.substr(start, end - start);
        // Only one blank is dropped, and only after a separator, so in "ir,  ser" the item "  ser"
        // becomes " ser" and does not match "ser"; a trailing separator yields a final empty item,
        // which never matches because empty texts return early.
        if (start > 0 && !item.empty() && item.front() == ' ')
            item.remove_prefix(1);
        if (item == text)
            return true;
        if (end == cardText.size())
            break;
        start = end + 1;
    }
    return false;
}

namespace {

std::optional<std::string> search(const CardStore& store, bool side1, bool side2, std::string_view text)
{
    for (const CardRecord& c : store.Cards) {
        if (!(c.AttrBits & AttrVerb))
            continue;
        if (side1 && holdsVerbEntry(fieldText(c.Side1), text))
            return std::string(fieldText(c.Side2));
        if (side2 && holdsVerbEntry(fieldText(c.Side2), text))
            return std::string(fieldText(c.Side1));
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> findVerbTranslation(const CardStore& store, int side, std::string_view text)
{
    return search(store, side == 0, side != 0, text);
}

std::optional<std::string> findVerbTranslationByLang(const CardStore& store, int lang, std::string_view text)
{
    return search(store, store.Side1Lang == lang, store.Side2Lang == lang, text);
}

std::string verbTranslationOrNone(const CardStore& store, int side, std::string_view text)
{
    if (auto found = findVerbTranslation(store, side, text))
        return *found;
    return std::string(kNoTranslationFound);
}

} // namespace ql
