// Drives the make-sounds tool: the five factory sounds, and the files or
// folders it cannot write.
#include "support/FileSizeLimit.h"
#include "support/RunTool.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using ql::test::Run;

namespace {

// The tool's path comes from the MAKE_SOUNDS macro.
const QString kTool = QStringLiteral(MAKE_SOUNDS);
const QStringList kSounds{"Notify.wav", "Ding.wav", "Tada.wav", "Chimes.wav", "Ringin.wav"};

// A file that cannot be opened gives an empty array, so the size check fails instead of the read.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestMakeSounds : public QObject {
    Q_OBJECT
private slots:
    void writesTheFiveSounds()
    {
        QTemporaryDir dir;
        // Neither Media nor Media/sub exists yet, so the tool must create nested folders.
        const QString media = dir.filePath(QStringLiteral("Media/sub"));
        const Run r = ql::test::runTool(kTool, {media});
        QVERIFY2(r.exitCode == 0 && !r.crashed, r.err.constData());
        QVERIFY(r.err.isEmpty());
        for (const QString& name : kSounds) {
            const QByteArray wav = readAll(media + QLatin1Char('/') + name);
            // A WAV file starts with "RIFF" at offset 0 and has "WAVE" at offset 8.
            QVERIFY2(wav.size() > 10000, qPrintable(name));
            QVERIFY(wav.startsWith("RIFF"));
            QCOMPARE(wav.mid(8, 4), QByteArray("WAVE"));
        }
    }

    // Every failure names the file and the system's reason, exits with 1 and
    // leaves no half-written sound behind.
    void filesThatCannotBeWritten_data()
    {
        QTest::addColumn<QString>("target");     // relative to a temporary folder
        QTest::addColumn<QString>("setUp");      // "limit", "folder named Notify.wav", "file as folder"
        QTest::addColumn<QByteArray>("message"); // after "make-sounds: "; %T stands for the target folder
        QTest::newRow("file size limit") << "Media" << "limit" << QByteArray("cannot write %T/Notify.wav: File too large");
        QTest::newRow("sound name taken by a folder")
            << "Media" << "folder named Notify.wav" << QByteArray("cannot write %T/Notify.wav: Is a directory");
        // An empty file is created where the folder should be. The system's reason varies, so only
        // the text up to it is compared.
        QTest::newRow("folder is a file") << "Media" << "file as folder" << QByteArray("cannot create the folder %T: ");
        // The folder name contains an ESC character. The tool must print it as the four characters
        // \x1b, so that nothing raw reaches the terminal.
        QTest::newRow("control characters in the folder name")
            << "Me\x1b[2Jdia" << "file as folder" << QByteArray("cannot create the folder %T: ");
    }
    void filesThatCannotBeWritten()
    {
        QFETCH(QString, target);
        QFETCH(QString, setUp);
        QFETCH(QByteArray, message);
        QTemporaryDir dir;
        const QString folder = dir.filePath(target);
        if (setUp == QLatin1String("folder named Notify.wav"))
            QVERIFY(QDir().mkpath(folder + QStringLiteral("/Notify.wav")));
        if (setUp == QLatin1String("file as folder")) {
            QFile f(folder);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        Run r;
        if (setUp == QLatin1String("limit")) {
            // The limit object exists only around this one run, so the checks after it are not
            // affected.
            const ql::test::FileSizeLimit limit(1000);
            r = ql::test::runTool(kTool, {folder});
        } else {
            r = ql::test::runTool(kTool, {folder});
        }
        QVERIFY(!r.crashed);
        QCOMPARE(r.exitCode, 1);
        // Builds the folder text as the tool should print it, with ESC written out as a backslash
        // sequence.
        const QByteArray shownFolder = folder.toUtf8().replace("\x1b", "\\x1b");
        const QByteArray expected = "make-sounds: " + QByteArray(message).replace("%T", shownFolder);
        QVERIFY2(r.err.startsWith(expected), r.err.constData());
        QVERIFY(r.err.endsWith('\n'));
        QVERIFY(!r.err.contains('\x1b'));
        if (setUp == QLatin1String("limit"))
            QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/Notify.wav")));
    }

    void usage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("stdoutFile");
        QTest::newRow("help") << QStringList{"--help"} << 0 << QString();
        // Writing the help to /dev/full fails with "No space left on device", and the tool must
        // report that with exit status 1.
        QTest::newRow("help to a full disk") << QStringList{"--help"} << 1 << QStringLiteral("/dev/full");
        // A missing folder, a second folder or an unknown option is a usage error, with exit
        // status 2.
        QTest::newRow("no folder") << QStringList{} << 2 << QString();
        QTest::newRow("two folders") << QStringList{"a", "b"} << 2 << QString();
        QTest::newRow("unknown option") << QStringList{"-x"} << 2 << QString();
    }
    void usage()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, stdoutFile);
        const QString before = QDir::currentPath();
        QTemporaryDir dir;
        // The working folder is an empty temporary folder, so any stray file shows up in the
        // isEmpty check. It is restored before the checks, because a failed QCOMPARE returns at
        // once and would otherwise leave it changed.
        QDir::setCurrent(dir.path()); // nothing may be created here
        const Run r = ql::test::runTool(kTool, args, {}, stdoutFile);
        QDir::setCurrent(before);
        QCOMPARE(r.exitCode, status);
        QVERIFY(QDir(dir.path()).isEmpty());
        if (status == 0)
            QVERIFY(r.out.contains("Exit status: 0 when every sound was written"));
        else if (status == 1)
            QCOMPARE(r.err, QByteArray("make-sounds: cannot write to standard output: No space left on device\n"));
        else
            QVERIFY(r.err.startsWith("usage: make-sounds <folder>"));
    }
};

QL_CORE_TEST_MAIN(TestMakeSounds)
#include "tst_make_sounds.moc"
