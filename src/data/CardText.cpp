/*
 * Converts the card store to and from the tagged text form. Export writes 32 ">name" lines, then
 * for each card an empty line, the tag line from cardTagLine, side 1 and side 2. Import reads the
 * same layout through LineReader and checks each line with parseTagLine, parseLists and checkSide.
 * It stops at the first fault, giving its line number and a message in which quoted() shows the
 * offending text. Cards are gathered in a local table and moved into the store only after the
 * whole text has passed, so a failed import leaves the store untouched.
 */
#include "data/CardFile.h"

#include "platform/Cp1252.h"
#include "platform/MessageText.h"
#include "platform/Random.h"

#include <cstring>
#include <optional>

namespace ql {

namespace {

// Index b names AttrBits bit b ('f' is 0x01 AttrFeminine, 'i' is 0x80 AttrVerb); both cardTagLine
// and parseTagLine rely on this order, so reordering it changes what an exported text means.
constexpr char kAttrTags[8] = {'f', 'm', 't', 'u', 's', 'p', 'n', 'i'}; // AttrBits bit order
constexpr std::string_view kCrLf = "\r\n";
// Each limit is the field size minus one, because setField keeps the last byte for the terminating
// NUL.
constexpr size_t kMaxListName = kListNameSize - 1;
constexpr size_t kMaxSide = kTextField - 1;
constexpr size_t kMaxClue = sizeof(CardStored::Clue) - 1;

// Writes n in two digits with a leading zero, for n from 0 to 99, so list numbers 1 to 32 come out
// as "01" to "32".
void appendTwoDigits(std::string& out, int n)
{
    if (n >= 10)
        out += static_cast<char>('0' + n / 10);
    else
        out += '0';
    out += static_cast<char>('0' + n % 10);
}

// Hands out the lines of a text one by one; a line ends with LF or CR LF, and a
// final line end does not start another line.
class LineReader {
public:
    explicit LineReader(std::string_view text) : text_(text) {}

    bool atEnd() const { return pos_ >= text_.size(); }
    // True when nothing but blanks and line ends is left.
    bool onlyBlankLinesLeft() const
    {
        return text_.find_first_not_of(" \t\r\n", pos_) == std::string_view::npos;
    }
    int lineNo() const { return lineNo_; } // number of the line last taken

    // Example: "a\r\nb\n" yields "a", then "b", then nullopt, because pos_ reaches the end after
    // the final LF and no empty third line is produced.
    std::optional<std::string_view> next()
    {
        if (atEnd())
            return std::nullopt;
        const size_t nl = text_.find('\n', pos_);
        const size_t end = nl == std::string_view::npos ? text_.size() : nl;
        std::string_view line = text_.substr(pos_, end - pos_);
        // Only one trailing CR is removed; any other CR stays in the line, where hasBareCr finds
        // it.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        pos_ = nl == std::string_view::npos ? text_.size() : nl + 1;
        ++lineNo_;
        return line;
    }

private:
    std::string_view text_;
    size_t pos_ = 0;
    int lineNo_ = 0;
};

// Bytes below 0x20 and DEL count as control characters; bytes from 0x80 up (code page 1252
// letters) pass because of the unsigned cast.
bool hasControlCharacter(std::string_view s)
{
    for (char c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return true;
    return false;
}

// A piece of the text (code page 1252) for a message: in quotation marks (or
// none for mark '\0'), control characters escaped, at most kShownChars long.
std::string quoted(std::string_view s, char mark = '"')
{
    std::string out;
    // The text is cut to kShownChars + 1 bytes before the round trip through UTF-8, so quoteText
    // works on UTF-8 and its result is brought back to code page 1252.
    utf8ToCp1252(quoteText(cp1252ToUtf8(s.substr(0, kShownChars + 1)), mark), out);
    return out;
}

// A line that holds a CR of its own (not the one of a CR LF line end) comes
// from a text with bare CR line ends.
bool hasBareCr(std::string_view line)
{
    return line.find('\r') != std::string_view::npos;
}

// Parses the list numbers of a [g:...] tag into list bits.
bool parseLists(std::string_view text, uint32_t& bits, std::string& message)
{
    // Clears the caller's bits first, so they are never left holding anything but what this parse
    // sets.
    bits = 0;
    // "00" is accepted only as the whole tag; as one item among others it fails the 1-to-32 check
    // below.
    if (text == "00")
        return true;
    if (text.empty()) {
        message = "The list tag [g:] names no list; use [g:00] for a card in no list.";
        return false;
    }
    size_t pos = 0;
    for (;;) {
        const size_t comma = text.find(',', pos);
        // Takes the item up to the next comma. Example: "01,12" gives items "01" and "12", bits
        // 0x1 | 0x800 = 0x801.
        const std::string_view item = text.substr(pos, comma == std::string_view::npos ? std::string_view::npos : comma - pos);
        int n = 0;
        // One or two digits are allowed, so "1" and "01" both mean list 1; "001" is rejected, and
        // so is an empty item from ",," or a trailing comma.
        bool digits = !item.empty() && item.size() <= 2;
        for (char c : item) {
            if (c < '0' || c > '9')
                digits = false;
            else
                n = n * 10 + (c - '0');
        }
        if (!digits || n < 1 || n > kListCount) {
            message = "The list tag holds " + quoted(item) + ", which is not a list number from 01 to 32.";
            return false;
        }
        const uint32_t bit = 1u << (n - 1);
        // Duplicates are caught by value, so "1,01" is rejected as naming list 1 twice.
        if (bits & bit) {
            message = "The list tag names list " + std::string(item) + " twice.";
            return false;
        }
        bits |= bit;
        if (comma == std::string_view::npos)
            return true;
        pos = comma + 1;
    }
}

// Parses a tag line such as "[f][s][c:b][g:01,12]" into the card's attributes,
// clue and lists.
bool parseTagLine(std::string_view line, CardRecord& card, std::string& message)
{
    bool haveClue = false;
    bool haveLists = false;
    uint8_t attrs = 0;
    size_t pos = 0;
    if (line.empty()) {
        message = "Expected a tag line such as [f][s][g:01], found an empty line.";
        return false;
    }
    // Tags may appear in any order. One-letter tags set attribute bits, "c:" sets the clue at most
    // once, and "g:" must appear exactly once.
    while (pos < line.size()) {
        if (line[pos] != '[') {
            message = "Tag line " + quoted(line) + " must consist of tags in brackets, such as [f] or [g:01].";
            return false;
        }
        // The search takes the first ']' after pos, so a clue cannot hold ']'. For example,
        // "[c:a]b]" reads clue "a" and then fails on "b]".
        const size_t close = line.find(']', pos);
        if (close == std::string_view::npos) {
            message = "Tag line " + quoted(line) + " has a tag without its closing ']'.";
            return false;
        }
        const std::string_view tag = line.substr(pos + 1, close - pos - 1);
        pos = close + 1;

        // An empty tag "[]" has size 0 and reaches the unknown-tag branch.
        if (tag.size() == 1) {
            int bit = -1;
            for (int b = 0; b < 8; ++b)
                if (kAttrTags[b] == tag[0])
                    bit = b;
            if (bit < 0) {
                message = "Unknown tag [" + quoted(tag, '\0') + "].";
                return false;
            }
            if (attrs & (1u << bit)) {
                message = "The tag [" + std::string(tag) + "] appears twice.";
                return false;
            }
            attrs = static_cast<uint8_t>(attrs | (1u << bit));
        } else if (tag.starts_with("c:")) {
            const std::string_view clue = tag.substr(2);
            if (haveClue) {
                message = "The clue tag [c:...] appears twice.";
                return false;
            }
            if (clue.empty()) {
                message = "The clue tag [c:] is empty; leave it out for a card without a clue.";
                return false;
            }
            if (clue.size() > kMaxClue) {
                message = "The clue " + quoted(clue) + " is longer than 3 characters.";
                return false;
            }
            if (hasControlCharacter(clue)) {
                message = "The clue " + quoted(clue) + " holds a control character.";
                return false;
            }
            // Clue and ListBits are written into the card while parsing; when a later tag fails,
            // the importer discards that card.
            setField(card.Clue, clue);
            haveClue = true;
        } else if (tag.starts_with("g:")) {
            if (haveLists) {
                message = "The list tag [g:...] appears twice.";
                return false;
            }
            if (!parseLists(tag.substr(2), card.ListBits, message))
                return false;
            haveLists = true;
        } else {
            message = "Unknown tag [" + quoted(tag, '\0') + "].";
            return false;
        }
    }
    if (!haveLists) {
        message = "Tag line " + quoted(line) + " has no list tag; use [g:00] for a card in no list.";
        return false;
    }
    // AttrBits is set only once the whole line has passed.
    card.AttrBits = attrs;
    return true;
}

// A side must be 1 to 35 bytes without control characters, so that setField keeps it whole in the
// 36-byte field.
bool checkSide(std::string_view side, int sideNo, std::string& message)
{
    const std::string which = sideNo == 1 ? "Side 1" : "Side 2";
    if (side.empty()) {
        message = which + " of a card is empty.";
        return false;
    }
    if (side.size() > kMaxSide) {
        message = which + " " + quoted(side) + " is longer than 35 characters.";
        return false;
    }
    if (hasControlCharacter(side)) {
        message = which + " " + quoted(side) + " holds a control character.";
        return false;
    }
    return true;
}

} // namespace

// ---- export --------------------------------------------------------------------

std::string cardTagLine(const CardRecord& card)
{
    // Builds attribute tags in bit order, then the clue if any, then the lists in ascending order.
    // Example: AttrBits 0x11, Clue "b", ListBits 0x801 gives "[f][s][c:b][g:01,12]". The list tag
    // is always present, as parseTagLine requires.
    std::string line;
    line.reserve(40);
    for (int b = 0; b < 8; ++b) {
        if (card.AttrBits & (1u << b)) {
            line += '[';
            line += kAttrTags[b];
            line += ']';
        }
    }
    const std::string_view clue = fieldText(card.Clue);
    if (!clue.empty()) {
        line += "[c:";
        line += clue;
        line += ']';
    }
    line += "[g:";
    if (card.ListBits == 0) {
        line += "00";
    } else {
        bool first = true;
        for (int k = 0; k < kListCount; ++k) {
            if (card.ListBits & (1u << k)) {
                if (!first)
                    line += ',';
                appendTwoDigits(line, k + 1);
                first = false;
            }
        }
    }
    line += ']';
    return line;
}

std::string exportCardsText(const CardStore& store)
{
    std::string out;
    out.reserve(kListCount * 20 + store.Cards.size() * 100);
    for (const ListName& name : store.ListNames) {
        out += '>';
        out += listNameText(name);
        out += kCrLf;
    }
    // Each card begins with an empty line, which the importer expects before every card.
    for (const CardRecord& card : store.Cards) {
        out += kCrLf;
        out += cardTagLine(card);
        out += kCrLf;
        out += fieldText(card.Side1);
        out += kCrLf;
        out += fieldText(card.Side2);
        out += kCrLf;
    }
    return out;
}

// ---- import --------------------------------------------------------------------

bool importCardsText(std::string_view text, CardStore& store, ImportError& error)
{
    LineReader lines(text);
    // Records the line and message and returns false, so each check can end with "return
    // fail(...)".
    const auto fail = [&](int line, std::string message) {
        error.line = line;
        error.message = std::move(message);
        return false;
    };
    // Every line is taken through here: a CR left inside a line is a line end
    // of a text written with bare CRs, and is reported as such.
    std::optional<std::string_view> line;
    // Returns false only for a line that holds a CR. At the end of the text it returns true with
    // line empty, so each caller tests !line next.
    const auto take = [&] {
        line = lines.next();
        return !line || !hasBareCr(*line);
    };
    const auto failBareCr = [&] {
        if (lines.lineNo() == 1)
            return fail(1, "The text uses bare CR line ends; use LF or CR LF line ends.");
        return fail(lines.lineNo(),
                    "The line holds a CR that is not part of a CR LF line end (a bare CR line end); use LF or "
                    "CR LF line ends.");
    };

    // List names are collected locally and reach the store only together with the cards.
    ListNameTable names{};
    for (int i = 0; i < kListCount; ++i) {
        if (!take())
            return failBareCr();
        // No line was taken, so the fault is placed on the line that would have come next.
        if (!line)
            return fail(lines.lineNo() + 1, "The text ends before the 32 list names: expected \">name\" for list " +
                                                std::to_string(i + 1) + ".");
        if (line->empty() || line->front() != '>')
            return fail(lines.lineNo(), "Expected the name of list " + std::to_string(i + 1) +
                                            " as \">name\", found " + quoted(*line) + ".");
        const std::string_view name = line->substr(1);
        if (name.size() > kMaxListName)
            return fail(lines.lineNo(), "The list name " + quoted(name) + " is longer than 15 characters.");
        if (hasControlCharacter(name))
            return fail(lines.lineNo(), "The list name " + quoted(name) + " holds a control character.");
        setListName(names[i], name);
    }

    std::vector<CardRecord> cards;
    std::string message;
    // Blank lines after the last card (or after the list names) close the text.
    while (!lines.onlyBlankLinesLeft()) {
        // The loop condition guarantees that text remains here, so line is set and *line below is
        // defined.
        if (!take())
            return failBareCr();
        if (!line->empty())
            return fail(lines.lineNo(), "Expected an empty line before the next card, found " + quoted(*line) + ".");
        // The limit is checked when card 10001 begins, so exactly 10000 cards still import.
        if (cards.size() == static_cast<size_t>(kMaxCards))
            return fail(lines.lineNo(), "The text holds more than 10000 cards.");

        // Value-initialised, so History, the work fields and TextMark start at zero.
        CardRecord card{};
        if (!take())
            return failBareCr();
        if (!line)
            return fail(lines.lineNo() + 1, "The text ends where the tag line of a card was expected.");
        if (!parseTagLine(*line, card, message))
            return fail(lines.lineNo(), message);

        if (!take())
            return failBareCr();
        if (!line)
            return fail(lines.lineNo() + 1, "The text ends where side 1 of a card was expected.");
        if (!checkSide(*line, 1, message))
            return fail(lines.lineNo(), message);
        setField(card.Side1, *line);

        if (!take())
            return failBareCr();
        if (!line)
            return fail(lines.lineNo() + 1, "The text ends where side 2 of a card was expected.");
        if (!checkSide(*line, 2, message))
            return fail(lines.lineNo(), message);
        setField(card.Side2, *line);

        cards.push_back(card);
    }

    RandomSource& random = randomSource(); // never drawn from: every card has a number
    for (size_t i = 0; i < cards.size(); ++i) {
        CardRecord& c = cards[i];
        // Cards are numbered 1 to n in text order, so every CardNo is nonzero and buildSortKey
        // takes its unique tail from the number.
        c.CardNo = static_cast<uint32_t>(i + 1);
        // A TextMark of zero marks the texts as plain rather than scrambled with key CardNo.
        c.TextMark = 0;
        const SortKey k1 = buildSortKey(store.Side1Lang, fieldText(c.Side1), c.CardNo, random);
        const SortKey k2 = buildSortKey(store.Side2Lang, fieldText(c.Side2), c.CardNo, random);
        std::memcpy(c.SortKey1, k1.data(), kTextField);
        std::memcpy(c.SortKey2, k2.data(), kTextField);
    }

    // This is the only point where the store changes. The side languages are kept, and LastCardNo
    // equals the card count, so the next card number follows the last imported card.
    store.Cards = std::move(cards);
    store.ListNames = names;
    store.LastCardNo = static_cast<uint32_t>(store.Cards.size());
    store.CardsDirty = true;
    return true;
}

} // namespace ql
