#include "conjugation/Conjugate.h"

#include "conjugation/Engines.h"

namespace ql {

namespace {

constexpr size_t kWorkMax = 35; // characters of the working copy of a card text

// The one-time "not supported" notices of the languages without an engine
// (German, Italian). They start disarmed: only the verb model viewer arms them,
// each time it is shown, so a notice appears at most once per opening of that
// window and never from the drills or printouts. A notice is used up only when
// it is actually shown.
bool gNoticeArmed[2] = {false, false};

unsigned char lowerCard(unsigned char c)
{
    if (c >= 'A' && c <= 'Z')
        return static_cast<unsigned char>(c + 32);
    // À-Ä, Ç-Ï, Ñ-Ö, Ù-Ý
    if ((c >= 0xC0 && c <= 0xC4) || (c >= 0xC7 && c <= 0xCF) || (c >= 0xD1 && c <= 0xD6) || (c >= 0xD9 && c <= 0xDD))
        return static_cast<unsigned char>(c + 0x20);
    return c;
}

} // namespace

void ArmConjugationNotices()
{
    gNoticeArmed[0] = true;
    gNoticeArmed[1] = true;
}

bool Conjugate(int lang, std::string_view text, int tense, ConjResult& result, ConjMessages* messages)
{
    // The caller's text in every row; the engine and the pronoun step replace
    // what they build, and row 8 of the phrases keeps it.
    for (size_t row = 0; row < kConjRows; ++row) {
        setRow(result.Forms[row], text);
        setRow(result.Phrases[row], text);
    }
    result.Irregular.fill(0);
    result.Model = 0;
    result.Reflexive = false;
    if (tense < 0 || tense >= kConjTenses)
        return false;

    // The working copy: lower case, cut at the first ',' or ';'.
    char work[kWorkMax + 1];
    size_t n = 0;
    for (; n < text.size() && n < kWorkMax; ++n) {
        const char c = text[n];
        if (c == ',' || c == ';')
            break;
        work[n] = static_cast<char>(lowerCard(static_cast<unsigned char>(c)));
    }
    work[n] = '\0';
    const std::string_view word(work, n);

    switch (lang) {
    case 0:
        if (!ConjugateEnglish(word, tense, result, messages))
            return false;
        EnglishPronouns(result, tense);
        return true;
    case 1:
        if (!ConjugateFrench(word, tense, result, messages))
            return false;
        FrenchPronouns(result, tense);
        return true;
    case 2:
    case 3: {
        bool& armed = gNoticeArmed[lang - 2];
        if (armed && messages) {
            if (lang == 2)
                messages->show("German verb conjugation is not supported.", "German", ConjIcon::Exclamation);
            else
                messages->show("Italian verb conjugation is not supported.", "Italian", ConjIcon::Exclamation);
            armed = false;
        }
        return false;
    }
    case 4:
        if (!ConjugateSpanish(word, tense, result, messages))
            return false;
        SpanishPronouns(result, tense);
        return true;
    default:
        return false;
    }
}

} // namespace ql
