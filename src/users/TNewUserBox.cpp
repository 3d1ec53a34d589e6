/*
 * Builds the Add New User dialog and creates an account from it. On each show it reads account
 * record 0. When that record can't be read or has a password, the creation password box is
 * editable and its text is required; otherwise the box is locked with a notice and an empty
 * creation password is sent. The target slot is looked up again on every show. Accept hands the
 * name, both passwords, the creation password and that slot to the study's createAccount; any
 * status but Done shows a message and leaves the dialog open.
 */
#include "users/TNewUserBox.h"

#include "data/StudyHost.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Text.h"
#include "speech/Assistants.h"
#include "users/AccountTexts.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ql {

namespace {

// Fills the locked creation password box when no creation password is required; in that case its
// length, not kPasswordMax, sets the box's maximum length.
const QString kNoPasswordNeeded = QStringLiteral("      --- No Password Needed ---");

} // namespace

TNewUserBox::TNewUserBox(StudyHost& host) : QDialog(&host.mainWindow()), host_(host)
{
    setObjectName(QStringLiteral("NewUserBox"));
    setWindowTitle(QStringLiteral("Add New User"));
    setModal(true);

    UserName = controls::edit(this, "UserName", kAccountNameMax, false);
    UserPassWd1 = controls::edit(this, "UserPassWd1", kPasswordMax, true);
    UserPassWd2 = controls::edit(this, "UserPassWd2", kPasswordMax, true);
    CreatePassWd = controls::edit(this, "CreatePassWd", kPasswordMax, true);

    grpUser = new QGroupBox(QStringLiteral(" New User Information "), this);
    auto* userForm = new QFormLayout(grpUser);
    userForm->addRow(QStringLiteral("Enter New User Name"), UserName);
    userForm->addRow(QStringLiteral("Enter New User Password"), UserPassWd1);
    userForm->addRow(QStringLiteral("Confirm User Password"), UserPassWd2);

    grpCreate = new QGroupBox(QStringLiteral(" Create Account "), this);
    auto* createLayout = new QVBoxLayout(grpCreate);
    auto* createForm = new QFormLayout;
    createForm->addRow(QStringLiteral("Creation Password"), CreatePassWd);
    createLayout->addLayout(createForm);
    createLayout->addWidget(new QLabel(QStringLiteral("A permissions password provided \nby the administrator is "
                                                      "required to \ncreate a new account."),
                                       grpCreate));

    btnOk = accountButton(this, "btnOk", QStringLiteral("&Accept"), {});
    btnOk->setDefault(true);
    btnCancel = accountButton(this, "btnCancel", QStringLiteral("&Cancel"), {});
    btnHelp = accountButton(this, "btnHelp", QStringLiteral("&Help"), {});
    btnHelp->setEnabled(false); // the User's Guide comes with the help windows
    connect(btnOk, &QPushButton::clicked, this, &TNewUserBox::btnOkClick);
    // Cancel only rejects the dialog; nothing reaches the study.
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnHelp);
    auto* main = new QVBoxLayout(this);
    main->addWidget(grpUser);
    main->addWidget(grpCreate);
    main->addLayout(buttons);
}

void TNewUserBox::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    host_.assistants().AgentsBesideDialog(this);
    Study& st = host_.study();
    AccountRecord templ;
    // Record 0 serves as the template for new accounts; failing to read it counts the same as a
    // template with a password, so a creation password is asked for.
    creationNeeded_ = !st.Accounts.read(0, templ) || hasPassword(templ);
    if (creationNeeded_) {
        CreatePassWd->clear();
        // Puts back the password limit and masking, since the other branch widened the box for the
        // notice and showed it as plain text.
        CreatePassWd->setMaxLength(kPasswordMax);
        CreatePassWd->setReadOnly(false);
        CreatePassWd->setEchoMode(QLineEdit::Password);
    } else {
        CreatePassWd->setEchoMode(QLineEdit::Normal);
        CreatePassWd->setMaxLength(kNoPasswordNeeded.size()); // the notice is longer than a password
        CreatePassWd->setText(kNoPasswordNeeded);
        CreatePassWd->setReadOnly(true);
    }
    // Looked up anew on each show, so accounts added or removed since the last show are taken into
    // account.
    EditIndex = st.Accounts.firstFreeSlot();
    UserName->clear();
    UserPassWd1->clear();
    UserPassWd2->clear();
    UserName->setFocus();
}

void TNewUserBox::btnOkClick()
{
    Study& st = host_.study();
    // With no creation password needed, the locked notice text is never sent; an empty string goes
    // in its place.
    const std::string creation = creationNeeded_ ? toCp(CreatePassWd->text()) : std::string();
    const AccountStatus r = st.createAccount(EditIndex, toCp(UserName->text()), toCp(UserPassWd1->text()),
                                             toCp(UserPassWd2->text()), creation);
    // A wrong creation password gets its own message; every other failure uses the shared status
    // text together with the name that was entered.
    if (r == AccountStatus::WrongPassword) {
        showAccountError(this, QStringLiteral("The \"Creation Password\" is incorrect."));
        return;
    }
    if (r != AccountStatus::Done) {
        showAccountError(this, accountStatusText(r, UserName->text()));
        return;
    }
    // The passwords are cleared before closing so they do not stay in the hidden dialog's fields.
    UserPassWd1->clear();
    UserPassWd2->clear();
    CreatePassWd->clear();
    accept();
}

} // namespace ql
