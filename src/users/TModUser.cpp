/*
 * Runs the modal window in which accounts are picked from a list, edited, added and removed, with
 * every change going through Study. Typing or clicking a type enables Accept and Restore. An
 * enabled Restore then marks unsaved edits of the account in EditIndex, which are saved when
 * another entry is picked or the window closes. New switches to an adding mode that disables the
 * list and uses the first free record. The filling_ flag is set around programmatic changes of the
 * current row so that currentRowChanged does not start UserListClick.
 */
#include "users/TModUser.h"

#include "data/StudyHost.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Text.h"
#include "speech/Assistants.h"
#include "users/AccountTexts.h"
#include "users/TUserBox.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ql {

// The main window is the parent, so Qt deletes the dialog with it.
TModUser::TModUser(StudyHost& host) : QDialog(&host.mainWindow()), host_(host)
{
    setObjectName(QStringLiteral("ModUser"));
    setWindowTitle(QStringLiteral("Modify User Account"));
    setModal(true);

    UserList = new QListWidget(this);
    UserList->setObjectName(QStringLiteral("UserList"));
    // The list sorts by text, so an account is found by the number stored under Qt::UserRole
    // rather than by its row.
    UserList->setSortingEnabled(true);
    auto* labList = new QLabel(QStringLiteral("Select User"), this);
    labList->setBuddy(UserList);

    auto edit = [this](const char* name, int max, bool hidden) {
        QLineEdit* e = controls::edit(this, name, max, hidden);
        // textEdited fires only for typing, not for setText, so showAccount fills the fields
        // without marking them changed; the radio buttons' clicked signal likewise ignores
        // setChecked.
        connect(e, &QLineEdit::textEdited, this, &TModUser::UserChange);
        return e;
    };
    UserName = edit("UserName", kAccountNameMax, false);
    UserPassWd1 = edit("UserPassWd1", kPasswordMax, true);
    UserPassWd2 = edit("UserPassWd2", kPasswordMax, true);
    labName = new QLabel(QStringLiteral("User's Name"), this);
    labName->setObjectName(QStringLiteral("labName"));
    labName->setBuddy(UserName);
    labNewUser = new QLabel(QStringLiteral("Adding New User"), this);
    labNewUser->setObjectName(QStringLiteral("labNewUser"));
    labNewUser->hide();
    auto* labPW1 = new QLabel(QStringLiteral("User's New Password"), this);
    labPW1->setBuddy(UserPassWd1);
    auto* labPW2 = new QLabel(QStringLiteral("Confirm New Password"), this);
    labPW2->setBuddy(UserPassWd2);

    grpType = new QGroupBox(QStringLiteral(" Type of Account "), this);
    rbAdminSw = new QRadioButton(QStringLiteral("List Manager Account"), grpType);
    rbAdminSw->setObjectName(QStringLiteral("rbAdminSw"));
    rbAdminSw->setToolTip(QStringLiteral("User is Able to Add or Modify Cards"));
    rbLimitedSw = new QRadioButton(QStringLiteral("Limited User Account"), grpType);
    rbLimitedSw->setObjectName(QStringLiteral("rbLimitedSw"));
    rbLimitedSw->setToolTip(QStringLiteral("User is Not Permitted to Modify Cards"));
    auto* typeLayout = new QVBoxLayout(grpType);
    typeLayout->addWidget(rbAdminSw);
    typeLayout->addWidget(rbLimitedSw);
    connect(rbAdminSw, &QRadioButton::clicked, this, &TModUser::UserChange);
    connect(rbLimitedSw, &QRadioButton::clicked, this, &TModUser::UserChange);

    labUserNo = new QLabel(this);
    labUserNo->setObjectName(QStringLiteral("labUserNo"));

    btnAccept = accountButton(this, "btnAccept", QStringLiteral("&Accept"), QStringLiteral("Keep Changes"));
    btnRestore = accountButton(this, "btnRestore", QStringLiteral("Re&store"), QStringLiteral("Undo Changes"));
    btnNew = accountButton(this, "btnNew", QStringLiteral("&New"), QStringLiteral("Add New User"));
    btnRemove = accountButton(this, "btnRemove", QStringLiteral("&Remove"), QStringLiteral("Remove This User"));
    btnClose = accountButton(this, "btnClose", QStringLiteral("&Close"), {});
    btnHelp = accountButton(this, "btnHelp", QStringLiteral("&Help"), {});
    btnHelp->setEnabled(false); // the User's Guide comes with the help windows
    connect(btnAccept, &QPushButton::clicked, this, &TModUser::btnAcceptClick);
    connect(btnRestore, &QPushButton::clicked, this, &TModUser::btnRestoreClick);
    connect(btnNew, &QPushButton::clicked, this, &TModUser::btnNewClick);
    connect(btnRemove, &QPushButton::clicked, this, &TModUser::btnRemoveClick);
    // Close accepts, which passes through done() like every other way of closing.
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(UserList, &QListWidget::currentRowChanged, this, [this] {
        if (!filling_)
            UserListClick();
    });

    auto* fields = new QVBoxLayout;
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(labName);
    nameRow->addWidget(labNewUser);
    nameRow->addStretch();
    nameRow->addWidget(labUserNo);
    fields->addLayout(nameRow);
    fields->addWidget(UserName);
    fields->addWidget(labPW1);
    fields->addWidget(UserPassWd1);
    fields->addWidget(labPW2);
    fields->addWidget(UserPassWd2);
    fields->addWidget(grpType);
    fields->addStretch();
    auto* list = new QVBoxLayout;
    list->addWidget(labList);
    list->addWidget(UserList);
    auto* top = new QHBoxLayout;
    top->addLayout(list);
    top->addLayout(fields);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnAccept, btnRestore, btnNew, btnRemove, btnClose, btnHelp})
        buttons->addWidget(b);
    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addLayout(buttons);
}

void TModUser::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    host_.assistants().AgentsBesideDialog(this);
    UserList->setEnabled(true);
    // Adding mode left from an earlier showing is ended and the list enabled before it is
    // refilled.
    endAdding();
    fillList();
    showAccount(selectedAccount());
}

void TModUser::fillList()
{
    filling_ = true;
    FillAccountList(host_.study().Accounts, UserList, host_.study().isAdministrator() ? 0 : 1);
    filling_ = false;
}

int TModUser::selectedAccount() const
{
    const QListWidgetItem* item = UserList->currentItem();
    // No current item gives -1, which showAccount treats as no account.
    if (!item)
        return -1;
    bool ok = false;
    const int n = item->data(Qt::UserRole).toInt(&ok);
    return ok ? n : -1;
}

bool TModUser::selectAccount(int n)
{
    for (int i = 0; i < UserList->count(); ++i)
        if (UserList->item(i)->data(Qt::UserRole).toInt() == n) {
            filling_ = true;
            UserList->setCurrentRow(i);
            filling_ = false;
            return true;
        }
    return false;
}

void TModUser::showAccount(int n)
{
    EditIndex = n;
    AccountRecord rec;
    const bool found = n >= 0 && host_.study().Accounts.read(n, rec);
    UserName->setText(found ? fromCp(shownAccountName(rec)) : QString());
    // A stored password is never shown.
    UserPassWd1->clear();
    UserPassWd2->clear();
    // Anything but 1 in a damaged record counts as no right to save.
    const bool maySave = found && (rec.MaySave == 1 || n == 1);
    rbAdminSw->setChecked(maySave);
    rbLimitedSw->setChecked(!maySave);
    btnAccept->setEnabled(false);
    btnRestore->setEnabled(false);
    AddingUser = false;
    // Remove stays disabled for records 0 and 1 and the Limited choice for record 1; a number that
    // reads no record leaves the name empty and Limited checked.
    btnRemove->setEnabled(found && n >= 2);
    rbLimitedSw->setEnabled(found && n != 1);
    // Three digits are shown: 7 gives "User No: 007".
    labUserNo->setText(n >= 0 ? QString::asprintf("User No: %03i", n) : QString());
}

void TModUser::UserChange()
{
    btnAccept->setEnabled(true);
    // A new account has nothing stored to go back to, so Restore stays off while adding.
    if (!AddingUser)
        btnRestore->setEnabled(true);
}

void TModUser::btnRestoreClick()
{
    showAccount(selectedAccount());
}

void TModUser::UserListClick()
{
    const int clicked = selectedAccount();
    // An enabled Restore means unsaved edits to EditIndex, which are saved before another account
    // is shown.
    if (btnRestore->isEnabled() && EditIndex != clicked) {
        if (!saveEdits()) {
            // The edits stay, and so does their account's entry.
            selectAccount(EditIndex);
            return;
        }
        // saveEdits selected the saved account, so the clicked entry is selected again under
        // filling_.
        selectAccount(clicked);
    }
    showAccount(clicked);
}

void TModUser::endAdding()
{
    labNewUser->hide();
    labName->show();
    btnNew->setText(QStringLiteral("&New"));
    btnNew->setToolTip(QStringLiteral("Add New User"));
    btnNew->setStatusTip(QStringLiteral("Add New User"));
    AddingUser = false;
}

void TModUser::btnNewClick()
{
    if (AddingUser) {
        // Second press: leave the new account and show the selected one again.
        endAdding();
        UserList->setEnabled(true);
        showAccount(selectedAccount());
        return;
    }
    UserPassWd1->clear();
    UserPassWd2->clear();
    labNewUser->show();
    labName->hide();
    btnAccept->setEnabled(false);
    btnRemove->setEnabled(false);
    btnRestore->setEnabled(false);
    // The list stays disabled while adding; Cancel, a successful Accept or the next showing ends
    // it.
    UserList->setEnabled(false);
    btnNew->setText(QStringLiteral("Cancel"));
    btnNew->setToolTip(QStringLiteral("Cancel New User Input"));
    btnNew->setStatusTip(QStringLiteral("Cancel New User Input"));
    AddingUser = true;
    AccountRecord templ;
    // Record 0 is the template: a MaySave of exactly 1 there preselects a List Manager account,
    // and a failed read preselects Limited.
    const bool maySave = host_.study().Accounts.read(0, templ) && templ.MaySave == 1;
    UserName->clear();
    rbAdminSw->setChecked(maySave);
    rbLimitedSw->setChecked(!maySave);
    rbLimitedSw->setEnabled(true);
    // The new account's number is the first free record, shown before anything is saved.
    EditIndex = host_.study().Accounts.firstFreeSlot();
    labUserNo->setText(QString::asprintf("User No: %03i", EditIndex));
    UserName->setFocus();
}

bool TModUser::saveEdits()
{
    Study& st = host_.study();
    const int slot = EditIndex;
    // Study checks the name, both passwords and the type; any status but Done is shown as an error
    // and the fields stay as typed.
    const AccountStatus r = st.saveAccount(slot, AddingUser, toCp(UserName->text()), toCp(UserPassWd1->text()),
                                           toCp(UserPassWd2->text()), rbAdminSw->isChecked());
    if (r != AccountStatus::Done) {
        showAccountError(this, accountStatusText(r, UserName->text()));
        return false;
    }
    UserList->setEnabled(true);
    // After a save, adding mode ends and the list is rebuilt so a new or renamed entry appears,
    // then that account is selected and shown with its buttons reset.
    endAdding();
    fillList();
    selectAccount(slot);
    showAccount(slot);
    return true;
}

void TModUser::btnAcceptClick()
{
    saveEdits();
}

void TModUser::btnRemoveClick()
{
    Study& st = host_.study();
    const int n = selectedAccount();
    if (n < 0)
        return;
    // Removing one's own account is refused before the question is asked.
    if (n == st.CurrentAccount) {
        showAccountError(this, QStringLiteral("Cannot remove your own account."));
        return;
    }
    // The name is taken before the list is rebuilt below.
    const QString name = UserList->currentItem()->text();
    if (dialogs().message(this, QStringLiteral("Remove User: %1").arg(name), QStringLiteral("Confirm"),
                          MsgButtons::YesNo, MsgIcon::Question) != MsgResult::Yes)
        return;
    const int row = UserList->currentRow();
    const RemoveResult r = st.removeAccount(n);
    if (r.status != AccountStatus::Done) {
        showAccountError(this, accountStatusText(r.status, name));
        return;
    }
    // A removal can succeed while statistics files stay on disk; they are listed by file name
    // only.
    if (!r.kept.empty()) {
        QStringList files;
        for (const auto& f : r.kept)
            files << QString::fromStdString(f.filename().string());
        dialogs().message(this,
                          QStringLiteral("The account was removed, but these statistics files could not be "
                                         "deleted:\n%1")
                              .arg(files.join(QLatin1Char('\n'))),
                          QStringLiteral("Warning"), MsgButtons::Ok, MsgIcon::Exclamation);
    }
    fillList();
    filling_ = true;
    // The entry above the removed one is selected, or the first entry when the first was removed.
    UserList->setCurrentRow(row > 0 ? row - 1 : 0);
    filling_ = false;
    // showAccount is called directly because the row change above ran under filling_.
    showAccount(selectedAccount());
}

void TModUser::done(int result)
{
    // Edits still pending are kept as Accept keeps them; a failed check stays here.
    if (btnRestore->isEnabled() && !saveEdits())
        return;
    // The Administrator may have renamed their own account or changed its password.
    host_.study().rereadAccountIdentity();
    // done() is also reached through reject, such as Escape, so every way of closing saves pending
    // edits first; input for a new account leaves Restore off and is not saved here.
    QDialog::done(result);
}

} // namespace ql
