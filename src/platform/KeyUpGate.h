#pragma once
// Controls that act when a key comes up (the answer boxes, the UnScramble tiles,
// the Criss Cross window) act only on keys that went down in them. A key that
// closes a dialog goes down in the dialog and comes up in whatever control has
// the focus once the dialog is gone: Escape would skip the card behind it,
// Return would check an unfinished word, a letter would be typed.
#include <QList>

class QEvent;
class QObject;

namespace ql {

class KeyUpGate {
public:
    // Follows one event delivered to `control`: remembers its key presses, and
    // forgets them when the control loses the focus or its window is left.
    // False for a key release whose press `control` did not receive; the
    // caller drops that release. True for every other event.
    bool admits(const QObject* control, const QEvent* event);

private:
    struct Down {
        const QObject* control;
        int key;
        quint32 scanCode; // 0 when the platform gives none
    };
    QList<Down> down_; // keys that went down and are not up yet
};

} // namespace ql
