#include "conjugation/Engines.h"

namespace ql {

bool ConjugateFrench(std::string_view, int, ConjResult&, ConjMessages*) { return false; }
void FrenchPronouns(ConjResult&, int) {}

} // namespace ql
