#pragma once
// What the account windows share: their buttons and their error messages.
#include "data/Study.h"

#include <QString>

class QPushButton;
class QWidget;

namespace ql {

// A push button named for the program; the hint's part before '|' is the tool tip.
QPushButton* accountButton(QWidget* parent, const char* name, const QString& text, const QString& hint);
// A modal box with caption "Error" and a stop icon.
void showAccountError(QWidget* parent, const QString& text);
// The message for a failed check or change of an account; `name` as typed.
QString accountStatusText(AccountStatus status, const QString& name);

} // namespace ql
