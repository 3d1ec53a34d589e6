#pragma once
// The language engines behind Conjugate. Each receives the normalised working
// copy of the card text (lower-cased, cut at the first ',' or ';'), fills Forms,
// Irregular, Model and Reflexive of the result, and returns false when it refuses
// the word. The pronoun steps then build the phrases.
#include "conjugation/Conjugate.h"

namespace ql {

bool ConjugateSpanish(std::string_view word, int tense, ConjResult& r, ConjMessages* messages);
void SpanishPronouns(ConjResult& r, int tense);

bool ConjugateEnglish(std::string_view word, int tense, ConjResult& r, ConjMessages* messages);
void EnglishPronouns(ConjResult& r, int tense);

bool ConjugateFrench(std::string_view word, int tense, ConjResult& r, ConjMessages* messages);
void FrenchPronouns(ConjResult& r, int tense);

// Row helpers shared by the engines: bounded copies that never write past a row.
inline void setRow(ConjRow& row, std::string_view text)
{
    const size_t n = text.size() < row.size() - 1 ? text.size() : row.size() - 1;
    if (n)
        std::memcpy(row.data(), text.data(), n);
    row[n] = '\0';
}
inline void appendRow(ConjRow& row, std::string_view text)
{
    const size_t len = strnlen(row.data(), row.size() - 1);
    const size_t room = row.size() - 1 - len;
    const size_t n = text.size() < room ? text.size() : room;
    if (n)
        std::memcpy(row.data() + len, text.data(), n);
    row[len + n] = '\0';
}

} // namespace ql
