// The main window: start-up and log-in, card-file commands, recent files, the
// save question, account rights and the status bar.
#include "app/TAboutBox.h"
#include "app/TFolderBox.h"
#include "data/UserStats.h"
#include "drills/ConjugationPage.h"
#include "drills/FlashCardsPage.h"
#include "support/Fixtures.h"
#include "support/TestMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QFile>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <memory>

using namespace ql;
using namespace ql::test;

namespace {

const std::vector<std::pair<std::string, std::string>> kCards = {
    {"el libro", "the book"}, {"la casa", "the house"}, {"hablar", "to speak"}};

struct Session : FormSession {
    using FormSession::FormSession;
    // Logs in through the start-up sequence; true when the program is running.
    bool start(const QString& user = QStringLiteral("Administrator"), const QString& password = {})
    {
        // The reply to the log-in box has to be queued before FormActivate, because the box is
        // shown and answered during that call, as in wrongPasswordKeepsTheLoginOpen. started()
        // then reports whether the program got past log-in.
        queueLogin(dialogs, user, password);
        form->FormActivate();
        return form->started();
    }
    // Maps a bare name to its card file in the CardList folder of the temporary program folder;
    // "SpnEngCards" gives CardList/SpnEngCards.qlc.
    QString cardFile(const QString& base) const { return folder.path(QStringLiteral("CardList/%1.qlc").arg(base)); }
    // Adds an ordinary account (number returned) with the factory settings.
    int addUser(const char* name, const char* password, bool maySave)
    {
        // The accounts file is opened and written directly, without the window, so the account
        // already exists when start() shows the log-in box.
        AccountFile& f = study.Accounts;
        f.open((study.ProgramFolder / "UserList" / "UserList.USR"));
        AccountRecord rec = factoryRecord(0);
        setField(rec.Name, name);
        rec.MaySave = maySave ? 1 : 0;
        setPassword(rec, password);
        // The new account takes the first free record. In wrongPasswordKeepsTheLoginOpen that is
        // record 2, the value CurrentAccount has after Anna logs in. saveReportsWhatWasWritten
        // also uses this number as the statistics file suffix.
        const int n = f.firstFreeSlot();
        f.write(n, rec);
        return n;
    }
    // Rewrites account 1's recent list for the current program language. Names beyond the given
    // ones are stored empty, so a short list clears the remaining entries.
    void setRecent(const std::vector<std::string>& names)
    {
        AccountFile& f = study.Accounts;
        f.open((study.ProgramFolder / "UserList" / "UserList.USR"));
        AccountRecord rec;
        // Record 1 is read first, so every field other than Recent keeps its stored value when the
        // record is written back.
        f.read(1, rec);
        for (int i = 0; i < kRecentFiles; ++i)
            setField(rec.Recent[study.ProgramLang][i], i < int(names.size()) ? names[size_t(i)] : std::string());
        f.write(1, rec);
    }
    // Reads the recent names from the account loaded in memory (study.Account), not from the file.
    // The result always has kRecentFiles entries, with empty strings for unused ones; the
    // nine-name comparisons below show that this count is nine.
    std::vector<std::string> recent() const
    {
        std::vector<std::string> out;
        for (int i = 0; i < kRecentFiles; ++i)
            out.push_back(recentName(study.Account, study.ProgramLang, i));
        return out;
    }
};

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    // Only an exact, case-sensitive "French" or "English" changes the program language. Any other
    // word, or no argument, leaves Spanish. The window title follows the chosen language.
    void programLanguage_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<int>("lang");
        QTest::addColumn<QString>("title");
        QTest::newRow("none") << QString() << int(Spanish) << "Spanish Quillory";
        QTest::newRow("French") << "French" << int(French) << "French Quillory";
        QTest::newRow("English") << "English" << int(English) << "English Quillory";
        QTest::newRow("lower case is no match") << "french" << int(Spanish) << "Spanish Quillory";
        QTest::newRow("other word") << "Latin" << int(Spanish) << "Spanish Quillory";
    }
    void programLanguage()
    {
        QFETCH(QString, argument);
        QFETCH(int, lang);
        QFETCH(QString, title);
        // The first list entry stands for the program name, so the language word is the first real
        // argument.
        QStringList args{QStringLiteral("Quillory")};
        if (!argument.isEmpty())
            args << argument;
        Session s(args);
        QCOMPARE(s.study.ProgramLang, lang);
        QCOMPARE(s.form->windowTitle(), title);
        // The card languages start with side 1 in the program's language.
        QCOMPARE(s.study.store.Side1Lang, lang);
    }

    void startCreatesAccountsAndOpensFirstRecentFile()
    {
        // Account 1 is the administrator. Its first recent name is SpnEngCards, so writing that
        // file before start() lets start-up open it.
        Session s;
        writeCards(s.cardFile(QStringLiteral("SpnEngCards")), kCards);
        QVERIFY(s.start());
        QVERIFY(QFile::exists(s.folder.path(QStringLiteral("UserList/UserList.USR"))));
        QCOMPARE(s.study.Accounts.recordCount(), 2);
        QCOMPARE(s.study.CurrentAccount, 1);
        QCOMPARE(s.study.store.cardCount(), 3);
        QCOMPARE(QString::fromStdString(s.study.store.CardFileName), QStringLiteral("SpnEngCards"));
        QCOMPARE(s.form->windowTitle(), QStringLiteral("Spanish Quillory - SpnEngCards"));
        QCOMPARE(s.form->PageControl1->currentIndex(), int(PageFC));
        // A normal start shows only the log-in box and no message at all.
        QCOMPARE(s.dialogs.windowsShown, QList<QString>{QStringLiteral("UserBox")});
        QVERIFY(s.dialogs.messages.isEmpty());
        // A new statistics file is due: the account has none for this file yet.
        QVERIFY(s.study.StatsDirty);
        // With no statistics loaded, the counts are zero, and the card count comes from the three
        // entries in kCards.
        QCOMPARE(s.form->statusPanel(1), QStringLiteral("Questions:   0"));
        QCOMPARE(s.form->statusPanel(3), QStringLiteral("PerCent:  0.0"));
        QCOMPARE(s.form->statusPanel(4), QStringLiteral("Cards:    3"));
        QCOMPARE(s.form->statusPanel(5), QStringLiteral("Know:    0"));
    }

    void exitAtLoginEndsWithoutQuestion()
    {
        Session s;
        // The log-in box is answered with exit. The window closes without the save question, and
        // CurrentAccount stays -1 because no account was chosen.
        queueExit(s.dialogs);
        s.form->show();
        s.form->FormActivate();
        QVERIFY(!s.form->started());
        QVERIFY(!s.form->isVisible());
        QVERIFY(s.dialogs.messages.isEmpty());
        QCOMPARE(s.study.CurrentAccount, -1);
    }

    void unusableAccountsFileEndsTheProgram()
    {
        Session s;
        // Creating a folder where the accounts file belongs makes opening it fail. The error is
        // the only thing shown: the log-in box never appears.
        QDir().mkpath(s.folder.path(QStringLiteral("UserList/UserList.USR"))); // a folder, not a file
        s.form->show();
        s.form->FormActivate();
        QVERIFY(!s.form->started());
        QVERIFY(!s.form->isVisible());
        QVERIFY(s.dialogs.windowsShown.isEmpty());
        QVERIFY(s.dialogs.lastText().startsWith(QStringLiteral("The accounts file cannot be opened:")));
    }

    void wrongPasswordKeepsTheLoginOpen()
    {
        Session s;
        s.addUser("Anna", "secret", false);
        // Tries the right name with the wrong case of the password first. The box must stay open
        // and must not be accepted; otherwise the handler rejects, start-up fails and the test
        // fails. Only then is the right password given.
        s.dialogs.windows.enqueue([](QDialog* d) {
            auto* box = qobject_cast<TUserBox*>(d);
            box->UserList->setCurrentItem(box->UserList->findItems(QStringLiteral("Anna"), Qt::MatchExactly).first());
            box->PassWd->setText(QStringLiteral("Secret"));
            box->btnOk->click();
            if (box->result() == QDialog::Accepted || !box->isVisible())
                return int(QDialog::Rejected); // should have stayed open
            box->PassWd->setText(QStringLiteral("secret"));
            box->btnOk->click();
            return box->result();
        });
        s.form->FormActivate();
        QVERIFY(s.form->started());
        QCOMPARE(s.study.CurrentAccount, 2);
        // The window title keeps the name of Anna's first recent file even though that file could
        // not be found.
        QCOMPARE(s.dialogs.messages.size(), 2); // the password, then the missing first recent file
        QCOMPARE(s.dialogs.messages[0].text, QStringLiteral("The password is incorrect."));
        QCOMPARE(s.dialogs.messages[0].caption, QStringLiteral("Error"));
        QCOMPARE(s.dialogs.messages[0].icon, MsgIcon::Stop);
        QCOMPARE(s.dialogs.messages[1].caption, QStringLiteral("File Does Not Exist."));
        QCOMPARE(s.form->windowTitle(), QStringLiteral("Spanish Quillory - NotExist"));
    }

    // Right after start the statistics are already due (see
    // startCreatesAccountsAndOpensFirstRecentFile), so closing asks with no edit made. Cancel
    // keeps the window open, No closes it without writing, and Yes also writes account 1's
    // statistics file, SpnEngCards.001.
    void closeAsksEvenWithoutChanges_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("saved");
        QTest::newRow("cancel") << int(MsgResult::Cancel) << false << false;
        QTest::newRow("no") << int(MsgResult::No) << true << false;
        QTest::newRow("yes") << int(MsgResult::Yes) << true << true;
    }
    void closeAsksEvenWithoutChanges()
    {
        QFETCH(int, answer);
        QFETCH(bool, closed);
        QFETCH(bool, saved);
        Session s;
        writeCards(s.cardFile(QStringLiteral("SpnEngCards")), kCards);
        QVERIFY(s.start());
        s.form->show();
        // The reply must be queued before close(), because the question is asked inside the close.
        s.dialogs.answers.enqueue(MsgResult(answer));
        s.form->close();
        QCOMPARE(s.dialogs.lastText(), QStringLiteral("Save changes to: SpnEngCards"));
        QCOMPARE(s.dialogs.lastCaption(), QStringLiteral("Confirm"));
        QCOMPARE(s.dialogs.messages.last().buttons, MsgButtons::YesNoCancel);
        QCOMPARE(!s.form->isVisible(), closed);
        QCOMPARE(QFile::exists(s.folder.path(QStringLiteral("UserList/SpnEngCards.001"))), saved);
    }

    void saveReportsWhatWasWritten_data()
    {
        QTest::addColumn<bool>("maySave");
        QTest::addColumn<QString>("text");
        // The line break in the expected text is "\n\r" in that order, and it is compared exactly.
        QTest::newRow("list manager") << true << "Card File Saved: Words \n\rUser Statistics File Saved";
        QTest::newRow("limited user") << false << "User Statistics File Saved";
    }
    void saveReportsWhatWasWritten()
    {
        QFETCH(bool, maySave);
        QFETCH(QString, text);
        Session s;
        writeCards(s.cardFile(QStringLiteral("Words")), kCards);
        // The card file is made writable by its owner, so only the account's MaySave right can
        // stop it from being rewritten.
        QFile::setPermissions(s.cardFile(QStringLiteral("Words")), QFile::ReadOwner | QFile::WriteOwner);
        const int n = s.addUser("Bea", "", maySave);
        AccountRecord rec;
        s.study.Accounts.read(n, rec);
        // Bea's first Spanish recent entry points at Words, so her start opens that file.
        setField(rec.Recent[Spanish][0], "Words");
        s.study.Accounts.write(n, rec);
        QVERIFY(s.start(QStringLiteral("Bea")));
        const QByteArray before = [&] {
            QFile f(s.cardFile(QStringLiteral("Words")));
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        // Changing a card attribute in memory alters the bytes written for the card file. Whether
        // the file on disk changed therefore shows whether the card file was saved. The statistics
        // file is checked separately, because it is written for both kinds of account.
        s.study.store.Cards[0].AttrBits = AttrFeminine; // an edit that only a save keeps
        s.form->mnuSaveClick();
        QCOMPARE(s.dialogs.lastText(), text);
        QCOMPARE(s.dialogs.lastCaption(), QStringLiteral("File Saved"));
        // The statistics file name is the card file name plus the account number in three digits;
        // account 2 gives Words.002.
        QVERIFY(QFile::exists(s.folder.path(QStringLiteral("UserList/Words.%1").arg(n, 3, 10, QLatin1Char('0')))));
        QFile f(s.cardFile(QStringLiteral("Words")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll() != before, maySave);
    }

    void failedCardSaveKeepsNameAndDirtyFlag()
    {
        Session s;
        writeCards(s.cardFile(QStringLiteral("SpnEngCards")), kCards);
        QVERIFY(s.start());
        s.study.store.CardsDirty = true;
        // The target folder does not exist, so the write fails. The message names the current
        // file, then the target path, then the system's reason. The dirty flag and the file name
        // stay as they were, so a later save can still try again.
        QVERIFY(!s.form->WriteCardFile(s.folder.path(QStringLiteral("NoSuchFolder/Other.qlc"))));
        QCOMPARE(s.dialogs.lastCaption(), QStringLiteral("Cards File Save Error"));
        QCOMPARE(s.dialogs.lastText(),
                 QStringLiteral("SpnEngCards\n\nThe card file could not be written to:\n%1\n\nNo such file or directory.")
                     .arg(s.folder.path(QStringLiteral("NoSuchFolder/Other.qlc"))));
        QVERIFY(s.study.store.CardsDirty);
        QCOMPARE(QString::fromStdString(s.study.store.CardFileName), QStringLiteral("SpnEngCards"));
    }

    void saveAsRenamesAndStartsNewStatistics()
    {
        Session s;
        writeCards(s.cardFile(QStringLiteral("SpnEngCards")), kCards);
        QVERIFY(s.start());
        // A history value is set on card 1. It must reach the statistics file saved under the new
        // name, so that reading Copy.qlc and Copy.001 gives the same value back.
        s.study.store.Cards[1].History[4] = 0b1011;
        // Answers the save dialog with CardList/Copy.qlc. The dialog must have been offered the
        // current name and the CardList folder.
        s.dialogs.saveAnswers.enqueue(s.cardFile(QStringLiteral("Copy")));
        s.form->FileSaveAsExecute();
        QCOMPARE(s.dialogs.saveRequests.size(), 1);
        QCOMPARE(s.dialogs.saveRequests[0].title, QStringLiteral("Save File"));
        QCOMPARE(s.dialogs.saveRequests[0].fileName, QStringLiteral("SpnEngCards"));
        QCOMPARE(s.dialogs.saveRequests[0].folder, s.folder.path(QStringLiteral("CardList")));
        QCOMPARE(s.form->windowTitle(), QStringLiteral("Spanish Quillory - Copy"));
        // The new name goes to the front of the recent list, and the old name moves down to entry
        // 1.
        QCOMPARE(s.recent()[0], std::string("Copy"));
        QCOMPARE(s.recent()[1], std::string("SpnEngCards"));
        // The histories went with the new name.
        CardStore again;
        QVERIFY(readCardFile(s.cardFile(QStringLiteral("Copy")).toStdString(), again).status == CardReadStatus::Ok);
        uint32_t active = 0;
        QCOMPARE(loadStats(s.folder.path(QStringLiteral("UserList/Copy.001")).toStdString(), 1, again, active),
                 StatsLoadStatus::Loaded);
        QCOMPARE(again.Cards[1].History[4], 0b1011u);
    }

    void newFileAsksOnlyWhenDirty()
    {
        Session s;
        writeCards(s.cardFile(QStringLiteral("SpnEngCards")), kCards);
        QVERIFY(s.start());
        // Saving the statistics clears the flag set at start. Clearing the recorded messages then
        // leaves only the question from the next command. The list name is changed so the test can
        // see the new file reset it.
        s.form->SaveStats();
        s.dialogs.messages.clear();
        setListName(s.study.store.ListNames[0], "Verbs");

        s.study.store.CardsDirty = true;
        s.dialogs.answers.enqueue(MsgResult::Cancel);
        s.form->FileNew1Execute();
        QCOMPARE(s.dialogs.lastText(), QStringLiteral("Save changes to: SpnEngCards"));
        QCOMPARE(s.study.store.cardCount(), 3);

        // Answering No discards the changes. The new file starts with no cards, card number 0, a
        // single active list with its default name, and the title "UnNamed".
        s.dialogs.answers.enqueue(MsgResult::No);
        s.form->FileNew1Execute();
        QCOMPARE(s.study.store.cardCount(), 0);
        QCOMPARE(s.study.store.LastCardNo, 0u);
        QCOMPARE(s.study.ActiveLists, 1u);
        QCOMPARE(std::string(listNameText(s.study.store.ListNames[0])), std::string("Unused - 01"));
        QCOMPARE(s.form->windowTitle(), QStringLiteral("Spanish Quillory - UnNamed"));
        // The previous file can be re-opened from entry 0.
        QVERIFY(s.form->mnuFile[0]->isVisible());
        QVERIFY(s.form->mnuFile[0]->text().contains(QStringLiteral("SpnEngCards")));

        // Both flags are cleared because the question is asked when either the cards or the
        // statistics are dirty.
        s.study.store.CardsDirty = false;
        s.study.StatsDirty = false;
        const int asked = s.dialogs.messages.size();
        s.form->FileNew1Execute(); // nothing changed: no question
        QCOMPARE(s.dialogs.messages.size(), asked);
    }

    void openMovesAnExistingEntryToTheFront()
    {
        Session s;
        const std::vector<std::string> names = {"f0", "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8"};
        for (const auto& n : names)
            writeCards(s.cardFile(QString::fromStdString(n)), kCards);
        s.setRecent(names);
        QVERIFY(s.start());
        // Start-up left the statistics due. Clearing the flag keeps the open from asking a
        // question that would need a queued reply.
        s.study.StatsDirty = false; // no question about the new statistics file
        s.dialogs.openAnswers.enqueue(s.cardFile(QStringLiteral("f5")));
        s.form->FileOpen1Execute();
        QCOMPARE(s.dialogs.openRequests[0].title, QStringLiteral("Open File"));
        // f5 was already in the list, so it moves to the front, the rest keep their order, and
        // nothing is dropped.
        QCOMPARE(s.recent(), (std::vector<std::string>{"f5", "f0", "f1", "f2", "f3", "f4", "f6", "f7", "f8"}));
        // The Re-Open menu shows entries 1-8.
        QVERIFY(!s.form->mnuFile[0]->isVisible());
        QVERIFY(s.form->mnuFile[1]->text().endsWith(QStringLiteral("f0")));
        QVERIFY(s.form->mnuFile[8]->isVisible());

        // A file not yet in the list pushes the oldest out.
        writeCards(s.cardFile(QStringLiteral("new")), kCards);
        s.study.StatsDirty = false;
        s.dialogs.openAnswers.enqueue(s.cardFile(QStringLiteral("new")));
        s.form->FileOpen1Execute();
        // The list is full and "new" is not in it, so f8, the last entry, falls off.
        QCOMPARE(s.recent(), (std::vector<std::string>{"new", "f5", "f0", "f1", "f2", "f3", "f4", "f6", "f7"}));
    }

    void reopenOfADeletedFileRemovesItsEntry()
    {
        Session s;
        const std::vector<std::string> names = {"f0", "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8"};
        for (const auto& n : names)
            writeCards(s.cardFile(QString::fromStdString(n)), kCards);
        s.setRecent(names);
        QVERIFY(s.start());
        QFile::remove(s.cardFile(QStringLiteral("f3")));
        // The statistics question comes before the re-open because start-up left the statistics
        // due.
        s.dialogs.answers.enqueue(MsgResult::No); // the new statistics file is not saved
        s.form->ReOpenFile(3);
        QCOMPARE(s.dialogs.lastCaption(), QStringLiteral("File Does Not Exist."));
        // The path first, then what may have happened and what to do.
        const QString text = s.dialogs.lastText();
        QVERIFY2(text.startsWith(s.cardFile(QStringLiteral("f3")) + QStringLiteral("\n\n")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("moved, renamed or deleted")));
        QVERIFY(text.contains(QStringLiteral("File > Open")));
        // The missing entry is removed, the entries below it move up one place, and the last place
        // becomes empty, so its menu item is hidden.
        QCOMPARE(s.recent(), (std::vector<std::string>{"f0", "f1", "f2", "f4", "f5", "f6", "f7", "f8", ""}));
        QVERIFY(!s.form->mnuFile[8]->isVisible());
        // Because the re-open failed, the file opened at start, f0, is still the current file.
        QCOMPARE(QString::fromStdString(s.study.store.CardFileName), QStringLiteral("f0"));
    }

    void recentNamesNeverLeaveTheCardFolder()
    {
        Session s;
        writeCards(s.folder.path(QStringLiteral("outside.qlc")), kCards);
        // outside.qlc lies one folder above CardList, where "../outside" would reach if it were
        // joined to the folder as given. A card count of 0 after start and after the re-open shows
        // that it was never loaded.
        s.setRecent({"..", "../outside"});
        QVERIFY(s.start());
        // Entry 0 ".." is no file name; entry 1 only ever means CardList/outside.qlc.
        QCOMPARE(s.study.store.cardCount(), 0);
        s.form->ReOpenFile(1);
        QCOMPARE(s.study.store.cardCount(), 0);
        QCOMPARE(s.dialogs.lastCaption(), QStringLiteral("File Does Not Exist."));
    }

    void tenThousandCardsWarn()
    {
        Session s;
        std::vector<std::pair<std::string, std::string>> many;
        // The file holds exactly kMaxCards cards. The read stops at the limit and warns, even
        // though every one of those cards was loaded.
        for (int i = 0; i < kMaxCards; ++i)
            many.emplace_back("palabra " + std::to_string(i), "word " + std::to_string(i));
        writeCards(s.cardFile(QStringLiteral("Big")), many);
        QVERIFY(s.start());
        // Reaching the limit counts as a successful read; it only adds a warning.
        QVERIFY(s.form->ReadCardFile(s.cardFile(QStringLiteral("Big"))));
        QCOMPARE(s.dialogs.lastText(), QStringLiteral("Not all records were read.\nReached maximum file size."));
        QCOMPARE(s.dialogs.lastCaption(), QStringLiteral("Warning"));
        QCOMPARE(s.dialogs.messages.last().icon, MsgIcon::Exclamation);
        QCOMPARE(s.study.store.cardCount(), kMaxCards);
    }

    void accountRightsShowMenus_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("super");
        QTest::addColumn<bool>("openDefault");
        QTest::addColumn<bool>("openAdmin");
        // The administrator has every right. Open Admin is hidden because the administrator
        // account is already the open one; administratorMenuSwitchesAndRestores shows it appearing
        // after the switch.
        QTest::newRow("administrator") << "Administrator" << true << true << true << false;
        QTest::newRow("list manager") << "Carl" << true << false << false << false;
        QTest::newRow("limited") << "Dora" << false << false << false << false;
    }
    void accountRightsShowMenus()
    {
        QFETCH(QString, user);
        QFETCH(bool, edit);
        QFETCH(bool, super);
        QFETCH(bool, openDefault);
        QFETCH(bool, openAdmin);
        Session s;
        // Carl may save and gets the list-manager menus; Dora may not and gets the limited set.
        s.addUser("Carl", "", true);
        s.addUser("Dora", "", false);
        QVERIFY(s.start(user));
        for (QAction* a : {s.form->mnuNewFile, s.form->mnuSaveAs, s.form->mnuFolders, s.form->mnuAddCard})
            QCOMPARE(a->isVisible(), edit);
        QCOMPARE(s.form->mnuListMaker->text(), edit ? QStringLiteral("List Maker") : QStringLiteral("List Viewer"));
        QCOMPARE(s.form->mnuSuper->menuAction()->isVisible(), super);
        QCOMPARE(s.form->mnuOpenDefault->isVisible(), openDefault);
        QCOMPARE(s.form->mnuOpenAdmin->isVisible(), openAdmin);
    }

    void administratorMenuSwitchesAndRestores()
    {
        Session s;
        writeCards(s.cardFile(QStringLiteral("SpnEngCards")), kCards);
        QVERIFY(s.start());
        // Yes confirms the switch to account 0, the new-user template. The Open Default and Open
        // Admin menu items then trade visibility.
        s.dialogs.answers.enqueue(MsgResult::Yes);
        s.form->mnuOpenDefaultClick();
        QVERIFY(s.dialogs.messages.last().text.startsWith(QStringLiteral("This opens an account for New User Settings.")));
        QCOMPARE(s.dialogs.lastCaption(), QStringLiteral("New Account Settings"));
        QCOMPARE(s.study.CurrentAccount, 0);
        QVERIFY(s.form->mnuOpenAdmin->isVisible());
        QVERIFY(!s.form->mnuOpenDefault->isVisible());

        // Change the template, then restore its factory settings.
        s.form->Flash->cbFcSide->setCurrentIndex(0);
        // PackSettings writes the window's controls into the current account, which here is the
        // template (account 0). After the restore, both the stored value and the control are back
        // at 1.
        s.form->PackSettings();
        AccountRecord rec;
        s.study.Accounts.read(0, rec);
        QCOMPARE(unpackSettings(rec).cbFcSide, 0);
        s.dialogs.answers.enqueue(MsgResult::Yes);
        s.form->mnuRestoreDefClick();
        QCOMPARE(s.dialogs.lastCaption(), QStringLiteral("Restore Factory Settings"));
        s.study.Accounts.read(0, rec);
        QCOMPARE(unpackSettings(rec).cbFcSide, 1);
        QCOMPARE(s.form->Flash->cbFcSide->currentIndex(), 1);

        // Going back to the administrator account asks nothing, since no reply is queued.
        s.form->mnuOpenAdminClick();
        QCOMPARE(s.study.CurrentAccount, 1);
        QVERIFY(s.form->mnuOpenDefault->isVisible());
    }

    void settingsFollowTheAccount()
    {
        Session s;
        writeCards(s.cardFile(QStringLiteral("SpnEngCards")), kCards);
        QVERIFY(s.start());
        // Factory: Flash Cards show side 2 first.
        QCOMPARE(s.form->Flash->cbFcSide->currentIndex(), 1);
        // Under factory settings the Flash Cards drill counts in slot 5.
        // statusBarCountsTheCurrentSlot uses the same lookup.
        QCOMPARE(s.form->currentSlot(DrillFlash), 5);
        s.form->Flash->cbFcSide->setCurrentIndex(0);
        s.form->Conj->cbVbSide->setCurrentIndex(1);
        s.form->PackSettings();
        AccountRecord rec;
        s.study.Accounts.read(1, rec);
        const DrillSettings got = unpackSettings(rec);
        QCOMPARE(got.cbFcSide, 0);
        QCOMPARE(got.cbVbSide, 1);
        // Settings without controls on the window yet keep their stored values.
        QCOMPARE(got.udUpBetween, 45);
        QCOMPARE(got.cbFcSpnSpk, 2);
    }

    void contextButtonHiddenOnPuzzleAndPopUpPages_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("visible");
        QTest::newRow("puzzles") << int(PageWS) << false;
        QTest::newRow("unscramble") << int(PageUn) << true;
        QTest::newRow("popup") << int(PageGR) << false;
        QTest::newRow("flash cards") << int(PageFC) << true;
        QTest::newRow("conjugation") << int(PageCJ) << true;
    }
    void contextButtonHiddenOnPuzzleAndPopUpPages()
    {
        QFETCH(int, page);
        QFETCH(bool, visible);
        Session s;
        QVERIFY(s.start());
        s.form->PageControl1->setCurrentIndex(page);
        // The context menu action is hidden on the puzzle page and the popup page, and shown on
        // the other drill pages.
        QCOMPARE(s.form->mnuPopUpAction->isVisible(), visible);
    }

    void pagesAndHiddenSheets()
    {
        Session s;
        QTabWidget* pc = s.form->PageControl1;
        // There are seven tabs in a fixed order. The CrissCross and Matching tabs are hidden, and
        // so is the Develop menu.
        QCOMPARE(pc->count(), 7);
        const QStringList captions = {"Word Puzzles", "CrissCross", "Matching", "UnScramble Cards",
                                      "Popup Flash Cards", "Flash Cards", "Conjugation Cards"};
        for (int i = 0; i < 7; ++i) {
            QCOMPARE(pc->tabText(i), captions[i]);
            QCOMPARE(pc->isTabVisible(i), i != PageCC && i != PageM);
        }
        QVERIFY(!s.form->mnuDevelop->menuAction()->isVisible());
    }

    void statusBarCountsTheCurrentSlot()
    {
        Session s;
        writeCards(s.cardFile(QStringLiteral("SpnEngCards")), kCards);
        QVERIFY(s.start());
        const int slot = s.form->currentSlot(DrillFlash);
        s.study.counters.questions[size_t(slot)] = 8;
        s.study.counters.correct[size_t(slot)] = 3;
        s.study.store.CardsDirty = false;
        // 3 correct of 8 questions gives 37.5 percent. Calling UpdateStatus with false also marks
        // the cards dirty, while calling it with true shows the counts as 0.
        s.form->UpdateStatus(false);
        QCOMPARE(s.form->statusPanel(1), QStringLiteral("Questions:   8"));
        QCOMPARE(s.form->statusPanel(2), QStringLiteral("Correct:   3"));
        QCOMPARE(s.form->statusPanel(3), QStringLiteral("PerCent: 37.5"));
        QVERIFY(s.study.store.CardsDirty);
        s.form->UpdateStatus(true);
        QCOMPARE(s.form->statusPanel(1), QStringLiteral("Questions:   0"));
        // The puzzle page leaves the panels alone.
        s.form->PageControl1->setCurrentIndex(PageWS);
        // 1 of 4 gives 25.0 percent, and the puzzle name goes in panel 5. The following
        // UpdateStatus(true) on the puzzle page leaves these panels as they are.
        s.form->UpdatePuzzleStatus(4, 1, QStringLiteral("Word Search"));
        s.form->UpdateStatus(true);
        QCOMPARE(s.form->statusPanel(5), QStringLiteral("Word Search"));
        QCOMPARE(s.form->statusPanel(3), QStringLiteral("PerCent: 25.0"));
    }

    void foldersOpenInOrder()
    {
        Session s;
        QVERIFY(s.start());
        // Ticks two of the boxes and presses Open. The folders must then be opened in the order
        // UserList, Text, CardList, and finally "/".
        s.dialogs.windows.enqueue([](QDialog* d) {
            auto* box = qobject_cast<TFolderBox*>(d);
            box->cbWords->setChecked(true);
            box->cbText->setChecked(true);
            box->btnOpen->click();
            return box->result();
        });
        s.form->mnuFoldersClick();
        QCOMPARE(s.dialogs.opened.size(), 4);
        QCOMPARE(s.dialogs.opened[0].toLocalFile(), s.folder.path(QStringLiteral("UserList")));
        QCOMPARE(s.dialogs.opened[1].toLocalFile(), s.folder.path(QStringLiteral("Text")));
        QCOMPARE(s.dialogs.opened[2].toLocalFile(), s.folder.path(QStringLiteral("CardList")));
        QCOMPARE(s.dialogs.opened[3].toLocalFile(), QStringLiteral("/"));
    }

    void aboutShowsTheVersion()
    {
        Session s;
        QString version;
        // Reads the label while the box is open, then closes the box as accepted.
        s.dialogs.windows.enqueue([&version](QDialog* d) {
            version = qobject_cast<TAboutBox*>(d)->Version->text();
            return int(QDialog::Accepted);
        });
        s.form->mnuAboutClick();
        QCOMPARE(version, QStringLiteral("Version: 4.0.0.1"));
    }
};

QL_GUI_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
