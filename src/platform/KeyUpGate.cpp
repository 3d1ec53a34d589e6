#include "platform/KeyUpGate.h"

#include <QKeyEvent>

#include <algorithm>

namespace ql {

bool KeyUpGate::admits(const QObject* control, const QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto* key = static_cast<const QKeyEvent*>(event);
        // The same physical key: by scan code when the platform gives one (with
        // Shift let go first, "?" comes up as "/"), else by key code.
        const auto it = std::find_if(down_.begin(), down_.end(), [control, key](const Down& d) {
            if (d.control != control)
                return false;
            if (d.scanCode && key->nativeScanCode())
                return d.scanCode == key->nativeScanCode();
            return d.key == key->key();
        });
        if (event->type() == QEvent::KeyPress) {
            if (it == down_.end())
                down_.append({control, key->key(), key->nativeScanCode()});
            return true;
        }
        if (it == down_.end())
            return false;
        if (!key->isAutoRepeat()) // a held key repeats press and release; the last release ends it
            down_.erase(it);
        return true;
    }
    case QEvent::FocusOut:
    case QEvent::WindowDeactivate:
    case QEvent::Hide:
        // A key that is down now will come up in another control.
        down_.removeIf([control](const Down& d) { return d.control == control; });
        return true;
    default:
        return true;
    }
}

} // namespace ql
