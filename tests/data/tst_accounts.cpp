// The accounts file, passwords and the recent card-file lists.
#include "data/Accounts.h"
#include "data/CardRecord.h"
#include "platform/FileIO.h"

#include "support/FileSizeLimit.h"
#include "support/TestMain.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstring>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>
#include <sys/resource.h>

using namespace ql;
using ql::test::FileSizeLimit;

namespace {

// Gives an empty array when the file cannot be opened, so a missing file compares as empty.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Takes the raw bytes of the whole struct, so comparisons cover every field and the exact layout
// written to the file.
QByteArray recordBytes(const AccountRecord& rec)
{
    return QByteArray(reinterpret_cast<const char*>(&rec), sizeof rec);
}

// Starts from the template record, so the result has InUse 1 and the template's settings, with
// only the name changed.
AccountRecord userRecord(const char* name)
{
    AccountRecord rec = factoryRecord(0);
    setField(rec.Name, name);
    return rec;
}

bool allZero(const uint8_t* p, size_t n)
{
    return std::all_of(p, p + n, [](uint8_t b) { return b == 0; });
}


} // namespace

// Every test function, and every data row of one, gets a fresh temporary folder from init, so the
// accounts file at path() never carries over between rows.
class TestAccounts : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void factoryRecords();
    void openCreatesFactoryFile();
    void reopenKeepsContent();
    void readAndWriteRecords();
    void writeTouchesOnlyItsRecord();
    void failedWriteReported();
    void writeFactory_data();
    void writeFactory();
    void closedFileDoesNothing();
    void damagedFileNotOpened_data();
    void damagedFileNotOpened();
    void removedAccountsMayHoldAnything();
    void otherFilesNotOpened_data();
    void otherFilesNotOpened();
    void setAsideKeepsTheFile();

    void checkPassword_data();
    void checkPassword();
    void hashedFormStored();
    void emptyPassword();
    void legacyPasswordConvertedOnWrite();
    void damagedFormMatchesNothing();
    void fullStrengthHash();
    void olderHashesVerifyAndUpgrade();
    void tooManyRoundsMatchNothing();

    void firstFreeSlot();
    void findExactName();

    void addRecent_data();
    void addRecent();
    void removeRecent();
    void recentNameBounds();

private:
    QString path() const { return dir_->filePath("UserList.USR"); }
    std::unique_ptr<QTemporaryDir> dir_;
};

// Qt calls init before each test function and each data row. Password work is lowered every time
// because fullStrengthHash restores it to the normal value.
void TestAccounts::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    // Hashing at full strength takes half a second; one test checks it.
    setPasswordWork(1000, kMaxPasswordRounds);
}

void TestAccounts::cleanup()
{
    restorePasswordWork();
}

// Record 0 is the template for new accounts and record 1 is the Administrator. The checks pin the
// factory defaults byte for byte.
void TestAccounts::factoryRecords()
{
    const AccountRecord r0 = factoryRecord(0);
    const AccountRecord r1 = factoryRecord(1);
    QCOMPARE(fieldText(r0.Name), std::string_view("New Account Settings"));
    QCOMPARE(fieldText(r1.Name), std::string_view("Administrator"));
    QCOMPARE(r0.MaySave, uint8_t(0));
    QCOMPARE(r1.MaySave, uint8_t(1));

    // Apart from name and save right the two are the same.
    AccountRecord same = r1;
    // Copying record 0's name and MaySave into a copy of record 1 must give record 0's exact
    // bytes, which proves no other field differs.
    std::memcpy(same.Name, r0.Name, sizeof same.Name);
    same.MaySave = r0.MaySave;
    QCOMPARE(recordBytes(same), recordBytes(r0));

    QCOMPARE(r0.InUse, uint8_t(1));
    QCOMPARE(r0.Cor, 4);
    QCOMPARE(r0.Try, 6);
    QCOMPARE(r0.Rate, 10);
    // recentName takes the mode first and the list place second. A place after the last stored
    // name gives an empty string.
    QCOMPARE(recentName(r0, 0, 0), std::string("EngSpnCards"));
    QCOMPARE(recentName(r0, 0, 1), std::string("EngSpnMaster"));
    QCOMPARE(recentName(r0, 0, 2), std::string());
    QCOMPARE(recentName(r0, 3, 1), std::string("ItnEngMaster"));
    QCOMPARE(recentName(r0, 4, 5), std::string("SpnEngMexico"));
    QCOMPARE(recentName(r0, 4, 6), std::string("SpnEngMaster"));
    QCOMPARE(recentName(r0, 4, 7), std::string());
    QCOMPARE(recentName(r0, 5, 4), std::string("EngSpnCards"));
    QCOMPARE(recentName(r0, 5, 8), std::string("SpnEng4thYr"));
    QCOMPARE(fieldText(r0.SoundNames[0]), std::string_view("Notify.wav"));
    QCOMPARE(fieldText(r0.SoundNames[4]), std::string_view("Chimes.wav"));
    QCOMPARE(fieldText(r0.SoundNames[8]), std::string_view("Ringin.wav"));
    QCOMPARE(fieldText(r0.AgentFile0), std::string_view("Peedy.acs"));
    QCOMPARE(fieldText(r0.AgentFile1), std::string_view("Merlin.acs"));
    QCOMPARE(r0.AgentSpeed0, 100);
    QCOMPARE(r0.AgentPitch0, 130);
    QCOMPARE(r0.AgentSpeed1, 156);
    QCOMPARE(r0.AgentPitch1, 50);
    QCOMPARE(r0.PackedA, 1180693u);
    QCOMPARE(r0.PackedB, 2304u);
    QCOMPARE(r0.PackedC, 3148845u);
    QCOMPARE(r0.PackedD, 2097415172u);
    QCOMPARE(r0.PasswordForm, 0u);
    QVERIFY(!hasPassword(r0));
    // A factory record has no password: its form is 0 and its salt, digest and reserved areas are
    // all zero bytes.
    QVERIFY(allZero(r0.Salt, sizeof r0.Salt) && allZero(r0.Digest, sizeof r0.Digest));
    QVERIFY(allZero(r0.Reserved3, sizeof r0.Reserved3) && allZero(r0.Reserved4, sizeof r0.Reserved4));
}

void TestAccounts::openCreatesFactoryFile()
{
    AccountFile file;
    // A missing file is created with exactly the two factory records, and the bytes on disk match
    // factoryRecord.
    QCOMPARE(file.open(path().toStdString()).status, AccountFile::OpenStatus::Created);
    QCOMPARE(file.recordCount(), 2);

    const QByteArray bytes = fileBytes(path());
    QCOMPARE(bytes.size(), 2 * kAccountRecordSize);
    QCOMPARE(bytes.left(kAccountRecordSize), recordBytes(factoryRecord(0)));
    QCOMPARE(bytes.mid(kAccountRecordSize), recordBytes(factoryRecord(1)));

    // A second open of the same object returns at once.
    QCOMPARE(file.open("/nonexistent/folder/UserList.USR").status, AccountFile::OpenStatus::Opened);
    QVERIFY(file.isOpen());
}

void TestAccounts::reopenKeepsContent()
{
    {
        AccountFile file;
        QVERIFY(file.open(path().toStdString()));
        // Index 2 equals recordCount() on a new file, so this write appends. The inner scope
        // closes the file before it is opened again.
        QVERIFY(file.write(2, userRecord("Anna")));
    }
    AccountFile file;
    QCOMPARE(file.open(path().toStdString()).status, AccountFile::OpenStatus::Opened);
    QCOMPARE(file.recordCount(), 3);
    AccountRecord rec;
    QVERIFY(file.read(2, rec));
    QCOMPARE(fieldText(rec.Name), std::string_view("Anna"));

    // Unopenable places fail with the system's reason.
    AccountFile other;
    AccountFile::OpenResult r = other.open(dir_->filePath("missing/UserList.USR").toStdString());
    QCOMPARE(r.status, AccountFile::OpenStatus::CannotOpen);
    // The error codes are the system's own, so the reason for a missing folder and for a folder
    // given as the file can be told apart.
    QCOMPARE(r.error, std::make_error_code(std::errc::no_such_file_or_directory));
    r = other.open(dir_->path().toStdString()); // a folder
    QCOMPARE(r.status, AccountFile::OpenStatus::CannotOpen);
    QCOMPARE(r.error, std::make_error_code(std::errc::is_a_directory));
    QVERIFY(!other.isOpen());
}

void TestAccounts::readAndWriteRecords()
{
    AccountFile file;
    QVERIFY(file.open(path().toStdString()));
    AccountRecord rec = userRecord("Bert");
    rec.MaySave = 1;
    rec.Try = 9;
    ql::addRecent(rec, 4, "Spain");
    // Writing at recordCount() appends a record, and recordCount grows by one.
    QVERIFY(file.write(2, rec));
    QCOMPARE(file.recordCount(), 3);

    AccountRecord back;
    QVERIFY(file.read(2, back));
    QCOMPARE(recordBytes(back), recordBytes(rec));

    // Overwrite in place.
    setField(rec.Name, "Bertha");
    QVERIFY(file.write(2, rec));
    QCOMPARE(file.recordCount(), 3);
    QVERIFY(file.read(2, back));
    QCOMPARE(fieldText(back.Name), std::string_view("Bertha"));

    // Reads and writes outside 0 to recordCount()-1 fail. Writing at recordCount()+1 is refused
    // too, because it would leave a gap in the file.
    QVERIFY(!file.read(3, back));
    QVERIFY(!file.read(-1, back));
    QVERIFY(!file.write(-1, rec));
    QVERIFY(!file.write(4, rec)); // would leave a hole at record 3
    QCOMPARE(file.recordCount(), 3);

}

void TestAccounts::writeTouchesOnlyItsRecord()
{
    AccountFile file;
    QVERIFY(file.open(path().toStdString()));
    QVERIFY(file.write(2, userRecord("Carl")));
    QVERIFY(file.write(3, userRecord("Dora")));
    const QByteArray before = fileBytes(path());

    AccountRecord rec = userRecord("Carla");
    rec.Rate = 25;
    // The record now carries a hashed password, and the bytes on disk must still equal rec
    // exactly, so write stores a hashed record unchanged.
    setPassword(rec, "pw");
    QVERIFY(file.write(2, rec));

    const QByteArray after = fileBytes(path());
    QCOMPARE(after.size(), before.size());
    // The records before and after index 2 must be byte for byte what they were.
    QCOMPARE(after.left(2 * kAccountRecordSize), before.left(2 * kAccountRecordSize));
    QCOMPARE(after.mid(3 * kAccountRecordSize), before.mid(3 * kAccountRecordSize));
    QCOMPARE(after.mid(2 * kAccountRecordSize, kAccountRecordSize), recordBytes(rec));
}

void TestAccounts::failedWriteReported()
{
    AccountFile file;
    QVERIFY(file.open(path().toStdString()));
    const QByteArray before = fileBytes(path());
    {
        // The limit lets the file grow to only 100 bytes past the two records while in scope, so
        // the append of a third record fails partway.
        FileSizeLimit limit(2 * kAccountRecordSize + 100);
        QVERIFY(!file.write(2, userRecord("Emil")));
    }
    // The short write left the earlier records alone and made no whole record.
    QCOMPARE(fileBytes(path()).left(before.size()), before);
    // The partial tail is not counted as a record, so the count stays at two.
    QCOMPARE(file.recordCount(), 2);
}

// which is a bit mask: 1 resets record 0, 2 resets record 1, and 3 resets both.
void TestAccounts::writeFactory_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<bool>("resets0");
    QTest::addColumn<bool>("resets1");
    QTest::newRow("record 0") << 1 << true << false;
    QTest::newRow("record 1") << 2 << false << true;
    QTest::newRow("both") << 3 << true << true;
}

void TestAccounts::writeFactory()
{
    QFETCH(int, which);
    QFETCH(bool, resets0);
    QFETCH(bool, resets1);
    AccountFile file;
    QVERIFY(file.open(path().toStdString()));
    // All three records get a changed Rate and a password, so a reset record can be told from an
    // untouched one. Record 2 must never be affected.
    AccountRecord changed[3] = {factoryRecord(0), factoryRecord(1), userRecord("Gina")};
    for (int n = 0; n < 3; ++n) {
        changed[n].Rate = 20 + n;
        setPassword(changed[n], "pw");
        QVERIFY(file.write(n, changed[n]));
    }
    QVERIFY(file.writeFactory(which));
    QCOMPARE(file.recordCount(), 3);
    AccountRecord rec;
    QVERIFY(file.read(0, rec));
    QCOMPARE(recordBytes(rec), recordBytes(resets0 ? factoryRecord(0) : changed[0]));
    QVERIFY(file.read(1, rec));
    QCOMPARE(recordBytes(rec), recordBytes(resets1 ? factoryRecord(1) : changed[1]));
    QVERIFY(file.read(2, rec));
    QCOMPARE(recordBytes(rec), recordBytes(changed[2]));
}

// Before open succeeds, every operation fails: writes and reads give false, the count is 0 and
// find gives -1.
void TestAccounts::closedFileDoesNothing()
{
    AccountFile file;
    AccountRecord rec;
    QVERIFY(!file.isOpen());
    QVERIFY(!file.write(0, factoryRecord(0)));
    QVERIFY(!file.writeFactory(3));
    QVERIFY(!file.read(0, rec));
    QCOMPARE(file.recordCount(), 0);
    QCOMPARE(file.find("Administrator"), -1);
}

// Each row is run once with the password hashed and once with it as legacy text, so both forms
// must agree. Only the first 15 bytes of a password count in either form.
void TestAccounts::checkPassword_data()
{
    QTest::addColumn<bool>("hashed");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QByteArray>("typed");
    QTest::addColumn<bool>("matches");

    for (bool hashed : {true, false}) {
        const char* kind = hashed ? "hashed: " : "legacy: ";
        auto row = [&](const char* name) -> QTestData& { return QTest::newRow((QByteArray(kind) + name).constData()) << hashed; };
        row("same") << QByteArray("secret") << QByteArray("secret") << true;
        row("case differs") << QByteArray("secret") << QByteArray("Secret") << false;
        row("prefix") << QByteArray("secret") << QByteArray("secre") << false;
        row("longer") << QByteArray("secret") << QByteArray("secrets") << false;
        row("empty typed") << QByteArray("secret") << QByteArray() << false;
        // The non-ASCII byte 0xF1 is compared as a plain byte, with no encoding step.
        row("accented byte") << QByteArray("ma\xF1" "ana") << QByteArray("ma\xF1" "ana") << true;
        row("15 of 15") << QByteArray("abcdefghijklmno") << QByteArray("abcdefghijklmno") << true;
        row("typed cut to 15") << QByteArray("abcdefghijklmno") << QByteArray("abcdefghijklmnoXYZ") << true;
        row("stored cut to 15") << QByteArray("abcdefghijklmnopqr") << QByteArray("abcdefghijklmnoZ") << true;
        row("14 of 15") << QByteArray("abcdefghijklmno") << QByteArray("abcdefghijklmn") << false;
    }
    // An empty stored password is tried only in legacy form, and such a record matches only an
    // empty typed password.
    QTest::newRow("empty: empty typed") << false << QByteArray() << QByteArray() << true;
    QTest::newRow("empty: text typed") << false << QByteArray() << QByteArray("x") << false;
}

void TestAccounts::checkPassword()
{
    QFETCH(bool, hashed);
    QFETCH(QByteArray, stored);
    QFETCH(QByteArray, typed);
    AccountRecord rec = factoryRecord(0);
    // The hashed form goes through setPassword, while the legacy form is written straight into the
    // text field the way older files held it.
    if (hashed)
        setPassword(rec, std::string_view(stored.constData(), stored.size()));
    else
        setField(rec.LegacyPassword, std::string_view(stored.constData(), stored.size()));
    QTEST(ql::checkPassword(rec, std::string_view(typed.constData(), typed.size())), "matches");
}

void TestAccounts::hashedFormStored()
{
    AccountRecord a = factoryRecord(0);
    // setPassword must clear the old text field while it stores the hash.
    setField(a.LegacyPassword, "old");
    setPassword(a, "secret");
    QVERIFY(hasPassword(a));
    QCOMPARE(a.PasswordForm, 1u);
    QVERIFY(allZero(reinterpret_cast<const uint8_t*>(a.LegacyPassword), sizeof a.LegacyPassword));
    QVERIFY(!allZero(a.Salt, sizeof a.Salt));
    QVERIFY(!allZero(a.Digest, sizeof a.Digest));

    // Fresh salt every time, so the same password gives another digest.
    AccountRecord b = factoryRecord(0);
    setPassword(b, "secret");
    // Two hashes of the same password differ in both salt and digest, so the salt is made fresh on
    // each call.
    QVERIFY(std::memcmp(a.Salt, b.Salt, sizeof a.Salt) != 0);
    QVERIFY(std::memcmp(a.Digest, b.Digest, sizeof a.Digest) != 0);

    // The text never reaches the file.
    AccountFile file;
    QVERIFY(file.open(path().toStdString()));
    QVERIFY(file.write(2, a));
    // The file is searched for the plain text, which must not appear anywhere once the hash is
    // written.
    QVERIFY(!fileBytes(path()).contains("secret"));
    AccountRecord back;
    QVERIFY(file.read(2, back));
    QVERIFY(ql::checkPassword(back, "secret"));
}

void TestAccounts::emptyPassword()
{
    AccountRecord rec = factoryRecord(0);
    setPassword(rec, "secret");
    // Setting an empty password clears the form, the salt, the digest and the text field, and
    // leaves a record that matches only an empty input.
    setPassword(rec, "");
    QCOMPARE(rec.PasswordForm, 0u);
    QVERIFY(allZero(rec.Salt, sizeof rec.Salt));
    QVERIFY(allZero(rec.Digest, sizeof rec.Digest));
    QCOMPARE(rec.LegacyPassword[0], '\0');
    QVERIFY(!hasPassword(rec));
    QVERIFY(ql::checkPassword(rec, ""));
    QVERIFY(!ql::checkPassword(rec, "secret"));
}

void TestAccounts::legacyPasswordConvertedOnWrite()
{
    AccountRecord rec = userRecord("Fritz");
    setField(rec.LegacyPassword, "Geheim");
    // A legacy text password counts as a password and is compared with letter case.
    QVERIFY(hasPassword(rec));
    QVERIFY(ql::checkPassword(rec, "Geheim"));
    QVERIFY(!ql::checkPassword(rec, "geheim"));

    AccountFile file;
    QVERIFY(file.open(path().toStdString()));
    // write turns the text into a hash on the way to disk, so the file holds form 1 and no text.
    QVERIFY(file.write(2, rec));
    QVERIFY(!fileBytes(path()).contains("Geheim"));

    AccountRecord back;
    QVERIFY(file.read(2, back));
    QCOMPARE(back.PasswordForm, 1u);
    QVERIFY(allZero(reinterpret_cast<const uint8_t*>(back.LegacyPassword), sizeof back.LegacyPassword));
    QVERIFY(ql::checkPassword(back, "Geheim"));
    QVERIFY(!ql::checkPassword(back, "geheim"));

    // The caller's copy is not changed by the write.
    QCOMPARE(fieldText(rec.LegacyPassword), std::string_view("Geheim"));

    // Converting twice changes nothing; a hashed record keeps its hash.
    AccountRecord again = back;
    // Converting a record that is already hashed leaves every byte as it was.
    convertLegacyPassword(again);
    QCOMPARE(recordBytes(again), recordBytes(back));
}

void TestAccounts::damagedFormMatchesNothing()
{
    AccountRecord rec = factoryRecord(0);
    // A form value that is neither 0 nor 1 still counts as having a password, but no input matches
    // it, not even an empty one.
    rec.PasswordForm = 7;
    QVERIFY(hasPassword(rec));
    QVERIFY(!ql::checkPassword(rec, ""));
    QVERIFY(!ql::checkPassword(rec, "x"));
}

void TestAccounts::firstFreeSlot()
{
    AccountFile file;
    QVERIFY(file.open(path().toStdString()));
    // A file holding only the factory records offers slot 2.
    QCOMPARE(file.firstFreeSlot(), 2);

    for (int n : {2, 3, 4, 5})
        QVERIFY(file.write(n, userRecord(("user" + std::to_string(n)).c_str())));
    // With records 2 to 5 all in use, the free slot is 6, one past the last record.
    QCOMPARE(file.firstFreeSlot(), 6);

    AccountRecord removed = userRecord("user4");
    removed.InUse = 0;
    QVERIFY(file.write(4, removed));
    QCOMPARE(file.firstFreeSlot(), 4);

    // Only an InUse value of exactly 1 marks a record as in use.
    removed.InUse = 7; // anything but 1 is free
    QVERIFY(file.write(3, removed));
    QCOMPARE(file.firstFreeSlot(), 3);

    // Record 0 is never offered, even when free.
    AccountRecord zero = factoryRecord(0);
    zero.InUse = 0;
    QVERIFY(file.write(0, zero));
    // Record 0 is free now and lies lower than record 3, yet slot 3 is still chosen.
    QCOMPARE(file.firstFreeSlot(), 3);
}

void TestAccounts::findExactName()
{
    AccountFile file;
    QVERIFY(file.open(path().toStdString()));
    AccountRecord freed = userRecord("Anna");
    freed.InUse = 0;
    QVERIFY(file.write(2, freed));
    QVERIFY(file.write(3, userRecord("Ben")));
    QVERIFY(file.write(4, userRecord("Anna")));

    // find compares whole names byte for byte. It skips records that are not in use and returns -1
    // for a different case, an added blank, a prefix or an empty name.
    QCOMPARE(file.find("New Account Settings"), 0);
    QCOMPARE(file.find("Administrator"), 1);
    QCOMPARE(file.find("Anna"), 4); // the free slot 2 is skipped
    QCOMPARE(file.find("Ben"), 3);
    QCOMPARE(file.find("anna"), -1);
    QCOMPARE(file.find("Anna "), -1);
    QCOMPARE(file.find("Ann"), -1);
    QCOMPARE(file.find(""), -1);
}

// addRecent moves an existing name to the front, or inserts a new one at the front and pushes the
// rest back. The full list here has nine names, and when it is full the last one is dropped.
void TestAccounts::addRecent_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("after");

    const QStringList full{"A", "B", "C", "D", "E", "F", "G", "H", "I"};
    QTest::newRow("present at place 5") << full << "F" << QStringList{"F", "A", "B", "C", "D", "E", "G", "H", "I"};
    // A name already at the front leaves the list unchanged.
    QTest::newRow("present at front") << full << "A" << full;
    QTest::newRow("present last") << full << "I" << QStringList{"I", "A", "B", "C", "D", "E", "F", "G", "H"};
    QTest::newRow("absent, oldest drops") << full << "J" << QStringList{"J", "A", "B", "C", "D", "E", "F", "G", "H"};
    QTest::newRow("absent, room left") << QStringList{"A", "B"} << "C" << QStringList{"C", "A", "B"};
    QTest::newRow("empty list") << QStringList{} << "A" << QStringList{"A"};
    // Only the exact name moves. spain stays where it is because its case differs.
    QTest::newRow("exact names only") << QStringList{"Spain", "spain"} << "Spain" << QStringList{"Spain", "spain"};
    QTest::newRow("empty name ignored") << QStringList{"A", "B"} << "" << QStringList{"A", "B"};
}

void TestAccounts::addRecent()
{
    QFETCH(QStringList, before);
    QFETCH(QString, name);
    QFETCH(QStringList, after);
    // The same rows are run in mode 0 and mode 5, and each time the other mode is checked to be
    // unchanged.
    for (int mode : {0, 5}) {
        AccountRecord rec{};
        for (int i = 0; i < before.size(); ++i)
            setField(rec.Recent[mode][i], before[i].toStdString());
        const AccountRecord untouched = rec;
        ql::addRecent(rec, mode, name.toStdString());
        for (int i = 0; i < kRecentFiles; ++i)
            QCOMPARE(QString::fromStdString(recentName(rec, mode, i)), after.value(i));
        // The other modes are not touched.
        QCOMPARE(std::memcmp(rec.Recent[5 - mode], untouched.Recent[5 - mode], sizeof rec.Recent[0]), 0);
    }
}

// Removing place 3 moves the later names up by one and leaves the last place empty.
void TestAccounts::removeRecent()
{
    AccountRecord rec{};
    const char* names[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I"};
    for (int i = 0; i < kRecentFiles; ++i)
        setField(rec.Recent[2][i], names[i]);
    ql::removeRecent(rec, 2, 3);
    const char* expected[] = {"A", "B", "C", "E", "F", "G", "H", "I", ""};
    for (int i = 0; i < kRecentFiles; ++i)
        QCOMPARE(recentName(rec, 2, i), std::string(expected[i]));

    // Out-of-range requests change nothing.
    const AccountRecord before = rec;
    // Place 9, place -1, mode 6 and mode -1 are all outside the lists, and no byte of the record
    // may change.
    ql::removeRecent(rec, 2, 9);
    ql::removeRecent(rec, 2, -1);
    ql::removeRecent(rec, 6, 0);
    ql::addRecent(rec, -1, "X");
    ql::addRecent(rec, 6, "X");
    QCOMPARE(recordBytes(rec), recordBytes(before));
}

void TestAccounts::recentNameBounds()
{
    AccountRecord rec = factoryRecord(0);
    QCOMPARE(recentName(rec, -1, 0), std::string());
    QCOMPARE(recentName(rec, 6, 0), std::string());
    QCOMPARE(recentName(rec, 0, -1), std::string());
    QCOMPARE(recentName(rec, 0, 9), std::string());

    // A long name is cut to the field; an unterminated field stops at its end.
    const std::string longName(100, 'n');
    ql::addRecent(rec, 1, longName);
    // A name too long for the field is cut to kRecentName-1 characters, which leaves room for the
    // terminating NUL.
    QCOMPARE(recentName(rec, 1, 0), std::string(kRecentName - 1, 'n'));
    std::memset(rec.Recent[1][0], 'z', kRecentName);
    // A field filled completely without a NUL is read up to its full length and no further.
    QCOMPARE(recentName(rec, 1, 0), std::string(kRecentName, 'z'));
}

// ---- damaged and hostile files --------------------------------------------------

namespace {

// Two factory records, a user, and `edit` applied to the bytes.
QByteArray accountsWith(const std::function<void(QByteArray&)>& edit)
{
    // The three records together form a valid file, so each edit brings in exactly one kind of
    // damage.
    QByteArray bytes = recordBytes(factoryRecord(0)) + recordBytes(factoryRecord(1)) + recordBytes(userRecord("Hanna"));
    edit(bytes);
    return bytes;
}

// Points to the first byte of record n inside the byte array.
char* recordAt(QByteArray& bytes, int n)
{
    return bytes.data() + n * kAccountRecordSize;
}

// Truncates any earlier content and succeeds only when every byte was written.
bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace

void TestAccounts::damagedFileNotOpened_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("problem");
    QTest::newRow("empty") << QByteArray() << "it is empty";
    // The file is three records less 1000 bytes, and the message states the byte count that is not
    // a whole number of records.
    QTest::newRow("truncated") << accountsWith([](QByteArray& b) { b.chop(1000); })
                               << "it ends in the middle of an account (12740 bytes are no whole number of accounts)";
    QTest::newRow("extra bytes") << accountsWith([](QByteArray& b) { b.append(100, 'x'); })
                                 << "it ends in the middle of an account (13840 bytes are no whole number of accounts)";
    // A single record holds the template but no Administrator, and a file like that is refused.
    QTest::newRow("one record") << recordBytes(factoryRecord(0)) << "it lacks the Administrator's account";
    // Every byte is overwritten. The message names record 0, which shows that the built-in records
    // are reported before the others.
    QTest::newRow("garbage") << accountsWith([](QByteArray& b) {
        for (int i = 0; i < b.size(); ++i)
            b[i] = static_cast<char>((i * 7919 + 13) % 251);
    }) << "its built-in account 0 is missing";
    QTest::newRow("administrator removed")
        << accountsWith([](QByteArray& b) { recordAt(b, 1)[offsetof(AccountRecord, InUse)] = 0; })
        << "its built-in account 1 is missing";
    QTest::newRow("name without end") << accountsWith([](QByteArray& b) {
        // A name that fills its whole field with no terminating NUL makes the record unreadable.
        std::memset(recordAt(b, 2) + offsetof(AccountRecord, Name), 'a', sizeof AccountRecord::Name);
    }) << "account 2 is not readable";
    QTest::newRow("empty name")
        << accountsWith([](QByteArray& b) { recordAt(b, 2)[offsetof(AccountRecord, Name)] = 0; })
        << "account 2 is not readable";
    QTest::newRow("control character in name")
        << accountsWith([](QByteArray& b) { recordAt(b, 2)[offsetof(AccountRecord, Name) + 1] = '\x1b'; })
        << "account 2 is not readable";
    QTest::newRow("unknown password form") << accountsWith([](QByteArray& b) {
        const uint32_t form = 7;
        // The form is copied in the machine's byte order, just as the struct itself is stored.
        std::memcpy(recordAt(b, 2) + offsetof(AccountRecord, PasswordForm), &form, 4);
    }) << "account 2 is not readable";
    // A round count this large is refused when the file is opened, instead of being hashed later.
    QTest::newRow("endless hashing") << accountsWith([](QByteArray& b) {
        const uint32_t form = 1, rounds = 0xFFFFFFFFu;
        std::memcpy(recordAt(b, 2) + offsetof(AccountRecord, PasswordForm), &form, 4);
        std::memcpy(recordAt(b, 2) + offsetof(AccountRecord, PasswordRounds), &rounds, 4);
    }) << "account 2 is not readable";
}

void TestAccounts::damagedFileNotOpened()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, problem);
    QVERIFY(writeBytes(path(), bytes));
    AccountFile file;
    const AccountFile::OpenResult r = file.open(path().toStdString());
    QCOMPARE(r.status, AccountFile::OpenStatus::Damaged);
    QCOMPARE(QString::fromStdString(r.problem), problem);
    QVERIFY(!file.isOpen());
    // A damaged file is left exactly as it was found, and open writes nothing to it.
    QCOMPARE(fileBytes(path()), bytes); // nothing written to it
}

void TestAccounts::removedAccountsMayHoldAnything()
{
    // A removed account keeps whatever bytes it had; only accounts in use are checked.
    const QByteArray bytes = accountsWith([](QByteArray& b) {
        // The record is filled with 0xEE, and then only its InUse byte is set to 0.
        std::memset(recordAt(b, 2), 0xEE, kAccountRecordSize);
        recordAt(b, 2)[offsetof(AccountRecord, InUse)] = 0;
    });
    QVERIFY(writeBytes(path(), bytes));
    AccountFile file;
    QCOMPARE(file.open(path().toStdString()).status, AccountFile::OpenStatus::Opened);
    QCOMPARE(file.recordCount(), 3);
}

void TestAccounts::otherFilesNotOpened_data()
{
    QTest::addColumn<QString>("kind");
    // The status is kept as an int because AccountFile::OpenStatus is not declared as a metatype
    // in this file.
    QTest::addColumn<int>("status");
    QTest::newRow("named pipe") << "fifo" << int(AccountFile::OpenStatus::CannotOpen);
    QTest::newRow("huge sparse file") << "sparse" << int(AccountFile::OpenStatus::Damaged);
    QTest::newRow("link to a device") << "device" << int(AccountFile::OpenStatus::CannotOpen);
}

void TestAccounts::otherFilesNotOpened()
{
    QFETCH(QString, kind);
    QFETCH(int, status);
    const std::string file = path().toStdString();
    if (kind == "fifo") {
        QCOMPARE(::mkfifo(file.c_str(), 0600), 0);
    } else if (kind == "sparse") {
        // 20 GB of nothing: refused from its size, without reading it.
        QVERIFY(writeBytes(path(), recordBytes(factoryRecord(0)) + recordBytes(factoryRecord(1))));
        // The length is rounded down to a whole number of records, so only the size can cause the
        // refusal. The file is sparse, so nothing is really written.
        QCOMPARE(::truncate(file.c_str(), off_t{20} * 1000 * 1000 * 1000 / kAccountRecordSize * kAccountRecordSize), 0);
    } else {
        QCOMPARE(::symlink("/dev/zero", file.c_str()), 0);
    }
    AccountFile accounts;
    // A named pipe would block a plain read. open must refuse it as not a regular file and return
    // at once.
    const AccountFile::OpenResult r = accounts.open(file); // returns at once, never waits
    QCOMPARE(int(r.status), status);
    QVERIFY(!accounts.isOpen());
    if (kind == "sparse")
        QVERIFY(QString::fromStdString(r.problem).startsWith("it is too large for an accounts file"));
    else
        QCOMPARE(r.error, std::error_code(FileError::NotRegularFile));
}

void TestAccounts::setAsideKeepsTheFile()
{
    const QByteArray damaged("not an accounts file");
    QVERIFY(writeBytes(path(), damaged));
    std::error_code error;
    // The damaged file is renamed to its name plus .damaged- and the date and time, and it keeps
    // its content.
    const std::filesystem::path first = AccountFile::setAside(path().toStdString(), error);
    QVERIFY(!error);
    QVERIFY(!QFile::exists(path()));
    const QString firstName = QString::fromStdString(first.filename().string());
    QVERIFY2(QRegularExpression("^UserList\\.USR\\.damaged-\\d{8}-\\d{6}$").match(firstName).hasMatch(),
             qPrintable(firstName));
    QCOMPARE(fileBytes(QString::fromStdString(first.string())), damaged);

    // A second damaged file in the same second gets another name; nothing is overwritten.
    QVERIFY(writeBytes(path(), "again"));
    const std::filesystem::path second = AccountFile::setAside(path().toStdString(), error);
    QVERIFY(!error);
    // A second call within the same second must not overwrite the first copy. Both copies must
    // keep their own content.
    QVERIFY(second != first);
    QCOMPARE(fileBytes(QString::fromStdString(first.string())), damaged);
    QCOMPARE(fileBytes(QString::fromStdString(second.string())), QByteArray("again"));

    // Afterwards the file is made anew with the factory accounts.
    AccountFile file;
    // With the old file moved away, open creates a new file with the factory accounts.
    QCOMPARE(file.open(path().toStdString()).status, AccountFile::OpenStatus::Created);

    // Nothing to move: the reason is given.
    QVERIFY(AccountFile::setAside(dir_->filePath("none").toStdString(), error).empty());
    QCOMPARE(error, std::make_error_code(std::errc::no_such_file_or_directory));
}

// ---- password strength ------------------------------------------------------------

void TestAccounts::fullStrengthHash()
{
    // Goes back to the normal round count for this one test. init lowers it again for the tests
    // after it.
    restorePasswordWork();
    AccountRecord rec = userRecord("Ida");
    setPassword(rec, "stark");
    QCOMPARE(rec.PasswordRounds, kPasswordRounds);
    // The normal count is 600000 rounds per hash.
    QCOMPARE(kPasswordRounds, 600000u);
    QVERIFY(!passwordNeedsUpgrade(rec));
    QVERIFY(ql::checkPassword(rec, "stark"));
    QVERIFY(!ql::checkPassword(rec, "Stark"));
}

void TestAccounts::olderHashesVerifyAndUpgrade()
{
    // A record hashed before the rounds were recorded: 60,000 rounds, count 0.
    AccountRecord old = userRecord("Jan");
    // Hashes with the old round count and then sets the stored count to 0, the way older records
    // look. checkPassword must read a count of 0 as the old round count.
    setPasswordWork(kLegacyPasswordRounds, kMaxPasswordRounds);
    setPassword(old, "alt");
    old.PasswordRounds = 0;
    setPasswordWork(kPasswordRounds, kMaxPasswordRounds);
    QVERIFY(ql::checkPassword(old, "alt"));
    QVERIFY(!ql::checkPassword(old, "neu"));
    QVERIFY(passwordNeedsUpgrade(old));

    // A text password of an older file needs it too; no password does not.
    AccountRecord text = userRecord("Kai");
    setField(text.LegacyPassword, "abc");
    // A text password also needs an upgrade, but a record with no password does not.
    QVERIFY(passwordNeedsUpgrade(text));
    QVERIFY(!passwordNeedsUpgrade(userRecord("Lea")));

    // The caller stores the typed password again: today's rounds from then on.
    setPasswordWork(2000, kMaxPasswordRounds);
    setPassword(old, "alt");
    QCOMPARE(old.PasswordRounds, 2000u);
    QVERIFY(!passwordNeedsUpgrade(old));
    QVERIFY(ql::checkPassword(old, "alt"));
}

void TestAccounts::tooManyRoundsMatchNothing()
{
    AccountRecord rec = userRecord("Max");
    setPassword(rec, "pw");
    // A round count above the maximum is never hashed, so even the correct password is refused.
    rec.PasswordRounds = kMaxPasswordRounds + 1; // would hash for minutes
    QVERIFY(!ql::checkPassword(rec, "pw"));
}

QL_CORE_TEST_MAIN(TestAccounts)
#include "tst_accounts.moc"

