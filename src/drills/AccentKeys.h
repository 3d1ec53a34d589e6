#pragma once
// Accented letters in the answer boxes: the Alt/Ctrl shortcuts on key-down and
// the two-key entry (accent key, then letter) on key-up.
class QEvent;
class QKeyEvent;
class QLineEdit;

namespace ql {

// The letter (code page 1252) an Alt or Ctrl key of the accent shortcuts types,
// Shift giving the capital; 0 when the key is none of them.
unsigned char accentShortcutOf(const QKeyEvent* key);

// In an answer box the accent shortcuts come before the Alt letters of the
// menus and buttons (Alt+A types á, it does not open the Administrator menu):
// accepts the ShortcutOverride event of such a key so that the key comes to the
// box as a key press. Keys that type nothing stay shortcuts. True when claimed.
bool claimAccentShortcut(QEvent* event);

// Handles one key event of an editable answer box; true when it typed a letter
// or claimed an accent shortcut (the event is then consumed).
bool typeAccentKey(QLineEdit* box, QEvent* event);

} // namespace ql
