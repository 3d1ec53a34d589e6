// Balloon text filled into lines.
#include "speech/Balloon.h"
#include "support/TestMain.h"

#include <QStringList>
#include <QTest>

using namespace ql;

namespace {

// Passes the text through std::string both ways, because wrapBalloon takes and returns
// std::string. This lets each row be written as QString.
QStringList wrapped(const QString& text, int chars)
{
    QStringList lines;
    for (const std::string& line : ql::wrapBalloon(text.toStdString(), chars))
        lines << QString::fromStdString(line);
    return lines;
}

} // namespace

class TestBalloon : public QObject {
    Q_OBJECT
private slots:
    void wrapBalloon_data();
    void wrapBalloon();
    void wrapBalloonCountsCharacters_data();
    void wrapBalloonCountsCharacters();
};

void TestBalloon::wrapBalloon_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("chars");
    QTest::addColumn<QStringList>("lines");
    // Empty and blank-only text give no lines at all, not one empty line.
    QTest::newRow("empty") << "" << 30 << QStringList();
    QTest::newRow("blanks only") << "   " << 30 << QStringList();
    QTest::newRow("one word") << "Hola" << 30 << QStringList{"Hola"};
    // The 30-character row fits exactly. One more character moves the last word to a new line
    // instead of letting the line run over.
    QTest::newRow("exactly a line") << "abcde fghij klmno pqrst uvwxyz" << 30
                                    << QStringList{"abcde fghij klmno pqrst uvwxyz"};
    QTest::newRow("one over") << "abcde fghij klmno pqrst uvwxyz1" << 30
                              << QStringList{"abcde fghij klmno pqrst", "uvwxyz1"};
    QTest::newRow("sentence") << "Hello! I am Peedy, and I love to learn new words." << 30
                              << QStringList{"Hello! I am Peedy, and I love", "to learn new words."};
    // Leading, trailing and repeated blanks are dropped, leaving single blanks between words.
    QTest::newRow("blanks collapse") << "  two   blanks  " << 30 << QStringList{"two blanks"};
    // A word longer than a line is cut into full-width pieces: 65 dashes become 30, 30 and 5.
    QTest::newRow("long word") << QString(65, QLatin1Char('-')) << 30
                               << QStringList{QString(30, QLatin1Char('-')), QString(30, QLatin1Char('-')),
                                              QString(5, QLatin1Char('-'))};
    // "note" stays alone because the dash word does not fit after it. The cut leaves 17 dashes,
    // and " hablar" joins them for 24 characters.
    QTest::newRow("long word after text") << QStringLiteral("note ") + QString(47, QLatin1Char('-')) + " hablar" << 30
                                          << QStringList{"note", QString(30, QLatin1Char('-')),
                                                         QString(17, QLatin1Char('-')) + " hablar"};
    QTest::newRow("line break") << "first\nsecond line" << 30 << QStringList{"first", "second line"};
    // Width 4 holds "a bb" exactly, which pushes "ccc" to the next line.
    QTest::newRow("narrow") << "a bb ccc" << 4 << QStringList{"a bb", "ccc"};
    QTest::newRow("accents") << QString::fromUtf8("voz s\xc3\xb3lo") << 30 << QStringList{QString::fromUtf8("voz s\xc3\xb3lo")};
}

void TestBalloon::wrapBalloon()
{
    QFETCH(QString, text);
    QFETCH(int, chars);
    QFETCH(QStringList, lines);
    const QStringList got = wrapped(text, chars);
    QCOMPARE(got, lines);
    // Besides matching the expected lines, every produced line is checked to be no wider than the
    // width.
    for (const QString& l : got)
        QVERIFY(l.size() <= chars);
}

// Characters, not bytes, fill a line; every kind of blank separates words.
void TestBalloon::wrapBalloonCountsCharacters_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("chars");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("accents fit") << QByteArray("\xc3\xb1\xc3\xb1\xc3\xb1 \xc3\xb1\xc3\xb1\xc3\xb1") << 7
                                 << QStringList{QString::fromUtf8("\xc3\xb1\xc3\xb1\xc3\xb1 \xc3\xb1\xc3\xb1\xc3\xb1")};
    // At width 7 the whole line fits; one less splits it at the blank.
    QTest::newRow("accents wrap") << QByteArray("\xc3\xb1\xc3\xb1\xc3\xb1 \xc3\xb1\xc3\xb1\xc3\xb1") << 6
                                  << QStringList{QString::fromUtf8("\xc3\xb1\xc3\xb1\xc3\xb1"),
                                                 QString::fromUtf8("\xc3\xb1\xc3\xb1\xc3\xb1")};
    QTest::newRow("accented word cut") << QByteArray("\xc3\xa1\xc3\xa9\xc3\xad\xc3\xb3\xc3\xba") << 2
                                       << QStringList{QString::fromUtf8("\xc3\xa1\xc3\xa9"),
                                                      QString::fromUtf8("\xc3\xad\xc3\xb3"),
                                                      QString::fromUtf8("\xc3\xba")};
    // No-break and wide blanks, CR LF and tab all separate words. The CR LF starts a new line, and
    // the trailing tab leaves no empty word.
    QTest::newRow("no-break and wide blanks") << QByteArray("uno\xc2\xa0" "dos\xe3\x80\x80tres\r\ncuatro\t") << 30
                                              << QStringList{"uno dos tres", "cuatro"};
    // Each character in this row counts as one and is never split apart, so width 2 takes two of
    // them per line.
    QTest::newRow("outside the BMP cut whole") << QByteArray("\xf0\x9f\x98\x80\xf0\x9f\x98\x80\xf0\x9f\x98\x80") << 2
                                               << QStringList{QString::fromUtf8("\xf0\x9f\x98\x80\xf0\x9f\x98\x80"),
                                                              QString::fromUtf8("\xf0\x9f\x98\x80")};
    // Even at zero width each character is placed on its own line rather than text being dropped.
    QTest::newRow("zero width") << QByteArray("ab") << 0 << QStringList{"a", "b"};
}

void TestBalloon::wrapBalloonCountsCharacters()
{
    QFETCH(QByteArray, text);
    QFETCH(int, chars);
    QFETCH(QStringList, lines);
    QStringList got;
    for (const std::string& line : ql::wrapBalloon(text.toStdString(), chars))
        got << QString::fromStdString(line);
    // There is no per-line width check here. The zero-width row gives one-character lines, and
    // QString::size counts UTF-16 units, so a character outside the BMP measures two.
    QCOMPARE(got, lines);
}

QL_CORE_TEST_MAIN(TestBalloon)
#include "tst_balloon.moc"
