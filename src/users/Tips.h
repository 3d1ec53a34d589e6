#pragma once
// The usage tips shown one at a time in the log-in window.
#include <QString>

namespace ql {

inline constexpr int kTipCount = 17;

// The tip after `index` for a program language: (index + 1) mod 17, passing over
// the conjugation tips where the program does not conjugate the language.
int nextTip(int index, int programLang);
QString tipTitle(int index);
// The tip as rich text: the title in bold, underlined dark blue, then the body.
QString tipHtml(int index);

} // namespace ql
