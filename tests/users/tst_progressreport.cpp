// The progress report without its window: a card's marks, counts, percentage
// and Known-List state, the chart of one list with its totals, clearing and
// restoring cards and charts against the backup, the buttons that allow it,
// the fitted numbers, and writing a viewed account's statistics into its file.
#include "data/UserStats.h"
#include "support/TestMain.h"
#include "users/ProgressReport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>

using namespace ql;

namespace {

// The 16 marks as the grid shows them, newest first: 'x' correct, '.' not.
QString marksOf(const ReportRow& r)
{
    // Mark i reads bit i of the history through r.mark, so the string's first character is the
    // newest answer, and it is always kReportMarks characters long whatever the row holds.
    QString s;
    for (int i = 0; i < kReportMarks; ++i)
        s += r.mark(i) ? QLatin1Char('x') : QLatin1Char('.');
    return s;
}

// Builds n cards numbered 1 to n, with sides "palabra i" and "word i", all in the lists of
// listBits (list 1 when left out). LastCardNo is set to n so the store agrees with its highest
// card number. Histories stay as CardRecord gives them; each test writes only the slots it needs.
CardStore cards(int n, uint32_t listBits = 1)
{
    CardStore st;
    for (int i = 0; i < n; ++i) {
        CardRecord c;
        c.CardNo = static_cast<uint32_t>(i + 1);
        c.ListBits = listBits;
        setField(c.Side1, "palabra " + std::to_string(i + 1));
        setField(c.Side2, "word " + std::to_string(i + 1));
        st.Cards.push_back(c);
    }
    st.LastCardNo = static_cast<uint32_t>(n);
    return st;
}

// Reads a whole file for byte-for-byte comparisons. A file that cannot be opened, such as a
// missing one, reads as an empty array.
QByteArray bytesOf(const std::filesystem::path& path)
{
    QFile f(QString::fromStdString(path.string()));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A program folder whose open card file "Spain" has cards and a statistics file
// for account 2.
struct StatsFolder {
    // QTemporaryDir deletes the folder and every file written under it when the fixture is
    // destroyed, so each test starts from an empty program folder.
    QTemporaryDir dir;
    Study study;
    std::filesystem::path file;
    // n sets how many cards the open card file has, three when left out. Only the UserList folder
    // goes to disk here: tests that need account 2's statistics call writeFile, and the tests of a
    // missing file rely on it not existing.
    explicit StatsFolder(int n = 3)
    {
        study.ProgramFolder = dir.path().toStdString();
        std::filesystem::create_directories(study.ProgramFolder / "UserList");
        study.store = cards(n);
        study.store.CardFileName = "Spain";
        file = statsPath(study.ProgramFolder, "Spain", 2);
    }
    // Writes account 2's file from the cards as they are now.
    void writeFile(uint32_t activeLists = 5) { QVERIFY(saveStats(file, study.store, activeLists)); }
};

} // namespace

// Each slot that has a _data twin is run by QTest once for every row of that table.
class TestProgressReport : public QObject {
    Q_OBJECT
private slots:
    // ---- one card

    void marksAndCounts_data()
    {
        // In each row, cor and tries make the Known-List rule, and the remaining columns are what
        // reportRow must give for the history.
        QTest::addColumn<uint32_t>("history");
        QTest::addColumn<int>("cor");
        QTest::addColumn<int>("tries");
        QTest::addColumn<QString>("marks");
        QTest::addColumn<int>("correct");
        QTest::addColumn<int>("attempts");
        QTest::addColumn<int>("percent");
        QTest::addColumn<bool>("known");
        // Newest answer in bit 0.
        QTest::newRow("correct, wrong, correct") << 0b101u << 4 << 6 << QStringLiteral("x.x.............") << 2 << 3
                                                 << 66 << false;
        // 0b101011 has bits 0, 1, 3 and 5 set, so 4 of the newest 6 answers are correct, meeting
        // Cor 4 within Try 6. Attempts run up to the highest set bit, bit 5, giving 6, and 400/6
        // gives 66.
        QTest::newRow("4 of the newest 6 with Try 6, Cor 4")
            << 0b101011u << 4 << 6 << QStringLiteral("xx.x.x..........") << 4 << 6 << 66 << true;
        // Attempts count up to the oldest correct answer, bit 10, so 5 correct in 11 tries gives
        // 500/11 = 45. None of the five falls among the newest 6, so Cor 4 is not met.
        QTest::newRow("5 correct, all older than the 6th")
            << 0b11111000000u << 4 << 6 << QStringLiteral("......xxxxx.....") << 5 << 11 << 45 << false;
        QTest::newRow("no history") << 0u << 4 << 6 << QStringLiteral("................") << 0 << 0 << 0 << false;
        QTest::newRow("only the newest, correct") << 1u << 4 << 6 << QStringLiteral("x...............") << 1 << 1
                                                  << 100 << false;
        // Bit 15 is the oldest answer shown: 1 correct in 16 tries, and 100/16 = 6.25 drops to 6.
        QTest::newRow("only the oldest shown, correct")
            << 0x8000u << 4 << 6 << QStringLiteral("...............x") << 1 << 16 << 6 << false;
        QTest::newRow("16 correct") << 0xFFFFu << 4 << 6 << QStringLiteral("xxxxxxxxxxxxxxxx") << 16 << 16 << 100
                                    << true;
        // Bits 16 and up lie beyond the 16 shown marks and count toward nothing, so the row reads
        // like an empty history.
        QTest::newRow("older answers are not shown")
            << 0xFFFF0000u << 4 << 6 << QStringLiteral("................") << 0 << 0 << 0 << false;
        QTest::newRow("3 of 3 with Try 3, Cor 3") << 0b111u << 3 << 3 << QStringLiteral("xxx.............") << 3 << 3
                                                  << 100 << true;
        // Under Try 3 only the newest 3 answers are judged. Bits 0 and 1 are set and bit 2 is not,
        // so 2 of 3 miss Cor 3. Bit 3 still counts in the totals, giving 3 of 4, 75 percent.
        QTest::newRow("3 of the newest 4 with Try 3, Cor 3")
            << 0b1011u << 3 << 3 << QStringLiteral("xx.x............") << 3 << 4 << 75 << false;
        // Bits 0, 4 and 15 are set. The oldest makes 16 attempts, and 300/16 = 18.75 gives 18.
        // With Try 16 the window covers every shown mark, so those 3 meet Cor 3.
        QTest::newRow("Try 16 takes every shown answer")
            << 0b1000000000010001u << 3 << 16 << QStringLiteral("x...x..........x") << 3 << 16 << 18 << true;
    }
    void marksAndCounts()
    {
        QFETCH(uint32_t, history);
        QFETCH(int, cor);
        QFETCH(int, tries);
        QFETCH(QString, marks);
        QFETCH(int, correct);
        QFETCH(int, attempts);
        QFETCH(int, percent);
        QFETCH(bool, known);
        KnownRule rule;
        rule.Cor = cor;
        rule.Try = tries;
        // The rule is built from the row's own cor and tries, not from KnownRule's defaults, so
        // each case states the window it is judged in.
        const ReportRow r = reportRow(history, rule);
        QCOMPARE(marksOf(r), marks);
        QCOMPARE(r.correct, correct);
        QCOMPARE(r.attempts, attempts);
        QCOMPARE(r.percent, percent);
        QCOMPARE(r.known, known);
    }

    // The percentage is correct*100/attempts with the fraction dropped, never rounded, and it is 0
    // when attempts is 0.
    void percentFollowsTheIntegerFormula_data()
    {
        QTest::addColumn<int>("correct");
        QTest::addColumn<int>("attempts");
        QTest::addColumn<int>("percent");
        QTest::newRow("none tried") << 0 << 0 << 0;
        QTest::newRow("2 of 3") << 2 << 3 << 66;         // 66.7: the tenths are dropped
        QTest::newRow("1 of 8") << 1 << 8 << 12;         // 12.5
        QTest::newRow("5 of 8") << 5 << 8 << 62;         // 62.5
        QTest::newRow("199 of 200") << 199 << 200 << 99; // 99.5
        QTest::newRow("1 of 3") << 1 << 3 << 33;
        // 160000*100 still fits an int, so a large total gives 100.
        QTest::newRow("a full chart") << 160000 << 160000 << 100;
    }
    void percentFollowsTheIntegerFormula()
    {
        QFETCH(int, correct);
        QFETCH(int, attempts);
        QFETCH(int, percent);
        QCOMPARE(reportPercent(correct, attempts), percent);
    }

    // ---- the chart

    void chartTakesTheListsCardsInTableOrder()
    {
        // All six cards start in list 1. The lines below move cards 1, 3 and 4, so list 4 (bit 8)
        // holds only cards 3 and 4, and list 1 keeps cards 0, 2 and 5.
        CardStore st = cards(6);
        st.Cards[1].ListBits = 2;          // another list
        st.Cards[3].ListBits = 2 | 8;      // list 4 and another
        st.Cards[4].ListBits = 0x80000008; // list 4 and list 32
        st.Cards[0].History[4] = 0b101;    // 2 of 3
        st.Cards[3].History[4] = 0b1111;   // 4 of 4, known
        st.Cards[4].History[4] = 0b1;      // 1 of 1
        st.Cards[4].History[5] = 0xFFFF;   // another slot
        KnownRule rule;
        ReportChart chart;
        // The second argument is the active-list mask and the third the history slot: mask 8 picks
        // cards 3 and 4, and slot 4 is read. Their rows add up to 4 of 4 plus 1 of 1, so 5 of 5
        // and 100 percent. Only card 3 is known, and card 4's slot 5 is never read.
        FillReport(st, 8, 4, rule, chart);
        QCOMPARE(chart.ReportRows, (std::vector<int>{3, 4}));
        QCOMPARE(chart.totals.correct, 5);
        QCOMPARE(chart.totals.attempts, 5);
        QCOMPARE(chart.totals.percent, 100);
        QCOMPARE(chart.totals.known, 1);
        // Two card rows still make a chart of kReportDataRows rows. cardAt maps a chart row to its
        // card's index in the store, and rows past the cards give -1.
        QCOMPARE(chart.dataRows(), kReportDataRows);
        QCOMPARE(chart.cardAt(1), 4);
        QCOMPARE(chart.cardAt(2), -1); // a blank row

        // Refilling the same chart with mask 1 replaces its rows and totals: cards 0, 2 and 5 in
        // table order. Card 0's 2 of 3 alone makes 66 percent, with nothing known.
        FillReport(st, 1, 4, rule, chart);
        QCOMPARE(chart.ReportRows, (std::vector<int>{0, 2, 5}));
        QCOMPARE(chart.totals.correct, 2);
        QCOMPARE(chart.totals.attempts, 3);
        QCOMPARE(chart.totals.percent, 66);
        QCOMPARE(chart.totals.known, 0);
    }

    void chartGrowsPastTwentyRows()
    {
        ReportChart chart;
        // 25 cards give 25 rows, more than the kReportDataRows minimum. Refilling from an empty
        // store drops back to that minimum, with no card rows and a 0 percent total.
        FillReport(cards(25), 1, 0, KnownRule{}, chart);
        QCOMPARE(chart.dataRows(), 25);
        FillReport(cards(0), 1, 0, KnownRule{}, chart);
        QCOMPARE(chart.dataRows(), kReportDataRows);
        QVERIFY(chart.rows.empty());
        QCOMPARE(chart.totals.percent, 0);
    }

    void slotOutsideTheEightIsTakenAsTheNearest()
    {
        CardStore st = cards(1);
        st.Cards[0].History[7] = 1;
        st.Cards[0].History[8] = 0xFFFF; // slots 8-10 are carried, never shown
        ReportChart chart;
        // Slot 12 lies past the eight shown slots and is taken as slot 7, so card 0's single
        // correct answer there counts. Slot 8's full history never reaches the totals.
        FillReport(st, 1, 12, KnownRule{}, chart);
        QCOMPARE(chart.slot, 7);
        QCOMPARE(chart.totals.correct, 1);
        // A negative slot is taken as slot 0, which holds nothing for this card.
        FillReport(st, 1, -3, KnownRule{}, chart);
        QCOMPARE(chart.slot, 0);
        QCOMPARE(chart.totals.correct, 0);
    }

    void highestActiveList_data()
    {
        QTest::addColumn<uint32_t>("active");
        QTest::addColumn<int>("list");
        // highestList gives the zero-based index of the highest set bit: 6 has bits 1 and 2,
        // giving 2, and 0x80000001 gives 31. An empty mask gives 0, list 1.
        QTest::newRow("list 1") << 1u << 0;
        QTest::newRow("lists 2 and 3") << 6u << 2;
        QTest::newRow("lists 1 and 32") << 0x80000001u << 31;
        QTest::newRow("none active") << 0u << 0;
    }
    void highestActiveList()
    {
        QFETCH(uint32_t, active);
        QFETCH(int, list);
        QCOMPARE(highestList(active), list);
    }

    // ---- clearing and restoring

    void zeroCardThenRestoreCardGivesTheHistoryBack()
    {
        // Card 1 has history in slots 2 and 3. The backup is taken before any clear, so it holds
        // what Restore gives back.
        CardStore st = cards(3);
        st.Cards[1].History[2] = 0b1101;
        st.Cards[1].History[3] = 0b1; // another slot stays
        HistoryBackup backup;
        backup.take(st);
        ReportChart chart;
        FillReport(st, 1, 2, KnownRule{}, chart);

        // The last argument is a chart row. With all three cards in list 1, row 1 is card 1, and a
        // row with history offers Zero.
        QCOMPARE(cardAction(st, chart, backup, 1), CardAction::Zero);
        QVERIFY(zeroOrRestoreCard(st, chart, backup, 1));
        QCOMPARE(st.Cards[1].History[2], 0u);
        QCOMPARE(st.Cards[1].History[3], 1u);
        QVERIFY(backup.changed(st));
        // The chart is refilled after the change and before asking again. A cleared row whose
        // backup still holds history offers Restore.
        FillReport(st, 1, 2, KnownRule{}, chart);
        QCOMPARE(cardAction(st, chart, backup, 1), CardAction::Restore);

        // The same call restores when the row's history is zero and the backup's is not.
        // Afterwards the store matches the backup again, so the row offers Zero once more.
        QVERIFY(zeroOrRestoreCard(st, chart, backup, 1));
        QCOMPARE(st.Cards[1].History[2], 0b1101u);
        QVERIFY(!backup.changed(st));
        QCOMPARE(cardAction(st, chart, backup, 1), CardAction::Zero);

        // A card that never had a history, and a blank row, allow nothing.
        QCOMPARE(cardAction(st, chart, backup, 0), CardAction::None);
        // Row 5 is past the three cards and -1 comes before the first row, so both are refused.
        QCOMPARE(cardAction(st, chart, backup, 5), CardAction::None);
        QVERIFY(!zeroOrRestoreCard(st, chart, backup, 5));
        QVERIFY(!zeroOrRestoreCard(st, chart, backup, -1));
    }

    void zeroChartAndRestoreChartTouchOnlyTheChart()
    {
        // Cards 0 to 2 stay in list 1 and card 3 moves to list 2. Every card gets history in slot
        // 4, the slot charted, and in slot 5, which is not charted.
        CardStore st = cards(4);
        st.Cards[3].ListBits = 2;
        for (CardRecord& c : st.Cards) {
            c.History[4] = 0b11;
            c.History[5] = 0b10;
        }
        HistoryBackup backup;
        backup.take(st);
        ReportChart chart;
        FillReport(st, 1, 4, KnownRule{}, chart);
        // Every charted row holds history and nothing differs from the backup, so only Zero Chart
        // and Zero for the selected row 0 are offered.
        ReportButtons b = reportButtons(st, chart, backup, 0);
        QVERIFY(b.zeroChart);
        QVERIFY(!b.restoreChart);
        QCOMPARE(b.card, CardAction::Zero);

        // zeroChart clears the charted slot of the chart's cards only, so slot 5 and card 3 keep
        // their values.
        zeroChart(st, chart);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(st.Cards[size_t(i)].History[4], 0u);
            QCOMPARE(st.Cards[size_t(i)].History[5], 0b10u);
        }
        QCOMPARE(st.Cards[3].History[4], 0b11u); // not in the list shown
        FillReport(st, 1, 4, KnownRule{}, chart);
        QCOMPARE(chart.totals.attempts, 0);
        // With the chart's attempts at 0 there is nothing to clear, and the difference from the
        // backup turns on both restores.
        b = reportButtons(st, chart, backup, 0);
        QVERIFY(!b.zeroChart);
        QVERIFY(b.restoreChart);
        QCOMPARE(b.card, CardAction::Restore);

        // restoreChart copies the backup's slot back into the chart's cards. Card 3 was never
        // touched, so the whole store matches the backup again.
        restoreChart(st, chart, backup);
        QVERIFY(!backup.changed(st));
        FillReport(st, 1, 4, KnownRule{}, chart);
        b = reportButtons(st, chart, backup, 0);
        QVERIFY(b.zeroChart);
        QVERIFY(!b.restoreChart);
    }

    void emptyChartAllowsNothing()
    {
        CardStore st = cards(2);
        HistoryBackup backup;
        backup.take(st);
        ReportChart chart;
        // Slot 0 is empty on these cards, so the totals are empty, and with the backup unchanged
        // every button stays off.
        FillReport(st, 1, 0, KnownRule{}, chart);
        const ReportButtons b = reportButtons(st, chart, backup, 0);
        QVERIFY(!b.zeroChart);
        QVERIFY(!b.restoreChart);
        QCOMPARE(b.card, CardAction::None);
    }

    void backupSeesEverySlotShownButNotTheOthers()
    {
        // The backup covers the shown slots 0 to 7. Slot 8 and above can change without the backup
        // noticing.
        CardStore st = cards(2);
        HistoryBackup backup;
        backup.take(st);
        st.Cards[1].History[8] = 5; // a slot the report never shows
        QVERIFY(!backup.changed(st));
        st.Cards[1].History[7] = 5;
        QVERIFY(backup.changed(st));
        // at returns the backup's value, still 0 for a slot changed after take. A card index or
        // slot out of range also gives 0.
        QCOMPARE(backup.at(1, 7), 0u);
        QCOMPARE(backup.at(9, 0), 0u); // no such card
        QCOMPARE(backup.at(0, 8), 0u); // no such slot
        st.Cards[1].History[7] = 0;
        // With slot 7 set back, only the card count differs, and changed still reports it.
        st.Cards.pop_back();
        QVERIFY(backup.changed(st)); // the cards themselves changed
    }

    void aChartOfCardsThatAreGoneDoesNothing()
    {
        CardStore st = cards(3);
        st.Cards[2].History[0] = 1;
        HistoryBackup backup;
        backup.take(st);
        ReportChart chart;
        FillReport(st, 1, 0, KnownRule{}, chart);
        // Chart row 2 now points past the store. The buttons, the card action and both chart
        // functions find no card there, Zero Chart stays off, and the store keeps its single card.
        st.Cards.resize(1); // the table shrank under the chart
        const ReportButtons b = reportButtons(st, chart, backup, 2);
        QVERIFY(!b.zeroChart);
        QCOMPARE(b.card, CardAction::None);
        QVERIFY(!zeroOrRestoreCard(st, chart, backup, 2));
        zeroChart(st, chart);
        restoreChart(st, chart, backup);
        QCOMPARE(st.cardCount(), 1);
    }

    // ---- texts

    void fitNumberTakesTheWidestThatFits_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<QString>("text");
        // Every character 4 pixels wide.
        QTest::newRow("4 characters in 16 px") << 5 << 16 << QStringLiteral("   5");
        QTest::newRow("7 characters in 30 px") << 100 << 30 << QStringLiteral("    100");
        QTest::newRow("5 characters in 22 px") << 66 << 22 << QStringLiteral("   66");
        // 3 px fits no character at all, and the text still takes two places: one blank and the
        // digit.
        QTest::newRow("nothing fits: two places") << 7 << 3 << QStringLiteral(" 7");
        // Six digits need 24 px, more than 16, and the number is still kept whole, with no blanks.
        QTest::newRow("a wide number stays whole") << 123456 << 16 << QStringLiteral("123456");
        // The minus sign counts as a character: 12 px fits 3, so one blank goes before -3.
        QTest::newRow("negative") << -3 << 12 << QStringLiteral(" -3");
    }
    void fitNumberTakesTheWidestThatFits()
    {
        QFETCH(int, value);
        QFETCH(int, pixels);
        QFETCH(QString, text);
        // The measurer gets the whole candidate string, blanks included, so the padding follows
        // only the widths it reports.
        const std::string fitted = FitNumber(value, pixels, [](std::string_view s) { return int(s.size()) * 4; });
        QCOMPARE(QString::fromStdString(fitted), text);
    }

    void fitNumberMeasuresBlanksAsTheFontDoes()
    {
        // A font whose blanks are narrow takes more of them.
        auto width = [](std::string_view s) {
            int w = 0;
            for (char c : s)
                w += c == ' ' ? 2 : 6;
            return w;
        };
        // With digits at 6 px and blanks at 2 px, "  12" measures 2*2+12 = 16 and fills 16 px.
        // Five blanks make 10+12 = 22 for 22 px, and one more blank would be too wide in either
        // case.
        QCOMPARE(QString::fromStdString(FitNumber(12, 16, width)), QStringLiteral("  12"));
        QCOMPARE(QString::fromStdString(FitNumber(12, 22, width)), QStringLiteral("     12"));
    }

    void captions()
    {
        // Slots come in pairs by activity, using three-letter language names: an even slot reads
        // first language to second and an odd slot the reverse. Slots 6 and 7 name the conjugation
        // side and do not use the languages passed.
        QCOMPARE(QString::fromStdString(historyCaption(0, Spanish, English)), QStringLiteral("UnScrm Spn to Eng"));
        QCOMPARE(QString::fromStdString(historyCaption(1, Spanish, English)), QStringLiteral("UnScrm Eng to Spn"));
        QCOMPARE(QString::fromStdString(historyCaption(2, French, German)), QStringLiteral("PopUp Frn to Ger"));
        QCOMPARE(QString::fromStdString(historyCaption(3, French, German)), QStringLiteral("PopUp Ger to Frn"));
        QCOMPARE(QString::fromStdString(historyCaption(4, Italian, English)), QStringLiteral("Flash Itn to Eng"));
        QCOMPARE(QString::fromStdString(historyCaption(5, Italian, English)), QStringLiteral("Flash Eng to Itn"));
        QCOMPARE(QString::fromStdString(historyCaption(6, Italian, English)), QStringLiteral("Conjugate Spanish"));
        QCOMPARE(QString::fromStdString(historyCaption(7, Italian, English)), QStringLiteral("Conjugate English"));
        // A damaged language code reads as English.
        QCOMPARE(QString::fromStdString(historyCaption(4, 99, -1)), QStringLiteral("Flash Eng to Eng"));
        // sideCaption puts leading blanks before the language name, as the grid header shows it.
        QCOMPARE(QString::fromStdString(sideCaption(Spanish)), QStringLiteral("         Spanish Side"));
        QString answers;
        // markCaption gives the last digit of the answer's number, so marks 10 to 16 read 0 to 6.
        for (int i = 1; i <= kReportMarks; ++i)
            answers += QString::fromStdString(markCaption(i));
        QCOMPARE(answers, QStringLiteral("1234567890123456"));
    }

    // ---- the viewed account's file

    void savedStatisticsKeepTheHeaderAndEndWithTheCards()
    {
        // Five cards: card 1 gets slot 4 history, card 2 gets a private-list bit and OffBits, and
        // account 2's file is written with active lists 5.
        StatsFolder f(5);
        f.study.store.Cards[1].History[4] = 0b111;
        f.study.store.Cards[2].ListBits |= 0x02000000; // a private list
        f.study.store.Cards[2].OffBits = 0x10;
        f.writeFile(5);
        const QByteArray before = bytesOf(f.file);

        // Two cards fewer, one cleared history, other active lists in memory.
        f.study.store.Cards.resize(3);
        f.study.store.Cards[1].History[4] = 0;
        f.study.ActiveLists = 1u << 7;
        // SaveViewedStats keeps the file's header, so the stored active lists stay 5 even though
        // memory now holds bit 7. The records are rewritten from the three cards now in memory.
        const ViewedStatsResult r = SaveViewedStats(f.study, 2);
        QVERIFY(r.saved());
        QCOMPARE(r.path, f.file);
        const QByteArray after = bytesOf(f.file);
        // The file is cut to exactly one header plus one record per card now held.
        QCOMPARE(after.size(), kStatsHeaderSize + 3 * kStatsRecordSize);
        QCOMPARE(after.left(kStatsHeaderSize), before.left(kStatsHeaderSize));

        CardStore reread = cards(3);
        uint32_t active = 0;
        // Reading back shows that the clear reached the file and that card 2's private-list bit
        // and OffBits came through the save unchanged.
        QCOMPARE(loadStats(f.file, 2, reread, active), StatsLoadStatus::Loaded);
        QCOMPARE(active, 5u);
        QCOMPARE(reread.Cards[1].History[4], 0u);
        QCOMPARE(reread.Cards[2].ListBits & kPrivateListMask, 0x02000000u);
        QCOMPARE(reread.Cards[2].OffBits, uint8_t(0x10));
    }

    void theFileOfTheGivenAccountIsWritten()
    {
        StatsFolder f(2);
        f.writeFile();
        const auto other = statsPath(f.study.ProgramFolder, "Spain", 3);
        QVERIFY(saveStats(other, f.study.store, 1));
        const QByteArray otherBefore = bytesOf(other);
        // With CurrentAccount at 3, the save follows the account number passed in, not the
        // logged-in one.
        f.study.CurrentAccount = 3; // the viewed account is not the one logged in
        f.study.store.Cards[0].History[0] = 0xF;
        QVERIFY(SaveViewedStats(f.study, 2).saved());
        // Account 3's file keeps every byte, while account 2's file gets the new history.
        QCOMPARE(bytesOf(other), otherBefore);
        CardStore reread = cards(2);
        uint32_t active = 0;
        loadStats(f.file, 2, reread, active);
        QCOMPARE(reread.Cards[0].History[0], 0xFu);
    }

    void aMissingFileIsNotCreated()
    {
        StatsFolder f;
        // No file was written for account 2, so the save reports Missing with an error and does
        // not create one.
        const ViewedStatsResult r = SaveViewedStats(f.study, 2);
        QCOMPARE(r.status, ViewedStatsStatus::Missing);
        QVERIFY(r.error);
        QVERIFY(!std::filesystem::exists(f.file));
    }

    void aReadOnlyFileStaysAsItIs()
    {
        StatsFolder f;
        f.writeFile();
        const QByteArray before = bytesOf(f.file);
        // The permissions are replaced by read-only ones, so the save reports ReadOnly and leaves
        // the bytes as they were.
        std::filesystem::permissions(f.file, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
        f.study.store.Cards[0].History[0] = 0xFF;
        const ViewedStatsResult r = SaveViewedStats(f.study, 2);
        QCOMPARE(r.status, ViewedStatsStatus::ReadOnly);
        QCOMPARE(bytesOf(f.file), before);
        std::filesystem::permissions(f.file, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
    }

    void aFileWithoutAWholeHeaderStaysAsItIs()
    {
        StatsFolder f;
        QFile file(QString::fromStdString(f.file.string()));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // 100 bytes is less than a whole header, so the save reports Damaged and leaves the bytes
        // as they are.
        file.write(QByteArray(100, 'x'));
        file.close();
        const ViewedStatsResult r = SaveViewedStats(f.study, 2);
        QCOMPARE(r.status, ViewedStatsStatus::Damaged);
        QCOMPARE(bytesOf(f.file), QByteArray(100, 'x'));
    }

    void aFolderInThePlaceOfTheFileFails()
    {
        StatsFolder f;
        // A folder at the file's path cannot be written as a file: the save fails and the folder
        // stays.
        std::filesystem::create_directories(f.file);
        const ViewedStatsResult r = SaveViewedStats(f.study, 2);
        QVERIFY(!r.saved());
        QVERIFY(std::filesystem::is_directory(f.file));
    }

    void aCardFileNameThatLeavesTheFolderWritesNothing()
    {
        StatsFolder f;
        // A card file name that climbs above the program folder, and a negative account, both
        // report Missing.
        f.study.store.CardFileName = "../Spain";
        QCOMPARE(SaveViewedStats(f.study, 2).status, ViewedStatsStatus::Missing);
        QCOMPARE(SaveViewedStats(f.study, -1).status, ViewedStatsStatus::Missing);
    }
};

QL_CORE_TEST_MAIN(TestProgressReport)
#include "tst_progressreport.moc"
