#pragma once
// The text of a character's balloon, filled into lines.
#include <string>
#include <string_view>
#include <vector>

namespace ql {

// The lines of a balloon: the words of `text` (UTF-8) filled into lines of at
// most `chars` characters (code points; at least 1); a word longer than a line
// is split; a line break in the text starts a new line. Words are separated by
// white space (isWhiteSpace), which never starts or ends a line and shows as one
// blank between two words.
std::vector<std::string> wrapBalloon(std::string_view text, int chars);

} // namespace ql
