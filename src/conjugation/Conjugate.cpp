#include "conjugation/Conjugate.h"

#include "conjugation/Engines.h"

namespace ql {

bool Conjugate(int, std::string_view, int, ConjResult&, ConjMessages*) { return false; }
void ArmConjugationNotices() {}

} // namespace ql
