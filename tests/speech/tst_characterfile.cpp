// The assistants' character descriptions: reading them and listing the folder.
#include "speech/CharacterFile.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace ql;

namespace {

QString shippedFile(const QString& name)
{
    // QFINDTESTDATA resolves the path from the test's location and returns an empty string when
    // nothing is found, which then fails the read.
    return QFINDTESTDATA(QStringLiteral("../../content/chars/") + name);
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // True only when the file opens and every byte is written.
    return f.write(bytes) == bytes.size();
}

std::string native(const QString& path)
{
    // Paths go to the reader as local file-name bytes, and names() decodes listed names back with
    // the matching QFile::decodeName.
    return QFile::encodeName(path).toStdString();
}

QString q(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

QStringList names(const std::vector<std::string>& files)
{
    QStringList list;
    for (const std::string& f : files)
        list << QFile::decodeName(QByteArray::fromStdString(f));
    return list;
}

// The sample a character offers: up to '^', the end, or 80 characters.
QString sampleOf(const QString& extra)
{
    int end = extra.indexOf(QLatin1Char('^'));
    if (end < 0)
        end = extra.size();
    return extra.left(std::min(end, 80));
}

} // namespace

class TestCharacterFile : public QObject {
    Q_OBJECT
private slots:
    void shippedCharactersDiffer();
    void readsKeysLeniently();
    void byteOrderMarkSkipped();
    void numbers_data();
    void numbers();
    void badFileRefused_data();
    void badFileRefused();

    void characterFilesFilterAndOrder();
    void characterFilesLimit_data();
    void characterFilesLimit();
    void characterFilesMissingFolder();
};

void TestCharacterFile::shippedCharactersDiffer()
{
    QSet<QString> figures;
    // Each of the four shipped files is read, and a set of four distinct figures proves that no
    // two share one.
    for (const QString& file : QStringList{"Peedy.acs", "Merlin.acs", "Robby.acs", "Genie.acs"}) {
        CharacterFile info;
        QVERIFY(readCharacterFile(native(shippedFile(file)), info));
        figures << q(info.figure);
    }
    QCOMPARE(figures.size(), 4);
}

void TestCharacterFile::readsKeysLeniently()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Lenient.acs"));
    // The text mixes CR LF endings, '#' and ';' comment lines, a blank line, an upper-case key
    // with padding around the value, a capitalised figure, a non-numeric speed, an unknown key and
    // a line without '='. All of these must be tolerated.
    QVERIFY(writeFile(path, "# a comment\r\n; another\r\n\r\n  NAME =  Polly  \r\nFigure=Parrot\r\nvoice=Female\r\n"
                            "speed=fast\r\npitch=180\r\ncolor=#102030\r\nunknown=ignored\r\nno equals sign\r\n"
                            "extra=Caf\xc3\xa9 au lait, s'il vous pla\xc3\xaet.^more\r\n"));
    CharacterFile info;
    QVERIFY(readCharacterFile(native(path), info));
    // file holds only the file name, not the path that was passed in.
    QCOMPARE(q(info.file), QStringLiteral("Lenient.acs"));
    QCOMPARE(q(info.name), QStringLiteral("Polly"));
    // figure is lowered to "parrot", while name keeps its case.
    QCOMPARE(q(info.figure), QStringLiteral("parrot"));
    QVERIFY(info.female);
    QCOMPARE(info.ttsSpeed, CharacterFile{}.ttsSpeed); // not a number: the default stays
    QCOMPARE(info.ttsPitch, 180);
    QCOMPARE(q(info.colour), QStringLiteral("#102030"));
    // The sample stops before '^', so "more" is dropped and the UTF-8 text before it is kept
    // whole.
    QCOMPARE(sampleOf(q(info.extraData)), QString::fromUtf8("Caf\xc3\xa9 au lait, s'il vous pla\xc3\xaet."));
}

void TestCharacterFile::byteOrderMarkSkipped()
{
    CharacterFile info;
    // parseCharacterText reads text without a path, so file stays empty.
    QVERIFY(parseCharacterText("\xef\xbb\xbfname=Polly\nfigure=parrot\n", info));
    QCOMPARE(q(info.name), QStringLiteral("Polly"));
    QVERIFY(info.file.empty());
    // blanks other than the ASCII ones go too
    QVERIFY(parseCharacterText("name=\xc2\xa0Polly\xe3\x80\x80\nfigure=robot", info));
    QCOMPARE(q(info.name), QStringLiteral("Polly"));
    QCOMPARE(q(info.figure), QStringLiteral("robot"));
}

void TestCharacterFile::numbers_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("speed");
    // Rows without a positive whole number that fits in an int expect the preset speed of a
    // default-built CharacterFile.
    const int preset = CharacterFile{}.ttsSpeed;
    QTest::newRow("plain") << QByteArray("120") << 120;
    QTest::newRow("plus") << QByteArray("+120") << 120;
    QTest::newRow("leading zero") << QByteArray("0120") << 120;
    QTest::newRow("zero") << QByteArray("0") << preset;
    QTest::newRow("negative") << QByteArray("-120") << preset;
    QTest::newRow("two signs") << QByteArray("+-120") << preset;
    QTest::newRow("too large") << QByteArray("99999999999") << preset;
    QTest::newRow("trailing text") << QByteArray("120wpm") << preset;
    QTest::newRow("inner blank") << QByteArray("1 20") << preset;
    QTest::newRow("empty") << QByteArray("") << preset;
}

void TestCharacterFile::numbers()
{
    QFETCH(QByteArray, value);
    QFETCH(int, speed);
    CharacterFile info;
    // The speed line comes last with no newline after it, so the empty row tests a key with
    // nothing after '=' at the very end.
    QVERIFY(parseCharacterText(("name=X\nfigure=genie\nspeed=" + value).toStdString(), info));
    QCOMPARE(info.ttsSpeed, speed);
}

void TestCharacterFile::badFileRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("create");
    // The missing row creates no file at all, while the empty row creates a zero-byte file.
    QTest::newRow("missing") << QByteArray() << false;
    QTest::newRow("empty") << QByteArray() << true;
    QTest::newRow("no name") << QByteArray("figure=parrot\n") << true;
    QTest::newRow("empty name") << QByteArray("name=\nfigure=parrot\n") << true;
    QTest::newRow("no figure") << QByteArray("name=Polly\n") << true;
    QTest::newRow("figure we cannot draw") << QByteArray("name=Smaug\nfigure=dragon\n") << true;
    QTest::newRow("binary") << QByteArray::fromHex("000102fffe006e616d65") << true;
    // Name and figure are valid and the description key is one the reader skips, so the 70000-byte
    // size is what causes the refusal.
    QTest::newRow("too big") << (QByteArray("name=Big\nfigure=robot\ndescription=") + QByteArray(70000, 'x'))
                             << true;
}

void TestCharacterFile::badFileRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, create);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Bad.acs"));
    if (create)
        QVERIFY(writeFile(path, bytes));
    CharacterFile info;
    // name is preset so the test can show that a refused file leaves info unchanged rather than
    // half-filled.
    info.name = "untouched";
    QVERIFY(!readCharacterFile(native(path), info));
    QCOMPARE(q(info.name), QStringLiteral("untouched"));
}

void TestCharacterFile::characterFilesFilterAndOrder()
{
    QTemporaryDir dir;
    // A 58-character name must be kept and a 59-character one refused.
    const QString longest = QString(54, QLatin1Char('n')) + QStringLiteral(".acs"); // 58 characters
    const QString tooLong = QString(55, QLatin1Char('n')) + QStringLiteral(".acs"); // 59 characters
    for (const QString& name : {QStringLiteral("Peedy.acs"), QStringLiteral("MERLIN.ACS"), QStringLiteral("notes.txt"),
                                QStringLiteral("Robby.acs.bak"), QStringLiteral("Genie.Acs"), longest, tooLong})
        QVERIFY(writeFile(dir.filePath(name), "name=X\nfigure=robot\n"));
    // A directory whose name looks like a character file must not be listed.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Folder.acs")));

    const QStringList got = names(characterFiles(native(dir.path())));
    QStringList expected;
    // The expected list comes from QDir's unsorted listing with the same rules. This pins
    // characterFiles to directory order and to a case-insensitive ".acs" match.
    const QStringList listed = QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString& name : listed)
        if (name.endsWith(QLatin1String(".acs"), Qt::CaseInsensitive) && name.size() < 59)
            expected << name;
    QCOMPARE(got, expected);
    // Four names pass: Peedy.acs, MERLIN.ACS, Genie.Acs and the 58-character name. notes.txt,
    // Robby.acs.bak, the 59-character name and the folder are left out.
    QCOMPARE(got.size(), 4);
    QVERIFY(got.contains(longest));
    QVERIFY(!got.contains(tooLong));
    QVERIFY(!got.contains(QStringLiteral("Folder.acs")));
}

void TestCharacterFile::characterFilesLimit_data()
{
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("count");
    QTest::newRow("under") << 10 << 5;
    QTest::newRow("exact") << 5 << 5;
    QTest::newRow("cut") << 3 << 3;
    QTest::newRow("zero") << 0 << 0;
    QTest::newRow("negative") << -1 << 0;
}

void TestCharacterFile::characterFilesLimit()
{
    QFETCH(int, max);
    QFETCH(int, count);
    QTemporaryDir dir;
    for (int i = 0; i < 5; ++i)
        QVERIFY(writeFile(dir.filePath(QStringLiteral("C%1.acs").arg(i)), "name=X\nfigure=robot\n"));
    const QStringList all = names(characterFiles(native(dir.path())));
    // A limit keeps the first `max` files of the unlimited listing, and zero or negative limits
    // give none.
    const QStringList got = names(characterFiles(native(dir.path()), max));
    QCOMPARE(got.size(), count);
    QCOMPARE(got, all.mid(0, count)); // the first ones in directory order
}

void TestCharacterFile::characterFilesMissingFolder()
{
    QTemporaryDir dir;
    // Both a missing folder and an empty path yield an empty list.
    QVERIFY(names(characterFiles(native(dir.filePath(QStringLiteral("nowhere"))))).isEmpty());
    QVERIFY(names(characterFiles(native(QString()))).isEmpty());
}

QL_CORE_TEST_MAIN(TestCharacterFile)
#include "tst_characterfile.moc"
