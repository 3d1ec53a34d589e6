// Every text the program shows is written in its sources: this reads every
// string literal under src/ and checks it against our list of misspellings.
#include "support/TestMain.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>

namespace {

struct Literal {
    QString file;
    int line = 0;
    QString text;
};

// The string literals of one C++ source, comments and character literals skipped.
QList<Literal> literalsOf(const QString& path)
{
    // If the file cannot be opened, it yields no literals, so the count check in initTestCase is
    // what catches a source tree that was not read.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Latin-1 turns each byte into exactly one character, so the scan never fails on bytes that
    // are not valid UTF-8.
    const QString s = QString::fromLatin1(f.readAll());
    QList<Literal> out;
    int line = 1;
    // A single character-by-character pass follows the line count, comments and quotes; only
    // double-quoted literals are kept.
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == QLatin1Char('\n')) {
            ++line;
        } else if (c == QLatin1Char('/') && i + 1 < s.size() && s[i + 1] == QLatin1Char('/')) {
            while (i < s.size() && s[i] != QLatin1Char('\n'))
                ++i;
            // The inner loop stops on the newline itself. Stepping back one lets the outer ++i
            // land on that newline, so the line is still counted.
            --i;
        } else if (c == QLatin1Char('/') && i + 1 < s.size() && s[i + 1] == QLatin1Char('*')) {
            // Newlines inside a block comment are counted so that later literals report the right
            // line. The loop stops with i on the closing '*'.
            for (i += 2; i + 1 < s.size() && !(s[i] == QLatin1Char('*') && s[i + 1] == QLatin1Char('/')); ++i)
                if (s[i] == QLatin1Char('\n'))
                    ++line;
            // Moves i to the closing '/', and the outer ++i then steps past the comment.
            ++i;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            Literal lit{path, line, {}};
            for (++i; i < s.size() && s[i] != c; ++i) {
                if (s[i] == QLatin1Char('\\') && i + 1 < s.size()) {
                    ++i;
                    const QChar e = s[i];
                    // An escaped n or r becomes a space so the words on either side stay apart for
                    // the \b match. Any other escape keeps the escaped character, so \" gives ".
                    lit.text += e == QLatin1Char('n') || e == QLatin1Char('r') ? QLatin1Char(' ') : e;
                } else {
                    lit.text += s[i];
                }
            }
            if (c == QLatin1Char('"'))
                out.append(lit);
        }
    }
    return out;
}

QList<Literal> sourceLiterals()
{
    QList<Literal> all;
    // QUILLORY_SOURCE_DIR is a string macro joined to "/src" at compile time. Both .cpp and .h
    // files in every subfolder are read.
    QDirIterator it(QStringLiteral(QUILLORY_SOURCE_DIR "/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        all += literalsOf(it.next());
    return all;
}

QStringList misspellings()
{
    QFile f(QStringLiteral(QUILLORY_SOURCE_DIR "/tests/texts/misspellings.txt"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList out;
    // One entry per line, trimmed. Blank lines and lines starting with '#' are skipped.
    for (const QByteArray& raw : f.readAll().split('\n')) {
        const QString entry = QString::fromUtf8(raw).trimmed();
        if (!entry.isEmpty() && !entry.startsWith(QLatin1Char('#')))
            out << entry;
    }
    return out;
}

} // namespace

class TestTexts : public QObject {
    Q_OBJECT
    QList<Literal> literals_;

private slots:
    void initTestCase()
    {
        literals_ = sourceLiterals();
        // The reader finds the texts it is meant to check.
        const auto has = [&](const QString& text) {
            return std::any_of(literals_.begin(), literals_.end(), [&](const Literal& l) { return l.text == text; });
        };
        // These checks keep a scanner that silently finds nothing from passing every misspelling
        // row.
        QVERIFY(literals_.size() > 500);
        QVERIFY(has(QStringLiteral("Flash Cards")));
        QVERIFY(has(QStringLiteral("Number of times card is entered correctly.")));
    }

    void noMisspelling_data()
    {
        QTest::addColumn<QString>("wrong");
        const QStringList list = misspellings();
        // A short or missing list would leave almost no rows, so this check fails the test
        // instead.
        QVERIFY(list.size() >= 10);
        for (const QString& wrong : list)
            QTest::newRow(qPrintable(wrong)) << wrong;
    }

    void noMisspelling()
    {
        QFETCH(QString, wrong);
        // The entry is escaped so its characters match literally. \b makes only whole words count,
        // so an entry never matches inside a longer word.
        const QRegularExpression word(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(wrong)));
        QStringList found;
        for (const Literal& l : literals_)
            if (word.match(l.text).hasMatch())
                found << QStringLiteral("%1:%2: %3").arg(l.file.section(QLatin1Char('/'), -3), QString::number(l.line),
                                                          l.text);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }
};

QL_CORE_TEST_MAIN(TestTexts)
#include "tst_texts.moc"
