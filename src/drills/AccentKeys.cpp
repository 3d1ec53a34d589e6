/*
 * Turns key events of an answer box into code page 1252 accented letters. Alt or Ctrl shortcuts
 * are claimed on ShortcutOverride and typed on KeyPress. The two-key entry is done on KeyRelease
 * by rewriting the two characters just before the cursor. The letters themselves come from
 * accentShortcut and accentPair.
 */
#include "drills/AccentKeys.h"

#include "drills/Answers.h"
#include "platform/Text.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace ql {

unsigned char accentShortcutOf(const QKeyEvent* key)
{
    const Qt::KeyboardModifiers m = key->modifiers();
    const bool alt = m & Qt::AltModifier, ctrl = m & Qt::ControlModifier, shift = m & Qt::ShiftModifier;
    // Shift alone never makes a shortcut; it only selects the capital further down.
    if (!alt && !ctrl)
        return 0;
    char k = 0;
    if (key->key() >= Qt::Key_A && key->key() <= Qt::Key_Z)
        k = static_cast<char>('a' + (key->key() - Qt::Key_A));
    else if (key->key() == Qt::Key_1 || key->key() == Qt::Key_Exclam)
        k = '1';
    else if (key->key() == Qt::Key_Slash || key->key() == Qt::Key_Question)
        k = '/';
    return k ? accentShortcut(k, shift, alt, ctrl) : 0;
}

bool claimAccentShortcut(QEvent* event)
{
    if (event->type() != QEvent::ShortcutOverride || !accentShortcutOf(static_cast<QKeyEvent*>(event)))
        return false;
    event->accept();
    return true;
}

bool typeAccentKey(QLineEdit* edit, QEvent* event)
{
    if (!edit || edit->isReadOnly())
        return false;
    if (event->type() == QEvent::ShortcutOverride)
        return claimAccentShortcut(event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (event->type() == QEvent::KeyPress) {
        const unsigned char c = accentShortcutOf(key);
        if (!c)
            return false;
        edit->insert(fromCp(std::string(1, static_cast<char>(c))));
        return true;
    }
    if (event->type() == QEvent::KeyRelease) {
        const QString text = edit->text();
        const int p = edit->cursorPosition();
        // The cursor must sit after at least two characters to form an accent pair.
        if (p < 2)
            return false;
        const std::string pair = toCp(text.mid(p - 2, 2));
        // Only two characters that convert to exactly two bytes are looked up.
        if (pair.size() != 2)
            return false;
        const unsigned char c = accentPair(pair[0], pair[1]);
        if (!c)
            return false;
        // Example: typing ' then e leaves "'e" before cursor position p. On the release of e, both
        // characters become the one letter and the cursor moves back to p-1.
        edit->setText(text.left(p - 2) + fromCp(std::string(1, static_cast<char>(c))) + text.mid(p));
        edit->setCursorPosition(p - 1);
        return true;
    }
    return false;
}

} // namespace ql
