// Managing accounts without windows: checks of a new or edited account, the
// slot a new account takes, creating, re-passwording and removing accounts
// with exactly their own statistics files.
#include "data/Accounts.h"
#include "data/CardRecord.h"
#include "data/Study.h"

#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <filesystem>

using namespace ql;

namespace {

// A program folder with the factory accounts file, opened in a Study.
struct Folder {
    // Each Folder owns its own temporary program folder, so every test row starts from a fresh
    // accounts file and an empty statistics folder that disappear with it.
    QTemporaryDir dir;
    Study study;
    // Setting ProgramFolder before openAccounts matters, because openAccounts creates the factory
    // accounts file inside the folder's UserList subfolder. The later touch calls and the check
    // for UserList.USR rely on that subfolder existing.
    Folder()
    {
        study.ProgramFolder = dir.path().toStdString();
        study.openAccounts();
    }
    // Appends the record at index recordCount(), so the returned index is always the next one. On
    // the factory file the first add gets 2, the second gets 3, and so on. The record starts as a
    // copy of the template record 0 with its name and password replaced.
    int add(const char* name, const char* password = "", uint8_t inUse = 1)
    {
        AccountRecord rec = factoryRecord(0);
        setField(rec.Name, name);
        setPassword(rec, password);
        rec.InUse = inUse;
        const int n = study.Accounts.recordCount();
        study.Accounts.write(n, rec);
        return n;
    }
    // With no name this gives the UserList folder itself, which is what statsFilesOf and QDir are
    // handed.
    QString userList(const QString& name = {}) const { return dir.filePath(QStringLiteral("UserList/") + name); }
    // Writes one byte so the file exists with some content. A failed QVERIFY here only returns
    // from touch, and the test function records the failure.
    void touch(const QString& name) const
    {
        QFile f(userList(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
};

// Keeps only the file names, in the order statsFilesOf returned them. The expected lists are in
// ascending byte order, so the comparison depends on that order.
QStringList names(const std::vector<std::filesystem::path>& files)
{
    QStringList out;
    for (const auto& f : files)
        out << QString::fromStdString(f.filename().string());
    return out;
}

} // namespace

// QTest::addColumn needs the enum types registered as metatypes before they can be data columns.
Q_DECLARE_METATYPE(AccountCheck)
Q_DECLARE_METATYPE(AccountStatus)

class TestAccountManage : public QObject {
    Q_OBJECT
private slots:
    // Lowers the password hashing work to 1000 rounds for the whole class so that setPassword and
    // checkPassword stay fast. cleanupTestCase puts the normal work back.
    void initTestCase() { setPasswordWork(1000, kMaxPasswordRounds); }
    void cleanupTestCase() { restorePasswordWork(); }

    // Every row runs against the three accounts that validation adds. An editIndex of 5 is the
    // next free index after them, so it stands for a new account.
    void validation_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("repeated");
        QTest::addColumn<int>("editIndex");
        QTest::addColumn<AccountCheck>("expected");
        // Accounts: 2 "Anna", 3 "Bert" (removed), 4 "Carl".
        QTest::newRow("new name") << "Dora" << "pw" << "pw" << 5 << AccountCheck::Ok;
        // The repeated password differs only in letter case, and that alone is enough to refuse
        // it.
        QTest::newRow("passwords differ") << "Dora" << "pw" << "pW" << 5 << AccountCheck::PasswordsDiffer;
        // The name is blank, yet the answer is PasswordsDiffer, so validateAccount compares the
        // passwords before it looks at the name.
        QTest::newRow("passwords differ before the name") << "" << "a" << "b" << 5 << AccountCheck::PasswordsDiffer;
        // The two passwords differ only at the 16th character, so only the first 15 characters are
        // compared.
        QTest::newRow("only the first 15 count") << "Dora" << "abcdefghijklmnoX" << "abcdefghijklmnoY" << 5
                                                 << AccountCheck::Ok;
        QTest::newRow("blank name") << "" << "" << "" << 5 << AccountCheck::NameBlank;
        QTest::newRow("only blanks") << "   " << "" << "" << 5 << AccountCheck::NameBlank;
        QTest::newRow("taken") << "Anna" << "" << "" << 5 << AccountCheck::NameTaken;
        QTest::newRow("taken with trailing blanks") << "Anna  " << "" << "" << 5 << AccountCheck::NameTaken;
        // Only trailing blanks are dropped before the comparison, so a leading blank makes a
        // different name.
        QTest::newRow("leading blank is another name") << " Anna" << "" << "" << 5 << AccountCheck::Ok;
        QTest::newRow("case counts") << "anna" << "" << "" << 5 << AccountCheck::Ok;
        // When editing record 2, that record's own name is not counted as taken.
        QTest::newRow("its own name") << "Anna" << "" << "" << 2 << AccountCheck::Ok;
        // Bert is stored at record 3 but is not in use, so its name may be reused by record 4.
        QTest::newRow("a removed account's name") << "Bert" << "" << "" << 4 << AccountCheck::Ok;
        // Record 1 is scanned for taken names like any user record, but record 0 is not, as the
        // next row shows.
        QTest::newRow("the Administrator's") << "Administrator" << "" << "" << 5 << AccountCheck::NameTaken;
        QTest::newRow("the template's is not scanned") << "New Account Settings" << "" << "" << 5
                                                       << AccountCheck::Ok;
    }
    void validation()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, repeated);
        QFETCH(int, editIndex);
        QFETCH(AccountCheck, expected);
        // The adds give Anna at 2, Bert at 3 (not in use) and Carl at 4, which matches the indexes
        // used by the rows above.
        Folder f;
        f.add("Anna");
        f.add("Bert", "", 0);
        f.add("Carl");
        QCOMPARE(validateAccount(f.study.Accounts, name.toStdString(), password.toStdString(), repeated.toStdString(),
                                 editIndex),
                 expected);
    }

    void cleanName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("plain") << "Anna" << "Anna";
        // A tab counts as a trailing blank too.
        QTest::newRow("trailing blanks") << "Anna \t " << "Anna";
        QTest::newRow("inner blank stays") << "Anna Lena " << "Anna Lena";
        // Names longer than 50 characters are cut to the first 50.
        QTest::newRow("cut to 50") << QString(60, QLatin1Char('x')) << QString(50, QLatin1Char('x'));
    }
    void cleanName()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QCOMPARE(QString::fromStdString(cleanAccountName(typed.toStdString())), stored);
    }

    void freeSlot_data()
    {
        // Each entry appends one user record from index 2 upward, with its InUse byte set to the
        // given value.
        QTest::addColumn<QList<int>>("inUse"); // records 2.. as in use (1) or free (0)
        QTest::addColumn<int>("slot");
        // Records 0 and 1 are the built-in ones, so the first slot for a user is 2.
        QTest::newRow("factory file") << QList<int>{} << 2;
        // With records 2 to 4 in use, the answer is 5, which equals recordCount(). A new account
        // is then appended.
        QTest::newRow("all in use") << QList<int>{1, 1, 1} << 5;
        // Records 3 and 5 are both free, and the lowest free one is chosen.
        QTest::newRow("lowest free") << QList<int>{1, 0, 1, 0} << 3;
        QTest::newRow("first user removed") << QList<int>{0, 1} << 2;
    }
    void freeSlot()
    {
        QFETCH(QList<int>, inUse);
        QFETCH(int, slot);
        Folder f;
        for (int used : inUse)
            f.add("User", "", static_cast<uint8_t>(used));
        QCOMPARE(f.study.Accounts.firstFreeSlot(), slot);
    }

    void filesOfAnAccount_data()
    {
        QTest::addColumn<int>("account");
        QTest::addColumn<QStringList>("deleted");
        // Only names that end in a dot followed by the account number padded to three digits
        // count. Spain.05, Spain.0050, .005, Spain.005.bak, Spain.005x, Spain005 and Spain.006 are
        // all left out.
        QTest::newRow("account 5") << 5 << QStringList{"My.Cards.005", "Spain.005", "SpnEngCards.005"};
        // Account 50 is written as 050, so Spain.0050 and Spain.05 do not belong to it.
        QTest::newRow("account 50") << 50 << QStringList{"Spain.050"};
        // Numbers of four digits are used as they stand, with no padding.
        QTest::newRow("account 1005") << 1005 << QStringList{"Spain.1005"};
        QTest::newRow("account 7: none") << 7 << QStringList{};
    }
    void filesOfAnAccount()
    {
        QFETCH(int, account);
        QFETCH(QStringList, deleted);
        Folder f;
        // The list mixes matching names with near misses that differ in padding, in the part
        // before the dot, or in what follows the number.
        for (const char* name : {"Spain.005", "SpnEngCards.005", "My.Cards.005", "Spain.05", "Spain.0050", "Spain.050",
                                 "Spain.1005", ".005", "Spain.005.bak", "Spain.005x", "Spain005", "Spain.006"})
            f.touch(QString::fromLatin1(name));
        // A folder whose name fits the pattern must still not be returned, because only files
        // count.
        QDir(f.userList()).mkdir(QStringLiteral("Folder.005"));
        QDir(f.userList()).mkdir(QStringLiteral("sub"));
        // The file inside sub/ fits the pattern, but statsFilesOf does not look into subfolders.
        f.touch(QStringLiteral("sub/Inner.005"));
        // The link target CardList is never created, so Link.005 is a dangling link. The expected
        // lists show that it is not returned either.
        QFile::link(f.dir.filePath(QStringLiteral("CardList")), f.userList(QStringLiteral("Link.005")));
        QCOMPARE(names(statsFilesOf(f.study.userListFolder(), account)), deleted);
    }

    void removeDeletesOnlyItsOwnFilesAndFreesTheSlot()
    {
        Folder f;
        // Adds User2 to User5 at records 2 to 5, so account 5 is the last record in the file.
        for (int i = 2; i <= 5; ++i)
            f.add(qPrintable(QStringLiteral("User%1").arg(i)));
        f.touch(QStringLiteral("Spain.005"));
        f.touch(QStringLiteral("Spain.004"));
        f.touch(QStringLiteral("France.005"));
        // Records 1 is the current account so that removing account 5 is not refused as the user's
        // own account.
        f.study.useAccount(1);
        const RemoveResult r = f.study.removeAccount(5);
        QCOMPARE(r.status, AccountStatus::Done);
        // Two files are removed, Spain.005 and France.005. Spain.004 belongs to another account
        // and stays, and so does the accounts file.
        QCOMPARE(r.removedFiles, 2);
        QVERIFY(!QFile::exists(f.userList(QStringLiteral("Spain.005"))));
        QVERIFY(!QFile::exists(f.userList(QStringLiteral("France.005"))));
        QVERIFY(QFile::exists(f.userList(QStringLiteral("Spain.004"))));
        QVERIFY(QFile::exists(f.userList(QStringLiteral("UserList.USR"))));
        AccountRecord rec;
        QVERIFY(f.study.Accounts.read(5, rec));
        QCOMPARE(rec.InUse, uint8_t(0));
        // Removal only clears InUse, so the old name bytes remain in the record.
        QCOMPARE(QByteArray(rec.Name), QByteArray("User5")); // the bytes stay
        // Because the record is now free, it is the slot the next new account takes.
        QCOMPARE(f.study.Accounts.firstFreeSlot(), 5);
    }

    void removeRefuses_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("removed");
        QTest::addColumn<AccountStatus>("status");
        // The account in use cannot remove itself, and the Administrator is no exception.
        QTest::newRow("own account") << 2 << 2 << AccountStatus::OwnAccount;
        QTest::newRow("own Administrator account") << 1 << 1 << AccountStatus::OwnAccount;
        // Records 0 and 1 count as built-in and are refused with BuiltIn, even when the current
        // account is a different one.
        QTest::newRow("template") << 1 << 0 << AccountStatus::BuiltIn;
        QTest::newRow("Administrator from the template") << 0 << 1 << AccountStatus::BuiltIn;
        // Record 3 holds Gone with InUse 0, so it counts as no account at all.
        QTest::newRow("a free slot") << 1 << 3 << AccountStatus::NoSuchAccount;
        // Index 9 lies past the end of the file, which only holds records 0 to 3.
        QTest::newRow("beyond the file") << 1 << 9 << AccountStatus::NoSuchAccount;
    }
    void removeRefuses()
    {
        QFETCH(int, current);
        QFETCH(int, removed);
        QFETCH(AccountStatus, status);
        Folder f;
        f.add("Anna");
        f.add("Gone", "", 0);
        // The stats file name is padded to three digits, like Spain.002, so it would match the
        // removed account. After any refusal it must still be there.
        f.touch(QStringLiteral("Spain.%1").arg(removed, 3, 10, QLatin1Char('0')));
        f.study.useAccount(current);
        QCOMPARE(f.study.removeAccount(removed).status, status);
        QVERIFY(QFile::exists(f.userList(QStringLiteral("Spain.%1").arg(removed, 3, 10, QLatin1Char('0')))));
    }

    void createWithCreationPassword_data()
    {
        // The password stored in the template record 0 guards creating accounts, and it is
        // compared with the typed value.
        QTest::addColumn<QString>("creationPassword"); // of "New Account Settings"
        QTest::addColumn<QString>("typed");
        QTest::addColumn<AccountStatus>("status");
        QTest::newRow("none needed") << "" << "" << AccountStatus::Done;
        // When the template has no password, whatever is typed is accepted.
        QTest::newRow("none needed, anything typed") << "" << "xyz" << AccountStatus::Done;
        QTest::newRow("right") << "letmein" << "letmein" << AccountStatus::Done;
        QTest::newRow("wrong") << "letmein" << "LetMeIn" << AccountStatus::WrongPassword;
        QTest::newRow("empty typed") << "letmein" << "" << AccountStatus::WrongPassword;
    }
    void createWithCreationPassword()
    {
        QFETCH(QString, creationPassword);
        QFETCH(QString, typed);
        QFETCH(AccountStatus, status);
        Folder f;
        AccountRecord templ;
        // Gives the template a creation password and MaySave 1. The new record is built from the
        // template, as its MaySave shows.
        QVERIFY(f.study.Accounts.read(0, templ));
        setPassword(templ, creationPassword.toStdString());
        templ.MaySave = 1;
        QVERIFY(f.study.Accounts.write(0, templ));
        const int slot = f.study.Accounts.firstFreeSlot();
        // The trailing blanks in the name are cleaned before storing, and the record is read back
        // as Dora.
        QCOMPARE(f.study.createAccount(slot, "Dora  ", "secret", "secret", typed.toStdString()), status);
        AccountRecord rec;
        if (status != AccountStatus::Done) {
            // On a refusal nothing is written. The slot equals recordCount(), so reading it fails.
            QVERIFY(!f.study.Accounts.read(slot, rec));
            return;
        }
        QVERIFY(f.study.Accounts.read(slot, rec));
        QCOMPARE(QByteArray(rec.Name), QByteArray("Dora"));
        QCOMPARE(rec.InUse, uint8_t(1));
        QCOMPARE(rec.MaySave, uint8_t(1)); // as the template
        QVERIFY(checkPassword(rec, "secret"));
        // The new account's password is stored only in hashed form.
        QCOMPARE(rec.LegacyPassword[0], '\0');
    }

    void legacyCreationPasswordIsUpgraded()
    {
        Folder f;
        AccountRecord templ;
        QVERIFY(f.study.Accounts.read(0, templ));
        // An older program stored the text; write those bytes directly.
        setField(templ.LegacyPassword, "old-create");
        {
            // Writes the template straight into the file at offset 0 instead of going through
            // AccountFile::write, because write turns a text password into a hash and the older
            // form would never reach the file.
            QFile file(f.userList(QStringLiteral("UserList.USR")));
            QVERIFY(file.open(QIODevice::ReadWrite));
            file.write(reinterpret_cast<const char*>(&templ), sizeof templ);
        }
        QCOMPARE(f.study.createAccount(2, "Dora", "", "", "wrong"), AccountStatus::WrongPassword);
        // A correct text password is accepted and the template is rewritten in hashed form: its
        // text field is cleared and no upgrade is still pending.
        QCOMPARE(f.study.createAccount(2, "Dora", "", "", "old-create"), AccountStatus::Done);
        AccountRecord back;
        QVERIFY(f.study.Accounts.read(0, back));
        QCOMPARE(back.LegacyPassword[0], '\0');
        QVERIFY(!passwordNeedsUpgrade(back));
        QVERIFY(checkPassword(back, "old-create"));
        AccountRecord dora;
        QVERIFY(f.study.Accounts.read(2, dora));
        // An empty password pair gives the new account no password at all.
        QVERIFY(!hasPassword(dora));
    }

    void changePassword_data()
    {
        QTest::addColumn<QString>("old");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("repeated");
        QTest::addColumn<AccountStatus>("status");
        QTest::newRow("changed") << "first" << "second" << "second" << AccountStatus::Done;
        QTest::newRow("wrong old") << "First" << "second" << "second" << AccountStatus::WrongPassword;
        QTest::newRow("new ones differ") << "first" << "second" << "secont" << AccountStatus::PasswordsDiffer;
        QTest::newRow("to none") << "first" << "" << "" << AccountStatus::Done;
    }
    void changePassword()
    {
        QFETCH(QString, old);
        QFETCH(QString, password);
        QFETCH(QString, repeated);
        QFETCH(AccountStatus, status);
        Folder f;
        const int anna = f.add("Anna", "first");
        f.study.useAccount(anna);
        QCOMPARE(f.study.changePassword(old.toStdString(), password.toStdString(), repeated.toStdString()), status);
        AccountRecord rec;
        QVERIFY(f.study.Accounts.read(anna, rec));
        // When the change is refused, the old password must still work.
        const std::string now = status == AccountStatus::Done ? password.toStdString() : std::string("first");
        QVERIFY(checkPassword(rec, now));
        // Study::Account is the in-memory copy of the current record, and it must carry the new
        // password too.
        QVERIFY(checkPassword(f.study.Account, now)); // a later save of the record keeps it
    }

    void saveAccountKeepsOrReplacesThePassword()
    {
        Folder f;
        const int anna = f.add("Anna", "first");
        f.study.useAccount(1);
        // An empty pair keeps an existing account's password.
        QCOMPARE(f.study.saveAccount(anna, false, "Annie ", "", "", true), AccountStatus::Done);
        AccountRecord rec;
        QVERIFY(f.study.Accounts.read(anna, rec));
        QCOMPARE(QByteArray(rec.Name), QByteArray("Annie"));
        QVERIFY(checkPassword(rec, "first"));
        QCOMPARE(rec.MaySave, uint8_t(1));
        QCOMPARE(f.study.saveAccount(anna, false, "Annie", "next", "next", false), AccountStatus::Done);
        QVERIFY(f.study.Accounts.read(anna, rec));
        QVERIFY(checkPassword(rec, "next"));
        QCOMPARE(rec.MaySave, uint8_t(0));
        // The Administrator stays a list manager.
        QCOMPARE(f.study.saveAccount(1, false, "Administrator", "", "", false), AccountStatus::Done);
        QVERIFY(f.study.Accounts.read(1, rec));
        QCOMPARE(rec.MaySave, uint8_t(1));
        // A new account starts from the template, without a password when none is given.
        QCOMPARE(f.study.saveAccount(3, true, "Bert", "", "", false), AccountStatus::Done);
        QVERIFY(f.study.Accounts.read(3, rec));
        QVERIFY(!hasPassword(rec));
        QCOMPARE(rec.InUse, uint8_t(1));
    }

    void shownNameOfADamagedRecord()
    {
        AccountRecord rec;
        // Without a terminating NUL the whole field is taken, and the shown name is cut to
        // kAccountNameMax.
        std::memset(rec.Name, 'A', sizeof rec.Name); // no NUL at all
        rec.Name[3] = '\x07';
        rec.Name[4] = '\x7F';
        const std::string shown = shownAccountName(rec);
        QCOMPARE(shown.size(), size_t(kAccountNameMax));
        // The bytes 0x07 and 0x7F both show as '?', and the bytes around them are kept.
        QCOMPARE(shown.substr(0, 6), std::string("AAA??A"));
    }
};

QL_CORE_TEST_MAIN(TestAccountManage)
#include "tst_accountmanage.moc"
