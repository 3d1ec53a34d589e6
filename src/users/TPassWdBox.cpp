/*
 * Builds the Change Password dialog: three labelled fields for the old, new and repeated password
 * above Accept, Cancel and a disabled Help button. Every show clears the fields and puts focus on
 * the old one. Accept passes the three texts to the study's changePassword and closes only on
 * Done; the other statuses show a message and keep the dialog open for another try.
 */
#include "users/TPassWdBox.h"

#include "data/StudyHost.h"
#include "platform/Controls.h"
#include "platform/Text.h"
#include "speech/Assistants.h"
#include "users/AccountTexts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ql {

TPassWdBox::TPassWdBox(StudyHost& host) : QDialog(&host.mainWindow()), host_(host)
{
    setObjectName(QStringLiteral("PassWdBox"));
    setWindowTitle(QStringLiteral("Change Password"));
    setModal(true);
    setMinimumSize(217, 208);

    auto* main = new QVBoxLayout(this);
    // Adds a label and its field to the main layout in call order, so the fields stand top to
    // bottom as they are created; the label is made the field's buddy.
    auto field = [this, main](const char* name, const QString& label) {
        QLineEdit* e = controls::edit(this, name, kPasswordMax, true);
        auto* l = new QLabel(label, this);
        l->setBuddy(e);
        main->addWidget(l);
        main->addWidget(e);
        return e;
    };
    UserPassWd0 = field("UserPassWd0", QStringLiteral("Enter Old Password"));
    UserPassWd1 = field("UserPassWd1", QStringLiteral("Set New Password"));
    UserPassWd2 = field("UserPassWd2", QStringLiteral("Confirm Password"));

    btnOk = accountButton(this, "btnOk", QStringLiteral("&Accept"), {});
    btnOk->setDefault(true);
    btnCancel = accountButton(this, "btnCancel", QStringLiteral("&Cancel"), {});
    btnHelp = accountButton(this, "btnHelp", QStringLiteral("&Help"), {});
    btnHelp->setEnabled(false); // the User's Guide comes with the help windows
    connect(btnOk, &QPushButton::clicked, this, &TPassWdBox::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnHelp);
    main->addLayout(buttons);
}

void TPassWdBox::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    host_.assistants().AgentsBesideDialog(this);
    UserPassWd0->clear();
    UserPassWd1->clear();
    UserPassWd2->clear();
    UserPassWd0->setFocus();
}

void TPassWdBox::btnOkClick()
{
    const AccountStatus r = host_.study().changePassword(toCp(UserPassWd0->text()), toCp(UserPassWd1->text()),
                                                         toCp(UserPassWd2->text()));
    switch (r) {
    // Fields are emptied before accepting so no password stays in the dialog between shows.
    case AccountStatus::Done:
        UserPassWd0->clear();
        UserPassWd1->clear();
        UserPassWd2->clear();
        accept();
        return;
    case AccountStatus::WrongPassword: showAccountError(this, QStringLiteral("The old password is incorrect.")); return;
    case AccountStatus::PasswordsDiffer:
        showAccountError(this, QStringLiteral("The new passwords are not the same."));
        return;
    // Any other status gets the shared text; no account name applies to a password change, so an
    // empty one is passed.
    default: showAccountError(this, accountStatusText(r, {})); return;
    }
}

} // namespace ql
