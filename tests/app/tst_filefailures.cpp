// The main window with files that fail: saves that cannot be written keep the
// session open, a damaged accounts file is set aside and started anew, a damaged
// card file is named, names from the accounts file never lead out of their folder.
#include "data/Accounts.h"
#include "platform/Text.h"
#include "speech/Assistants.h"
#include "speech/SpeechText.h"
#include "support/Fixtures.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <sys/stat.h>
#include <unistd.h>

using namespace ql;
using namespace ql::test;

namespace {

// The cards written as SpnEngCards before start; several tests later expect the store to still
// hold exactly these 3.
const std::vector<std::pair<std::string, std::string>> kCards = {
    {"el libro", "the book"}, {"la casa", "the house"}, {"hablar", "to speak"}};

// Adds paths into the temporary folder and a logged-in start. Because start is a separate call,
// tests can damage or replace files before the form activates.
struct Session : FormSession {
    // Queues the login answer for user, then activates the form and reports whether it started.
    // The cards must already be written for SpnEngCards to be the open file.
    bool start(const QString& user = QStringLiteral("Administrator"))
    {
        queueLogin(dialogs, user);
        form->FormActivate();
        return form->started();
    }
    // For example, base "Noise" gives <folder>/CardList/Noise.qlc.
    QString cardFile(const QString& base) const { return folder.path(QStringLiteral("CardList/%1.qlc").arg(base)); }
    QString accountsFile() const { return folder.path(QStringLiteral("UserList/UserList.USR")); }
    // Only files named UserList.USR.damaged-<anything> inside UserList count, and the names come
    // back relative to that folder; QDir::Files leaves out folders with such names.
    QStringList asideFiles() const
    {
        return QDir(folder.path(QStringLiteral("UserList")))
            .entryList({QStringLiteral("UserList.USR.damaged-*")}, QDir::Files);
    }
    // Makes the Administrator's statistics of SpnEngCards unwritable: a folder in its place.
    void blockStatistics() const { QDir().mkpath(folder.path(QStringLiteral("UserList/SpnEngCards.001"))); }
    // The exact text expected when blockStatistics' folder stops the statistics save; the path is
    // the one blockStatistics creates.
    QString statsError() const
    {
        return QStringLiteral("SpnEngCards\n\nThe user statistics file could not be written to:\n%1\n\nIs a directory.")
            .arg(folder.path(QStringLiteral("UserList/SpnEngCards.001")));
    }
};

// Replaces the queued message-box answers.
void answer(FormSession& s, std::initializer_list<MsgResult> answers)
{
    // Leftover answers from start or from earlier steps are dropped first, so the next message
    // boxes get exactly these answers, in this order.
    s.dialogs.answers.clear();
    for (MsgResult a : answers)
        s.dialogs.answers.enqueue(a);
}

// Returns the file's contents, or an empty array when it cannot be opened, so a missing file
// compares equal to an empty one.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// True only if the file opened, was emptied and took every byte; a short write counts as a
// failure.
bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace

class TestFileFailures : public QObject {
    Q_OBJECT
private slots:
    void failedSaveAtCloseKeepsTheProgramOpen_data()
    {
        // The row value is the answer to the final Warning: No keeps the program open, Yes closes
        // it without saving.
        QTest::addColumn<int>("closeAnyway");
        QTest::newRow("stay open") << int(MsgResult::No);
        QTest::newRow("close without saving") << int(MsgResult::Yes);
    }
    void failedSaveAtCloseKeepsTheProgramOpen()
    {
        QFETCH(int, closeAnyway);
        Session s;
        writeCards(s.cardFile(QStringLiteral("SpnEngCards")), kCards);
        QVERIFY(s.start());
        s.form->show();
        s.blockStatistics();
        // Yes to the first message, Ok to the save error, then the row's answer to the Warning.
        answer(s, {MsgResult::Yes, MsgResult::Ok, MsgResult(closeAnyway)});
        s.form->close();
        QCOMPARE(s.dialogs.messages.size(), 3);
        QCOMPARE(s.dialogs.messages[1].caption, QStringLiteral("User File Save Error"));
        QCOMPARE(s.dialogs.messages[1].text, s.statsError());
        QCOMPARE(s.dialogs.messages[2].caption, QStringLiteral("Warning"));
        QCOMPARE(s.dialogs.messages[2].buttons, MsgButtons::NoYes); // No keeps the changes
        QVERIFY(s.dialogs.messages[2].text.contains(QStringLiteral("Close Quillory without saving them?")));
        // The window stays visible exactly when the Warning was answered No.
        QCOMPARE(s.form->isVisible(), closeAnyway == int(MsgResult::No));
        QVERIFY(s.study.StatsDirty); // the session's answers are still in memory

        if (closeAnyway == int(MsgResult::No)) {
            // Once the way is free, saving again works and the program closes.
            QVERIFY(QDir().rmdir(s.folder.path(QStringLiteral("UserList/SpnEngCards.001"))));
            // With nothing blocking the save, one Yes for the first message is enough.
            answer(s, {MsgResult::Yes});
            s.form->close();
            QVERIFY(!s.form->isVisible());
            QVERIFY(!s.study.StatsDirty);
            // The statistics now exist as a regular file in place of the folder.
            QVERIFY(QFileInfo(s.folder.path(QStringLiteral("UserList/SpnEngCards.001"))).isFile());
        }
    }

    void failedSaveBeforeNewFileAsksToGoOn_data()
    {
        // No stays with the current cards; Yes goes on to a new, empty file.
        QTest::addColumn<int>("goOn");
        QTest::newRow("stay") << int(MsgResult::No);
        QTest::newRow("go on") << int(MsgResult::Yes);
    }
    void failedSaveBeforeNewFileAsksToGoOn()
    {
        QFETCH(int, goOn);
        Session s;
        writeCards(s.cardFile(QStringLiteral("SpnEngCards")), kCards);
        QVERIFY(s.start());
        s.blockStatistics();
        answer(s, {MsgResult::Yes, MsgResult::Ok, MsgResult(goOn)});
        // The same three messages come in the same order as on close, the last asking "Go on
        // without saving them?".
        s.form->FileNew1Execute();
        QCOMPARE(s.dialogs.messages.size(), 3);
        QVERIFY(s.dialogs.messages[2].text.contains(QStringLiteral("Go on without saving them?")));
        // Going on leaves an empty store named UnNamed; staying keeps all 3 cards and the old
        // name.
        QCOMPARE(s.study.store.cardCount(), goOn == int(MsgResult::Yes) ? 0 : 3);
        QCOMPARE(QString::fromStdString(s.study.store.CardFileName),
                 goOn == int(MsgResult::Yes) ? QStringLiteral("UnNamed") : QStringLiteral("SpnEngCards"));
    }

    void saveThatWritesNothingSaysWhatToDo()
    {
        Session s;
        writeCards(s.cardFile(QStringLiteral("SpnEngCards")), kCards);
        QVERIFY(s.start());
        // Neither file can be written: folders stand where both belong.
        QVERIFY(QFile::remove(s.cardFile(QStringLiteral("SpnEngCards"))));
        // A folder at the card file's own path makes the card save fail in the same way as the
        // statistics save.
        QVERIFY(QDir().mkpath(s.cardFile(QStringLiteral("SpnEngCards"))));
        s.blockStatistics();
        // One Ok for each of the three error messages; no question is asked on this path.
        answer(s, {MsgResult::Ok, MsgResult::Ok, MsgResult::Ok});
        s.form->mnuSaveClick();
        QCOMPARE(s.dialogs.messages.size(), 3);
        QCOMPARE(s.dialogs.messages[0].caption, QStringLiteral("Cards File Save Error"));
        QVERIFY(s.dialogs.messages[0].text.contains(s.cardFile(QStringLiteral("SpnEngCards"))));
        QCOMPARE(s.dialogs.messages[1].text, s.statsError());
        QCOMPARE(s.dialogs.messages[2].caption, QStringLiteral("Card File Save Error"));
        const QString last = s.dialogs.messages[2].text;
        QVERIFY2(last.startsWith(QStringLiteral("SpnEngCards\n\nNeither the card file nor your statistics were saved.")),
                 qPrintable(last));
        // The summary points the user to File > Save As.
        QVERIFY(last.contains(QStringLiteral("File > Save As")));
        // Both writes failed, so the statistics stay marked unsaved.
        QVERIFY(s.study.StatsDirty);
    }

    void failedSaveKeepsTheAccountOnSwitch()
    {
        Session s;
        writeCards(s.cardFile(QStringLiteral("SpnEngCards")), kCards);
        QVERIFY(s.start());
        s.blockStatistics();
        // Ok to the save error and No to the following Warning refuse the switch.
        answer(s, {MsgResult::Ok, MsgResult::No});
        // This first attempt gets the same answers and must also leave account 1 current; its
        // messages are then cleared so that the counts below cover only the second attempt.
        s.form->mnuOpenDefaultClick(); // asks first
        QCOMPARE(s.study.CurrentAccount, 1);
        s.dialogs.messages.clear();
        answer(s, {MsgResult::Ok, MsgResult::No});
        s.form->mnuOpenAdminClick();
        // Exactly two messages: the save error and the Warning, with no question before them.
        QCOMPARE(s.dialogs.messages.size(), 2);
        QCOMPARE(s.dialogs.messages[0].text, s.statsError());
        QCOMPARE(s.dialogs.messages[1].caption, QStringLiteral("Warning"));
        QCOMPARE(s.study.CurrentAccount, 1);
        QVERIFY(s.study.StatsDirty);
    }

    void failedSaveAtLoginSwitchKeepsTheLoginOpen()
    {
        Session s;
        writeCards(s.cardFile(QStringLiteral("SpnEngCards")), kCards);
        QVERIFY(s.start());
        s.blockStatistics();
        int shownAfterFailure = -1;
        // The handler runs in place of the UserBox's own loop: it selects Administrator, marks the
        // statistics unsaved so that the switch has to save, queues the answers and presses Ok
        // directly.
        s.dialogs.windows.enqueue([&s, &shownAfterFailure](QDialog* d) {
            auto* box = qobject_cast<TUserBox*>(d);
            box->UserList->setCurrentItem(box->UserList->findItems(QStringLiteral("Administrator"), Qt::MatchExactly).first());
            s.study.StatsDirty = true;
            answer(s, {MsgResult::Yes, MsgResult::Ok, MsgResult::No});
            box->btnOkClick();
            // Set to 1 only if the box is still shown and not accepted after the failed save,
            // meaning the login stayed open for another choice.
            shownAfterFailure = box->isVisible() && box->result() != QDialog::Accepted ? 1 : 0;
            return int(QDialog::Rejected);
        });
        // Runs the box through the dialog fixture, so the handler queued above drives it.
        s.dialogs.exec(s.form->UserBox);
        QCOMPARE(shownAfterFailure, 1);
        QCOMPARE(s.dialogs.messages.size(), 3);
        QCOMPARE(s.dialogs.messages[1].text, s.statsError());
        QVERIFY(s.study.StatsDirty);
    }

    // ---- the accounts file

    void damagedAccountsFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("problem");
        QTest::newRow("empty") << QByteArray() << "it is empty";
        // 4000 zero bytes, a size that is no whole number of account records, as the expected
        // problem text states.
        QTest::newRow("truncated") << QByteArray(4000, '\0')
                                   << "it ends in the middle of an account (4000 bytes are no whole number of accounts)";
        // Two records' worth of bytes filled with a fixed pattern computed from each index: the
        // size is valid, the contents are not.
        QByteArray garbage(2 * kAccountRecordSize, '\0');
        for (int i = 0; i < garbage.size(); ++i)
            garbage[i] = static_cast<char>((i * 31 + 7) % 253);
        QTest::newRow("garbage") << garbage << "its built-in account 0 is missing";
    }
    void damagedAccountsFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, problem);
        // Each row runs twice with a fresh Session and the damaged bytes written again, first
        // refusing to start over and then accepting.
        for (const bool startAgain : {false, true}) {
            Session s;
            QVERIFY(writeBytes(s.accountsFile(), bytes));
            // The first answer goes to the damaged-file question; Ok is for the Information
            // message that follows starting over.
            answer(s, {startAgain ? MsgResult::Yes : MsgResult::No, MsgResult::Ok});
            queueLogin(s.dialogs, QStringLiteral("Administrator"));
            s.form->show();
            s.form->FormActivate();
            QCOMPARE(s.dialogs.messages.first().text,
                     QStringLiteral("The accounts file cannot be used because %1:\n%2\n\nStart again with the factory "
                                    "accounts? The damaged file is kept beside it under a new name.")
                         .arg(problem, s.accountsFile()));
            QCOMPARE(s.dialogs.messages.first().buttons, MsgButtons::YesNo);
            if (!startAgain) {
                // Nothing changes on disk; the program ends with a failure status.
                QVERIFY(!s.form->started());
                QVERIFY(!s.form->isVisible());
                QCOMPARE(s.form->exitStatus(), 1);
                // Refusing leaves the file exactly as written.
                QCOMPARE(bytesOf(s.accountsFile()), bytes);
                QVERIFY(s.asideFiles().isEmpty());
                continue;
            }
            QVERIFY(s.form->started());
            QCOMPARE(s.form->exitStatus(), 0);
            const QStringList aside = s.asideFiles();
            // Exactly one file is set aside and it holds the original bytes, while the new
            // accounts file holds two records.
            QCOMPARE(aside.size(), 1);
            QCOMPARE(bytesOf(s.folder.path(QStringLiteral("UserList/") + aside.first())), bytes);
            QCOMPARE(s.study.Accounts.recordCount(), 2);
            QCOMPARE(s.dialogs.messages[1].caption, QStringLiteral("Information"));
            QVERIFY(s.dialogs.messages[1].text.contains(aside.first()));
        }
    }

    void unusableAccountsFileEndsWithFailure_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        // A folder gives "Is a directory" and a named pipe "Not a regular file"; the reason ends
        // the expected message, followed by a full stop.
        QTest::newRow("folder") << "folder" << "Is a directory";
        QTest::newRow("named pipe") << "fifo" << "Not a regular file";
    }
    void unusableAccountsFileEndsWithFailure()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        Session s;
        if (kind == "folder")
            QVERIFY(QDir().mkpath(s.accountsFile()));
        else
            QCOMPARE(::mkfifo(s.accountsFile().toLocal8Bit().constData(), 0600), 0);
        // No answers are queued; the expected error must be the last message shown.
        s.form->show();
        s.form->FormActivate(); // returns at once: a pipe is never waited on
        QVERIFY(!s.form->started());
        QCOMPARE(s.form->exitStatus(), 1);
        QCOMPARE(s.dialogs.lastText(),
                 QStringLiteral("The accounts file cannot be opened:\n%1\n\n%2.").arg(s.accountsFile(), reason));
    }

    // ---- card files

    void damagedCardFileIsNamed()
    {
        Session s;
        writeCards(s.cardFile(QStringLiteral("SpnEngCards")), kCards);
        QVERIFY(s.start());
        const QString damaged = s.cardFile(QStringLiteral("Noise"));
        // 5000 bytes of a fixed pattern computed from each index, written as Noise.qlc.
        QByteArray noise(5000, '\0');
        for (int i = 0; i < noise.size(); ++i)
            noise[i] = static_cast<char>((i * 7919 + 13) % 251);
        QVERIFY(writeBytes(damaged, noise));
        s.dialogs.messages.clear();
        // The open-file dialog answers with the damaged path; opening also asks about saving the
        // current statistics first.
        s.dialogs.openAnswers.enqueue(damaged);
        answer(s, {MsgResult::No}); // no need to save the new statistics
        s.form->FileOpen1Execute();
        // The message names list 1 as the part that could not be read.
        QCOMPARE(s.dialogs.lastCaption(), QStringLiteral("Error"));
        QCOMPARE(s.dialogs.lastText(),
                 QStringLiteral("The card file cannot be opened because the name of list 1 is not text:\n%1").arg(damaged));
        // The open file stays as it was.
        QCOMPARE(s.study.store.cardCount(), 3);
        // After the failed open, the file that was open before is still the one in use.
        QCOMPARE(QString::fromStdString(s.study.store.CardFileName), QStringLiteral("SpnEngCards"));
    }

    // ---- names from the accounts file

    void characterNamesStayInTheirFolder_data()
    {
        // Each row stores a file name in the Administrator's account and says whether it must
        // load. Only names inside Chars load, in any letter case; names that climb out of Chars,
        // absolute paths, devices, pipes and folders must not.
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("loads");
        QTest::newRow("plain name") << "Peedy.acs" << true;
        QTest::newRow("other letter case") << "PEEDY.ACS" << true;
        QTest::newRow("back into the folder") << "../Chars/Peedy.acs" << false;
        QTest::newRow("outside the folder") << "../Outside.acs" << false;
        QTest::newRow("absolute path") << "%FOLDER%/Chars/Peedy.acs" << false;
        QTest::newRow("endless device") << "/dev/zero" << false;
        QTest::newRow("named pipe") << "Pipe.acs" << false;
        QTest::newRow("folder") << "Folder.acs" << false;
    }
    void characterNamesStayInTheirFolder()
    {
        QFETCH(QString, name);
        QFETCH(bool, loads);
        Session s;
        QVERIFY(s.form->assistants().available());
        // Chars/Folder.acs is a folder and Pipe.acs a named pipe: both have file names that look
        // valid but are not regular files.
        QDir().mkpath(s.folder.path(QStringLiteral("Chars/Folder.acs")));
        QVERIFY(writeBytes(s.folder.path(QStringLiteral("Chars/Peedy.acs")), "name=Peedy\nfigure=parrot\n"));
        // A valid character one level above Chars, which would load if "../" were followed.
        QVERIFY(writeBytes(s.folder.path(QStringLiteral("Outside.acs")), "name=Outside\nfigure=robot\n"));
        QCOMPARE(::mkfifo(s.folder.path(QStringLiteral("Chars/Pipe.acs")).toLocal8Bit().constData(), 0600), 0);
        // The absolute-path row gets the real temporary folder here, e.g.
        // <folder>/Chars/Peedy.acs.
        name.replace(QStringLiteral("%FOLDER%"), s.folder.path());

        // The Administrator's record names the character.
        AccountFile& accounts = s.study.Accounts;
        // Record 1 is rewritten before start, so the login reads the new name.
        QVERIFY(accounts.open(s.accountsFile().toStdString()));
        AccountRecord admin;
        QVERIFY(accounts.read(1, admin));
        // The name is converted with toCp and stored in AgentFile0; slot 0 is then checked.
        setField(admin.AgentFile0, toCp(name));
        QVERIFY(accounts.write(1, admin));

        QVERIFY(s.start()); // never hangs or dies, whatever the name
        // agentLoaded reduces the slot's state to loaded or not loaded.
        QCOMPARE(agentLoaded(s.form->assistants().slot(0).state), loads);
        // A name in other letter case still gives the name from inside the file, Peedy.
        if (loads)
            QCOMPARE(s.form->assistants().slot(0).name, QStringLiteral("Peedy"));
    }
};

QL_GUI_TEST_MAIN(TestFileFailures)
#include "tst_filefailures.moc"
