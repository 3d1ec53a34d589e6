/*
 * Turns the bytes of a card file into the List Viewer's source table and keeps the table's derived
 * views up to date. readSourceFile loads the whole file and hands it to parseSourceFile. That
 * function checks the header and every record, terminates and classifies each text, and only then
 * replaces the table and rebuilds its list choices, category pages and Lists page, in that order.
 * fillSourcePages leaves Cards in SortKey1 order, and the row indexes of fillListRows and the
 * merge walk of MarkPresentCards depend on that order.
 */
#include "lists/SourceTable.h"

#include "lists/CardCompare.h"
#include "platform/Cp1252.h"
#include "platform/FileIO.h"

#include <algorithm>
#include <cstring>

namespace ql {

// ---- categories ----------------------------------------------------------------

bool isCardLetter(unsigned char c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
        return true;
    // Bytes from 0x80 to 0xBF are never letters; from 0xC0 up a byte is a letter unless the switch
    // lists it.
    if (c < 0xC0)
        return false;
    switch (c) {
    case 0xC5: // Å
    case 0xC6: // Æ
    case 0xD0: // Ð
    case 0xD7: // ×
    case 0xD8: // Ø
    case 0xDE: // Þ
    case 0xE5: // å
    case 0xE6: // æ
    case 0xF0: // ð
    case 0xF7: // ÷
    case 0xF8: // ø
    case 0xFE: // þ
        return false;
    default:
        return true;
    }
}

// The tests run in a fixed priority: the verb bit wins over a leading article, and an article wins
// over the word count.
Category ClassifyCard(std::string_view text, uint32_t attrBits, int lang)
{
    if (attrBits & AttrVerb)
        return CatInfinitives;
    if (leadingArticleLength(lang, text) > 0)
        return CatNouns;
    // Blanks are counted only within the first kTextField - 1 characters, the part a stored text
    // field can hold.
    const std::string_view counted = text.substr(0, std::min<size_t>(text.size(), kTextField - 1));
    const auto blanks = std::count(counted.begin(), counted.end(), ' ');
    // With no verb bit and no article, 'ice cream' has one blank and letters at both ends and
    // becomes CatMoreCards; 'ice cream cone' (two blanks), 'hello!' (ends in a non-letter) and an
    // empty text all fall to CatPhrases.
    if (blanks < 2 && !text.empty() && isCardLetter(static_cast<unsigned char>(text.front())) &&
        isCardLetter(static_cast<unsigned char>(text.back())))
        return CatMoreCards;
    return CatPhrases;
}

// ---- reading ---------------------------------------------------------------------

namespace {

// Bytes below 0x20 and the DEL byte count as control bytes; bytes above 0x7F pass, since code page
// 1252 texts use them.
bool hasControl(std::string_view s)
{
    for (char c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return true;
    return false;
}

// A file name as the status bar shows it (code page 1252): bytes that are not
// UTF-8 or not in the code page show as '?'.
std::string shownFileName(const std::filesystem::path& path)
{
    const std::string base = baseNameOf(path.filename().string());
    std::string out;
    // If the whole name cannot be converted, the fallback keeps ASCII bytes and turns every other
    // byte into '?', so a two-byte UTF-8 letter shows as two question marks.
    if (utf8ToCp1252(base, out))
        return out;
    // Cleared so that nothing the failed conversion left in out precedes the fallback text.
    out.clear();
    for (char c : base)
        out += static_cast<unsigned char>(c) < 0x80 ? c : '?';
    return out;
}

// The two side languages are stored as 32-bit integers straight after the list name table at the
// start of the file.
constexpr size_t kLangOffset = sizeof(ListNameTable);

} // namespace

SourceReadResult parseSourceFile(std::string_view bytes, std::string_view fileName, SourceTable& table)
{
    SourceReadResult result;
    // Every failure goes through this lambda and returns before table is touched, so a damaged
    // file leaves the previous table as it was.
    const auto damaged = [&](std::string problem) {
        result.status = SourceReadStatus::Damaged;
        result.problem = std::move(problem);
        return result;
    };
    // The header and the cards an open file would keep are checked as the card
    // reader checks them; the records it would drop (an empty side) are kept
    // here, so their texts are checked below.
    if (std::string problem = cardFileProblem(bytes); !problem.empty())
        return damaged(std::move(problem));

    int32_t side1Lang;
    int32_t side2Lang;
    // memcpy reads the integers without any alignment demand; the reads rely on cardFileProblem
    // having accepted the header.
    std::memcpy(&side1Lang, bytes.data() + kLangOffset, 4);
    std::memcpy(&side2Lang, bytes.data() + kLangOffset + 4, 4);
    // Out-of-range language values fall back to Spanish for side 1 and English for side 2.
    if (!isLang(side1Lang))
        side1Lang = Spanish;
    if (!isLang(side2Lang))
        side2Lang = English;

    // Trailing bytes short of a whole record are ignored. For example, a file of kCardHeaderSize +
    // 2 * kCardRecordSize + 5 bytes yields 2 records.
    const size_t records = (bytes.size() - kCardHeaderSize) / kCardRecordSize;
    std::vector<SourceCard> cards;
    cards.reserve(std::min<size_t>(records, kMaxCards));
    const char* rec = bytes.data() + kCardHeaderSize;
    for (size_t r = 0; r < records && cards.size() < static_cast<size_t>(kMaxCards); ++r, rec += kCardRecordSize) {
        CardStored c;
        std::memcpy(&c, rec, kCardRecordSize);
        // The card number is the unscrambling key only when the record carries kTextMark;
        // otherwise key 0 is passed.
        const uint32_t key = c.TextMark == kTextMark ? c.CardNo : 0;
        unscrambleText(c.Side1, key);
        unscrambleText(c.Side2, key);
        // The last byte of each fixed field is forced to zero, so every text ends inside its field
        // before it is checked or copied.
        c.Side1[kTextField - 1] = '\0';
        c.Side2[kTextField - 1] = '\0';
        c.SortKey1[kTextField - 1] = '\0';
        c.SortKey2[kTextField - 1] = '\0';
        c.Clue[sizeof c.Clue - 1] = '\0';
        // A single record with a control byte rejects the whole file; the message numbers records
        // from 1.
        if (hasControl(fieldText(c.Side1)) || hasControl(fieldText(c.Side2)) || hasControl(fieldText(c.Clue)))
            return damaged("the texts of record " + std::to_string(r + 1) + " are not card texts");

        SourceCard& s = cards.emplace_back();
        std::memcpy(s.Side1, c.Side1, kTextField);
        std::memcpy(s.Side2, c.Side2, kTextField);
        std::memcpy(s.SortKey1, c.SortKey1, kTextField);
        std::memcpy(s.SortKey2, c.SortKey2, kTextField);
        std::memcpy(s.Clue, c.Clue, sizeof s.Clue);
        s.ListBits = c.ListBits;
        s.AttrBits = attrWordOf(c);
        // Categories are judged with the side-1 language, because the article test depends on it.
        s.Category = ClassifyCard(fieldText(s.Side1), s.AttrBits, side1Lang);
    }

    // The list names are copied only after every record has passed, keeping the table untouched on
    // failure.
    ListNameTable names;
    std::memcpy(names.data(), bytes.data(), sizeof names);
    table.Cards = std::move(cards);
    table.SourceSide1Lang = side1Lang;
    table.SourceSide2Lang = side2Lang;
    table.FileName = std::string(fileName);
    table.imported = false;
    table.ListChoices.clear();
    for (ListName& n : names) {
        // Each name is terminated in its last byte before its text is taken.
        n[kListNameSize - 1] = '\0';
        table.ListChoices.emplace_back(listNameText(n));
    }
    // These two follow the list names, so their indexes match kSourceOrphans and kSourceAll.
    table.ListChoices.emplace_back("Orphan Cards");
    table.ListChoices.emplace_back("All Cards");
    // This is also set when the file holds exactly kMaxCards records.
    table.reachedMax = table.count() == kMaxCards;
    // The counts are reset because the new cards carry no marks until MarkPresentCards runs.
    table.PresentCount1 = 0;
    table.PresentCount2 = 0;
    // The pages are filled first because fillSourcePages re-sorts Cards, and ListRows must index
    // the final order.
    fillSourcePages(table);
    fillListRows(table, 0);
    return result;
}

SourceReadResult readSourceFile(const std::filesystem::path& path, SourceTable& table)
{
    SourceReadResult result;
    std::string bytes;
    // Reading is capped at kMaxCardFileBytes; a larger file is reported as damaged rather than
    // read.
    switch (readWholeFile(path, bytes, kMaxCardFileBytes, &result.error)) {
    case FileReadStatus::NotExist:
        result.status = SourceReadStatus::NotExist;
        return result;
    case FileReadStatus::CannotOpen:
        result.status = SourceReadStatus::CannotOpen;
        return result;
    case FileReadStatus::TooLarge:
        result.status = SourceReadStatus::Damaged;
        result.problem = "it is larger than any card file";
        return result;
    case FileReadStatus::Ok:
        break;
    }
    return parseSourceFile(bytes, shownFileName(path), table);
}

std::filesystem::path defaultSourcePath(const std::filesystem::path& programFolder, int programLang)
{
    static constexpr const char* kMaster[kLangCount] = {
        "EngSpnMaster.qlc", "FrnEngMaster.qlc", "GerEngMaster.qlc", "ItnEngMaster.qlc", "SpnEngMaster.qlc",
    };
    // An invalid program language falls back to the Spanish entry of kMaster.
    return programFolder / "CardList" / kMaster[isLang(programLang) ? programLang : Spanish];
}

// ---- pages -----------------------------------------------------------------------

namespace {

// Ties on SortKey2 are broken by SortKey1.
bool bySide2(const SourceCard& a, const SourceCard& b)
{
    const int c = compareKeys(a.SortKey2, b.SortKey2);
    return c != 0 ? c < 0 : compareKeys(a.SortKey1, b.SortKey1) < 0;
}

bool bySide1(const SourceCard& a, const SourceCard& b)
{
    const int c = compareKeys(a.SortKey1, b.SortKey1);
    return c != 0 ? c < 0 : compareKeys(a.SortKey2, b.SortKey2) < 0;
}

// A text is dropped only when it equals the one just added, so duplicates are removed only where
// the sort has put equal texts side by side.
void addDistinct(std::vector<std::string>& list, std::string_view text)
{
    if (list.empty() || list.back() != text)
        list.emplace_back(text);
}

} // namespace

void fillSourcePages(SourceTable& table)
{
    std::vector<SourceCard>& cards = table.Cards;
    // stable_sort keeps file order among cards with equal keys.
    std::stable_sort(cards.begin(), cards.end(), bySide2);
    table.Infinitives2.clear();
    for (const SourceCard& c : cards)
        if (c.Category == CatInfinitives)
            addDistinct(table.Infinitives2, fieldText(c.Side2));

    // This second sort sets the SortKey1 order that the table keeps from then on.
    std::stable_sort(cards.begin(), cards.end(), bySide1);
    table.Infinitives1.clear();
    for (std::vector<int>& rows : table.CategoryRows)
        rows.clear();
    for (int i = 0; i < table.count(); ++i) {
        SourceCard& c = cards[i];
        // An out-of-range category is repaired to CatPhrases and written back into the card.
        const int category = c.Category >= 0 && c.Category < kCategoryCount ? c.Category : CatPhrases;
        c.Category = category;
        table.CategoryRows[category].push_back(i);
        // Rows count from 1: the first card of a category gets row 1, because the size is read
        // after push_back.
        c.CategoryRow = static_cast<int32_t>(table.CategoryRows[category].size());
        if (category == CatInfinitives)
            addDistinct(table.Infinitives1, fieldText(c.Side1));
    }
}

void fillListRows(SourceTable& table, int choice)
{
    // An imported table or an out-of-range choice falls back to choice 0, list 1.
    if (table.imported || choice < 0 || choice > kSourceAll)
        choice = 0;
    table.ListChoice = choice;
    table.ListRows.clear();
    for (int i = 0; i < table.count(); ++i) {
        SourceCard& c = table.Cards[i];
        bool shown;
        // Choice k tests bit k; for example, choice 3 tests the value 8.
        if (choice < kListCount)
            shown = (c.ListBits & (1u << choice)) != 0;
        else if (choice == kSourceOrphans)
            shown = c.ListBits == 0;
        else
            shown = true;
        if (shown) {
            table.ListRows.push_back(i);
            // ListRow counts from 1, as CategoryRow does.
            c.ListRow = static_cast<int32_t>(table.ListRows.size());
        } else {
            c.ListRow = 0;
        }
    }
}

// ---- present cards ---------------------------------------------------------------

void MarkPresentCards(SourceTable& table, CardStore& store)
{
    // The store is sorted by SortKey1 so that both sides of the merge walk share an order; this
    // leaves the store's cards re-sorted.
    sortBySide1(store.Cards);
    for (SourceCard& s : table.Cards)
        s.PresentMarks = 0;

    const int n = table.count();
    const int m = store.cardCount();
    int i = 0;
    int j = 0;
    int r = -1; // first open-file card whose key prefix equalled the current source card's
    // With an empty store nothing is marked and both counts end at 0.
    while (i < n && m > 0) {
        SourceCard& s = table.Cards[i];
        // After the last store card, c is forced negative, so the walk only advances i, or rewinds
        // to r.
        const int c = j >= m ? -1 : compareKeyPrefix(s.SortKey1, keyPrefixLength(s.SortKey1), store.Cards[j].SortKey1);
        if (c > 0) {
            ++j;
        } else if (c < 0) {
            ++i;
            // The rewind lets several source cards with the same key prefix each be compared
            // against the same run of store cards. For example, if the matching run sits at store
            // cards 5 and 6, then after one source card leaves it at j = 7, the next source card
            // starts again at 5.
            if (r >= 0) {
                j = r; // the next source card is compared again from the first equal card
                r = -1;
            }
        } else {
            const CardRecord& card = store.Cards[j];
            // Side 2 is compared only when side 1 already matches, so kPresentSide2 never appears
            // without kPresentSide1.
            if (equalIgnoringCase(fieldText(s.Side1), fieldText(card.Side1))) {
                s.PresentMarks |= kPresentSide1;
                if (equalIgnoringCase(fieldText(s.Side2), fieldText(card.Side2)))
                    s.PresentMarks |= kPresentSide2;
            }
            // r keeps the start of the current run of equal prefixes.
            if (r < 0)
                r = j;
            ++j;
        }
    }

    table.PresentCount1 = 0;
    table.PresentCount2 = 0;
    for (const SourceCard& s : table.Cards) {
        table.PresentCount1 += (s.PresentMarks & kPresentSide1) ? 1 : 0;
        table.PresentCount2 += (s.PresentMarks & kPresentSide2) ? 1 : 0;
    }
}

} // namespace ql
