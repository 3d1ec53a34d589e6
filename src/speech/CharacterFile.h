#pragma once
// The assistants' character descriptions: one small ".acs" text file per
// character in the program folder's "Chars" folder.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace ql {

// A character description (file "Chars/<Name>.acs", UTF-8, lines "key=value"):
//   name, description, extra (sample text up to '^'), figure (which drawing:
//   parrot, wizard, robot, genie), voice (male or female), speed (words per
//   minute), pitch (hertz), colour (#rrggbb).
struct CharacterFile {
    std::string file;         // "Peedy.acs"
    std::string name;         // "Peedy"
    std::string description;
    std::string extraData;
    std::string figure;       // in lower case
    bool female = false;
    int ttsSpeed = 150;
    int ttsPitch = 100;
    std::string colour;
};

// No description file is larger.
inline constexpr size_t kMaxCharacterFile = 64 * 1024;

// The figures we can draw.
const std::vector<std::string>& characterFigures();

// Reads a description from its text. Keys are matched ignoring case ("color"
// for "colour" too); blanks around keys and values, empty lines, lines starting
// with '#' or ';', lines without a key and unknown keys are passed over; a speed
// or pitch that is not a number above 0 leaves the default. False, with `out`
// left alone, when there is no name or the figure is not one we can draw.
// `file` stays empty.
bool parseCharacterText(std::string_view text, CharacterFile& out);

// Reads the description file at `path` (a regular file of at most
// kMaxCharacterFile bytes) as parseCharacterText does; `file` is the file's name.
bool readCharacterFile(const std::filesystem::path& path, CharacterFile& out);

// The names of the description files in `folder`: regular files (or links to
// them), not hidden, named "*.acs" in any case with fewer than 59 characters
// (UTF-16 units), in directory order, at most `max`.
std::vector<std::string> characterFiles(const std::filesystem::path& folder, int max = 500);

} // namespace ql
