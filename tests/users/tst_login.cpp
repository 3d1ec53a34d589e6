// The log-in window: the account list, passwords, switching accounts and tips.
#include "support/Fixtures.h"
#include "support/TestMain.h"
#include "users/Tips.h"

#include <QFile>
#include <QSet>
#include <QLabel>
#include <QTextEdit>
#include <memory>

using namespace ql;
using namespace ql::test;

namespace {

// A clock that always returns the same instant, so that day-based choices can be predicted.
struct FixedClock final : Clock {
    std::chrono::system_clock::time_point at;
    std::chrono::system_clock::time_point now() const override { return at; }
};

struct Session : FormSession {
    // The first argument is the program name. An extra argument such as "Italian" chooses the
    // language, as loginLayoutAndBanner uses.
    explicit Session(const QStringList& args = {QStringLiteral("Quillory")}) : FormSession(args)
    {
        study.Accounts.open(study.ProgramFolder / "UserList" / "UserList.USR");
    }
    // Unlike the account-window tests, this sets InUse. Passing 0 writes a record that the log-in
    // list must leave out.
    int addUser(const char* name, const char* password, uint8_t inUse = 1)
    {
        AccountRecord rec = factoryRecord(0);
        setField(rec.Name, name);
        rec.InUse = inUse;
        setPassword(rec, password);
        const int n = study.Accounts.firstFreeSlot();
        study.Accounts.write(n, rec);
        return n;
    }
    QStringList listed()
    {
        // Refills the log-in list from the account file, then reads back the names in display
        // order.
        FillAccountList(study.Accounts, form->UserBox->UserList, 1);
        QStringList names;
        for (int i = 0; i < form->UserBox->UserList->count(); ++i)
            names << form->UserBox->UserList->item(i)->text();
        return names;
    }
};

} // namespace

class TestLogin : public QObject {
    Q_OBJECT
private slots:
    void listShowsAccountsInUseSorted()
    {
        Session s;
        s.addUser("Zoe", "");
        s.addUser("Removed", "", 0);
        s.addUser("anna", "");
        s.addUser("Bert", "");
        // Removed is left out because it is not in use. Upper case sorts before lower case, so
        // "anna" comes after "Zoe".
        QCOMPARE(s.listed(), (QStringList{"Administrator", "Bert", "Zoe", "anna"}));
        QCOMPARE(s.form->UserBox->UserList->currentRow(), 0);
    }

    void administratorSwitchesWithoutPassword()
    {
        Session s;
        const int anna = s.addUser("Anna", "pw-anna");
        const int bert = s.addUser("Bert", "pw-bert");
        queueLogin(s.dialogs, QStringLiteral("Administrator"));
        s.form->FormActivate();
        QCOMPARE(s.study.CurrentAccount, 1);

        // The Administrator may open any account without its password.
        queueLogin(s.dialogs, QStringLiteral("Anna"));
        QCOMPARE(s.form->UserBox->runLogin(), int(QDialog::Accepted));
        QCOMPARE(s.study.CurrentAccount, anna);

        // Anna needs Bert's password, but not her own.
        queueLogin(s.dialogs, QStringLiteral("Bert"), QStringLiteral("pw-anna"));
        // A refused log-in returns Rejected and leaves the current account unchanged.
        QCOMPARE(s.form->UserBox->runLogin(), int(QDialog::Rejected));
        QCOMPARE(s.dialogs.lastText(), QStringLiteral("The password is incorrect."));
        QCOMPARE(s.study.CurrentAccount, anna);
        queueLogin(s.dialogs, QStringLiteral("Anna"));
        QCOMPARE(s.form->UserBox->runLogin(), int(QDialog::Accepted));
        queueLogin(s.dialogs, QStringLiteral("Bert"), QStringLiteral("pw-bert"));
        QCOMPARE(s.form->UserBox->runLogin(), int(QDialog::Accepted));
        QCOMPARE(s.study.CurrentAccount, bert);
    }

    void passwordCountsFifteenCharacters()
    {
        Session s;
        s.addUser("Long", "abcdefghijklmnoXYZ"); // stored as its first 15 characters
        queueLogin(s.dialogs, QStringLiteral("Long"), QStringLiteral("abcdefghijklmno"));
        s.form->FormActivate();
        QVERIFY(s.form->started());
        // The password field accepts at most 15 characters, the same count that is stored.
        QCOMPARE(s.form->UserBox->PassWd->maxLength(), 15);
    }

    void legacyPasswordStillWorksAndIsConverted()
    {
        Session s;
        AccountRecord rec = factoryRecord(0);
        setField(rec.Name, "Old");
        setField(rec.LegacyPassword, "old-text");
        // An older program wrote the text itself; write the bytes as it did.
        const int n = s.study.Accounts.recordCount();
        {
            QFile f(s.folder.path(QStringLiteral("UserList/UserList.USR")));
            QVERIFY(f.open(QIODevice::Append));
            f.write(reinterpret_cast<const char*>(&rec), sizeof rec);
        }
        queueLogin(s.dialogs, QStringLiteral("Old"), QStringLiteral("old-text"));
        s.form->FormActivate();
        QCOMPARE(s.study.CurrentAccount, n);
        // The next write of the account stores only the hashed form.
        s.form->PackSettings();
        AccountRecord back;
        QVERIFY(s.study.Accounts.read(n, back));
        // After packing, PasswordForm 1 marks the hashed form and LegacyPassword is emptied, but
        // the old text still checks.
        QCOMPARE(back.PasswordForm, 1u);
        QCOMPARE(back.LegacyPassword[0], '\0');
        QVERIFY(checkPassword(back, "old-text"));
    }

    void switchAsksToSaveChanges()
    {
        Session s;
        s.addUser("Anna", "");
        writeCards(s.folder.path(QStringLiteral("CardList/SpnEngCards.qlc")), {{"el sol", "the sun"}});
        queueLogin(s.dialogs, QStringLiteral("Administrator"));
        s.form->FormActivate();
        // Logging in with a card file present leaves the statistics dirty, so the switch asks to
        // save.
        QVERIFY(s.study.StatsDirty);
        s.dialogs.answers.enqueue(MsgResult::Yes);
        queueLogin(s.dialogs, QStringLiteral("Anna"));
        s.form->UserBox->runLogin();
        QCOMPARE(s.dialogs.messages.last().text, QStringLiteral("Save changes to: SpnEngCards"));
        // Yes saves the Administrator's statistics as SpnEngCards.001 before Anna (slot 2) takes
        // over, and the cards stay loaded.
        QVERIFY(QFile::exists(s.folder.path(QStringLiteral("UserList/SpnEngCards.001"))));
        QCOMPARE(s.study.CurrentAccount, 2);
        QCOMPARE(s.study.store.cardCount(), 1);
    }

    void tipsAdvanceAndSkipConjugationForGermanAndItalian_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("conjugationTips");
        QTest::newRow("Spanish") << "Spanish" << true;
        QTest::newRow("French") << "French" << true;
        QTest::newRow("German") << "German" << false;
        QTest::newRow("Italian") << "Italian" << false;
    }
    void tipsAdvanceAndSkipConjugationForGermanAndItalian()
    {
        QFETCH(QString, language);
        QFETCH(bool, conjugationTips);
        const int lang = langFromName(language.toStdString());
        QSet<QString> seen;
        int tip = 0;
        // Three rounds of the tip count from tip 0 reach every tip the language can show. German
        // and Italian skip the two conjugation tips, leaving kTipCount - 2.
        for (int i = 0; i < 3 * kTipCount; ++i) {
            tip = nextTip(tip, lang);
            seen.insert(tipTitle(tip));
        }
        QCOMPARE(seen.contains(QStringLiteral("Infinitive Conjugation")), conjugationTips);
        QCOMPARE(seen.contains(QStringLiteral("Spoken Conjugations")), conjugationTips);
        QCOMPARE(seen.size(), conjugationTips ? kTipCount : kTipCount - 2);
    }

    void tipsStartFromTheDayCount()
    {
        FixedClock fixed;
        // 2026-12-16 is day 46372 of the classic date count; 46372 mod 17 = 13.
        fixed.at = std::chrono::sys_days(std::chrono::year(2026) / 12 / 16) + std::chrono::hours(9);
        // The first tip is chosen while the session is built, so the fixed clock is set only
        // around its construction.
        setClock(&fixed);
        Session s;
        setClock(nullptr);
        QCOMPARE(s.form->UserBox->TipIndex, 46372 % kTipCount);
        s.form->UserBox->btnTipClick();
        // The tip button moves to the next index, wrapping at kTipCount, and the pane starts with
        // that tip's title.
        QCOMPARE(s.form->UserBox->TipIndex, (46372 + 1) % kTipCount);
        QVERIFY(s.form->UserBox->TipPane->toPlainText().startsWith(tipTitle(s.form->UserBox->TipIndex)));
        QCOMPARE(tipTitle(0), QStringLiteral("Work Less, Learn More"));
        QCOMPARE(tipTitle(16), QStringLiteral("Multi-User Program"));
    }

    void loginLayoutAndBanner()
    {
        Session s(QStringList{QStringLiteral("Quillory"), QStringLiteral("Italian")});
        bool checked = false;
        s.dialogs.windows.enqueue([&checked](QDialog* d) {
            auto* box = qobject_cast<TUserBox*>(d);
            // With the "Italian" argument, the title and banner follow the language. The log-in
            // window offers Exit instead of Cancel and labels Ok "&Login".
            checked = box->windowTitle() == QStringLiteral("Italian Quillory") && box->Image[Italian]->isVisible() &&
                      !box->Image[Spanish]->isVisible() && box->btnExit->isVisible() &&
                      !box->btnCancel->isVisible() && box->btnOk->text() == QStringLiteral("&Login");
            return int(QDialog::Rejected);
        });
        s.form->FormActivate();
        QVERIFY(checked);
    }
};

QL_GUI_TEST_MAIN(TestLogin)
#include "tst_login.moc"
