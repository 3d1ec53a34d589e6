#pragma once
// The conjugation service: one call conjugates a card text in one tense with the
// engine of its language (Spanish, English, French; German and Italian have none).
// Texts are code page 1252 bytes.
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace ql {

enum ConjTense : int {
    TensePresent = 0,
    TenseImperfect = 1,
    TenseFuture = 2,
    TensePreterite = 3,
    TenseConditional = 4,
    TenseImperative = 5,
    TensePresentSubjunctive = 6,
    TenseImperfectSubjunctive = 7, // Spanish "-ra" forms
    TenseFutureSubjunctive = 8,    // Spanish "-re" forms
};
inline constexpr int kConjTenses = 9;
inline constexpr int kConjRows = 9;    // 0-5 persons, 6 past participle, 7 gerund, 8 infinitive
inline constexpr int kConjRowSize = 64; // bytes of a row, NUL included

// Position p of the eight-item tense lists shown to users (Present, Imperfect,
// Preterite, Future, Pres. Subj., Impf. Subj., Conditional, Imperative) -> tense.
inline constexpr int kListTense[8] = {0, 1, 3, 2, 6, 7, 4, 5};

using ConjRow = std::array<char, kConjRowSize>;

// The result tables of one conjugation; the next call overwrites them.
struct ConjResult {
    std::array<ConjRow, kConjRows> Forms{};     // ConjForms
    std::array<ConjRow, kConjRows> Phrases{};   // ConjPhrases
    std::array<uint8_t, kConjRows> Irregular{}; // ConjIrregular: 1 where the row is irregular
    int Model = 0;                              // ConjModel: 0 = no model found
    bool Reflexive = false;

    std::string_view form(int row) const { return text(Forms[static_cast<size_t>(row)]); }
    std::string_view phrase(int row) const { return text(Phrases[static_cast<size_t>(row)]); }
    static std::string_view text(const ConjRow& r) { return std::string_view(r.data(), strnlen(r.data(), r.size())); }
};

// Where the engines' messages go: the program shows them in message boxes, the
// command-line tool prints them. A null sink means "messages off".
enum class ConjIcon { Information, Exclamation };
class ConjMessages {
public:
    virtual ~ConjMessages() = default;
    virtual void show(std::string_view text, std::string_view caption, ConjIcon icon) = 0;
};

// Conjugates `text` (language 0-4) in `tense`. True when the result holds a
// conjugation; false when the text is no infinitive of the language or the
// language has no engine (the result then holds partial contents).
bool Conjugate(int lang, std::string_view text, int tense, ConjResult& result, ConjMessages* messages = nullptr);

// Arms the one-time German and Italian "not supported" notices (done each time
// the verb model viewer is shown).
void ArmConjugationNotices();

} // namespace ql
