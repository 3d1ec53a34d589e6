#pragma once
// Short descriptions of what each Spanish verb model changes in each tense
// ("e>ie", "dij-, e, o" ...), shown next to conjugations. Code page 1252 bytes.
#include <string_view>

namespace ql {

inline constexpr int kSpanishModels = 88;

// The change text of a Spanish verb model (0-87) for an engine tense (0-8);
// empty when the model changes nothing there or the numbers are out of range.
std::string_view spanishModelChange(int model, int tense);

} // namespace ql
