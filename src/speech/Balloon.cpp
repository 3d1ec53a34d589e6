// Filling balloon text into lines.
#include "speech/Balloon.h"

#include "platform/MessageText.h"

#include <algorithm>

namespace ql {

namespace {

// The next character of `text` at `at`: its length in bytes (a byte that is not
// UTF-8 is a character of its own) and whether it is white space.
size_t nextChar(std::string_view text, size_t at, bool& blank)
{
    char32_t cp = 0;
    const size_t len = decodeUtf8(text, at, cp);
    blank = len > 0 && isWhiteSpace(cp);
    return len > 0 ? len : 1;
}

// The bytes of the first `count` characters of `word`.
size_t prefixBytes(std::string_view word, size_t count)
{
    size_t at = 0;
    bool blank = false;
    for (size_t n = 0; n < count && at < word.size(); ++n)
        at += nextChar(word, at, blank);
    return at;
}

void wrapParagraph(std::string_view para, size_t width, std::vector<std::string>& lines)
{
    std::string line;
    size_t lineChars = 0;
    size_t at = 0;
    while (at < para.size()) {
        // the next word and its length in characters
        bool blank = false;
        const size_t len = nextChar(para, at, blank);
        if (blank) {
            at += len;
            continue;
        }
        const size_t start = at;
        size_t chars = 0;
        while (at < para.size()) {
            const size_t next = nextChar(para, at, blank);
            if (blank)
                break;
            at += next;
            ++chars;
        }
        std::string_view word = para.substr(start, at - start);

        while (chars > width) {
            // A word that cannot fit any line: fill the current line, then cut.
            if (!line.empty()) {
                lines.push_back(std::move(line));
                line.clear();
                lineChars = 0;
            }
            const size_t cut = prefixBytes(word, width);
            lines.emplace_back(word.substr(0, cut));
            word.remove_prefix(cut);
            chars -= width;
        }
        if (word.empty())
            continue;
        if (line.empty()) {
            line = word;
            lineChars = chars;
        } else if (lineChars + 1 + chars <= width) {
            line += ' ';
            line += word;
            lineChars += 1 + chars;
        } else {
            lines.push_back(std::move(line));
            line = word;
            lineChars = chars;
        }
    }
    if (!line.empty())
        lines.push_back(std::move(line));
}

} // namespace

std::vector<std::string> wrapBalloon(std::string_view text, int chars)
{
    const size_t width = size_t(std::max(1, chars));
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        const size_t stop = text.find('\n', start);
        wrapParagraph(text.substr(start, stop == std::string_view::npos ? std::string_view::npos : stop - start), width,
                      lines);
        if (stop == std::string_view::npos)
            break;
        start = stop + 1;
    }
    return lines;
}

} // namespace ql
