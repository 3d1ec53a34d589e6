/*
 * Helpers for typed answers, in code page 1252 bytes. They map accent keys to letters, complete
 * and compare a typed answer with the expected one, and reveal hints. They also pick the sounds
 * and animations for every 25th answer, and judge, filter, draw and label the nine conjugation
 * rows. Besides two constant tables and RewardMemory, which rewardsFor updates, they keep no
 * state.
 */
#include "drills/Answers.h"

#include "data/Lang.h"
#include "platform/Random.h"

namespace ql {

namespace {

// Columns of the two-key table, in this order.
constexpr char kAccentKeys[] = {',', '`', '\'', '^', '~', ':', '"'};

struct AccentRow {
    char base;
    // One result per accent key, in the column order of kAccentKeys.
    unsigned char out[7];
};

// Code page 1252 results per accent key; 0 keeps the two characters.
constexpr AccentRow kAccentRows[] = {
    {'a', {0, 0xE0, 0xE1, 0xE2, 0xE3, 0xE4, 0xE4}},
    {'A', {0, 0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC4}},
    {'b', {0, 0, 0xDF, 0, 0, 0, 0}},
    {'B', {0, 0, 0xDF, 0, 0, 0, 0}},
    {'s', {0, 0, 0xDF, 0, 0, 0, 0}},
    {'S', {0, 0, 0xDF, 0, 0, 0, 0}},
    {'c', {0xE7, 0, 0xE7, 0, 0, 0, 0}},
    {'C', {0xC7, 0, 0xC7, 0, 0, 0, 0}},
    {'e', {0, 0xE8, 0xE9, 0xEA, 0, 0xEB, 0xEB}},
    {'E', {0, 0xC8, 0xC9, 0xCA, 0, 0xCB, 0xCB}},
    {'i', {0, 0xEC, 0xED, 0xEE, 0, 0xEF, 0xEF}},
    {'I', {0, 0xCC, 0xCD, 0xCE, 0, 0xCF, 0xCF}},
    {'n', {0, 0, 0xF1, 0, 0xF1, 0, 0}},
    {'N', {0, 0, 0xD1, 0, 0xD1, 0, 0}},
    {'o', {0, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF6}},
    {'O', {0, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD6}},
    {'u', {0, 0xF9, 0xFA, 0xFB, 0, 0xFC, 0xFC}},
    {'U', {0, 0xD9, 0xDA, 0xDB, 0, 0xDC, 0xDC}},
    {'y', {0, 0, 0xFD, 0, 0, 0xFF, 0xFF}},
    {'Y', {0, 0, 0xDD, 0, 0, 0, 0}},
    {'!', {0, 0, 0xA1, 0, 0, 0, 0}},
    {'?', {0, 0, 0xBF, 0, 0, 0, 0}},
};

bool isAsciiLetter(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

unsigned char foldAscii(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// Typed text is not completed any further once it reaches this length.
constexpr size_t kCompletionLimit = 35;

} // namespace

unsigned char accentPair(char accent, char base)
{
    int column = -1;
    // The accent key picks the column; a key outside the list gives 0 for every base.
    for (int k = 0; k < 7; ++k)
        if (kAccentKeys[k] == accent)
            column = k;
    if (column < 0)
        return 0;
    // Bases are matched exactly, case included. Example: accentPair('\'', 'e') takes column 2 of
    // the 'e' row.
    for (const AccentRow& row : kAccentRows)
        if (row.base == base)
            return row.out[column];
    return 0;
}

unsigned char accentShortcut(char key, bool shift, bool alt, bool ctrl)
{
    // Only A-Z are folded, so the switch sees lower-case letters; Shift alone decides the capital.
    const char k = (key >= 'A' && key <= 'Z') ? static_cast<char>(key - 'A' + 'a') : key;
    // Ctrl+U is tested before the Alt check, so Ctrl alone is enough for it; every other shortcut
    // needs Alt.
    if (ctrl && k == 'u')
        return shift ? 0xDC : 0xFC; // Ü ü
    if (!alt)
        return 0;
    switch (k) {
    case '1': return 0xA1;                  // ¡
    case 'a': return shift ? 0xC1 : 0xE1;   // Á á
    case 'b': return 0xDF;                  // ß
    case 'c': return shift ? 0xC7 : 0xE7;   // Ç ç
    case 'e': return shift ? 0xC9 : 0xE9;   // É é
    case 'i': return shift ? 0xCD : 0xED;   // Í í
    case 'n': return shift ? 0xD1 : 0xF1;   // Ñ ñ
    case 'o': return shift ? 0xD3 : 0xF3;   // Ó ó
    case 's': return 0xDF;                  // ß
    case 'u': return shift ? 0xDA : 0xFA;   // Ú ú
    case '/': return 0xBF;                  // ¿
    default: return 0;
    }
}

bool isAnswerLetter(unsigned char c)
{
    if (isAsciiLetter(c))
        return true;
    switch (c) {
    case 0xC1: case 0xC9: case 0xCD: case 0xD1: case 0xD3: case 0xDA: case 0xDC: // Á É Í Ñ Ó Ú Ü
    case 0xE1: case 0xE9: case 0xED: case 0xF1: case 0xF3: case 0xFA: case 0xFC: // á é í ñ ó ú ü
        return true;
    default:
        return false;
    }
}

std::string completeAnswer(std::string_view typed, std::string_view expected)
{
    std::string t(typed);
    auto letter = [](char c) { return isAnswerLetter(static_cast<unsigned char>(c)); };

    // Leading marks the user need not type (¿, ¡, quotes, blanks).
    for (size_t i = 0; i < expected.size() && i < t.size() && t.size() < kCompletionLimit; ++i) {
        if (letter(expected[i]) || !letter(t[i]))
            break;
        t.insert(t.begin() + static_cast<std::ptrdiff_t>(i), expected[i]);
    }

    // Trailing marks: all inserted at the same place, so they keep their order.
    const size_t j = t.size();
    size_t k = expected.size();
    // An empty typed answer gets nothing, and no insert is made once the text holds
    // kCompletionLimit bytes.
    while (j > 0 && k > 0 && letter(t[j - 1]) && !letter(expected[k - 1]) && t.size() < kCompletionLimit) {
        t.insert(t.begin() + static_cast<std::ptrdiff_t>(j), expected[k - 1]);
        --k;
    }
    return t;
}

bool sameAnswer(std::string_view typed, std::string_view expected)
{
    // Only A-Z are folded, so an accented capital never matches its small letter.
    if (typed.size() != expected.size())
        return false;
    for (size_t i = 0; i < typed.size(); ++i)
        if (foldAscii(static_cast<unsigned char>(typed[i])) != foldAscii(static_cast<unsigned char>(expected[i])))
            return false;
    return true;
}

HintResult showHint(std::string_view typed, std::string_view expected)
{
    size_t i = 0;
    while (i < expected.size() && i < typed.size() && typed[i] == expected[i])
        ++i;
    HintResult h;
    // Anything typed after the first mismatch is dropped. Example: typed "casa", expected "cosa"
    // give text "co" and caret 2.
    h.text.assign(typed.substr(0, i));
    if (i < expected.size()) {
        h.text.push_back(expected[i]);
        h.caret = i + 1;
    } else {
        h.caret = i; // nothing left to reveal
    }
    return h;
}

Rewards rewardsFor(int correct, int questions, RewardMemory& memory, bool animate)
{
    Rewards out;
    const bool correctChanged = correct != memory.correct;
    // Sounds for correct answers play only when the count moved since the last call, so repeated
    // calls at 25 do not replay them.
    if (correct > 0 && correct % 25 == 0 && correctChanged)
        out.sounds.push_back(correct % 100 == 0 ? 8 : 7);
    // The question sounds do not look at memory, so they come at every call made on a multiple of
    // 25. Example: correct 100 (changed) and questions 400 give sounds {8, 6} and "Announce",
    // "Congratulate".
    if (questions > 0 && questions % 25 == 0)
        out.sounds.push_back(questions % 400 == 0 ? 6 : questions % 100 == 0 ? 5 : 4);
    if (correctChanged && animate && correct > 0) {
        if (correct % 100 == 0)
            out.animations = {"Announce", "Congratulate"};
        else if (correct % 50 == 0)
            out.animations = {"Surprised", "Pleased"};
        else if (correct % 25 == 0)
            out.animations = {"GetAttention", "Wave"};
    }
    memory.correct = correct;
    memory.questions = questions;
    return out;
}

ConjJudgement judgeConjRows(const std::array<std::string, kConjRows>& typed, const ConjResult& expected)
{
    ConjJudgement j;
    for (int r = 0; r < kConjRows; ++r) {
        const auto i = static_cast<size_t>(r);
        // An empty row is neither judged nor wrong, so a blank row never counts against the
        // learner.
        if (typed[i].empty())
            continue;
        j.judged[i] = true;
        j.anyTyped = true;
        if (!sameAnswer(typed[i], expected.form(r))) {
            j.wrong[i] = true;
            j.anyWrong = true;
        }
    }
    // The first tab with a typed answer: singular, plural, then the nominal forms.
    if (j.judged[0] || j.judged[1] || j.judged[2])
        j.tab = 0;
    else if (j.judged[3] || j.judged[4] || j.judged[5])
        j.tab = 1;
    else
        j.tab = 2;
    return j;
}

std::array<bool, kConjRows> allowedVerbForms(const VerbFormChoice& choice, int frontLang)
{
    std::array<bool, kConjRows> allowed = choice.allowed;
    if (choice.tense == TenseImperative && frontLang != Spanish) {
        // Only Spanish has these imperative persons.
        allowed[0] = false;
        allowed[2] = false;
        allowed[5] = false;
    }
    bool any = false;
    for (bool a : allowed)
        any = any || a;
    // Falls back to the infinitive row so at least one form can always be asked.
    if (!any)
        allowed[8] = true;
    return allowed;
}

int drawVerbForm(const std::array<bool, kConjRows>& allowed, RandomSource& random)
{
    bool any = false;
    for (bool a : allowed)
        any = any || a;
    // Returning 8 here keeps the rejection loop below from running forever when no row is allowed.
    if (!any)
        return 8;
    for (;;) {
        const auto row = static_cast<int>(random.below(kConjRows));
        if (allowed[static_cast<size_t>(row)])
            return row;
    }
}

std::string_view personLabel(int row, bool imperative)
{
    // The imperative rows: negative 2nd singular, 2nd singular, 3rd singular,
    // 1st, 2nd and 3rd plural.
    static constexpr std::string_view kImperative[6] = {"2nd No Sing.", "2nd Singular", "3rd Singular",
                                                        "1st Plural",   "2nd Plural",   "3rd Plural"};
    static constexpr std::string_view kRows[kConjRows] = {"1st Singular", "2nd Singular",    "3rd Singular",
                                                          "1st Plural",   "2nd Plural",      "3rd Plural",
                                                          "Past Participle", "Pres Participle", "Infinitive"};
    // Out-of-range rows give an empty view.
    if (row < 0 || row >= kConjRows)
        return {};
    // The participles and infinitive (6-8) keep their usual labels in the imperative.
    if (imperative && row < 6)
        return kImperative[row];
    return kRows[row];
}

std::string_view tenseLabel(int tense)
{
    static constexpr std::string_view kTenses[kConjTenses] = {
        "Present",    "Imperfect",     "Future",          "Preterite",   "Conditional",
        "Imperative", "Present Subj.", "Imperfect Subj.", "Future Subj."};
    if (tense < 0 || tense >= kConjTenses)
        return {};
    return kTenses[tense];
}

} // namespace ql
