/*
 * Builds the account windows' push buttons, shows their error boxes and turns an AccountStatus
 * into its message text, so the dialogs that call these share one look and one wording.
 */
#include "users/AccountTexts.h"

#include "platform/Dialogs.h"
#include "platform/Text.h"

#include <QPushButton>

namespace ql {

QPushButton* accountButton(QWidget* parent, const char* name, const QString& text, const QString& hint)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    if (!hint.isEmpty()) {
        b->setStatusTip(hint);
        // Only the part before the first '|' becomes the tool tip, or the whole hint when it has
        // no '|'; the status tip keeps the full hint.
        b->setToolTip(hint.section(QLatin1Char('|'), 0, 0));
    }
    return b;
}

void showAccountError(QWidget* parent, const QString& text)
{
    dialogs().message(parent, text, QStringLiteral("Error"), MsgButtons::Ok, MsgIcon::Stop);
}

QString accountStatusText(AccountStatus status, const QString& name)
{
    switch (status) {
    case AccountStatus::PasswordsDiffer: return QStringLiteral("The passwords are not the same.");
    case AccountStatus::NameBlank: return QStringLiteral("The user name field cannot be blank.");
    case AccountStatus::NameTaken:
        // The name is shown after passing to the code page, through cleanAccountName and back, so
        // it may differ from what was typed.
        return QStringLiteral("An account named: [ %1 ] already being used.")
            .arg(fromCp(cleanAccountName(toCp(name))));
    case AccountStatus::WrongPassword: return QStringLiteral("The password is incorrect.");
    case AccountStatus::OwnAccount: return QStringLiteral("Cannot remove your own account.");
    case AccountStatus::BuiltIn: return QStringLiteral("The built-in accounts cannot be removed.");
    case AccountStatus::NoSuchAccount: return QStringLiteral("This account no longer exists.");
    case AccountStatus::WriteFailed:
        return QStringLiteral("The accounts file could not be written. Nothing was changed.");
    case AccountStatus::Done: break;
    }
    // Done has no message, so it yields an empty string.
    return {};
}

} // namespace ql
