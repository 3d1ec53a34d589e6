/*
 * Builds the List Viewer's text that comes from the data. Each function reads only its arguments
 * and the language tables, so the functions can be called in any order.
 */
#include "lists/ViewerTexts.h"

#include "lists/CardRows.h"

namespace ql {

std::string viewerCaption(bool mayEditCards, std::string_view cardFileName)
{
    return (mayEditCards ? "List Maker  -  " : "List Viewer  -  ") + std::string(cardFileName);
}

std::string gridHeader(int lang)
{
    return std::string(12, ' ') + std::string(langName(lang)) + " Side";
}

std::array<std::string, 9> statusPanels(const SourceTable& source, const CardStore& store, const ViewerStatus& status)
{
    // A language number that isLang rejects falls back to entry 0, so kLangShort is never indexed
    // out of range.
    const auto shortName = [](int lang) { return std::string(kLangShort[isLang(lang) ? lang : 0]); };
    // A category page counts that category's cards, and page kCategoryCount counts ListRows. Any
    // other page, such as Modify Card, shows "List: 0".
    int pageCards = 0;
    if (status.page >= 0 && status.page < kCategoryCount)
        pageCards = source.categoryCount(status.page);
    else if (status.page == kCategoryCount)
        pageCards = static_cast<int>(source.ListRows.size());
    // The first five panels describe the source table and the last four describe the card store.
    return {
        source.FileName,
        "File: " + std::to_string(source.count()),
        "List: " + std::to_string(pageCards),
        shortName(source.SourceSide1Lang) + ": " + std::to_string(source.PresentCount1),
        shortName(source.SourceSide2Lang) + ": " + std::to_string(source.PresentCount2),
        store.CardFileName,
        "File: " + std::to_string(store.cardCount()),
        "List: " + std::to_string(status.singleListCards),
        "Infn: " + std::to_string(countInfinitives(store)),
    };
}

std::string fullTableWarning()
{
    return "Not all records were read.\nReached maximum file size.";
}

} // namespace ql
