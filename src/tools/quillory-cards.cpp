// quillory-cards: shows, exports and builds card files (.qlc) from the command line.
//
//   quillory-cards info FILE.qlc
//   quillory-cards export FILE.qlc
//   quillory-cards import [--side1 LANG] [--side2 LANG] TEXT OUT.qlc
//
// Text on the terminal and in text files is UTF-8; the card file itself holds
// code page 1252 bytes. Exit status: 0 success, 1 bad or unreadable data,
// 2 wrong usage, 3 the output (standard output or the card file) cannot be
// written.
#include "data/CardFile.h"
#include "data/Lang.h"
#include "platform/Cp1252.h"
#include "platform/FileIO.h"
#include "platform/MessageText.h"

#include <array>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

constexpr const char* kProg = "quillory-cards";
constexpr int kExitOk = 0;
constexpr int kExitData = 1;
constexpr int kExitUsage = 2;
constexpr int kExitWrite = 3;
// The side languages follow the 32 list names in the card-file header.
constexpr size_t kLangOffset = ql::kListCount * ql::kListNameSize;

// Shown by --help and by the help word "help". The list numbers in [g:…] are two digits, 01 to 32,
// matching the 32 list lines that open the text.
const char* const kUsage =
    "Usage:\n"
    "  quillory-cards info FILE.qlc\n"
    "      Show the side languages, the 32 list names, the number of cards and\n"
    "      the last card number handed out.\n"
    "  quillory-cards export FILE.qlc\n"
    "      Write the cards as tagged text (UTF-8, CR LF line ends) to standard output.\n"
    "  quillory-cards import [--side1 LANG] [--side2 LANG] TEXT OUT.qlc\n"
    "      Build a card file from tagged text (UTF-8, CR LF or LF line ends).\n"
    "      TEXT may be - for standard input. LANG is one of English, French,\n"
    "      German, Italian, Spanish; side 1 defaults to Spanish, side 2 to English.\n"
    "      OUT.qlc is only replaced once the whole text has been read without error.\n"
    "  quillory-cards --help\n"
    "      Show this text.\n"
    "\n"
    "Exit status: 0 success, 1 the input cannot be read or holds a fault,\n"
    "2 wrong usage, 3 the output (standard output or OUT.qlc) cannot be written.\n"
    "\n"
    "Tagged text: 32 lines \">list name\", then for every card an empty line, a tag\n"
    "line, side 1 and side 2. Tags: [f] feminine, [m] masculine, [t] familiar,\n"
    "[u] formal, [s] singular, [p] plural, [n] pronoun implied, [i] verb,\n"
    "[c:CLUE] a clue of up to 3 characters, [g:01,12] the lists of the card\n"
    "([g:00] for none).\n";

// ---- messages ----------------------------------------------------------------

// `where` is a file name as the user gave it: shown whole, but with anything
// that could act on the terminal escaped. Input text inside `message` is
// quoted with quoteText by whoever builds it.
void printMessage(std::string_view where, int line, std::string_view message)
{
    // The whole line is built first and handed to stderr in one fwrite, so a message is never
    // split across several writes.
    std::string text = kProg;
    text += ": ";
    if (!where.empty()) {
        text += ql::escapeText(where);
        if (line > 0) {
            text += ':';
            text += std::to_string(line);
        }
        text += ": ";
    }
    text += message;
    text += '\n';
    std::fwrite(text.data(), 1, text.size(), stderr);
}

int fail(std::string_view where, int line, std::string_view message)
{
    printMessage(where, line, message);
    return kExitData;
}

// Reports output that could not be written, with the system's reason.
int writeFailed(std::string_view what, int error)
{
    // The error number comes from the caller, which captured it at the moment the write failed;
    // strerror is only called here to turn it into text.
    printMessage({}, 0, "cannot write " + std::string(what) + ": " + std::strerror(error));
    return kExitWrite;
}

int usageError(std::string_view message)
{
    printMessage({}, 0, message);
    std::fprintf(stderr, "Try '%s --help' for more information.\n", kProg);
    return kExitUsage;
}

std::string displayName(const std::string& path)
{
    // "-" means standard input for reading. Messages and the info report show it by this name
    // rather than as a bare dash.
    return path == "-" ? std::string("(standard input)") : path;
}

// Writes everything to standard output and flushes it; on failure returns the
// error number (0 when the system named none).
int writeStdout(std::string_view bytes)
{
    // errno is cleared first so that a value left over from an earlier call is not reported. When
    // the library sets nothing, EIO is used instead, so the result is non-zero exactly when the
    // write or flush failed.
    errno = 0;
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size())
        return errno ? errno : EIO;
    if (std::fflush(stdout) != 0)
        return errno ? errno : EIO;
    return 0;
}

int writeToStdout(std::string_view bytes)
{
    // Any write failure becomes exit status 3, keeping it apart from status 1 for bad input.
    if (const int error = writeStdout(bytes))
        return writeFailed("to standard output", error);
    return kExitOk;
}

// A list name for the terminal: control characters are shown as '?', and so
// are the five codes the code page leaves unassigned (C1 controls in Unicode).
std::string printableName(std::string_view cp1252)
{
    // The bytes are replaced before conversion, one byte for one byte, so the text still converts
    // as code page 1252 and the name keeps its length.
    std::string clean(cp1252);
    for (char& c : clean) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F || b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D)
            c = '?';
    }
    return ql::cp1252ToUtf8(clean);
}

std::string padRight(std::string s, size_t width)
{
    // The width is counted in characters, not bytes. For example, "Español" is 8 UTF-8 bytes but 7
    // characters, so 10 blanks are added to reach 17.
    const size_t len = ql::utf8Length(s);
    if (len < width)
        s.append(width - len, ' ');
    return s;
}

// Describes the UTF-8 text at `offset` for a message: the character when it is
// well formed, otherwise the offending byte.
std::string describeBadText(std::string_view text, size_t offset)
{
    // The longest text written here is the U+ message with a six-digit code (up to 10FFFF): 60
    // characters plus the NUL, which fits in 64.
    char buf[64];
    if (offset >= text.size())
        return "the text ends in the middle of a UTF-8 character";
    const auto b0 = static_cast<unsigned char>(text[offset]);
    int extra = -1;
    uint32_t cp = 0;
    // Lead bytes C2–DF, E0–EF and F0–F4 open 2-, 3- and 4-byte sequences. Every other lead byte
    // leaves extra at -1 and ends up in the "not valid UTF-8" branch.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        extra = 1;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        extra = 2;
        cp = b0 & 0x0F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        extra = 3;
        cp = b0 & 0x07;
    }
    // All continuation bytes must lie inside the text. Otherwise the byte message is given, not
    // the "ends in the middle" one, which is only for an offset past the end.
    bool ok = extra > 0 && offset + static_cast<size_t>(extra) < text.size();
    if (ok) {
        for (int i = 1; i <= extra; ++i) {
            const auto b = static_cast<unsigned char>(text[offset + static_cast<size_t>(i)]);
            if ((b & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            // Each continuation byte adds 6 bits. For example, CE A9 gives (0x0E << 6) | 0x29 =
            // 0x3A9, reported as "character 'Ω' (U+03A9) cannot be stored…".
            cp = (cp << 6) | (b & 0x3F);
        }
    }
    // Overlong 3- and 4-byte forms, UTF-16 surrogates and values above 10FFFF are treated as
    // malformed bytes, not as characters that exist but cannot be stored.
    if (ok && ((extra == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
               (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF))))
        ok = false;
    if (!ok) {
        std::snprintf(buf, sizeof buf, "the text is not valid UTF-8 (byte 0x%02X)", b0);
        return buf;
    }
    std::snprintf(buf, sizeof buf, " (U+%04X) cannot be stored in a card file (code page 1252)",
                  static_cast<unsigned>(cp));
    return "character " + ql::quoteText(text.substr(offset, static_cast<size_t>(extra) + 1), '\'') + buf;
}

// ---- reading input -----------------------------------------------------------

// Texts to import and card files to show are never larger than this.
constexpr size_t kMaxInputBytes = ql::kMaxCardFileBytes;

// Reads a whole file, or standard input for "-", of at most kMaxInputBytes. On
// failure prints the message.
bool readInput(const std::string& path, std::string& out)
{
    if (path == "-") {
        out.clear();
        // Standard input has no size known ahead, so the limit is checked after each 64 KiB block.
        // At most kMaxInputBytes plus one block is held before the input is refused.
        char buffer[65536];
        for (;;) {
            const size_t n = std::fread(buffer, 1, sizeof buffer, stdin);
            out.append(buffer, n);
            if (out.size() > kMaxInputBytes) {
                printMessage(displayName(path), 0,
                             "the input is larger than " + std::to_string(kMaxInputBytes >> 20) + " MB");
                return false;
            }
            // A short read ends the loop both at end of input and on error; ferror below tells the
            // two apart.
            if (n < sizeof buffer)
                break;
        }
        if (std::ferror(stdin)) {
            printMessage(displayName(path), 0, "cannot read standard input");
            return false;
        }
        return true;
    }
    std::error_code error;
    // Files go through readWholeFile, which enforces the same size limit. Only CannotOpen falls
    // through to the folder check and the system reason.
    switch (ql::readWholeFile(path, out, kMaxInputBytes, &error)) {
    case ql::FileReadStatus::Ok:
        return true;
    case ql::FileReadStatus::NotExist:
        printMessage(path, 0, "no such file");
        return false;
    case ql::FileReadStatus::TooLarge:
        printMessage(path, 0,
                     "the file is larger than " + std::to_string(kMaxInputBytes >> 20) + " MB");
        return false;
    case ql::FileReadStatus::CannotOpen:
        break;
    }
    if (error == std::errc::is_a_directory)
        printMessage(path, 0, "is a folder, not a file");
    else
        printMessage(path, 0, "cannot open the file for reading: " + ql::describeError(error));
    return false;
}

// Reads a card file as the program's Administrator would (nothing dropped).
// Prints the reason and returns false when it cannot be used.
bool loadCardFile(const std::string& path, ql::CardStore& store)
{
    std::string bytes;
    if (!readInput(path, bytes))
        return false;
    const std::string name = displayName(path);
    // Checked before parsing so that a short or empty file gets a message that shows both sizes.
    if (bytes.size() < static_cast<size_t>(ql::kCardHeaderSize)) {
        printMessage(name, 0,
                     "not a card file: " + std::to_string(bytes.size()) + " bytes, but a card file begins with a " +
                         std::to_string(ql::kCardHeaderSize) + "-byte header");
        return false;
    }
    ql::CardReadOptions options;
    // Administrator mode reads the file without dropping anything, so info and export see every
    // card the file holds.
    options.administrator = true;
    const ql::CardReadResult result = ql::parseCardFile(bytes, store, options);
    if (result.status == ql::CardReadStatus::Damaged) {
        printMessage(name, 0, "not a card file: " + result.problem);
        return false;
    }
    if (result.status != ql::CardReadStatus::Ok) {
        printMessage(name, 0, "cannot read the card file");
        return false;
    }
    // The format has no magic number; say so when the header does not look like one.
    for (int side = 0; side < 2; ++side) {
        int32_t raw = 0;
        // Side 1's language is the 4-byte integer right after the list names, and side 2's follows
        // it. memcpy reads each one without relying on alignment. A bad code only warns: the store
        // keeps whatever language the parser chose, and the load still succeeds.
        std::memcpy(&raw, bytes.data() + kLangOffset + 4 * side, sizeof raw);
        if (!ql::isLang(raw))
            printMessage(name, 0, "warning: the header names no language for side " + std::to_string(side + 1) +
                                      " (code " + std::to_string(raw) + "); read as " +
                                      std::string(ql::langName(side == 0 ? store.Side1Lang : store.Side2Lang)) +
                                      " - is this a card file?");
    }
    // The record count and the leftover bytes are worked out from the raw size, independently of
    // how many cards the parser kept.
    const size_t records = (bytes.size() - ql::kCardHeaderSize) / ql::kCardRecordSize;
    const size_t tail = (bytes.size() - ql::kCardHeaderSize) % ql::kCardRecordSize;
    // When the parser stopped at kMaxCards, the cut is reported instead of the trailing bytes,
    // because the bytes after the limit were never read. The trailing-bytes warning is given only
    // when every record was read. Neither warning makes the load fail.
    if (result.reachedMax && records > static_cast<size_t>(ql::kMaxCards))
        printMessage(name, 0, "warning: the file holds " + std::to_string(records) + " card records; only the first " +
                                  std::to_string(ql::kMaxCards) + " cards were read");
    else if (tail != 0 && !result.reachedMax)
        printMessage(name, 0, "warning: the file ends inside a card record; the last " + std::to_string(tail) +
                                  " bytes were ignored");
    return true;
}

// Converts UTF-8 text to code page 1252 line by line, so that a fault can be
// reported with its line. A leading byte-order mark is dropped.
bool textToCp1252(std::string_view text, const std::string& name, std::string& out)
{
    // Only a byte-order mark at the very start is removed; one later in the text is converted like
    // any other character.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    out.clear();
    out.reserve(text.size());
    int line = 1;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // Each piece keeps its LF, so the converted text keeps the original line ends. The line
        // count advances once per LF. A CR is just another byte of the piece.
        end = end == std::string_view::npos ? text.size() : end + 1;
        const std::string_view piece = text.substr(start, end - start);
        std::string converted;
        size_t bad = 0;
        // The offset of the bad byte is relative to the piece, so describeBadText is given the
        // piece, not the whole text.
        if (!ql::utf8ToCp1252(piece, converted, &bad)) {
            printMessage(name, line, describeBadText(piece, bad));
            return false;
        }
        out += converted;
        start = end;
        ++line;
    }
    return true;
}

// ---- commands ----------------------------------------------------------------

int cmdInfo(const std::string& path)
{
    ql::CardStore store;
    if (!loadCardFile(path, store))
        return kExitData;

    // A card in several lists is counted once for each list. Bit k of ListBits stands for list
    // k+1.
    std::array<int, ql::kListCount> perList{};
    int orphans = 0;
    int verbs = 0;
    for (const ql::CardRecord& card : store.Cards) {
        if (card.ListBits == 0)
            ++orphans;
        for (int k = 0; k < ql::kListCount; ++k)
            if (card.ListBits & (1u << k))
                ++perList[k];
        if (card.AttrBits & ql::AttrVerb)
            ++verbs;
    }

    // An unknown code is shown as a number rather than the name langName returns for it.
    auto langLine = [](int32_t code) {
        std::string s(ql::langName(code));
        if (!ql::isLang(code))
            s = "unknown (" + std::to_string(code) + ")";
        return s;
    };

    // The report is assembled in memory and written with one call, so a failed write is reported
    // once, with exit status 3.
    std::ostringstream os;
    os << "Card file:   " << ql::escapeText(displayName(path)) << "\n";
    os << "Side 1:      " << langLine(store.Side1Lang) << "\n";
    os << "Side 2:      " << langLine(store.Side2Lang) << "\n";
    os << "Cards:       " << store.cardCount() << "\n";
    os << "LastCardNo:  " << store.LastCardNo << "\n";
    os << "Verb cards:  " << verbs << "\n";
    os << "In no list:  " << orphans << "\n";
    os << "\n";
    os << "Lists:\n";
    for (int k = 0; k < ql::kListCount; ++k) {
        const std::string name = printableName(ql::listNameText(store.ListNames[k]));
        char num[8];
        std::snprintf(num, sizeof num, "%4d  ", k + 1);
        const int n = perList[k];
        // Counts are right-aligned to five columns: 7 becomes "    7 cards" and 12345 is written
        // with no padding. Exactly one gives "card". Lists 25 to 32 (k from 24) are marked
        // personal.
        os << num << padRight(name, 17) << (n < 10 ? "    " : n < 100 ? "   " : n < 1000 ? "  " : n < 10000 ? " " : "")
           << n << (n == 1 ? " card" : " cards") << (k >= 24 ? "  (personal)" : "") << "\n";
    }
    return writeToStdout(os.str());
}

int cmdExport(const std::string& path)
{
    ql::CardStore store;
    if (!loadCardFile(path, store))
        return kExitData;
    // The export is produced in code page 1252, like the card file, and converted to UTF-8 only
    // for output.
    return writeToStdout(ql::cp1252ToUtf8(ql::exportCardsText(store)));
}

int cmdImport(const std::string& textPath, const std::string& outPath, int side1, int side2)
{
    std::string utf8;
    if (!readInput(textPath, utf8))
        return kExitData;
    const std::string name = displayName(textPath);

    std::string text;
    if (!textToCp1252(utf8, name, text))
        return kExitData;

    // The languages come from the command line and are set before the text is parsed, so they are
    // stored in the new file.
    ql::CardStore store;
    store.Side1Lang = side1;
    store.Side2Lang = side2;
    ql::ImportError error;
    // The importer's message is in code page 1252 and is converted before printing. An empty
    // message falls back to a general one. Either way the exit status is 1, and OUT.qlc has not
    // been touched.
    if (!ql::importCardsText(text, store, error))
        return fail(name, error.line,
                    error.message.empty() ? "the text is not a card export" : ql::cp1252ToUtf8(error.message));

    std::error_code ec;
    const std::filesystem::path out(outPath);
    // Output checks come only after the text has parsed, so a faulty text never leads to a write.
    // With the error_code form of is_directory, a failed check counts as "not a folder" and does
    // not throw.
    if (std::filesystem::is_directory(out, ec)) {
        printMessage(outPath, 0, "is a folder; name the card file to write");
        return kExitWrite;
    }
    // A bare file name has no parent path, so its folder is the current directory.
    const std::filesystem::path folder = out.has_parent_path() ? out.parent_path() : std::filesystem::path(".");
    if (!std::filesystem::is_directory(folder, ec)) {
        printMessage(outPath, 0, "the folder " + ql::escapeText(folder.string()) + " does not exist");
        return kExitWrite;
    }
    // This is the only step that touches OUT.qlc. A failure here gives exit status 3, in keeping
    // with the usage text.
    if (!ql::writeCardFile(out, store, &ec)) {
        printMessage(outPath, 0, "cannot write the card file: " + ql::describeError(ec));
        return kExitWrite;
    }
    return kExitOk;
}

// ---- command line ------------------------------------------------------------

bool isHelp(std::string_view a)
{
    return a == "--help" || a == "-h" || a == "help";
}

// Accepts the display names in any letter case.
int parseLang(std::string_view word)
{
    // The length is compared before the letters so that a prefix such as "Eng" does not match. The
    // matching index is returned and stored directly as the side language.
    for (int i = 0; i < ql::kLangCount; ++i) {
        const std::string_view n = ql::kLangNames[i];
        if (n.size() != word.size())
            continue;
        bool same = true;
        for (size_t j = 0; j < n.size() && same; ++j)
            same = std::tolower(static_cast<unsigned char>(n[j])) == std::tolower(static_cast<unsigned char>(word[j]));
        if (same)
            return i;
    }
    return -1;
}

int run(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty())
        return usageError("no command given (info, export or import)");
    // Every argument is checked for a help word before the command is looked at, so "import
    // --help" prints the usage and exits 0 (or 3 if standard output fails).
    for (const std::string& a : args)
        if (isHelp(a))
            return writeToStdout(kUsage);

    const std::string command = args.front();
    args.erase(args.begin());

    if (command == "info" || command == "export") {
        // A lone "-" is still accepted here, meaning standard input; longer words starting with
        // '-' are refused as options.
        if (args.size() != 1 || (args[0].size() > 1 && args[0][0] == '-'))
            return usageError(command + " takes exactly one card file");
        return command == "info" ? cmdInfo(args[0]) : cmdExport(args[0]);
    }

    if (command == "import") {
        // These are the defaults from the usage text, overwritten by any --side option. When an
        // option is given twice, the later one wins.
        int langs[2] = {ql::Spanish, ql::English};
        std::vector<std::string> files;
        for (size_t i = 0; i < args.size(); ++i) {
            const std::string& a = args[i];
            // Everything after "--" is taken as file names, even words that start with a dash.
            if (a == "--") {
                files.insert(files.end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
                break;
            }
            int side = 0;
            std::optional<std::string> value;
            if (a == "--side1" || a == "--side2") {
                // Index 6 is the digit in "--side1"/"--side2", so side is 1 or 2. For example,
                // "--side2=french" gives side 2 and the value "french".
                side = a[6] - '0';
                if (i + 1 >= args.size())
                    return usageError(a + " needs a language (English, French, German, Italian or Spanish)");
                value = args[++i];
            } else if (a.rfind("--side1=", 0) == 0 || a.rfind("--side2=", 0) == 0) {
                side = a[6] - '0';
                value = a.substr(8);
            } else if (a.size() > 1 && a[0] == '-') {
                return usageError("unknown option " + ql::quoteText(a, '\''));
            } else {
                files.push_back(a);
                continue;
            }
            const int lang = parseLang(*value);
            if (lang < 0)
                return usageError("unknown language " + ql::quoteText(*value, '\'') + " for --side" + std::to_string(side) +
                                  " (use English, French, German, Italian or Spanish)");
            langs[side - 1] = lang;
        }
        // Options and files may be mixed in any order; exactly two non-option words must remain.
        if (files.size() != 2)
            return usageError("import takes a text file and the card file to write");
        // "-" is allowed for the input text but not for the output, which is written as a file.
        if (files[1] == "-")
            return usageError("the card file to write must be a file name");
        return cmdImport(files[0], files[1], langs[0], langs[1]);
    }

    return usageError("unknown command " + ql::quoteText(command, '\'') + " (use info, export or import)");
}

} // namespace

int main(int argc, char** argv)
{
    // Any exception thrown from run is reported on stderr and gives exit status 1, the status for
    // bad or unreadable data.
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        printMessage({}, 0, "unexpected failure: " + ql::escapeText(e.what()));
    } catch (...) {
        printMessage({}, 0, "unexpected failure");
    }
    return kExitData;
}
