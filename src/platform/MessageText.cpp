#include "platform/MessageText.h"

#include <algorithm>
#include <cstdio>

namespace ql {

namespace {

// Characters that change the order or the lines of what follows them without
// showing anything: the bidirectional marks, embeddings, overrides and
// isolates, the line and paragraph separators and the byte-order mark.
bool isHiddenMark(char32_t cp)
{
    return cp == 0x061C || cp == 0x200E || cp == 0x200F || (cp >= 0x2028 && cp <= 0x202E) ||
           (cp >= 0x2066 && cp <= 0x2069) || cp == 0xFEFF;
}

// The escape for one character or byte, or empty when it is shown as it is.
std::string escapeFor(char32_t cp, bool valid, unsigned char byte)
{
    char buf[12];
    if (!valid) {
        std::snprintf(buf, sizeof buf, "\\x%02x", byte);
        return buf;
    }
    switch (cp) {
    case '\t': return "\\t";
    case '\n': return "\\n";
    case '\r': return "\\r";
    default: break;
    }
    if (cp < 0x20 || cp == 0x7F) {
        std::snprintf(buf, sizeof buf, "\\x%02x", static_cast<unsigned>(cp));
        return buf;
    }
    if (isControlChar(cp) || isHiddenMark(cp)) {
        std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(cp));
        return buf;
    }
    return {};
}

// Appends `text` with its unsafe characters escaped. With `quoting` the
// backslash and `mark` are escaped as well and the result stops before it
// would pass `maxChars` characters; returns false when it was cut.
bool render(std::string& out, std::string_view text, bool quoting, char mark, size_t maxChars)
{
    size_t used = 0;
    size_t i = 0;
    while (i < text.size()) {
        char32_t cp = 0;
        const size_t len = decodeUtf8(text, i, cp);
        const auto byte = static_cast<unsigned char>(text[i]);
        std::string esc = escapeFor(cp, len > 0, byte);
        if (quoting && esc.empty() && (cp == '\\' || (mark != '\0' && cp == static_cast<unsigned char>(mark))))
            esc = std::string(1, '\\') + static_cast<char>(cp);
        const size_t width = esc.empty() ? 1 : esc.size();
        if (quoting && used + width > maxChars)
            return false;
        if (esc.empty())
            out.append(text.substr(i, len));
        else
            out += esc;
        used += width;
        i += len > 0 ? len : 1;
    }
    return true;
}

} // namespace

size_t decodeUtf8(std::string_view text, size_t at, char32_t& cp)
{
    if (at >= text.size())
        return 0;
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        cp = lead;
        return 1;
    }
    size_t extra = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1;
        value = lead & 0x1F;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2;
        value = lead & 0x0F;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
        value = lead & 0x07;
        minimum = 0x10000;
    } else {
        return 0; // ASCII is handled above; stray continuation bytes, C0, C1, F5-FF
    }
    if (text.size() - at <= extra)
        return 0;
    for (size_t k = 1; k <= extra; ++k) {
        const auto c = static_cast<unsigned char>(text[at + k]);
        if ((c & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (c & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    cp = value;
    return extra + 1;
}

bool isControlChar(char32_t cp)
{
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F);
}

bool isWhiteSpace(char32_t cp)
{
    return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
           (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F || cp == 0x205F ||
           cp == 0x3000;
}

std::string quoteText(std::string_view text, char mark, size_t maxChars)
{
    std::string out;
    out.reserve(std::min(text.size(), maxChars) + 8);
    if (mark != '\0')
        out += mark;
    const bool whole = render(out, text, true, mark, maxChars);
    if (mark != '\0')
        out += mark;
    if (!whole)
        out += "...";
    return out;
}

std::string escapeText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    render(out, text, false, '\0', 0);
    return out;
}

bool isPlainText(std::string_view text)
{
    for (size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        const size_t len = decodeUtf8(text, i, cp);
        if (len == 0 || isControlChar(cp) || isHiddenMark(cp))
            return false;
        i += len;
    }
    return true;
}

size_t utf8Length(std::string_view text)
{
    size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80)
            ++n;
    return n;
}

} // namespace ql
