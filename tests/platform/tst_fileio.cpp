// Whole-file reads and atomic writes: only regular files, bounded sizes, nothing
// replaced that is not a regular file, links written through, leftovers removed.
#include "platform/FileIO.h"

#include "support/FileSizeLimit.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ql;

namespace {

// Reads through readWholeFile in its two-argument form. Any status other than Ok gives the marker
// "<unreadable>", so a failed read never compares equal to expected content.
std::string bytesOf(const std::string& path)
{
    std::string out;
    return readWholeFile(path, out) == FileReadStatus::Ok ? out : std::string("<unreadable>");
}

// Writes fixtures with QFile rather than the code under test. It returns true only if the file
// opened and every byte was written.
bool put(const std::string& path, std::string_view text)
{
    QFile f(QString::fromStdString(path));
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           f.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size());
}

// Uses lstat rather than stat, so the link itself is examined and not its target.
bool isLink(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

void age(const std::string& path, int seconds)
{
    // Sets the access and modification times to `seconds` in the past, which makes a temporary
    // look old. AT_SYMLINK_NOFOLLOW applies the change to a link itself, and the result of the
    // call is ignored.
    const timespec times[2] = {{::time(nullptr) - seconds, 0}, {::time(nullptr) - seconds, 0}};
    ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

} // namespace

class TestFileIO : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls init before every test function, so each one gets a new temporary folder.
    // Assigning dir_ destroys the previous QTemporaryDir.
    void init();

    void read_data();
    void read();
    void readBound();

    void write_data();
    void write();
    void writeThroughLinks();
    void failedWriteKeepsOldFile();
    void staleTemporariesRemoved();

    void safeBaseNames_data();
    void safeBaseNames();

private:
    // Builds the absolute path of `name` inside the current test's temporary folder.
    std::string at(const char* name) const { return dir_->filePath(QString::fromLatin1(name)).toStdString(); }
    std::unique_ptr<QTemporaryDir> dir_;
};

void TestFileIO::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

// The status is kept as an int so it can be a table column. The reason is the describeError text,
// which is empty when no error was set.
void TestFileIO::read_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("reason");
    QTest::newRow("regular file") << "file" << int(FileReadStatus::Ok) << "";
    QTest::newRow("link to a file") << "link" << int(FileReadStatus::Ok) << "";
    QTest::newRow("missing") << "missing" << int(FileReadStatus::NotExist) << "No such file or directory";
    QTest::newRow("folder") << "folder" << int(FileReadStatus::CannotOpen) << "Is a directory";
    QTest::newRow("named pipe") << "fifo" << int(FileReadStatus::CannotOpen) << "Not a regular file";
    // A kind starting with '/' is used as the path itself. Here the endless /dev/zero must be
    // refused as not a regular file rather than read.
    QTest::newRow("endless device") << "/dev/zero" << int(FileReadStatus::CannotOpen) << "Not a regular file";
    QTest::newRow("link to a device") << "devlink" << int(FileReadStatus::CannotOpen) << "Not a regular file";
}

void TestFileIO::read()
{
    QFETCH(QString, kind);
    QFETCH(int, status);
    QFETCH(QString, reason);
    // Every row reads x.qlc, and "real" is always created as the target for the link row.
    std::string path = at("x.qlc");
    QVERIFY(put(at("real"), "content"));
    // Each branch builds one kind of entry at x.qlc. The "missing" row builds nothing.
    if (kind == "file")
        QVERIFY(put(path, "content"));
    else if (kind == "link")
        QCOMPARE(::symlink(at("real").c_str(), path.c_str()), 0);
    else if (kind == "folder")
        QVERIFY(QDir().mkdir(QString::fromStdString(path)));
    else if (kind == "fifo")
        QCOMPARE(::mkfifo(path.c_str(), 0600), 0); // no writer: opening must not wait for one
    else if (kind == "devlink")
        QCOMPARE(::symlink("/dev/zero", path.c_str()), 0);
    else if (kind.startsWith('/'))
        path = kind.toStdString();

    // out starts as "old" and is checked only when the status is Ok.
    std::string out = "old";
    std::error_code error;
    QCOMPARE(int(readWholeFile(path, out, kDefaultReadLimit, &error)), status);
    // An unset error maps to an empty string, which matches the empty reason of the successful
    // rows.
    QCOMPARE(QString::fromStdString(error ? describeError(error) : std::string()), reason);
    if (status == int(FileReadStatus::Ok))
        QCOMPARE(out, std::string("content"));
}

// The limit is inclusive. A 1000-byte file reads with limit 1000 but gives TooLarge at 999, both
// as status and as error code, and limit 0 rejects any non-empty file.
void TestFileIO::readBound()
{
    const std::string path = at("big");
    QVERIFY(put(path, std::string(1000, 'b')));
    std::string out;
    QCOMPARE(readWholeFile(path, out, 1000), FileReadStatus::Ok);
    QCOMPARE(out.size(), size_t(1000));
    std::error_code error;
    QCOMPARE(readWholeFile(path, out, 999, &error), FileReadStatus::TooLarge);
    QCOMPARE(error, std::error_code(FileError::TooLarge));
    QCOMPARE(readWholeFile(path, out, 0), FileReadStatus::TooLarge);
}

void TestFileIO::write_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason"); // empty: written
    QTest::newRow("new file") << "missing" << "";
    QTest::newRow("regular file") << "file" << "";
    QTest::newRow("folder") << "folder" << "Is a directory";
    QTest::newRow("named pipe") << "fifo" << "Not a regular file";
    QTest::newRow("link to a device") << "devlink" << "Not a regular file";
    // Two links that point at each other, built in write() as out.qlc and b.
    QTest::newRow("link cycle") << "loop" << "Too many levels of symbolic links";
    QTest::newRow("missing folder") << "nofolder" << "No such file or directory";
    QTest::newRow("no name") << "empty" << "No such file or directory";
}

void TestFileIO::write()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    std::string path = at("out.qlc");
    if (kind == "file") {
        QVERIFY(put(path, "old"));
        // The success check expects this existing file's 0600 mode to be kept, while a new file is
        // expected to get 0644.
        QCOMPARE(::chmod(path.c_str(), 0600), 0);
    } else if (kind == "folder") {
        QVERIFY(QDir().mkdir(QString::fromStdString(path)));
    } else if (kind == "fifo") {
        QCOMPARE(::mkfifo(path.c_str(), 0600), 0);
    } else if (kind == "devlink") {
        QCOMPARE(::symlink("/dev/null", path.c_str()), 0);
    } else if (kind == "loop") {
        // b does not exist yet when the first link is made. The second link closes the cycle, so
        // resolving out.qlc never ends.
        QCOMPARE(::symlink(at("b").c_str(), path.c_str()), 0);
        QCOMPARE(::symlink(path.c_str(), at("b").c_str()), 0);
    } else if (kind == "nofolder") {
        // The parent folder "none" is never created, so the write has nowhere to go.
        path = at("none/out.qlc");
    } else if (kind == "empty") {
        // An empty path must fail with "No such file or directory".
        path.clear();
    }
    // before stays zeroed when lstat fails. It is compared only after a failed write to a path
    // that exists.
    struct stat before {};
    ::lstat(path.c_str(), &before);

    std::error_code error;
    const bool ok = writeFileAtomically(path, "new", &error);
    QCOMPARE(ok, reason.isEmpty());
    QCOMPARE(QString::fromStdString(error ? describeError(error) : std::string()), reason);

    struct stat after {};
    const bool exists = ::lstat(path.c_str(), &after) == 0;
    if (ok) {
        QCOMPARE(bytesOf(path), std::string("new"));
        // & 07777 drops the file-type bits and leaves only the permission and special bits.
        QCOMPARE(after.st_mode & 07777, kind == "file" ? 0600u : 0644u);
    } else if (exists) {
        // Whatever was there is still there, of the same kind.
        QCOMPARE(after.st_mode & S_IFMT, before.st_mode & S_IFMT);
        // A matching inode shows that the original entry itself was kept, not replaced by a new
        // entry of the same type.
        QCOMPARE(after.st_ino, before.st_ino);
    }
    // No temporary file is left behind.
    const QStringList left = QDir(dir_->path()).entryList(QDir::Hidden | QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const QString& name : left)
        QVERIFY2(!name.startsWith('.'), qPrintable(name));
}

void TestFileIO::writeThroughLinks()
{
    // A link to a file: the file is replaced, the link stays a link.
    QVERIFY(QDir().mkdir(dir_->filePath("real")));
    const std::string target = at("real/cards.qlc");
    const std::string link = at("cards.qlc");
    QVERIFY(put(target, "old"));
    // The relative target is resolved from the link's folder, so the write must reach
    // real/cards.qlc even though the process's working folder is elsewhere.
    QCOMPARE(::symlink("real/cards.qlc", link.c_str()), 0); // relative to the link's folder
    QVERIFY(writeFileAtomically(link, "new"));
    // After the write the link must still be a link, and only its target holds the new content.
    QVERIFY(isLink(link));
    QCOMPARE(bytesOf(target), std::string("new"));

    // A chain of links ending nowhere: the end of the chain is made.
    const std::string dangling = at("dangling.qlc");
    const std::string middle = at("middle.qlc");
    // dangling.qlc points to middle.qlc, which points to real/made.qlc, which does not exist. The
    // write must create that final file and leave both links in place.
    QCOMPARE(::symlink(middle.c_str(), dangling.c_str()), 0);
    QCOMPARE(::symlink(at("real/made.qlc").c_str(), middle.c_str()), 0);
    QVERIFY(writeFileAtomically(dangling, "made"));
    QVERIFY(isLink(dangling) && isLink(middle));
    QCOMPARE(bytesOf(at("real/made.qlc")), std::string("made"));
}

void TestFileIO::failedWriteKeepsOldFile()
{
    const std::string path = at("cards.qlc");
    QVERIFY(put(path, "old"));
    std::error_code error;
    {
        // While limit is in scope, the 100-byte write is expected to fail. The scope ends before
        // the checks, so they run without the limit.
        ql::test::FileSizeLimit limit(10);
        QVERIFY(!writeFileAtomically(path, std::string(100, 'n'), &error));
    }
    QCOMPARE(error, std::make_error_code(std::errc::file_too_large));
    QCOMPARE(bytesOf(path), std::string("old"));
    // Exactly one file must remain, the original, so the failed write left no temporary behind.
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Hidden | QDir::Files).size(), 1);
}

void TestFileIO::staleTemporariesRemoved()
{
    const std::string path = at("cards.qlc");
    // Names that should be removed: a dot, the target's name, a dot, then six letters or digits,
    // aged past kStaleTemporarySeconds.
    const char* stale[] = {".cards.qlc.AbC123", ".cards.qlc.zzzzzz"};
    // Each of these breaks the stale pattern in exactly one way: age, length, character set,
    // owning file, or not hidden.
    const char* kept[] = {
        ".cards.qlc.q1w2e3",  // fresh: a write in progress
        ".cards.qlc.AbC12",   // not the pattern
        ".cards.qlc.AbC12!",  // not the pattern
        ".other.qlc.AbC123",  // another file's
        "cards.qlc.AbC123",   // not hidden
    };
    for (const char* name : stale) {
        QVERIFY(put(at(name), "left over"));
        age(at(name), kStaleTemporarySeconds + 10);
    }
    for (const char* name : kept) {
        QVERIFY(put(at(name), "keep"));
        // Only the fresh one keeps its current time, so it survives even though its name matches
        // the pattern.
        if (std::string_view(name) != ".cards.qlc.q1w2e3")
            age(at(name), kStaleTemporarySeconds + 10);
    }
    // A folder whose name and age both match must still survive the cleanup.
    QVERIFY(QDir().mkdir(dir_->filePath(".cards.qlc.Folder")));
    age(at(".cards.qlc.Folder"), kStaleTemporarySeconds + 10);

    // The cleanup of old temporaries is expected to happen as part of writing cards.qlc.
    QVERIFY(writeFileAtomically(path, "new"));
    for (const char* name : stale)
        QVERIFY2(!QFile::exists(QString::fromLatin1(at(name).c_str())), name);
    for (const char* name : kept)
        QCOMPARE(bytesOf(at(name)), std::string("keep"));
    QVERIFY(QFileInfo(dir_->filePath(".cards.qlc.Folder")).isDir());
    QCOMPARE(bytesOf(path), std::string("new"));
}

void TestFileIO::safeBaseNames_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("safe");
    QTest::newRow("card name") << QByteArray("SpnEngCards") << true;
    QTest::newRow("with extension") << QByteArray("Peedy.acs") << true;
    // The byte 0xF1 is accepted, so a safe name need not be ASCII or valid UTF-8.
    QTest::newRow("accented") << QByteArray("Espa\xF1ol") << true;
    // ".." is rejected only as the whole name; inside a name it is allowed.
    QTest::newRow("dots inside") << QByteArray("a..b") << true;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("dot") << QByteArray(".") << false;
    QTest::newRow("dot dot") << QByteArray("..") << false;
    QTest::newRow("parent path") << QByteArray("../../etc/X.acs") << false;
    QTest::newRow("absolute") << QByteArray("/dev/zero") << false;
    // A backslash makes the name unsafe, even where it is not a path separator.
    QTest::newRow("backslash") << QByteArray("..\\x") << false;
    // The explicit length 3 keeps the NUL byte inside the QByteArray.
    QTest::newRow("NUL inside") << QByteArray("a\0b", 3) << false;
}

void TestFileIO::safeBaseNames()
{
    QFETCH(QByteArray, name);
    QFETCH(bool, safe);
    // Passes the explicit size so that an embedded NUL reaches isSafeBaseName.
    QCOMPARE(isSafeBaseName(std::string_view(name.constData(), static_cast<size_t>(name.size()))), safe);
}

QL_CORE_TEST_MAIN(TestFileIO)
#include "tst_fileio.moc"
