#pragma once
// Typed answers: accented-letter entry, completion and comparison, hints,
// rewards, and the judging of conjugation rows. Code page 1252 bytes.
#include "conjugation/Conjugate.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ql {

// Two-key entry: the accent key typed before a base character (, ` ' ^ ~ : ")
// gives the accented character, or 0 when the pair has none.
unsigned char accentPair(char accent, char base);
// Alt (and Shift) shortcuts: key is the unshifted ASCII key ('1', 'a', 'b', 'c',
// 'e', 'i', 'n', 'o', 's', 'u', '/'); Ctrl+U gives u with diaeresis. 0 = none.
unsigned char accentShortcut(char key, bool shift, bool alt, bool ctrl);

// A-Z, a-z and the 14 letters Á É Í Ñ Ó Ú Ü á é í ñ ó ú ü.
bool isAnswerLetter(unsigned char c);
// Leading and trailing completion of a typed answer from the expected text.
std::string completeAnswer(std::string_view typed, std::string_view expected);
// Equal except for the case of A-Z.
bool sameAnswer(std::string_view typed, std::string_view expected);

struct HintResult {
    std::string text;
    size_t caret = 0;
};
// Reveals the first letter where `typed` leaves `expected`.
HintResult showHint(std::string_view typed, std::string_view expected);

// Rewards at every 25th answer: sound slots to play (in order) and the two
// animations of assistant 0 (empty when none).
struct RewardMemory {
    int correct = 0;
    int questions = 0;
};
struct Rewards {
    std::vector<int> sounds;
    std::vector<std::string> animations;
};
Rewards rewardsFor(int correct, int questions, RewardMemory& memory, bool animate);

// The Corrections dialog's view of a conjugation check.
struct ConjJudgement {
    std::array<bool, kConjRows> judged{}; // a typed answer is there
    std::array<bool, kConjRows> wrong{};
    bool anyTyped = false;
    bool anyWrong = false;
    int tab = 0; // 0 singular, 1 plural, 2 nominal forms
};
ConjJudgement judgeConjRows(const std::array<std::string, kConjRows>& typed, const ConjResult& expected);

// Verb cards of the Flash Cards and PopUp drills: which of the nine forms may be
// asked (persons 0-5, past participle 6, gerund 7, infinitive 8).
struct VerbFormChoice {
    int tense = 0;                        // engine tense
    std::array<bool, kConjRows> allowed{}; // the Card Settings boxes
};
// The allowed forms after the imperative rule (not Spanish: no 1st singular,
// 3rd singular or 3rd plural); the infinitive when nothing is allowed.
std::array<bool, kConjRows> allowedVerbForms(const VerbFormChoice& choice, int frontLang);
// Draws rand() mod 9 until an allowed form comes up.
class RandomSource;
int drawVerbForm(const std::array<bool, kConjRows>& allowed, RandomSource& random);
// Labels of the verb card: the person of a row and the name of a tense.
std::string_view personLabel(int row, bool imperative);
std::string_view tenseLabel(int tense); // "" for none

} // namespace ql
