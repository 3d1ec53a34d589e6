/*
 * Turns the bytes of a text file into source cards for import. readImportText drops a UTF-8
 * byte-order mark and refuses a file holding a NUL. Otherwise it reads the text as UTF-8 when
 * every sequence decodes, and as code-page bytes when any does not. Each line is split at tabs
 * into trimmed items, and each two items in a row make one card, their sides set by ImportOrder.
 * Problems are collected with their line numbers in an ImportReport; importProblemsText turns them
 * into a question, and acceptImport moves the cards into the source table and refills its pages
 * and marks.
 */
#include "lists/TextImport.h"

#include "data/Study.h"
#include "lists/CardCompare.h"
#include "platform/Cp1252.h"
#include "platform/MessageText.h"
#include "platform/Random.h"

#include <cstdio>
#include <cstring>

namespace ql {

// Names the open file's two languages, so the user can tell which word of each pair in the file is
// side 1.
std::string importOrderQuestion(int side1Lang, int side2Lang)
{
    const std::string l1(langName(side1Lang));
    const std::string l2(langName(side2Lang));
    return "Note: The words in use by the main program file are\n" + l1 + " and " + l2 +
           ". The words in this file must be\nthe same if you intend to add them to that file.\n\nIs the " + l1 +
           " word followed by the " + l2 + " word?\n\n    YES - The words are in " + l1 + " then " + l2 +
           " order.\n      No - The words are in " + l2 + " then " + l1 +
           " order.\nCancel - Do not Import and Close this procedure.";
}

FileReadStatus loadImportFile(const std::filesystem::path& path, std::string& bytes)
{
    return readWholeFile(path, bytes, kMaxImportBytes);
}

std::string importTooLargeText()
{
    return "This file is too large to be a text file of cards.\nNo card was imported.";
}

// Only Unpaired problems need no question, so a single leftover word is dropped silently; every
// other kind asks before importing.
bool ImportReport::needsConfirmation() const
{
    for (const ImportProblem& p : problems)
        if (p.kind != ImportProblem::Unpaired)
            return true;
    return false;
}

namespace {

constexpr size_t kMaxSide = kTextField - 1;

// The whole file decides the reading: one invalid sequence anywhere makes every line be read as
// code-page bytes, never some lines one way and some the other.
bool isUtf8(std::string_view bytes)
{
    char32_t cp;
    for (size_t i = 0; i < bytes.size();) {
        const size_t len = decodeUtf8(bytes, i, cp);
        if (len == 0)
            return false;
        i += len;
    }
    return true;
}

// These bytes have no character in the code page, so they become '?' when the file is read as
// code-page bytes.
bool isUnassigned(unsigned char b)
{
    return b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
}

// One line of the file as code-page bytes: control characters other than the
// tab become blanks, characters the code page lacks become '?'.
class LineDecoder {
public:
    LineDecoder(bool utf8, ImportReport& report) : utf8_(utf8), report_(report) {}

    // Each problem kind is reported at most once per line, however many characters caused it; tabs
    // are kept so the caller can still split items at them.
    std::string decode(std::string_view line, int lineNo)
    {
        std::string out;
        out.reserve(line.size());
        bool control = false;
        bool foreign = false;
        for (size_t i = 0; i < line.size();) {
            if (!utf8_) {
                const auto b = static_cast<unsigned char>(line[i++]);
                if ((b < 0x20 && b != '\t') || b == 0x7F) {
                    control = true;
                    out += ' ';
                } else if (isUnassigned(b)) {
                    foreign = true;
                    out += '?';
                } else {
                    out += static_cast<char>(b);
                }
                continue;
            }
            char32_t cp = 0;
            const size_t len = decodeUtf8(line, i, cp); // the whole file was checked: never 0
            const std::string_view one = line.substr(i, len ? len : 1);
            // The one-byte fallback still moves i forward should len be 0.
            i += len ? len : 1;
            if (cp == '\t') {
                out += '\t';
            } else if (isControlChar(cp)) {
                control = true;
                out += ' ';
            } else if (cp < 0x80) {
                out += static_cast<char>(cp);
            } else if (std::string b; utf8ToCp1252(one, b)) {
                out += b;
            } else {
                foreign = true;
                out += '?';
            }
        }
        if (control)
            report_.problems.push_back({ImportProblem::ControlCharacter, lineNo, {}});
        if (foreign)
            report_.problems.push_back({ImportProblem::NotCodePage, lineNo, {}});
        return out;
    }

private:
    bool utf8_;
    ImportReport& report_;
};

bool isItemSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// An item made only of blanks, tabs, CR or LF trims to empty, and the caller skips it.
std::string_view trimItem(std::string_view s)
{
    while (!s.empty() && isItemSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isItemSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

struct Item {
    std::string text;
    int line = 0;
};

// first and second are in file order, and order decides which is side 1. Each side's sort key is
// built for its own language, and every card starts in list bit 1 only. The category comes from
// the file's first word in that word's language: with Side2First, firstLang is side2Lang.
SourceCard makeCard(const Item& first, const Item& second, ImportOrder order, int side1Lang, int side2Lang,
                    RandomSource& random)
{
    SourceCard c;
    const Item& s1 = order == ImportOrder::Side1First ? first : second;
    const Item& s2 = order == ImportOrder::Side1First ? second : first;
    setField(c.Side1, s1.text);
    setField(c.Side2, s2.text);
    const SortKey k1 = buildSortKey(side1Lang, fieldText(c.Side1), 0, random);
    const SortKey k2 = buildSortKey(side2Lang, fieldText(c.Side2), 0, random);
    std::memcpy(c.SortKey1, k1.data(), kTextField);
    std::memcpy(c.SortKey2, k2.data(), kTextField);
    c.ListBits = 1;
    const int firstLang = order == ImportOrder::Side1First ? side1Lang : side2Lang;
    c.Category = ClassifyCard(first.text, 0, firstLang);
    return c;
}

} // namespace

ImportReport readImportText(std::string_view bytes, ImportOrder order, int side1Lang, int side2Lang)
{
    ImportReport report;
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);

    if (const size_t nul = bytes.find('\0'); nul != std::string_view::npos) {
        int line = 1;
        for (size_t i = 0; i < nul; ++i)
            if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n')))
                ++line;
        report.notText = true;
        report.problems.push_back({ImportProblem::NotText, line, {}});
        return report;
    }

    LineDecoder decoder(isUtf8(bytes), report);
    RandomSource& random = randomSource();
    Item pending;
    bool havePending = false;
    bool full = false;
    int lineNo = 0;
    size_t pos = 0;
    while (pos < bytes.size() && !full) {
        // The next line: ends with LF, CR LF or a CR of its own.
        size_t end = pos;
        while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r')
            ++end;
        const std::string_view raw = bytes.substr(pos, end - pos);
        pos = end;
        if (pos < bytes.size())
            pos += bytes[pos] == '\r' && pos + 1 < bytes.size() && bytes[pos + 1] == '\n' ? 2 : 1;
        ++lineNo;
        // Skipped blank lines still advance lineNo, so reported line numbers match the file.
        if (trimItem(raw).empty())
            continue;

        const std::string line = decoder.decode(raw, lineNo);
        size_t from = 0;
        // Using <= reads the item after the last tab. Pairs run across lines: "a\tb\tc" followed
        // by "d" gives cards (a,b) and (c,d).
        while (from <= line.size()) {
            const size_t tab = line.find('\t', from);
            const size_t to = tab == std::string::npos ? line.size() : tab;
            std::string_view text = trimItem(std::string_view(line).substr(from, to - from));
            from = to + 1;
            if (text.empty())
                continue;
            // The check comes before an item is kept, so TableFull is reported only when an item
            // follows the last card that fits. A file of exactly kMaxCards pairs reports no
            // problem, only reachedMax.
            if (report.cards.size() == static_cast<size_t>(kMaxCards)) {
                report.problems.push_back({ImportProblem::TableFull, lineNo, {}});
                full = true;
                break;
            }
            Item item{std::string(text), lineNo};
            // The word is cut to kMaxSide bytes and trimmed again, so a cut just after a blank
            // leaves no trailing blank; the report holds the cut word.
            if (item.text.size() > kMaxSide) {
                item.text.resize(kMaxSide);
                item.text = std::string(trimItem(item.text));
                report.problems.push_back({ImportProblem::TooLong, lineNo, item.text});
            }
            if (!havePending) {
                pending = std::move(item);
                havePending = true;
            } else {
                report.cards.push_back(makeCard(pending, item, order, side1Lang, side2Lang, random));
                havePending = false;
            }
        }
    }
    // A lone final item is reported with the line it came from.
    if (havePending && !full)
        report.problems.push_back({ImportProblem::Unpaired, pending.line, pending.text});
    report.reachedMax = report.cards.size() == static_cast<size_t>(kMaxCards);
    return report;
}

namespace {

// A card text for a message: in quotation marks, short, nothing that acts.
std::string shown(std::string_view text)
{
    // Quotes the UTF-8 form of the text; when the quoted form cannot go back to the code page, a
    // fixed placeholder is shown instead.
    std::string out;
    if (!utf8ToCp1252(quoteText(cp1252ToUtf8(text)), out))
        out = "\"...\"";
    return out;
}

} // namespace

std::string describeImportProblem(const ImportProblem& p)
{
    const std::string line = "Line " + std::to_string(p.line);
    switch (p.kind) {
    case ImportProblem::NotText:
        return line + " holds a NUL character: this is not a text file.";
    case ImportProblem::ControlCharacter:
        return line + " holds control characters; they are read as blanks.";
    case ImportProblem::NotCodePage:
        return line + " holds characters that a card cannot hold; they are read as \"?\".";
    case ImportProblem::TooLong:
        return line + ": a word is longer than 35 characters; it is cut to " + shown(p.text) + ".";
    case ImportProblem::TableFull:
        return line + ": 10,000 cards have been read; the rest of the file is left out.";
    case ImportProblem::Unpaired:
        return line + ": " + shown(p.text) + " has no partner and is left out.";
    }
    // Reached only for a kind the switch does not name, giving just the line label.
    return line;
}

std::string importProblemsText(const ImportReport& report, size_t maxLines)
{
    // A file that is not text shows only its first problem and asks nothing, since no card was
    // read.
    if (report.notText)
        return "This is not a text file of cards.\n" +
               (report.problems.empty() ? std::string() : describeImportProblem(report.problems.front())) +
               "\nNo card was imported.";
    std::string text = "Not every word of this file fits on a card:\n\n";
    size_t listed = 0;
    for (const ImportProblem& p : report.problems) {
        if (listed == maxLines)
            break;
        text += describeImportProblem(p);
        text += '\n';
        ++listed;
    }
    // With 12 problems and maxLines 10, ten are listed and "... and 2 more." follows.
    if (report.problems.size() > listed)
        text += "... and " + std::to_string(report.problems.size() - listed) + " more.\n";
    text += "\nImport the " + std::to_string(report.cards.size()) + " cards that fit?";
    return text;
}

// The report comes by value so its cards can be moved into the table. The source takes the open
// file's languages and a single "Import List" choice, then its pages, the rows of choice 0 and the
// present-card marks are refilled.
void acceptImport(Study& study, SourceTable& table, ImportReport report, std::string_view fileName)
{
    table.Cards = std::move(report.cards);
    table.SourceSide1Lang = study.store.Side1Lang;
    table.SourceSide2Lang = study.store.Side2Lang;
    table.FileName = std::string(fileName);
    table.imported = true;
    table.ListChoices = {"Import List"};
    table.reachedMax = table.count() == kMaxCards;
    fillSourcePages(table);
    fillListRows(table, 0);
    MarkPresentCards(table, study.store);
    study.store.CardsDirty = true;
    study.StatsDirty = true;
}

} // namespace ql
