// The PopUp cycle without a window: every (state, event) pair, and whole runs
// on a virtual clock with a scripted speech server.
#include "drills/PopUpMachine.h"
#include "support/TestMain.h"

#include <QStringList>
#include <QTest>

#include <algorithm>
#include <string>
#include <vector>

using namespace ql;

namespace {

// Drives a machine on a virtual clock. The speech server is scripted: a spoken
// side takes `speechMs` to finish and then reports its request id.
struct Harness {
    PopUpMachine m;
    // Virtual time in milliseconds; it moves only inside runUntil, so actions applied between runs
    // all happen at the same instant.
    long now = 0;      // milliseconds
    // Absolute time the one timer fires, or -1 when it is off; a new StartTimer replaces any
    // pending one, so at most one timer is ever pending.
    long timerDue = -1;
    // Request ids start at 1 and only grow, so the newest speech always has the largest id.
    long nextRequest = 1;
    // Id of the most recent speak(); runUntil passes it to speechFinished as the current request,
    // so a report for any earlier id can be told apart.
    long lastSpeak = 0;
    // Read only by the harness: ShowFront speaks when this is above 0, whatever the machine's
    // settings say.
    int frontTimes = 2;   // times the front is spoken (0 = not spoken)
    // Every spoken side lasts this long; with the default 700, a front shown at 100 reports its
    // end at 800.
    int speechMs = 700;
    struct Speech {
        long due;
        long id;
    };
    // Pending speech ends in no particular order; runUntil picks the earliest due one each time.
    std::vector<Speech> speeches;
    // One entry per RecordTry action, in the order they came.
    std::vector<int> recorded; // 1 correct, 0 not
    // Every shown side, hide and recorded answer with the virtual time it happened, in order;
    // when() searches it.
    std::vector<std::pair<long, std::string>> log;
    bool visible = false;
    // Value of the last DrawCard action, 0 until one arrives.
    int drawn = 0;

    // Queues the end of a spoken side: at now 100 with speechMs 700 it is due at 800 and carries
    // the next id.
    void speak()
    {
        const long id = nextRequest++;
        lastSpeak = id;
        speeches.push_back({now + speechMs, id});
    }

    // Plays the machine's actions in list order, so a StopTimer followed by a StartTimer in one
    // list leaves the timer running.
    void apply(const PopUpActions& actions)
    {
        for (const PopUpAction& a : actions) {
            switch (a.act) {
            // The action's value is an interval, turned here into an absolute due time; StartTimer
            // 3000 at 100 fires at 3100.
            case PopUpAct::StartTimer: timerDue = now + a.value; break;
            case PopUpAct::StopTimer: timerDue = -1; break;
            case PopUpAct::ShowWindow: visible = true; break;
            case PopUpAct::HideWindow: visible = false; log.emplace_back(now, "hide"); break;
            case PopUpAct::DrawCard: drawn = a.value; break;
            case PopUpAct::ShowFront:
                log.emplace_back(now, "front");
                // The front speaks only when frontTimes is above 0; with 0 no speech end is ever
                // reported for it.
                if (frontTimes > 0)
                    speak();
                break;
            case PopUpAct::ShowReverse:
                log.emplace_back(now, "reverse");
                // The reverse follows the machine's own reverseTimes setting instead of a harness
                // field.
                if (m.settings.reverseTimes > 0)
                    speak();
                break;
            // Drops every pending speech end, so speechFinished is never called for requests that
            // were stopped.
            case PopUpAct::StopSpeech: speeches.clear(); break; // stopped requests report nothing we wait for
            case PopUpAct::RecordTry:
                // The value is 1 for a correct answer and 0 otherwise; the log gets the matching
                // word.
                recorded.push_back(a.value);
                log.emplace_back(now, a.value ? "correct" : "wrong");
                break;
            // Other actions change nothing the checks look at.
            default: break;
            }
        }
    }

    // Runs the clock up to `t`, firing the timer and the speech ends as they come.
    void runUntil(long t)
    {
        // Each pass handles the earliest of the timer and the speech ends, until nothing is due at
        // or before t.
        for (;;) {
            long next = timerDue;
            auto speech = std::min_element(speeches.begin(), speeches.end(),
                                           [](const Speech& a, const Speech& b) { return a.due < b.due; });
            // A speech goes first only when strictly earlier than the timer, so on equal times the
            // timer fires first.
            const bool speechFirst = speech != speeches.end() && (next < 0 || speech->due < next);
            if (speechFirst)
                next = speech->due;
            // Nothing pending, or the next event lies past t: stop without handling it.
            if (next < 0 || next > t)
                break;
            // The clock jumps to the event before the machine reacts, so timers and speeches it
            // starts count from that moment.
            now = next;
            if (speechFirst) {
                // The id is copied before erase, which invalidates the iterator.
                const long id = speech->id;
                speeches.erase(speech);
                // Reports the finished id against the newest request; an older speech ending after
                // a newer one has started is passed with a smaller id.
                apply(m.speechFinished(id, lastSpeak));
            } else {
                // The timer is cleared before firing, so a StartTimer among the actions timerFired
                // returns survives; clearing it afterwards would cancel that restart.
                timerDue = -1;
                apply(m.timerFired());
            }
        }
        // The clock ends exactly at t even when nothing fired, so later actions start from t.
        now = t;
    }

    // Returns the time of the nth (counting from 0) log entry named what, or -1; nth is
    // decremented only on matching entries because of the short-circuit &&.
    long when(const std::string& what, int nth = 0) const
    {
        for (const auto& [t, e] : log)
            if (e == what && nth-- == 0)
                return t;
        return -1;
    }
};

// Turns one event name from the table into a machine call and applies its actions. speechNew
// reports id 10 with 10 current and speechOld reports 9 with 10 current; skip passes true and
// skipHidden false.
void send(Harness& h, const QString& event)
{
    // Short alias so each branch reads as one call.
    PopUpMachine& m = h.m;
    if (event == QLatin1String("timer"))
        h.apply(m.timerFired());
    else if (event == QLatin1String("advance"))
        h.apply(m.advance());
    else if (event == QLatin1String("speechNew"))
        h.apply(m.speechFinished(10, 10));
    else if (event == QLatin1String("speechOld"))
        h.apply(m.speechFinished(9, 10));
    else if (event == QLatin1String("wrong"))
        h.apply(m.wrong());
    else if (event == QLatin1String("skip"))
        h.apply(m.skip(true));
    else if (event == QLatin1String("skipHidden"))
        h.apply(m.skip(false));
    else if (event == QLatin1String("show"))
        h.apply(m.show());
    else if (event == QLatin1String("pause"))
        h.apply(m.pause());
    else if (event == QLatin1String("stop"))
        h.apply(m.stop());
    else
        QFAIL(qPrintable(QStringLiteral("unknown event ") + event));
}

} // namespace

// Checks the machine one step at a time from forced states, and in whole runs on the virtual clock
// of Harness.
class TestPopUpMachine : public QObject {
    Q_OBJECT
private slots:
    // Each row sets the settings, forces a starting state (0–4 or the paused 9), sends events and
    // expects a state, at most one recorded answer and the timer interval left running.
    void transitions_data()
    {
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<bool>("reverseOnly");
        QTest::addColumn<int>("reverseTimes");
        QTest::addColumn<int>("between");
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("wrongMarked");
        QTest::addColumn<QString>("events"); // comma-separated
        QTest::addColumn<int>("newState");
        QTest::addColumn<int>("recorded"); // -1 nothing, 0 not correct, 1 correct
        QTest::addColumn<int>("timer");    // -1 off, else the interval it runs with

        // Before 3 s, after 4 s throughout.
        // clang-format off
        //                                                  auto   revOnly rev  betw st  wrong  events          new rec  timer
        QTest::newRow("0 timer, automatic, both sides")   << true  << false << 0 << 45 << 0 << false << "timer"     << 2 << -1 << 3000;
        // With only the reverse in use the timer goes to state 1 and starts no timer, unlike the
        // 3000 ms wait of state 2 above.
        QTest::newRow("0 timer, automatic, reverse only") << true  << true  << 0 << 45 << 0 << false << "timer"     << 1 << -1 << -1;
        QTest::newRow("0 timer, manual, both sides")      << false << false << 0 << 45 << 0 << false << "timer"     << 2 << -1 << -1;
        QTest::newRow("0 timer, manual, reverse only")    << false << true  << 0 << 45 << 0 << false << "timer"     << 1 << -1 << -1;
        QTest::newRow("1 timer does nothing")             << true  << true  << 0 << 45 << 1 << false << "timer"     << 1 << -1 << -1;
        QTest::newRow("1 speech ended, automatic")        << true  << true  << 0 << 45 << 1 << false << "speechNew" << 2 << -1 << 3000;
        // Id 9 is older than the current 10, so the machine stays in 1.
        QTest::newRow("1 older speech ignored")           << true  << true  << 0 << 45 << 1 << false << "speechOld" << 1 << -1 << -1;
        QTest::newRow("1 speech ended, manual")           << false << true  << 0 << 45 << 1 << false << "speechNew" << 2 << -1 << -1;
        // With reverseTimes 0 the reverse is not spoken: state 4 and the 4000 ms wait start at
        // once.
        QTest::newRow("2 timer, reverse not spoken")      << true  << false << 0 << 45 << 2 << false << "timer"     << 4 << -1 << 4000;
        // With the reverse spoken the machine waits in 3 for its speech end and starts no timer.
        QTest::newRow("2 timer, reverse spoken")          << true  << false << 2 << 45 << 2 << false << "timer"     << 3 << -1 << -1;
        QTest::newRow("2 speech ignored")                 << true  << false << 2 << 45 << 2 << false << "speechNew" << 2 << -1 << -1;
        QTest::newRow("3 timer does nothing")             << true  << false << 2 << 45 << 3 << false << "timer"     << 3 << -1 << -1;
        QTest::newRow("3 speech ended, automatic")        << true  << false << 2 << 45 << 3 << false << "speechNew" << 4 << -1 << 4000;
        QTest::newRow("3 speech ended, manual")           << false << false << 2 << 45 << 3 << false << "speechNew" << 4 << -1 << -1;
        QTest::newRow("3 older speech ignored")           << true  << false << 2 << 45 << 3 << false << "speechOld" << 3 << -1 << -1;
        // The gap of 45 s gives 45 * 1000 + 100 = 45100 ms; a marked wrong records 0 in the next
        // row instead of 1.
        QTest::newRow("4 timer records correct")          << true  << false << 0 << 45 << 4 << false << "timer"     << 0 <<  1 << 45100;
        QTest::newRow("4 timer records wrong")            << true  << false << 0 << 45 << 4 << true  << "timer"     << 0 <<  0 << 45100;
        // A gap of 29 s, below 30, gives a 1000 ms timer instead of 29100.
        QTest::newRow("4 timer, short gap")               << true  << false << 0 << 29 << 4 << false << "timer"     << 0 <<  1 << 1000;
        // At exactly 30 the long form applies: 30 * 1000 + 100 = 30100.
        QTest::newRow("4 timer, gap of 30")               << true  << false << 0 << 30 << 4 << false << "timer"     << 0 <<  1 << 30100;
        QTest::newRow("9 timer does nothing")             << true  << false << 0 << 45 << 9 << false << "timer"     << 9 << -1 << -1;
        QTest::newRow("9 speech ignored")                 << true  << false << 0 << 45 << 9 << false << "speechNew" << 9 << -1 << -1;
        QTest::newRow("advance from 0 does nothing")      << true  << false << 0 << 45 << 0 << false << "advance"   << 0 << -1 << -1;
        QTest::newRow("automatic wrong goes on")          << true  << true  << 0 << 45 << 1 << false << "wrong"     << 1 << -1 << -1;
        // The wrong is only marked in automatic mode; the following timer records it as 0.
        QTest::newRow("automatic wrong, then the end")    << true  << false << 0 << 45 << 4 << false << "wrong,timer" << 0 << 0 << 45100;
        // In manual mode wrong records at once and moves to 0.
        QTest::newRow("manual wrong records at once")     << false << false << 2 << 45 << 3 << false << "wrong"     << 0 <<  0 << 45100;
        // In manual mode pause in state 4 records a correct answer.
        QTest::newRow("manual correct records at once")   << false << false << 0 << 45 << 4 << false << "pause"     << 0 <<  1 << 45100;
        // Before the check, pause in state 2 does nothing in manual mode.
        QTest::newRow("manual correct before check")      << false << false << 0 << 45 << 2 << false << "pause"     << 2 << -1 << -1;
        QTest::newRow("manual check")                     << false << false << 0 << 45 << 2 << false << "show"      << 4 << -1 << -1;
        QTest::newRow("manual check, reverse spoken")     << false << false << 2 << 45 << 2 << false << "show"      << 3 << -1 << -1;
        QTest::newRow("manual check, then correct")       << false << false << 0 << 45 << 2 << false << "show,pause" << 0 << 1 << 45100;
        QTest::newRow("manual check, then wrong")         << false << false << 0 << 45 << 2 << false << "show,wrong" << 0 << 0 << 45100;
        QTest::newRow("skip records nothing")             << true  << false << 0 << 45 << 2 << false << "skip"      << 2 << -1 << 3000;
        QTest::newRow("wrong then skip records wrong")    << true  << false << 0 << 45 << 2 << false << "wrong,skip" << 2 << 0 << 3000;
        // A hidden skip records nothing, stays in 0 and waits 1000 ms.
        QTest::newRow("skip while hidden waits")          << true  << false << 0 << 45 << 0 << false << "skipHidden" << 0 << -1 << 1000;
        // Show during the front's speech skips the wait and goes straight to 4 with the 4000 ms
        // timer.
        QTest::newRow("show during front's speech")       << true  << true  << 0 << 45 << 1 << false << "show"      << 4 << -1 << 4000;
        QTest::newRow("show while waiting does nothing")  << true  << false << 0 << 45 << 2 << false << "show"      << 2 << -1 << -1;
        QTest::newRow("pause")                            << true  << false << 0 << 45 << 2 << false << "pause"     << 9 << -1 << -1;
        // Two pauses resume; what resume does depends on the state saved by the first pause, as
        // the next rows show.
        QTest::newRow("resume into 0 draws")              << true  << false << 0 << 45 << 0 << false << "pause,pause" << 2 << -1 << 3000;
        QTest::newRow("resume into 1 advances")           << true  << true  << 0 << 45 << 1 << false << "pause,pause" << 2 << -1 << 3000;
        QTest::newRow("resume into 2 shows the reverse")  << true  << false << 2 << 45 << 2 << false << "pause,pause" << 3 << -1 << -1;
        QTest::newRow("resume into 3 advances")           << true  << false << 2 << 45 << 3 << false << "pause,pause" << 4 << -1 << 4000;
        QTest::newRow("resume into 4 records")            << true  << false << 0 << 45 << 4 << false << "pause,pause" << 0 << 1 << 45100;
        // Stop throws away the marked wrong: nothing recorded, state 0, timer off.
        QTest::newRow("stop records nothing")             << true  << false << 2 << 45 << 4 << true  << "stop"      << 0 << -1 << -1;
        QTest::newRow("timer after stop")                 << true  << false << 0 << 45 << 2 << false << "stop,timer" << 0 << -1 << -1;
        QTest::newRow("speech after stop")                << true  << true  << 0 << 45 << 1 << false << "stop,speechNew" << 0 << -1 << -1;
        // clang-format on
    }
    // Forces a state directly instead of reaching it through earlier steps, then sends the listed
    // events in order.
    void transitions()
    {
        QFETCH(bool, automatic);
        QFETCH(bool, reverseOnly);
        QFETCH(int, reverseTimes);
        QFETCH(int, between);
        QFETCH(int, state);
        QFETCH(bool, wrongMarked);
        QFETCH(QString, events);
        QFETCH(int, newState);
        QFETCH(int, recorded);
        QFETCH(int, timer);

        Harness h;
        // The last two fields, 3 and 4, match the 3000 and 4000 ms intervals the table expects.
        h.m.settings = PopUpSettings{automatic, reverseOnly, reverseTimes, between, 3, 4};
        h.m.force(state, automatic, wrongMarked);
        for (const QString& e : events.split(QLatin1Char(',')))
            send(h, e);
        QCOMPARE(h.m.state(), newState);
        // At most one answer is ever expected, so the count is compared with 0 or 1.
        QCOMPARE(int(h.recorded.size()), recorded < 0 ? 0 : 1);
        if (recorded >= 0)
            QCOMPARE(h.recorded.front(), recorded);
        // An off timer is mapped to -1 so the one column covers both cases.
        QCOMPARE(h.m.timerOn() ? h.m.timerInterval() : -1, timer);
    }

    // Manual mode with both sides: after the front, only Show is enabled; Wrong and Pause open
    // after the check and close again once an answer is recorded.
    void manualModeEnablesCheckThenCorrectAndWrong()
    {
        Harness h;
        h.m.settings = PopUpSettings{false, false, 0, 45, 3, 3};
        h.apply(h.m.start());
        h.runUntil(100);
        QCOMPARE(h.m.state(), 2);
        QVERIFY(h.m.showEnabled());
        QVERIFY(!h.m.wrongEnabled());
        QVERIFY(!h.m.pauseEnabled());
        // Wrong is disabled here, so nothing is recorded.
        h.apply(h.m.wrong()); // disabled: nothing happens
        QVERIFY(h.recorded.empty());
        h.apply(h.m.show());
        QVERIFY(h.m.wrongEnabled());
        QVERIFY(h.m.pauseEnabled());
        // Show is applied without moving the clock, so the reverse appears at 100, the time the
        // front did.
        QCOMPARE(h.when("reverse"), 100L);
        h.apply(h.m.wrong());
        QCOMPARE(h.recorded, std::vector<int>{0});
        QVERIFY(!h.m.wrongEnabled());
        QVERIFY(!h.m.pauseEnabled());
    }

    // Traces automatic runs: front at 100, reverse 3000 later at 3100, correct and hide 4000 later
    // at 7100, next front 45100 later at 52200. One cycle is 7000 + 45100 = 52100, so the third
    // front comes at 2 * 52100 + 100 = 104300.
    void automaticBothSidesFollowsTheDelays()
    {
        Harness h;
        h.m.settings = PopUpSettings{true, false, 0, 45, 3, 4};
        h.apply(h.m.start());
        h.runUntil(200000);
        QCOMPARE(h.when("front"), 100L);
        QCOMPARE(h.when("reverse"), 3100L); // whatever is spoken
        QCOMPARE(h.when("correct"), 7100L);
        QCOMPARE(h.when("hide"), 7100L);
        QCOMPARE(h.when("front", 1), 7100L + 45100L);
        QCOMPARE(h.when("front", 2), 2 * (7000L + 45100L) + 100L);
        // By 200000 at least three cards were shown.
        QVERIFY(h.m.shownCount() >= 3);
    }

    // With a 10 s gap, below 30, the window is never hidden and the next front follows 1000 ms
    // after the recorded answer.
    void shortGapKeepsTheWindowUp()
    {
        Harness h;
        h.m.settings = PopUpSettings{true, false, 0, 10, 1, 1};
        h.apply(h.m.start());
        h.runUntil(10000);
        QCOMPARE(h.when("hide"), -1L);
        QCOMPARE(h.when("front", 1), h.when("correct") + 1000);
        QVERIFY(h.visible);
    }

    // Reverse only: the front at 100 is spoken for 1500 ms, ending at 1600; the 3000 ms wait
    // begins only then, so the reverse comes at 4600. At 1000 the machine is still in 1.
    void reverseOnlyWaitsForTheFrontsSpeech()
    {
        Harness h;
        h.m.settings = PopUpSettings{true, true, 0, 45, 3, 3};
        h.speechMs = 1500;
        h.apply(h.m.start());
        h.runUntil(1000);
        QCOMPARE(h.m.state(), 1);
        h.runUntil(200000);
        QCOMPARE(h.when("reverse"), 100L + 1500L + 3000L);
    }

    // The front is silent, so the reverse comes at 100 + 3000 = 3100; its 2000 ms speech ends at
    // 5100 and the 3000 ms wait puts the answer at 8100.
    void reverseSpeechIsAwaited()
    {
        Harness h;
        h.m.settings = PopUpSettings{true, false, 2, 45, 3, 3};
        h.frontTimes = 0;
        h.speechMs = 2000;
        h.apply(h.m.start());
        h.runUntil(200000);
        QCOMPARE(h.when("reverse"), 3100L);
        QCOMPARE(h.when("correct"), 3100L + 2000L + 3000L);
    }

    void unspokenReverseOnlyFrontWaitsForever()
    {
        // Nothing was spoken (no assistant): only the notification, Show,
        // Pause/Resume or Skip move on.
        Harness h;
        // Since the front is never spoken, no speech end arrives and state 1 lasts until Show
        // moves it to 4.
        h.m.settings = PopUpSettings{true, true, 0, 45, 3, 3};
        h.frontTimes = 0;
        h.apply(h.m.start());
        h.runUntil(100000);
        QCOMPARE(h.m.state(), 1);
        h.apply(h.m.show());
        QCOMPARE(h.m.state(), 4);
    }

    // The front speech started at 100 ends at 1100 while paused and is ignored. Resuming at 5000
    // from the saved 1 goes to 2 with a 3000 ms timer, so the reverse comes at 8000.
    void pauseDuringTheFrontsSpeech()
    {
        Harness h;
        h.m.settings = PopUpSettings{true, true, 0, 45, 3, 3};
        h.speechMs = 1000;
        h.apply(h.m.start());
        h.runUntil(500);
        QCOMPARE(h.m.state(), 1);
        h.apply(h.m.pause());
        QCOMPARE(h.m.state(), 9);
        h.runUntil(5000); // the speech ends while paused: ignored
        QCOMPARE(h.m.state(), 9);
        QCOMPARE(h.m.savedState(), 1);
        h.apply(h.m.pause());
        QCOMPARE(h.m.state(), 2);
        h.runUntil(8000);
        QCOMPARE(h.when("reverse"), 8000L);
    }

    // A skip with no wrong marked records nothing and shows the next card (count 2); after a
    // wrong, skip records 0, and the new card starts with Wrong enabled and unmarked.
    void wrongThenSkipAndSkipAlone()
    {
        Harness h;
        h.m.settings = PopUpSettings{true, false, 0, 45, 3, 3};
        h.apply(h.m.start());
        h.runUntil(200);
        h.apply(h.m.skip(true));
        QVERIFY(h.recorded.empty());
        QCOMPARE(h.m.shownCount(), 2);
        h.apply(h.m.wrong());
        QVERIFY(!h.m.wrongEnabled());
        h.apply(h.m.skip(true));
        QCOMPARE(h.recorded, std::vector<int>{0});
        QVERIFY(h.m.wrongEnabled()); // the next card
        QVERIFY(!h.m.wrongMarked());
    }

    // After stop, start counts again from 0, restarts the timer with kStartDelayMs and draws card
    // 1 within 100 ms.
    void startCountsCardsAgain()
    {
        Harness h;
        h.m.settings = PopUpSettings{true, false, 0, 45, 1, 1};
        h.apply(h.m.start());
        h.runUntil(100000);
        QVERIFY(h.m.shownCount() >= 2);
        h.apply(h.m.stop());
        QVERIFY(!h.m.running());
        QVERIFY(!h.m.timerOn());
        h.apply(h.m.start());
        QCOMPARE(h.m.shownCount(), 0);
        QCOMPARE(h.m.timerInterval(), PopUpMachine::kStartDelayMs);
        h.runUntil(h.now + 100);
        QCOMPARE(h.drawn, 1);
    }
};

QL_CORE_TEST_MAIN(TestPopUpMachine)
#include "tst_popupmachine.moc"
