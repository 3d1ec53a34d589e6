#pragma once
// Accented letters in the answer boxes: the Alt/Ctrl shortcuts on key-down and
// the two-key entry (accent key, then letter) on key-up.
class QEvent;
class QLineEdit;

namespace ql {

// Handles one key event of an editable answer box; true when it typed a letter
// (the event is then consumed).
bool typeAccentKey(QLineEdit* box, QEvent* event);

} // namespace ql
