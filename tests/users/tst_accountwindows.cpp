// The account windows: Switch User and the tips viewer, the new-user and
// password windows, the account manager and the menus each account sees.
#include "support/Fixtures.h"
#include "support/TestMain.h"
#include "users/TModUser.h"
#include "users/TNewUserBox.h"
#include "users/TPassWdBox.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <cstring>
#include <functional>

using namespace ql;
using namespace ql::test;

namespace {

// Each Session opens the account file UserList/UserList.USR in its program folder before any
// account is added.
struct Session : FormSession {
    Session() { study.Accounts.open(study.ProgramFolder / "UserList" / "UserList.USR"); }
    // Copies factoryRecord(0) and writes it into the lowest free slot, returning that slot. With
    // Administrator in slot 1, the first call gives 2 and the next gives 3.
    int addUser(const char* name, const char* password, uint8_t maySave = 0)
    {
        AccountRecord rec = factoryRecord(0);
        setField(rec.Name, name);
        rec.MaySave = maySave;
        setPassword(rec, password);
        const int n = study.Accounts.firstFreeSlot();
        study.Accounts.write(n, rec);
        return n;
    }
    // Queues the answers the log-in window will read, then activates the form, which shows that
    // window.
    void loginAs(const QString& name, const QString& password = {})
    {
        queueLogin(dialogs, name, password);
        form->FormActivate();
        QVERIFY(form->started());
    }
    // Full path of a file in the session folder's UserList directory, where the statistics files
    // live.
    QString userList(const QString& name) const { return folder.path(QStringLiteral("UserList/") + name); }
    // Opening for writing creates an empty file, which is enough for the removal test to look for.
    void touch(const QString& name) const
    {
        QFile f(userList(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // Queues a handler for the next dialog shown. Handlers are used in the order they were queued,
    // so run calls must match the order the windows open.
    template <class Window>
    void run(std::function<void(Window*)> drive)
    {
        dialogs.windows.enqueue([drive](QDialog* d) {
            auto* w = qobject_cast<Window*>(d);
            // A dialog of another type is rejected without being driven, so the test's later
            // checks catch the surprise.
            if (!w)
                return int(QDialog::Rejected);
            drive(w);
            // The dialog's own result becomes the value the program sees from showing it.
            return w->result();
        });
    }
};

void selectName(QListWidget* list, const QString& name)
{
    const auto items = list->findItems(name, Qt::MatchExactly);
    // The name is the failure message, so a missing account is named in the test output.
    QVERIFY2(!items.isEmpty(), qPrintable(name));
    list->setCurrentItem(items.first());
}

void fillNewUser(TNewUserBox* box, const QString& name, const QString& pw1, const QString& pw2,
                 const QString& creation = {})
{
    box->UserName->setText(name);
    box->UserPassWd1->setText(pw1);
    box->UserPassWd2->setText(pw2);
    // From the log-in window the creation field is read-only and shows a notice, so it is filled
    // only when editable.
    if (!box->CreatePassWd->isReadOnly())
        box->CreatePassWd->setText(creation);
    box->btnOk->click();
}

} // namespace

Q_DECLARE_METATYPE(ql::MsgResult)

class TestAccountWindows : public QObject {
    Q_OBJECT
private slots:
    // Set once for the whole test case and put back in cleanupTestCase.
    void initTestCase() { setPasswordWork(1000, kMaxPasswordRounds); }
    void cleanupTestCase() { restorePasswordWork(); }

    // ---- menus and rights

    void menusFollowTheAccount_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<bool>("mayEdit");
        QTest::addColumn<bool>("adminMenu");
        QTest::addColumn<bool>("openDefault");
        QTest::addColumn<bool>("openAdmin");
        // Administrator gets the admin menu and Open Default. Lena (MaySave 0) may not edit. Mark
        // (MaySave 1) may edit but gets no admin menu. No row expects Open Admin.
        QTest::newRow("Administrator") << "Administrator" << true << true << true << false;
        QTest::newRow("limited user") << "Lena" << false << false << false << false;
        QTest::newRow("list manager") << "Mark" << true << false << false << false;
    }
    void menusFollowTheAccount()
    {
        QFETCH(QString, account);
        QFETCH(bool, mayEdit);
        QFETCH(bool, adminMenu);
        QFETCH(bool, openDefault);
        QFETCH(bool, openAdmin);
        Session s;
        s.addUser("Lena", "lena", 0);
        s.addUser("Mark", "mark", 1);
        // Every switch applies the account anew: start as someone else.
        s.loginAs(account == QStringLiteral("Lena") ? QStringLiteral("Mark") : QStringLiteral("Lena"),
                  account == QStringLiteral("Lena") ? QStringLiteral("mark") : QStringLiteral("lena"));
        // Administrator logs in with no password. The others use their name in lower case, for
        // example Mark uses "mark".
        queueLogin(s.dialogs, account, account == QStringLiteral("Administrator") ? QString() : account.toLower());
        s.form->mnuSwitchUserClick();
        // find returns the account's slot, so this checks that the switch landed on the chosen
        // account.
        QCOMPARE(s.study.CurrentAccount, s.study.Accounts.find(account.toStdString()));
        TSpanishForm& f = *s.form;
        // All four editing actions follow MaySave together.
        for (QAction* a : {f.mnuNewFile, f.mnuSaveAs, f.mnuFolders, f.mnuAddCard})
            QCOMPARE(a->isVisible(), mayEdit);
        QCOMPARE(f.mnuListMaker->text(), mayEdit ? QStringLiteral("List Maker") : QStringLiteral("List Viewer"));
        QCOMPARE(f.mnuSuper->menuAction()->isVisible(), adminMenu);
        QCOMPARE(f.mnuRestoreDef->isVisible(), adminMenu);
        QCOMPARE(f.mnuOpenDefault->isVisible(), openDefault);
        QCOMPARE(f.mnuUserOptions->isVisible(), openDefault);
        QCOMPARE(f.mnuOpenAdmin->isVisible(), openAdmin);
    }

    void templateAccountSeesItsOwnAdministratorMenu()
    {
        Session s;
        s.loginAs(QStringLiteral("Administrator"));
        // Yes answers the confirmation that Open Default asks for. After it, the current account
        // is slot 0, the template.
        s.dialogs.answers.enqueue(MsgResult::Yes);
        s.form->mnuOpenDefaultClick();
        QCOMPARE(s.study.CurrentAccount, 0);
        QVERIFY(s.form->mnuSuper->menuAction()->isVisible());
        QVERIFY(s.form->mnuOpenAdmin->isVisible());
        QVERIFY(!s.form->mnuOpenDefault->isVisible());
        QVERIFY(!s.form->mnuUserOptions->isVisible());
        QVERIFY(!s.form->mnuNewFile->isVisible()); // the factory template may not save card files
    }

    // ---- Switch User and View Tips

    void switchUserLayoutAndWrongPassword()
    {
        Session s;
        s.addUser("Anna", "anna");
        s.addUser("Bert", "bert");
        s.loginAs(QStringLiteral("Anna"), QStringLiteral("anna"));
        bool layout = false;
        // The layout is read inside the handler because the window only exists while it is being
        // shown.
        s.run<TUserBox>([&layout](TUserBox* box) {
            layout = box->windowTitle() == QStringLiteral("Switch User") && !box->Panel1->isVisible() &&
                     !box->btnExit->isVisible() && !box->btnWizard->isVisible() && !box->btnNew->isVisible() &&
                     box->btnCancel->isVisible() && box->btnHelpSU->isVisible() && box->PassWd->isVisible();
            selectName(box->UserList, QStringLiteral("Bert"));
            // Anna's own password typed for Bert is refused. The error comes up and the current
            // account stays Anna in slot 2.
            box->PassWd->setText(QStringLiteral("anna"));
            box->btnOk->click();
        });
        s.form->mnuSwitchUserClick();
        QVERIFY(layout);
        QCOMPARE(s.dialogs.lastText(), QStringLiteral("The password is incorrect."));
        QCOMPARE(s.dialogs.lastCaption(), QStringLiteral("Error"));
        QCOMPARE(s.study.CurrentAccount, 2);
    }

    void switchWithUnsavedChangesAndCancelKeepsEverything()
    {
        Session s;
        s.addUser("Anna", "");
        writeCards(s.folder.path(QStringLiteral("CardList/SpnEngCards.qlc")), {{"el sol", "the sun"}});
        s.loginAs(QStringLiteral("Administrator"));
        s.study.store.CardsDirty = true;
        s.study.StatsDirty = true;
        // Cancel answers the save prompt. The Switch User window must stay open (stillOpen) and
        // every dirty flag must stay set.
        s.dialogs.answers.enqueue(MsgResult::Cancel);
        bool stillOpen = false;
        s.run<TUserBox>([&stillOpen](TUserBox* box) {
            selectName(box->UserList, QStringLiteral("Anna"));
            box->btnOk->click();
            stillOpen = box->isVisible() && box->result() != QDialog::Accepted;
            box->btnCancel->click();
        });
        s.form->mnuSwitchUserClick();
        QCOMPARE(s.dialogs.lastText(), QStringLiteral("Save changes to: SpnEngCards"));
        QVERIFY(stillOpen);
        QCOMPARE(s.study.CurrentAccount, 1);
        QVERIFY(s.study.store.CardsDirty);
        QVERIFY(s.study.StatsDirty);
        QCOMPARE(s.study.store.cardCount(), 1);
        // Statistics files end in the account's three-digit slot. SpnEngCards.001 would be the
        // Administrator's, and Cancel must not write it.
        QVERIFY(!QFile::exists(s.userList(QStringLiteral("SpnEngCards.001"))));
    }

    void switchWithNoSavesNothingAndGoesOn()
    {
        Session s;
        s.addUser("Anna", "");
        writeCards(s.folder.path(QStringLiteral("CardList/SpnEngCards.qlc")), {{"el sol", "the sun"}});
        s.loginAs(QStringLiteral("Administrator"));
        s.study.StatsDirty = true;
        // No skips the save but still switches, so Anna becomes current (slot 2) and no statistics
        // file appears.
        s.dialogs.answers.enqueue(MsgResult::No);
        queueLogin(s.dialogs, QStringLiteral("Anna"));
        s.form->mnuSwitchUserClick();
        QCOMPARE(s.study.CurrentAccount, 2);
        QVERIFY(!QFile::exists(s.userList(QStringLiteral("SpnEngCards.001"))));
    }

    void viewTipsLayoutOffersTheAboutBox()
    {
        Session s;
        s.loginAs(QStringLiteral("Administrator"));
        bool layout = false;
        s.run<TUserBox>([&layout](TUserBox* box) {
            layout = box->windowTitle() == QStringLiteral("View Tips") && box->Panel1->isVisible() &&
                     !box->btnOk->isVisible() && !box->btnCancel->isVisible() && !box->btnHelpSU->isVisible() &&
                     !box->btnWizard->isVisible() && !box->btnNew->isVisible() && !box->btnIntro->isVisible() &&
                     !box->UserList->isVisible() && box->btnExit->text() == QStringLiteral("&Close") &&
                     box->btnQuick->text() == QStringLiteral("&About");
            // The tip button must move to another tip. About is checked through windowsShown,
            // because no handler is queued for that box.
            const int tip = box->TipIndex;
            box->btnTip->click();
            layout = layout && box->TipIndex != tip;
            box->btnQuick->click();
            box->btnExit->click();
        });
        s.form->mnuTipsClick();
        QVERIFY(layout);
        QVERIFY(s.dialogs.windowsShown.contains(QStringLiteral("AboutBox")));
        QCOMPARE(s.study.CurrentAccount, 1);
    }

    // ---- Add New User

    void newUserChecks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("pw1");
        QTest::addColumn<QString>("pw2");
        QTest::addColumn<QString>("creation");
        QTest::addColumn<QString>("message");
        // Trailing blanks are trimmed before the duplicate check, so "Anna  " clashes with Anna.
        // The message shows the trimmed name, and the creation password is case-sensitive
        // ("Create" fails). "Dora " is accepted as "Dora".
        QTest::newRow("duplicate with trailing blanks")
            << "Anna  " << "x" << "x" << "create" << "An account named: [ Anna ] already being used.";
        QTest::newRow("passwords differ") << "Dora" << "x" << "y" << "create" << "The passwords are not the same.";
        QTest::newRow("blank name") << "   " << "" << "" << "create" << "The user name field cannot be blank.";
        QTest::newRow("wrong creation password") << "Dora" << "x" << "x" << "Create"
                                                 << "The \"Creation Password\" is incorrect.";
        QTest::newRow("accepted") << "Dora " << "x" << "x" << "create" << "";
    }
    void newUserChecks()
    {
        QFETCH(QString, name);
        QFETCH(QString, pw1);
        QFETCH(QString, pw2);
        QFETCH(QString, creation);
        QFETCH(QString, message);
        Session s;
        s.addUser("Anna", "anna");
        AccountRecord templ;
        QVERIFY(s.study.Accounts.read(0, templ));
        // Puts a password on the template account in slot 0. A signed-in user must type it as the
        // creation password to add an account.
        setPassword(templ, "create");
        QVERIFY(s.study.Accounts.write(0, templ));
        s.loginAs(QStringLiteral("Anna"), QStringLiteral("anna"));
        bool stayed = false, hidden = false;
        s.run<TNewUserBox>([&](TNewUserBox* box) {
            hidden = box->CreatePassWd->echoMode() == QLineEdit::Password && !box->CreatePassWd->isReadOnly() &&
                     box->UserPassWd1->echoMode() == QLineEdit::Password && box->EditIndex == 3;
            fillNewUser(box, name, pw1, pw2, creation);
            // A refused entry leaves the window open and not accepted. Cancel then closes it so
            // the program's wait for the window returns.
            stayed = box->isVisible() && box->result() != QDialog::Accepted;
            if (stayed)
                box->btnCancel->click();
        });
        s.form->mnuAddUserClick();
        QVERIFY(hidden);
        if (!message.isEmpty()) {
            QVERIFY(stayed);
            QCOMPARE(s.dialogs.lastText(), message);
            QCOMPARE(s.dialogs.lastCaption(), QStringLiteral("Error"));
            QCOMPARE(s.study.Accounts.find("Dora"), -1);
            return;
        }
        QVERIFY(!stayed);
        QCOMPARE(s.study.Accounts.find("Dora"), 3);
        // Adding an account does not switch to it.
        QCOMPARE(s.study.CurrentAccount, 2); // still Anna
        QCOMPARE(QByteArray(s.study.Account.Name), QByteArray("Anna"));
    }

    void noCreationPasswordNeededFromTheLogin()
    {
        Session s;
        bool shown = false;
        QStringList listed;
        // The log-in handler is queued by hand so it can queue the new-user handler itself before
        // clicking New. Here no user is signed in yet, so no creation password is asked for.
        s.dialogs.windows.enqueue([&](QDialog* d) {
            auto* login = qobject_cast<TUserBox*>(d);
            s.run<TNewUserBox>([&shown](TNewUserBox* box) {
                shown = box->CreatePassWd->isReadOnly() && box->CreatePassWd->echoMode() == QLineEdit::Normal &&
                        box->CreatePassWd->text() == QStringLiteral("      --- No Password Needed ---");
                fillNewUser(box, QStringLiteral("Zoe"), QStringLiteral("z"), QStringLiteral("z"));
            });
            login->btnNew->click();
            for (int i = 0; i < login->UserList->count(); ++i)
                listed << login->UserList->item(i)->text();
            login->btnExit->click();
            return login->result();
        });
        s.form->FormActivate();
        QVERIFY(shown);
        // The log-in list is refilled after the new account is added, so Zoe shows up at once. She
        // takes slot 2.
        QCOMPARE(listed, (QStringList{"Administrator", "Zoe"}));
        AccountRecord zoe;
        QVERIFY(s.study.Accounts.read(2, zoe));
        QVERIFY(checkPassword(zoe, "z"));
    }

    // ---- Change Password

    void changePassword_data()
    {
        QTest::addColumn<QString>("old");
        QTest::addColumn<QString>("pw1");
        QTest::addColumn<QString>("pw2");
        QTest::addColumn<QString>("message");
        QTest::newRow("wrong old") << "Anna" << "new" << "new" << "The old password is incorrect.";
        QTest::newRow("new ones differ") << "anna" << "new" << "New" << "The new passwords are not the same.";
        QTest::newRow("changed") << "anna" << "new" << "new" << "";
    }
    void changePassword()
    {
        QFETCH(QString, old);
        QFETCH(QString, pw1);
        QFETCH(QString, pw2);
        QFETCH(QString, message);
        Session s;
        const int anna = s.addUser("Anna", "anna");
        s.loginAs(QStringLiteral("Anna"), QStringLiteral("anna"));
        // A successful change must add no message at all, so the count before is kept to compare.
        const int before = s.dialogs.messages.size();
        bool cleared = false;
        s.run<TPassWdBox>([&](TPassWdBox* box) {
            cleared = box->UserPassWd0->text().isEmpty() && box->UserPassWd0->echoMode() == QLineEdit::Password;
            box->UserPassWd0->setText(old);
            box->UserPassWd1->setText(pw1);
            box->UserPassWd2->setText(pw2);
            box->btnOk->click();
            // A refused change leaves the window open. Cancel closes it so mnuPassWdClick can
            // return.
            if (box->isVisible())
                box->btnCancel->click();
        });
        s.form->mnuPassWdClick();
        QVERIFY(cleared);
        AccountRecord rec;
        QVERIFY(s.study.Accounts.read(anna, rec));
        if (message.isEmpty()) {
            QCOMPARE(s.dialogs.messages.size(), before);
            QVERIFY(checkPassword(rec, "new"));
            // The record in memory has it too: packing the settings keeps it.
            s.form->PackSettings();
            QVERIFY(s.study.Accounts.read(anna, rec));
            QVERIFY(checkPassword(rec, "new"));
            return;
        }
        QCOMPARE(s.dialogs.lastText(), message);
        QVERIFY(checkPassword(rec, "anna"));
    }

    // ---- Modify User Accounts

    void managerListsTheTemplateAndGuardsTheBuiltIns()
    {
        Session s;
        // Anna may save (MaySave 1). The template is listed last by its display name, and neither
        // it nor Administrator may be removed.
        s.addUser("Anna", "anna", 1);
        s.loginAs(QStringLiteral("Administrator"));
        QStringList listed;
        bool removeTemplate = true, removeAdmin = true, removeAnna = false, adminLimited = true;
        QString number, shownPassword = QStringLiteral("?");
        s.run<TModUser>([&](TModUser* m) {
            for (int i = 0; i < m->UserList->count(); ++i)
                listed << m->UserList->item(i)->text();
            selectName(m->UserList, QStringLiteral("New Account Settings"));
            removeTemplate = m->btnRemove->isEnabled();
            selectName(m->UserList, QStringLiteral("Administrator"));
            removeAdmin = m->btnRemove->isEnabled();
            // Administrator cannot be made a limited user.
            adminLimited = m->rbLimitedSw->isEnabled();
            selectName(m->UserList, QStringLiteral("Anna"));
            removeAnna = m->btnRemove->isEnabled();
            number = m->labUserNo->text();
            shownPassword = m->UserPassWd1->text();
            // Even with the button forced on, one's own account stays.
            selectName(m->UserList, QStringLiteral("Administrator"));
            m->btnRemove->setEnabled(true);
            // Calls the handler directly, past the button's own enabled state. The refusal must
            // come from the handler.
            m->btnRemoveClick();
            m->btnClose->click();
        });
        s.form->mnuUserOptionsClick();
        QCOMPARE(listed, (QStringList{"Administrator", "Anna", "New Account Settings"}));
        QVERIFY(!removeTemplate);
        QVERIFY(!removeAdmin);
        QVERIFY(!adminLimited);
        QVERIFY(removeAnna);
        // The user number is shown as three digits. The password field starts blank instead of
        // showing the stored password.
        QCOMPARE(number, QStringLiteral("User No: 002"));
        QVERIFY(shownPassword.isEmpty());
        QCOMPARE(s.dialogs.lastText(), QStringLiteral("Cannot remove your own account."));
        QCOMPARE(s.dialogs.lastCaption(), QStringLiteral("Error"));
    }

    void removingAnAccountDeletesItsStatistics_data()
    {
        QTest::addColumn<MsgResult>("answer");
        QTest::newRow("yes") << MsgResult::Yes;
        QTest::newRow("no") << MsgResult::No;
    }
    void removingAnAccountDeletesItsStatistics()
    {
        QFETCH(MsgResult, answer);
        Session s;
        s.addUser("Anna", "a");
        s.addUser("Bert", "b");
        s.addUser("Carl", "c");
        // Bert is slot 3, so Spain.003 and France.003 are his. Spain.002 is Anna's. Spain.0030 has
        // a four-digit suffix and must survive, so only exact suffixes count.
        for (const char* f : {"Spain.003", "France.003", "Spain.002", "Spain.0030"})
            s.touch(QString::fromLatin1(f));
        s.loginAs(QStringLiteral("Administrator"));
        s.dialogs.answers.enqueue(answer);
        QString shownAfter;
        s.run<TModUser>([&](TModUser* m) {
            selectName(m->UserList, QStringLiteral("Bert"));
            m->btnRemove->click();
            shownAfter = m->UserName->text();
            m->btnClose->click();
        });
        s.form->mnuUserOptionsClick();
        QCOMPARE(s.dialogs.messages.last().text, QStringLiteral("Remove User: Bert"));
        QCOMPARE(s.dialogs.messages.last().caption, QStringLiteral("Confirm"));
        const bool removed = answer == MsgResult::Yes;
        QCOMPARE(s.study.Accounts.find("Bert") == -1, removed);
        QCOMPARE(QFile::exists(s.userList(QStringLiteral("Spain.003"))), !removed);
        QCOMPARE(QFile::exists(s.userList(QStringLiteral("France.003"))), !removed);
        QVERIFY(QFile::exists(s.userList(QStringLiteral("Spain.002"))));
        QVERIFY(QFile::exists(s.userList(QStringLiteral("Spain.0030"))));
        // After a removal the selection moves to Anna. After No it stays on Bert.
        QCOMPARE(shownAfter, removed ? QStringLiteral("Anna") : QStringLiteral("Bert"));
        if (removed)
            QCOMPARE(s.study.Accounts.firstFreeSlot(), 3);
    }

    void pendingEditIsSavedOnAListClickAndOnClose()
    {
        Session s;
        const int anna = s.addUser("Anna", "a");
        const int bert = s.addUser("Bert", "b");
        s.loginAs(QStringLiteral("Administrator"));
        bool restoreOn = false;
        s.run<TModUser>([&](TModUser* m) {
            selectName(m->UserList, QStringLiteral("Anna"));
            m->UserName->setText(QStringLiteral("Annie "));
            // UserChange marks the form as edited, which enables Restore and Accept.
            m->UserChange();
            restoreOn = m->btnRestore->isEnabled() && m->btnAccept->isEnabled();
            // Changing the selection saves the pending edit first. The name is stored trimmed as
            // "Annie", and the password stays "a" because its fields were left alone.
            selectName(m->UserList, QStringLiteral("Bert")); // saves Annie first
            m->rbAdminSw->click();
            m->UserPassWd1->setText(QStringLiteral("bb"));
            m->UserPassWd2->setText(QStringLiteral("bb"));
            m->UserChange();
            m->btnClose->click(); // saves Bert's edits
        });
        s.form->mnuUserOptionsClick();
        QVERIFY(restoreOn);
        AccountRecord rec;
        QVERIFY(s.study.Accounts.read(anna, rec));
        QCOMPARE(QByteArray(rec.Name), QByteArray("Annie"));
        QVERIFY(checkPassword(rec, "a"));
        QVERIFY(s.study.Accounts.read(bert, rec));
        // rbAdminSw gives MaySave 1, and the matching new passwords replace Bert's.
        QCOMPARE(rec.MaySave, uint8_t(1));
        QVERIFY(checkPassword(rec, "bb"));
    }

    void managerChecksRenamesAndRestores()
    {
        Session s;
        const int anna = s.addUser("Anna", "a");
        s.addUser("Gone", "g");
        s.loginAs(QStringLiteral("Administrator"));
        s.dialogs.answers.enqueue(MsgResult::Yes); // remove Gone
        QStringList texts;
        s.run<TModUser>([&](TModUser* m) {
            selectName(m->UserList, QStringLiteral("Gone"));
            m->btnRemove->click();
            selectName(m->UserList, QStringLiteral("Anna"));
            // Another account's name, with trailing blanks: refused.
            m->UserName->setText(QStringLiteral("Administrator  "));
            m->UserChange();
            m->btnAccept->click();
            texts << s.dialogs.lastText();
            // Restore drops the edits.
            m->btnRestore->click();
            texts << m->UserName->text();
            // A removed account's name is free again.
            m->UserName->setText(QStringLiteral("Gone"));
            m->UserChange();
            m->btnAccept->click();
            texts << m->UserList->currentItem()->text();
            m->btnClose->click();
        });
        s.form->mnuUserOptionsClick();
        QCOMPARE(texts, (QStringList{"An account named: [ Administrator ] already being used.", "Anna", "Gone"}));
        // The rename keeps Anna's slot; only the name changes.
        QCOMPARE(s.study.Accounts.find("Gone"), anna);
    }

    void managerAddsAnAccountInTheLowestFreeSlot()
    {
        Session s;
        s.addUser("Anna", "a");
        s.addUser("Gone", "g");
        s.addUser("Carl", "c");
        s.loginAs(QStringLiteral("Administrator"));
        s.dialogs.answers.enqueue(MsgResult::Yes);
        bool adding = false;
        s.run<TModUser>([&](TModUser* m) {
            selectName(m->UserList, QStringLiteral("Gone"));
            m->btnRemove->click();
            // New uses the lowest free slot, 3, just freed by removing Gone, not the slot after
            // Carl. It locks the list, turns New into Cancel and starts as a limited account.
            m->btnNew->click();
            adding = m->AddingUser && !m->UserList->isEnabled() && m->labNewUser->isVisibleTo(m) &&
                     m->btnNew->text() == QStringLiteral("Cancel") && m->EditIndex == 3 &&
                     m->rbLimitedSw->isChecked();
            m->UserName->setText(QStringLiteral("Dora"));
            m->UserChange();
            m->btnAccept->click();
            m->btnClose->click();
        });
        s.form->mnuUserOptionsClick();
        QVERIFY(adding);
        QCOMPARE(s.study.Accounts.find("Dora"), 3);
        AccountRecord dora;
        QVERIFY(s.study.Accounts.read(3, dora));
        // An account added in the manager without filling the password fields has no password.
        QVERIFY(!hasPassword(dora));
    }

    void damagedRecordIsShownClamped()
    {
        Session s;
        AccountRecord bad = factoryRecord(0);
        // The damaged record is written at recordCount(), after all existing records. It has no
        // terminator, a control byte and an out-of-range MaySave.
        std::memset(bad.Name, 'B', sizeof bad.Name); // no NUL
        bad.Name[1] = '\x01';
        bad.MaySave = 7;
        const int n = s.study.Accounts.recordCount();
        QVERIFY(s.study.Accounts.write(n, bad));
        s.loginAs(QStringLiteral("Administrator"));
        QString name;
        bool limited = false;
        s.run<TModUser>([&](TModUser* m) {
            for (int i = 0; i < m->UserList->count(); ++i)
                if (m->UserList->item(i)->text().startsWith(QLatin1Char('B')))
                    m->UserList->setCurrentRow(i);
            name = m->UserName->text();
            limited = m->rbLimitedSw->isChecked() && !m->rbAdminSw->isChecked();
            m->btnClose->click();
        });
        s.form->mnuUserOptionsClick();
        // The control byte shows as '?' and the unterminated name is cut to 50 characters. MaySave
        // 7 shows as limited, not admin.
        QCOMPARE(name, QStringLiteral("B?") + QString(48, QLatin1Char('B')));
        QVERIFY(limited);
    }

    void ordinaryUserCannotOpenTheManager()
    {
        Session s;
        s.addUser("Anna", "a");
        s.loginAs(QStringLiteral("Anna"), QStringLiteral("a"));
        // Anna has MaySave 0, so the menu item must not open the manager window.
        s.form->mnuUserOptionsClick();
        QVERIFY(!s.dialogs.windowsShown.contains(QStringLiteral("ModUser")));
    }
};

QL_GUI_TEST_MAIN(TestAccountWindows)
#include "tst_accountwindows.moc"
