/*
 * Builds a table of short change descriptions for every Spanish verb model and engine tense the
 * first time it is needed, then answers lookups from it. Each kRows entry names one or more models
 * and holds one UTF-8 string of semicolon-separated entries. Each entry is a tense abbreviation
 * from kTenseNames, a blank, and its text. buildTable runs every string through utf8ToCp1252,
 * splits it, and stores each text under every listed model at the tense whose abbreviation matches
 * exactly. spanishModelChange checks its numbers and returns a view into that static table, which
 * is empty wherever no row gave a text.
 */
#include "conjugation/ModelChanges.h"

#include "conjugation/Conjugate.h"
#include "platform/Cp1252.h"

#include <array>
#include <initializer_list>
#include <string>

namespace ql {

namespace {

// One line of the change list: every model number in models receives the same texts. Each number
// must be below kSpanishModels, because buildTable uses it directly as a table index.
struct Row {
    std::initializer_list<int> models;
    const char* changes; // "Tense text; Tense text; ...", UTF-8
};

// Tense abbreviations in engine order.
constexpr std::string_view kTenseNames[kConjTenses] = {"Pres", "Imprf", "Fut", "Pret", "Cond",
                                                       "Imprt", "Pres-S", "Impf-S", "Fut-S"};

// Rows do not cover every model; a model absent here, such as 1 or 2, keeps empty texts in every
// tense. If two rows named the same model and tense, the later row would win, since buildTable
// assigns in array order.
const Row kRows[] = {
    {{0}, "Pres á; Imprf é; Fut í; Pret ó; Cond ú; Imprt ü; Pres-S ñ"},
    {{5}, "Pres e>ie; Imprt e>ie; Pres-S e>ie"},
    {{6}, "Pres o>üe; Imprt o>üe; Pres-S o>üe"},
    {{7}, "Pret u>ü; Imprt u>ü; Pres-S u>ü"},
    {{8}, "Pres i>í; Pret c>qu; Imprt i>í, c>qu; Pres-S i>í, c>qu"},
    {{9, 87}, "Pres i>í; Imprt i>í; Pres-S i>í"},
    {{10}, "Pret anduv-, e, o; Impf-S anduv-; Fut-S anduv-"},
    {{12}, "Pres ü>uy; Pret ü>u, i>y; Imprt ü>uy; Pres-S ü>uy; Impf-S ü>u, i>y; Fut-S ü>u, i>y"},
    {{13}, "Pres o>go; Imprt s>sg; Pres-S s>sg"},
    {{15}, "Pres o>üe; Pret z>c; Imprt o>üe, z>c; Pres-S o>üe, z>c"},
    {{17, 85}, "Pret -i; Impf-S -i; Fut-S -i"},
    {{18}, "Pres quep-; Fut -e; Pret cup-, e, o; Cond -e; Imprt quep-; Pres-S quep-; Impf-S cup-; Fut-S cup-"},
    {{19}, "Pres i>í; Pret g>gu; Imprt i>í, g>gu; Pres-S i>í, g>gu"},
    {{20}, "Pres o>igo; Pret i>y, i>í; Imprt a>iga; Pres-S a>iga; Impf-S i>y; Fut-S i>y"},
    {{21}, "Pret z>c; Imprt z>c; Pres-S z>c"},
    {{22}, "Pres o>ue, c>z; Imprt o>ue, c>z; Pres-S o>ue, c>z"},
    {{23, 73}, "Pres g>j; Imprt g>j; Pres-S g>j"},
    {{24}, "Pres o>ue; Pret g>gu; Imprt o>ue, g>gu; Pres-S o>ue, g>gu"},
    {{25, 47, 54}, "Pres o>ue; Imprt o>ue; Pres-S o>ue"},
    {{26}, "Pret i>y; Impf-S i>y; Fut-S i>y"},
    {{27}, "Pres o>oy, á>a; Pret i, io; Imprt e>é; Pres-S e>é, é>e"},
    {{28}, "Pres e>i, ec>ig; Fut -ec; Pret dij-, e, o; Cond -ec; Imprt ece>i, ec>ig; Pres-S ec>ig; "
           "Impf-S dij-, -i; Fut-S dij-, -i"},
    {{29}, "Pres qu>c; Imprt qu>c; Pres-S qu>c"},
    {{30}, "Pres gu>g; Imprt gu>g; Pres-S gu>g"},
    {{31, 45}, "Pres o>ue; Pret o>u; Imprt o>ue; Pres-S o>ue, o>u; Impf-S o>u; Fut-S o>u"},
    {{32}, "Pres e>i, g>j; Pret e>i; Imprt e>i, g>j; Pres-S e>i, g>j; Impf-S e>i; Fut-S e>i"},
    {{33}, "Pres i>í; Pret i>í, i>y; Impf-S i>y; Fut-S i>y"},
    {{34}, "Pres e>ie; Pret z>c; Imprt e>ie, z>c; Pres-S e>ie, z>c"},
    {{35}, "Pres i>í; Pret z>c; Imprt i>í, z>c; Pres-S i>í, z>c"},
    {{36, 70}, "Pres e>i; Pret e>i; Imprt e>i, gu>g; Pres-S e>i, gu>g; Impf-S e>i; Fut-S e>i"},
    {{37}, "Pres e>ye; Imprt e>ye; Pres-S e>ye"},
    {{38}, "Pres o>oy, a>á; Pret estuv-, e, o; Imprt a>á, e>é; Pres-S e>é; Impf-S estuv-; Fut-S estuv-"},
    {{39}, "Pres o>ue; Pret z>c; Imprt o>ue, z>c; Pres-S o>ue, z>c"},
    {{40}, "Fut -e; Pret hub-, e, o; Cond -e; Imprt -ab, b>y; Pres-S b>y; Impf-S hub-; Fut-S hub-"},
    {{41}, "Pres c>g; Fut -e; Pret a>i, e, o; Cond -e; Imprt ce>z, c>g; Pres-S c>g; Impf-S a>i; Fut-S a>i"},
    {{42}, "Pres u>uy; Pret i>y; Imprt u>uy; Pres-S u>uy; Impf-S i>y; Fut-S i>y"},
    {{44}, "Pres u>ue; Pret g>gu; Imprt u>ue, g>gu; Pres-S u>ue, g>gu"},
    {{46, 69}, "Pres c>z; Imprt c>z; Pres-S c>z"},
    {{48, 83}, "Pres c>zc; Imprt c>zc; Pres-S c>zc"},
    {{49}, "Pres o>oy, o>oig; Pret i>í, i>y; Imprt o>oy, o>oig; Pres-S o>oig; Impf-S i>y; Fut-S i>y"},
    {{50, 65}, "Pres o>hue; Imprt o>hue; Pres-S o>hue"},
    {{51}, "Pret g>gu; Imprt g>gu; Pres-S g>gu"},
    {{52}, "Pres e>i; Pret e>i; Imprt e>i; Pres-S e>i; Impf-S e>i; Fut-S e>i"},
    {{53, 61, 82}, "Pres e>ie; Imprt e>ie; Pres-S e>ie"},
    {{55}, "Pres o>ue; Fut -e; Pret o>u, e, o; Cond -e; Imprt o>ue; Pres-S o>ue; Impf-S o>u; Fut-S o>u"},
    {{56}, "Pres o>u; Imprf o>u; Fut o>u; Pret o>u; Cond o>u; Imprt o>u; Pres-S o>u; Impf-S o>u; Fut-S o>u"},
    {{57}, "Pres o>go; Fut e>d; Pret pus-, e, o; Cond e>d; Imprt -e, n>ng; Pres-S n>ng; Impf-S pus-; Fut-S pus-"},
    {{58, 81}, "Pres e>i, ec>ig; Pret -dij-, e,o; Imprt e>i, ec>ig; Pres-S ec>ig; Impf-S -dij-, -i; Fut-S -dij-, -i"},
    {{59}, "Pres c>zc; Pret -duj-, e,o; Imprt c>zc; Pres-S c>zc; Impf-S -duj-, -i; Fut-S -duj-, -i"},
    {{60}, "Pres e>ie; Fut -e; Pret quis-, e, o; Cond -e; Imprt e>ie; Pres-S e>ie; Impf-S quis-; Fut-S quis-"},
    {{62}, "Pres e>ie; Pret g>gu; Imprt e>ie, g>gu; Pres-S e>ie, g>gu"},
    {{63}, "Pres e>í, i>í; Pret -e; Imprt e>í, e>i; Pres-S e>í, e>i; Impf-S -e; Fut-S -e"},
    {{64}, "Pres e>i; Pret e>i, -i; Imprt e>i; Pres-S e>i; Impf-S e>i, -i; Fut-S e>i, -i"},
    {{66}, "Pres abo>é; Fut -e; Pret sup-, e, o; Cond -e; Imprt b>p; Pres-S b>p; Impf-S sup-; Fut-S sup-"},
    {{67}, "Pret c>qu; Imprt c>qu; Pres-S c>qu"},
    {{68}, "Pres o>go; Fut i>d; Cond i>d; Imprt -e, l>lg; Pres-S l>lg"},
    {{71}, "Pres e>ie; Pret e>i; Imprt e>ie; Pres-S e>ie; Impf-S e>i; Fut-S e>i"},
    {{74}, "Pres e>ie, o>go; Fut e>d; Pret tuv-, e, o; Cond e>d; Imprt -e, n>ng; Pres-S n>ng; Impf-S tuv-; "
           "Fut-S tuv-"},
    {{75}, "Pres o>igo; Pret traj-, e, o; Imprt a>iga; Pres-S a>iga; Impf-S traj-; Fut-S traj-"},
    {{76}, "Pres o>ue; Pret c>qu; Imprt o>ue, c>qu; Pres-S o>ue, c>qu"},
    {{77}, "Pres e>ie, o>go; Fut i>d; Pret vin-, e, o; Cond i>d; Imprt -e, n>ng; Pres-S n>ng; Impf-S vin-; "
           "Fut-S vin-"},
    {{78}, "Pres v>ve; Imprf v>ve; Pret i, io; Imprt v>ve; Pres-S v>ve"},
    {{79, 80}, "Pres u>ú; Imprt u>ú; Pres-S u>ú"},
    {{86}, "Pres o>go; Fut e>d; Cond e>d; Imprt -e, l>lg; Pres-S l>lg"},
};

using Table = std::array<std::array<std::string, kConjTenses>, kSpanishModels>;

// Parses kRows into a kSpanishModels by kConjTenses grid of strings, every cell starting empty.
// For example, the row for models 9 and 87 splits into three entries; the first gives the name
// "Pres" and the text "i>í", stored at tense 0 of both models.
Table buildTable()
{
    Table t;
    for (const Row& row : kRows) {
        std::string text;
        // Parsing works on the converted bytes, so the stored texts are the output of
        // utf8ToCp1252, not the UTF-8 literals.
        utf8ToCp1252(row.changes, text);
        std::string_view rest(text);
        while (!rest.empty()) {
            // Takes the text up to the next ';', or to the end when none is left. After the last
            // entry rest becomes empty, which ends the loop; a trailing ';' would leave an empty
            // entry that the blank test skips.
            size_t end = rest.find(';');
            std::string_view entry = rest.substr(0, end);
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
            // Drops the blanks that follow each ';', so " Imprt e>ie" becomes "Imprt e>ie".
            // Trailing blanks stay part of the text.
            while (!entry.empty() && entry.front() == ' ')
                entry.remove_prefix(1);
            const size_t blank = entry.find(' ');
            // An entry without a blank has no text after its name and stores nothing.
            if (blank == std::string_view::npos)
                continue;
            const std::string_view name = entry.substr(0, blank);
            // Names are compared whole, so "Pres" never matches "Pres-S"; a name not in
            // kTenseNames stores nothing at all.
            for (int tense = 0; tense < kConjTenses; ++tense)
                if (kTenseNames[tense] == name)
                    for (int model : row.models)
                        t[static_cast<size_t>(model)][static_cast<size_t>(tense)] = std::string(entry.substr(blank + 1));
        }
    }
    return t;
}

} // namespace

std::string_view spanishModelChange(int model, int tense)
{
    // Built on the first call only; C++ initializes a local static once, even when the first calls
    // arrive concurrently. The returned views point into it and stay valid for the rest of the
    // program.
    static const Table table = buildTable();
    // Out-of-range numbers give an empty view, the same answer as a model that changes nothing in
    // that tense.
    if (model < 0 || model >= kSpanishModels || tense < 0 || tense >= kConjTenses)
        return {};
    return table[static_cast<size_t>(model)][static_cast<size_t>(tense)];
}

} // namespace ql
