// The assistants' character descriptions: reading them and finding them.
#include "speech/CharacterFile.h"

#include "platform/FileIO.h"
#include "platform/MessageText.h"

#include <algorithm>
#include <charconv>
#include <system_error>

namespace ql {

namespace {

// `s` without the white space at either end.
std::string_view trimmed(std::string_view s)
{
    // Scans by characters so that multi-byte white space is recognised. `first` is the byte offset
    // of the first non-blank character and `end` is one past the last one, so "  ab " gives first
    // 2, end 4, "ab". An empty or all-blank string leaves `first` at npos and returns an empty
    // view.
    size_t first = std::string_view::npos;
    size_t end = 0;
    for (size_t i = 0; i < s.size();) {
        char32_t cp = 0;
        size_t len = decodeUtf8(s, i, cp);
        const bool blank = len > 0 && isWhiteSpace(cp);
        if (len == 0)
            len = 1; // a byte that is not UTF-8 counts as text
        if (!blank) {
            if (first == std::string_view::npos)
                first = i;
            // Only non-blank characters move `end`, so trailing white space of any byte length is
            // left out.
            end = i + len;
        }
        i += len;
    }
    return first == std::string_view::npos ? std::string_view() : s.substr(first, end - first);
}

// Only the bytes 'A' to 'Z' change. Every byte of a multi-byte UTF-8 character lies outside that
// range, so non-ASCII text passes through unchanged and the length stays the same.
std::string lowerAscii(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    // lowerAscii keeps lengths, so differing sizes can never match, and the check spares the two
    // copies.
    return a.size() == b.size() && lowerAscii(a) == lowerAscii(b);
}

// A decimal number above 0 that fits an int, with an optional '+'.
bool positiveNumber(std::string_view s, int& out)
{
    // from_chars takes no '+', so it is stripped here. The digit check then rejects "-5", "+-5"
    // and " 5".
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    if (s.empty() || s.front() < '0' || s.front() > '9')
        return false;
    int value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // Rejects overflow (e.g. "99999999999"), trailing text ("12px") and zero. On failure `out` is
    // untouched, so the caller's default stays.
    if (ec != std::errc() || end != s.data() + s.size() || value <= 0)
        return false;
    out = value;
    return true;
}

// Characters as UTF-16 counts them: two for a character past U+FFFF, one for
// each byte that is not UTF-8.
size_t utf16Length(std::string_view s)
{
    size_t n = 0;
    for (size_t i = 0; i < s.size();) {
        char32_t cp = 0;
        const size_t len = decodeUtf8(s, i, cp);
        // For example, "a" followed by an emoji counts 1 + 2 = 3.
        n += len > 0 && cp > 0xFFFF ? 2 : 1;
        i += len > 0 ? len : 1;
    }
    return n;
}

bool isCharacterFileName(std::string_view name)
{
    constexpr std::string_view ext = ".acs";
    // The extension is matched in any case, so "Peedy.ACS" counts.
    return utf16Length(name) < 59 && name.size() >= ext.size() &&
           equalsIgnoringCase(name.substr(name.size() - ext.size()), ext);
}

} // namespace

const std::vector<std::string>& characterFigures()
{
    // Built once on first use; the names are lower case, matching the lowered `figure` compared
    // against them.
    static const std::vector<std::string> figures{"parrot", "wizard", "robot", "genie"};
    return figures;
}

bool parseCharacterText(std::string_view text, CharacterFile& out)
{
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3); // a byte-order mark
    CharacterFile info;
    size_t start = 0;
    // `<=` lets a last line without '\n' be read. A text ending in '\n' yields one more empty
    // slice, which is skipped, and `start` then passes the size.
    while (start <= text.size()) {
        size_t stop = text.find('\n', start);
        if (stop == std::string_view::npos)
            stop = text.size();
        const std::string_view line = trimmed(text.substr(start, stop - start));
        start = stop + 1;
        if (line.empty() || line.front() == '#' || line.front() == ';')
            continue;
        const size_t eq = line.find('=');
        // Skips lines with no '=' and lines like "=x" whose key is empty.
        if (eq == std::string_view::npos || eq == 0)
            continue;
        // Keys are lowered but values keep their case, except `figure`. A repeated key overwrites
        // the earlier value, and any voice other than "female" sets male.
        const std::string key = lowerAscii(trimmed(line.substr(0, eq)));
        const std::string_view value = trimmed(line.substr(eq + 1));
        if (key == "name")
            info.name = value;
        else if (key == "description")
            info.description = value;
        else if (key == "extra")
            info.extraData = value;
        else if (key == "figure")
            info.figure = lowerAscii(value);
        else if (key == "voice")
            info.female = equalsIgnoringCase(value, "female");
        else if (key == "speed")
            positiveNumber(value, info.ttsSpeed);
        else if (key == "pitch")
            positiveNumber(value, info.ttsPitch);
        else if (key == "colour" || key == "color")
            info.colour = value;
    }
    // Only figures we can draw make a character.
    const auto& figures = characterFigures();
    // The check is on the finished result, so keys may come in any order.
    if (info.name.empty() || std::find(figures.begin(), figures.end(), info.figure) == figures.end())
        return false;
    out = std::move(info);
    return true;
}

bool readCharacterFile(const std::filesystem::path& path, CharacterFile& out)
{
    std::string bytes;
    // Any status other than Ok fails the read and leaves `out` as it was.
    if (readWholeFile(path, bytes, kMaxCharacterFile) != FileReadStatus::Ok)
        return false;
    CharacterFile info;
    if (!parseCharacterText(bytes, info))
        return false;
    // Set here because parseCharacterText leaves `file` empty.
    info.file = path.filename().string();
    out = std::move(info);
    return true;
}

std::vector<std::string> characterFiles(const std::filesystem::path& folder, int max)
{
    std::vector<std::string> result;
    // A non-positive limit or an empty path returns at once without touching the file system.
    if (max <= 0 || folder.empty())
        return result;
    std::error_code ec;
    // The error_code overloads throw nothing. A failure opening or advancing ends the loop and
    // returns the names found so far.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.empty() || name.front() == '.')
            continue; // hidden
        std::error_code statusError;
        // is_regular_file follows links; a status error reads as false, so the entry is skipped.
        if (!it->is_regular_file(statusError))
            continue; // folders, devices, pipes, sockets, broken links
        if (!isCharacterFileName(name))
            continue;
        result.push_back(std::move(name));
        if (int(result.size()) >= max)
            break;
    }
    return result;
}

} // namespace ql
