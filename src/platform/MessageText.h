#pragma once
// Input shown in messages. Text from files, standard input or the command line
// may hold anything: terminal escape sequences, bytes that are not UTF-8, a
// whole file on one line. These helpers make such text safe and short to print.
#include <cstddef>
#include <string>
#include <string_view>

namespace ql {

// The most characters of an input text that a message shows.
inline constexpr size_t kShownChars = 60;

// `text` (UTF-8) between two `mark`s for a message. Control characters (C0,
// DEL, C1), bytes that are not UTF-8 and the invisible direction and line
// marks are escaped (\t, \r, \n, \x1b, \xff, \u202e), and so are the backslash
// and the mark itself. A text that needs more than `maxChars` characters is cut
// between two characters and "..." follows the closing mark. With mark '\0'
// the text is shown without marks.
std::string quoteText(std::string_view text, char mark = '"', size_t maxChars = kShownChars);

// The whole text with only what could act on the terminal escaped as above
// (backslashes stay as they are): for file names.
std::string escapeText(std::string_view text);

// True when escapeText leaves the text as it is.
bool isPlainText(std::string_view text);

// The well-formed UTF-8 sequence at `at`: its length (1-4), with its code point
// in `cp`; 0 when the byte there does not start one (overlong forms,
// surrogates and code points past U+10FFFF included).
size_t decodeUtf8(std::string_view text, size_t at, char32_t& cp);

// Characters of a UTF-8 text: the bytes that do not continue a sequence.
size_t utf8Length(std::string_view text);

// C0 controls, DEL and the C1 controls U+0080-U+009F.
bool isControlChar(char32_t cp);

// White space: tab, line feed, vertical tab, form feed, carriage return, NEL and
// the Unicode space and line and paragraph separators (U+00A0, U+3000, ...).
bool isWhiteSpace(char32_t cp);

} // namespace ql
