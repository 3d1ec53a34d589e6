// Drives the quillory-conjugate tool: its line format, tenses, input from
// standard input, refused verbs and wrong usage.
#include "support/RunTool.h"
#include "support/TestMain.h"

#include <QTest>

using ql::test::Run;

namespace {

const QString kTool = QStringLiteral(QUILLORY_CONJUGATE);

Run conj(const QStringList& args, const QByteArray& input = {}) { return ql::test::runTool(kTool, args, input); }

QList<QByteArray> lines(const QByteArray& out)
{
    QList<QByteArray> l = out.split('\n');
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    return l;
}

} // namespace

class TestQuilloryConjugate : public QObject {
    Q_OBJECT
private slots:
    void oneTenseGivesNineRows()
    {
        const Run r = conj({"--lang", "es", "--tense", "0", "hablar"});
        QCOMPARE(r.exitCode, 0);
        const auto l = lines(r.out);
        QCOMPARE(l.size(), 9);
        QCOMPARE(l[0], QByteArray("hablar\t0\t0\thablo\tyo hablo\t0\t1"));
        QCOMPARE(l[4], QByteArray("hablar\t0\t4\thabl\xC3\xA1is\tvosotros habl\xC3\xA1is\t0\t1"));
        QCOMPARE(l[6], QByteArray("hablar\t0\t6\thablado\thablado\t0\t1"));
        QCOMPARE(l[8], QByteArray("hablar\t0\t8\thablar\thablar\t0\t1"));
    }

    void everyTenseOfTheLanguage_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("verb");
        QTest::addColumn<int>("tenses");
        QTest::newRow("Spanish") << "es" << "pensar" << 9;
        QTest::newRow("English") << "en" << "walk" << 9;
        QTest::newRow("French") << "fr" << "parler" << 8;
    }
    void everyTenseOfTheLanguage()
    {
        QFETCH(QString, lang);
        QFETCH(QString, verb);
        QFETCH(int, tenses);
        for (const QStringList& args : {QStringList{"--lang", lang, verb}, QStringList{"--lang", lang, "--tense", "all", verb}}) {
            const Run r = conj(args);
            QCOMPARE(r.exitCode, 0);
            QCOMPARE(lines(r.out).size(), tenses * 9);
        }
    }

    void refusedVerbsDoNotStopTheRest()
    {
        const Run r = conj({"--lang", "es", "--tense", "0"}, "x\r\nvivir\n\nzzz\n");
        QCOMPARE(r.exitCode, 1);
        const auto l = lines(r.out);
        QCOMPARE(l.size(), 1 + 9 + 1);
        QCOMPARE(l[0], QByteArray("x\terror\tThe word [ x ] is not a Spanish infinitive."));
        QVERIFY(l[1].startsWith("vivir\t0\t0\tvivo\t"));
        QCOMPARE(l[10], QByteArray("zzz\terror\tThe word [ zzz ] is not an infinitive."));
    }

    void languagesWithoutEngine_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("German") << "de" << QByteArray("German verb conjugation is not supported.");
        QTest::newRow("Italian") << "it" << QByteArray("Italian verb conjugation is not supported.");
    }
    void languagesWithoutEngine()
    {
        QFETCH(QString, lang);
        QFETCH(QByteArray, message);
        const Run r = conj({"--lang", lang, "sein", "essere"});
        QCOMPARE(r.exitCode, 1);
        const auto l = lines(r.out);
        QCOMPARE(l.size(), 2);
        QCOMPARE(l[0], "sein\terror\t" + message);
        QCOMPARE(l[1], "essere\terror\t" + message);
    }

    void accentedInputAndOutputAreUtf8()
    {
        const Run r = conj({"--lang", "fr", "--tense", "0", "--", "pr\xC3\xA9""f\xC3\xA9rer"});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(lines(r.out)[0].contains("pr\xC3\xA9""f\xC3\xA8re"));
        const Run bad = conj({"--lang", "es", "\xE2\x82\xAC\xCE\xA9"}); // a character outside the code page
        QCOMPARE(bad.exitCode, 1);
        QVERIFY(bad.out.contains("\terror\t"));
    }

    void wrongUsage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no language") << QStringList{"hablar"};
        QTest::newRow("unknown language") << QStringList{"--lang", "pt", "falar"};
        QTest::newRow("bad tense") << QStringList{"--lang", "es", "--tense", "9", "hablar"};
        QTest::newRow("unknown option") << QStringList{"--lang", "es", "--fast", "hablar"};
    }
    void wrongUsage()
    {
        QFETCH(QStringList, args);
        const Run r = conj(args);
        QCOMPARE(r.exitCode, 2);
        QVERIFY(r.out.isEmpty());
        QVERIFY(r.err.startsWith("quillory-conjugate: "));
    }

    void helpExplainsTheOutput()
    {
        const Run r = conj({"--help"});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.out.contains("VERB TENSE ROW FORM PHRASE IRREGULAR MODEL"));
    }
};

QL_CORE_TEST_MAIN(TestQuilloryConjugate)
#include "tst_quillory_conjugate.moc"
