#include "conjugation/Engines.h"

namespace ql {

bool ConjugateSpanish(std::string_view, int, ConjResult&, ConjMessages*) { return false; }
void SpanishPronouns(ConjResult&, int) {}

} // namespace ql
