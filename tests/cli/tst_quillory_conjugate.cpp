// Drives the quillory-conjugate tool: its line format, tenses, input from
// standard input, refused verbs, wrong usage and output that cannot be written.
#include "support/RunTool.h"
#include "support/TestMain.h"

#include <QTest>

using ql::test::Run;

namespace {

// QUILLORY_CONJUGATE must expand to a string literal, because QStringLiteral accepts only
// literals; it names the program that every test in this file starts.
const QString kTool = QStringLiteral(QUILLORY_CONJUGATE);

// Runs the tool once with these arguments and feeds input to its standard input. Every test leaves
// stdoutFile empty except the one that sends standard output to /dev/full.
Run conj(const QStringList& args, const QByteArray& input = {}, const QString& stdoutFile = {})
{
    return ql::test::runTool(kTool, args, input, stdoutFile);
}

// Splits the output at newlines and drops the empty piece after the final newline, so "a\nb\n"
// gives two lines. Empty output splits into one empty piece, which is then removed, so it gives no
// lines. A last line without a newline is kept.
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
        // Tense 0 on its own gives exactly the nine rows of one tense. The tab-separated columns
        // follow the order the help prints (VERB TENSE ROW FORM PHRASE IRREGULAR MODEL). So row 0
        // has the form "hablo", the phrase "yo hablo", irregular 0 and model 1.
        const Run r = conj({"--lang", "es", "--tense", "0", "hablar"});
        QCOMPARE(r.exitCode, 0);
        const auto l = lines(r.out);
        QCOMPARE(l.size(), 9);
        QCOMPARE(l[0], QByteArray("hablar\t0\t0\thablo\tyo hablo\t0\t1"));
        QCOMPARE(l[4], QByteArray("hablar\t0\t4\thabl\xC3\xA1is\tvosotros habl\xC3\xA1is\t0\t1"));
        // Rows 6 and 8 have the same text in FORM and PHRASE, with no pronoun added.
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
        // Leaving out --tense and passing "--tense all" must both give every tense. That is 9 × 9
        // = 81 lines for Spanish and English, and 8 × 9 = 72 for French.
        for (const QStringList& args : {QStringList{"--lang", lang, verb}, QStringList{"--lang", lang, "--tense", "all", verb}}) {
            const Run r = conj(args);
            QCOMPARE(r.exitCode, 0);
            QCOMPARE(lines(r.out).size(), tenses * 9);
        }
    }

    void refusedVerbsDoNotStopTheRest()
    {
        // The input mixes a CRLF ending with an empty line. The CR goes away with its LF and the
        // empty line prints nothing, so 11 lines remain: one error for x, nine rows for vivir and
        // one error for zzz. Status 1 reports a refused verb even though the others were printed.
        const Run r = conj({"--lang", "es", "--tense", "0"}, "x\r\nvivir\n\nzzz\n");
        QCOMPARE(r.exitCode, 1);
        const auto l = lines(r.out);
        QCOMPARE(l.size(), 1 + 9 + 1);
        // An error line has three columns: the verb, "error" and the message. x and zzz get the
        // two different refusal wordings.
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
        // Both words get the language's message on an error line each. The status is 1, the
        // refusal status, not the usage status 2.
        const Run r = conj({"--lang", lang, "sein", "essere"});
        QCOMPARE(r.exitCode, 1);
        const auto l = lines(r.out);
        QCOMPARE(l.size(), 2);
        QCOMPARE(l[0], "sein\terror\t" + message);
        QCOMPARE(l[1], "essere\terror\t" + message);
    }

    void accentedInputAndOutputAreUtf8()
    {
        // "--" ends the options, so the next argument is read as a verb. The literal is split so
        // that the hex escape cannot take the following "f" as one more hex digit.
        const Run r = conj({"--lang", "fr", "--tense", "0", "--", "pr\xC3\xA9""f\xC3\xA9rer"});
        QCOMPARE(r.exitCode, 0);
        // The expected form is compared as UTF-8 bytes, so the tool's output must be UTF-8.
        QVERIFY(lines(r.out)[0].contains("pr\xC3\xA9""f\xC3\xA8re"));
        const Run bad = conj({"--lang", "es", "\xE2\x82\xAC\xCE\xA9"}); // a character outside the code page
        QCOMPARE(bad.exitCode, 1);
        // A character the engine cannot take turns into an error line with status 1, not into a
        // usage error.
        QVERIFY(bad.out.contains("\terror\t"));
    }

    void wrongUsage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no language") << QStringList{"hablar"};
        QTest::newRow("unknown language") << QStringList{"--lang", "pt", "falar"};
        // Tense codes run from 0 to 8 for Spanish's nine tenses, so 9 is out of range.
        QTest::newRow("bad tense") << QStringList{"--lang", "es", "--tense", "9", "hablar"};
        QTest::newRow("unknown option") << QStringList{"--lang", "es", "--fast", "hablar"};
    }
    void wrongUsage()
    {
        QFETCH(QStringList, args);
        const Run r = conj(args);
        // Usage errors end with status 2 before any verb is conjugated. So standard output stays
        // empty, and the message on standard error starts with the program name.
        QCOMPARE(r.exitCode, 2);
        QVERIFY(r.out.isEmpty());
        QVERIFY(r.err.startsWith("quillory-conjugate: "));
    }

    void helpExplainsTheOutput()
    {
        const Run r = conj({"--help"});
        QCOMPARE(r.exitCode, 0);
        // The help goes to standard output with status 0. It names the columns and the meaning of
        // status 3.
        QVERIFY(r.out.contains("VERB TENSE ROW FORM PHRASE IRREGULAR MODEL"));
        QVERIFY(r.out.contains("3 when the output cannot be written"));
    }

    // Output that cannot be written (a full disk) stops the command with the
    // system's reason and exit status 3, whether it fails in the first block or
    // at the final flush.
    void outputThatCannotBeWritten_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");
        QTest::newRow("one verb") << QStringList{"--lang", "es", "hablar"} << QByteArray();
        // Without --tense each hablar gives 81 lines, so this row asks for 162000 lines, while the
        // one-verb row asks for 81.
        QTest::newRow("2000 verbs from standard input") << QStringList{"--lang", "es"} << QByteArray("hablar\n").repeated(2000);
        QTest::newRow("many verbs as arguments") << (QStringList{"--lang", "fr"} + QStringList(200, QStringLiteral("parler")))
                                                 << QByteArray();
        // A run that only refuses verbs still writes error lines. Their write failure must give
        // status 3, not the refusal status 1.
        QTest::newRow("only refused verbs") << QStringList{"--lang", "es", "zzz"} << QByteArray();
        QTest::newRow("help") << QStringList{"--help"} << QByteArray();
    }
    void outputThatCannotBeWritten()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        // /dev/full lets the file be opened but fails every write with ENOSPC. The expected
        // message ends with the system's text for that error.
        const Run r = conj(args, input, QStringLiteral("/dev/full"));
        // The tool must end on its own with status 3 rather than crash.
        QVERIFY(!r.crashed);
        QCOMPARE(r.exitCode, 3);
        QCOMPARE(r.err, QByteArray("quillory-conjugate: cannot write the output: No space left on device\n"));
    }

    // A verb that holds a control character or bytes that are not UTF-8 is
    // refused with an error line that shows it quoted and escaped; the next
    // verb is still conjugated.
    void unsafeVerbsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("verb");
        QTest::addColumn<QByteArray>("line"); // the error line
        // Byte positions in the messages count from 1, so the NUL at index 3 of "hab\0lar" is byte
        // 4. The explicit length 7 is needed because a plain literal would end at the NUL.
        QTest::newRow("NUL") << QByteArray("hab\0lar", 7)
                             << QByteArray("\"hab\\x00lar\"\terror\tThe text holds the control character \\x00 (byte 4).");
        // The tab at index 2 is byte 3 and is shown as the two characters \t, so it cannot split
        // the columns.
        QTest::newRow("tab") << QByteArray("ha\tblar")
                             << QByteArray("\"ha\\tblar\"\terror\tThe text holds the control character \\t (byte 3).");
        QTest::newRow("CR") << QByteArray("hablar\rcomer")
                            << QByteArray("\"hablar\\rcomer\"\terror\tThe text holds a CR (byte 7); lines end with LF or CR "
                                          "LF, not with a bare CR.");
        QTest::newRow("window title") << QByteArray("\x1b]0;owned\x07")
                                      << QByteArray("\"\\x1b]0;owned\\x07\"\terror\tThe text holds the control character \\x1b (byte 1).");
        QTest::newRow("DEL") << QByteArray("hablar\x7f")
                             << QByteArray("\"hablar\\x7f\"\terror\tThe text holds the control character \\x7f (byte 7).");
        QTest::newRow("C1 control") << QByteArray("habl\xC2\x9D" "ar")
                                    << QByteArray("\"habl\\u009dar\"\terror\tThe text holds the control character \\u009d (byte 5).");
        // \xFF at index 4 is reported as byte 5 and echoed as \xff.
        QTest::newRow("invalid UTF-8") << QByteArray("habl\xFFr")
                                       << QByteArray("\"habl\\xffr\"\terror\tThe text is not valid UTF-8 (byte 5).");
        QTest::newRow("code page 1252 byte") << QByteArray("ca\xF1" "ar")
                                             << QByteArray("\"ca\\xf1ar\"\terror\tThe text is not valid UTF-8 (byte 3).");
        QTest::newRow("right-to-left override") << QByteArray("hablar\xE2\x80\xAE")
                                                << QByteArray("\"hablar\\u202e\"\terror\tThe text cannot be written in the "
                                                              "Western European character set (byte 7).");
    }
    void unsafeVerbsAreRefused()
    {
        QFETCH(QByteArray, verb);
        QFETCH(QByteArray, line);
        // Every row is tried through standard input, followed by vivir on the next line.
        QList<Run> runs{conj({"--lang", "es", "--tense", "0"}, verb + "\nvivir\n")};
        // An argument ends at its first NUL, and arguments are passed on as UTF-8.
        if (!verb.contains('\0') && QString::fromUtf8(verb).toUtf8() == verb)
            runs.append(conj({"--lang", "es", "--tense", "0", "--", QString::fromUtf8(verb), "vivir"}));
        // Each run must give status 1, the quoted error line, and then the nine tense-0 rows of
        // vivir.
        for (const Run& r : runs) {
            QCOMPARE(r.exitCode, 1);
            const auto l = lines(r.out);
            QCOMPARE(l.size(), 1 + 9);
            QCOMPARE(l[0], line);
            QVERIFY(l[1].startsWith("vivir\t0\t0\tvivo\t"));
        }
    }

    // Whatever a line of standard input holds, the output has seven columns
    // per line, or three for an error, and nothing that acts on a terminal.
    void errorLinesStayShort_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("verbColumn");
        const QByteArray x60(60, 'x');
        // Only 60 characters of a long verb are shown, quoted and followed by "...". A
        // 61-character line is cut the same way as a 50 MB one, while exactly 60 characters stay
        // unquoted.
        QTest::newRow("50 MB line") << QByteArray(50 * 1024 * 1024, 'x') + "\n" << "\"" + x60 + "\"...";
        QTest::newRow("61 characters") << QByteArray(61, 'x') + "\n" << "\"" + x60 + "\"...";
        QTest::newRow("60 characters") << x60 + "\n" << x60;
        // The 60-character limit counts escaped output. Each "\x1b[2J\t" becomes 9 characters, six
        // repeats make 54, and "\x1b[2" adds the 6 that reach 60.
        QTest::newRow("escapes and tabs") << QByteArray("\x1b[2J\t").repeated(100) + "\n"
                                          << "\"" + QByteArray("\\x1b[2J\\t").repeated(6) + "\\x1b[2\"...";
    }
    void errorLinesStayShort()
    {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, verbColumn);
        const Run r = conj({"--lang", "es", "--tense", "0"}, input);
        QCOMPARE(r.exitCode, 1);
        const auto l = lines(r.out);
        QCOMPARE(l.size(), 1);
        const QList<QByteArray> columns = l[0].split('\t');
        QCOMPARE(columns.size(), 3);
        QCOMPARE(columns[0], verbColumn);
        QCOMPARE(columns[1], QByteArray("error"));
        // The whole line must stay under 300 bytes. If it does not, its first 300 bytes are
        // printed as the failure text.
        QVERIFY2(l[0].size() < 300, l[0].left(300).constData());
        // No byte below 0x20 may appear except the column tabs, so no raw escape or CR reaches a
        // terminal.
        for (const char c : l[0])
            QVERIFY(static_cast<unsigned char>(c) >= 0x20 || c == '\t');
    }

    void unknownOptionIsQuoted()
    {
        // The option name carries an ESC sequence.
        const Run r = conj({"--lang", "es", "--f\x1b[2Jast", "hablar"});
        QCOMPARE(r.exitCode, 2);
        // The unknown option is echoed in quotes with the ESC written as \x1b, and the whole
        // message ends with one newline.
        QVERIFY2(r.err.startsWith("quillory-conjugate: unknown option '--f\\x1b[2Jast'\n"), r.err.constData());
        QVERIFY(!r.err.contains('\x1b'));
    }
};

QL_CORE_TEST_MAIN(TestQuilloryConjugate)
#include "tst_quillory_conjugate.moc"
