#include "conjugation/Engines.h"

namespace ql {

bool ConjugateEnglish(std::string_view, int, ConjResult&, ConjMessages*) { return false; }
void EnglishPronouns(ConjResult&, int) {}

} // namespace ql
