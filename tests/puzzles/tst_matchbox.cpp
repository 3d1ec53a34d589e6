// The Match Box window: starting, a new puzzle, opening windows and the pause,
// hints, the solution, the close and new-puzzle questions, the counters and
// the drawing of long texts.
#include "puzzles/TMatchBox.h"
#include "platform/Audio.h"
#include "platform/Random.h"
#include "platform/Text.h"
#include "puzzles/PuzzleGrid.h"
#include "support/Fixtures.h"
#include "support/TimeScale.h"
#include "support/TestMain.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTimer>

#include <map>

using namespace ql;
using namespace ql::test;

namespace {

using Cards = std::vector<std::pair<std::string, std::string>>;
using Face = TMatchBox::Face;

// Builds n cards numbered from 1, side one "palabra i" and side two "word i", so n = 3 gives three
// distinct cards; the default of 30 is exactly what size index 7 (60 windows) needs.
Cards numberedCards(int n)
{
    Cards c;
    for (int i = 1; i <= n; ++i)
        c.push_back({"palabra " + std::to_string(i), "word " + std::to_string(i)});
    return c;
}

// Fixture that logs in, activates the form and then builds the match box on it, with a random
// source seeded at 17 so every test sees the same puzzles from run to run.
struct Session : FormSession {
    DefaultRandom random{17};
    std::unique_ptr<TMatchBox> box;

    explicit Session(const Cards& cards = numberedCards(30))
    {
        Audio::setSilent(true);
        // Time runs at a hundredth for the whole session; pauseRunsOnItsOwn waits for the delay
        // timer to fire by itself and counts on this.
        ql::test::scaleTime(0.01);
        setRandomSource(&random);
        // The card list is written before the form is activated and its active lists rebuilt, so
        // the box is built on these cards.
        writeCards(folder.path(QStringLiteral("CardList/SpnEngCards.qlc")), cards);
        // Queues the answer for the log-in dialog; closeAsksOnceAPairIsMatched counts it as one of
        // the two windows shown.
        queueLogin(dialogs, QStringLiteral("Administrator"));
        form->FormActivate();
        form->RebuildActiveLists();
        box = std::make_unique<TMatchBox>(*form);
    }
    ~Session()
    {
        // The box goes first and the random source is cleared after, so no call through the box
        // can reach the session's generator once it is gone.
        box.reset();
        setRandomSource(nullptr);
    }

    // Returns what GeneratePuzzle returns, which is false when too few records can be picked (see
    // notEnoughRecords).
    bool generate(int size)
    {
        box->setSizeIndex(size);
        return box->GeneratePuzzle();
    }
    int windows() const { return static_cast<int>(box->puzzle().windows.size()); }
    int cardOf(int w) const { return box->puzzle().windows[size_t(w)].card; }
    // The partner of window w.
    int partner(int w) const
    {
        for (int v = 0; v < windows(); ++v)
            if (v != w && cardOf(v) == cardOf(w))
                return v;
        return -1;
    }
    // A window holding another card than w.
    int stranger(int w) const
    {
        for (int v = 0; v < windows(); ++v)
            if (cardOf(v) != cardOf(w))
                return v;
        return -1;
    }
    // Opens w and its partner, checks that the pause started, and calls the timer handler directly
    // so the match is counted at once instead of after the real delay.
    void matchPair(int w)
    {
        const int p = partner(w);
        box->clickWindow(w);
        box->clickWindow(p);
        QVERIFY(box->DelayTimer->isActive());
        box->DelayTimerTimer();
    }
};

} // namespace

class TestMatchBox : public QObject {
    Q_OBJECT
private slots:
    // Size 7 is 60 windows and needs 30 cards, so 29 cards are refused and 30 accepted; size 0 is
    // 6 windows and 3 cards are enough, while size 1 (12 windows) is refused.
    void startRefusesTooFewCards_data()
    {
        QTest::addColumn<int>("cards");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("shown");
        QTest::newRow("3 cards, 60 windows") << 3 << 7 << false;
        QTest::newRow("3 cards, 12 windows") << 3 << 1 << false;
        QTest::newRow("3 cards, 6 windows") << 3 << 0 << true;
        QTest::newRow("29 cards, 60 windows") << 29 << 7 << false;
        QTest::newRow("30 cards, 60 windows") << 30 << 7 << true;
    }
    void startRefusesTooFewCards()
    {
        QFETCH(int, cards);
        QFETCH(int, size);
        QFETCH(bool, shown);
        Session s(numberedCards(cards));
        // Drops the messages left over from logging in, so only the refusal message is counted.
        s.dialogs.messages.clear();
        int windowsWhenShown = -1;
        bool started = false;
        s.box->onStart = [&] { started = true; };
        // Runs while the box is shown modally: it records how many windows exist at that moment
        // and rejects, which ends the modal run.
        s.dialogs.windows.enqueue([&](QDialog* d) {
            windowsWhenShown = static_cast<int>(qobject_cast<TMatchBox*>(d)->puzzle().windows.size());
            return int(QDialog::Rejected);
        });
        s.box->startMatching(size);
        QCOMPARE(s.dialogs.windowsShown.contains(QStringLiteral("MatchBox")), shown);
        QCOMPARE(started, shown);
        // Either the window opens with no message, or exactly one Stop error appears and neither
        // the window nor onStart is reached.
        if (shown) {
            QVERIFY(s.dialogs.messages.isEmpty());
            QCOMPARE(windowsWhenShown, matchLayout(size).windows()); // showing generates
        } else {
            QCOMPARE(s.dialogs.messages.size(), 1);
            QCOMPARE(s.dialogs.lastText(), QStringLiteral("Not enough active cards\nfor a puzzle this large."));
            QCOMPARE(s.dialogs.lastCaption(), QStringLiteral("Error"));
            QCOMPARE(s.dialogs.messages.last().icon, MsgIcon::Stop);
        }
    }

    // One row for each of the eight size indexes.
    void newPuzzleHoldsEachCardTwice_data()
    {
        QTest::addColumn<int>("size");
        for (int i = 0; i < 8; ++i)
            QTest::addRow("size %d", i) << i;
    }
    void newPuzzleHoldsEachCardTwice()
    {
        QFETCH(int, size);
        Session s;
        QVERIFY(s.generate(size));
        const MatchLayout layout = matchLayout(size);
        QCOMPARE(s.windows(), layout.windows());
        // Collects, per card, the sides its windows show; a sum of 1 over two entries means one
        // window shows side 0 and the other side 1.
        std::map<int, std::vector<int>> sides;
        for (int w = 0; w < s.windows(); ++w) {
            sides[s.cardOf(w)].push_back(s.box->puzzle().windows[size_t(w)].side);
            QCOMPARE(s.box->face(w), Face::Down);
            // A closed window shows its 1-based number, so window 0 reads "1", both as text and as
            // the single drawn line.
            QCOMPARE(s.box->windowText(w), QString::number(w + 1));
            QCOMPARE(s.box->drawnLines(w), QStringList{QString::number(w + 1)});
            QCOMPARE(s.box->textColour(w), QColor(Qt::black));
        }
        QCOMPARE(static_cast<int>(sides.size()), layout.cardsNeeded());
        for (const auto& [card, list] : sides) {
            QCOMPARE(list.size(), size_t(2));
            QCOMPARE(list[0] + list[1], 1);
        }
        QCOMPARE(s.box->tries(), 0);
        // With no tries the percentage panel reads " 0.0%" instead of dividing by zero.
        QCOMPARE(s.box->statusPanel(1), QStringLiteral("Letters:   0"));
        QCOMPARE(s.box->statusPanel(3), QStringLiteral(" 0.0%"));
    }

    // Three cards at size 0 fill all 6 windows; clicking them in order opens a window on every
    // click, and whenever the second of a pair starts the pause the handler is fired so the next
    // click is not refused.
    void openWindowShowsItsSide()
    {
        Session s(numberedCards(3));
        QVERIFY(s.generate(0));
        for (int w = 0; w < 6; ++w) {
            const MatchWindow& m = s.box->puzzle().windows[size_t(w)];
            const CardRecord& c = s.study.store.Cards[size_t(m.card)];
            // The window's side picks the card field: side 0 shows Side1 and side 1 shows Side2.
            const QString expected = m.side == 0 ? fromField(c.Side1) : fromField(c.Side2);
            s.box->clickWindow(w);
            QCOMPARE(s.box->face(w), Face::Open);
            QCOMPARE(s.box->windowText(w), expected);
            QCOMPARE(s.box->textColour(w), QColor(Qt::black));
            if (s.box->DelayTimer->isActive())
                s.box->DelayTimerTimer();
        }
    }

    void correctPairIsCountedAndMarked()
    {
        Session s;
        QVERIFY(s.generate(2));
        QSignalSpy beeps(s.box.get(), &TMatchBox::beeped);
        const int a = 0, b = s.partner(0);
        s.box->clickWindow(a);
        QCOMPARE(s.box->firstOpen(), a);
        // One open window does not start the pause; only the second one does.
        QVERIFY(!s.box->DelayTimer->isActive());
        s.box->clickWindow(b);
        QCOMPARE(s.box->secondOpen(), b);
        QVERIFY(s.box->DelayTimer->isActive());
        QCOMPARE(s.box->face(b), Face::Open);
        s.box->DelayTimerTimer();
        QVERIFY(!s.box->DelayTimer->isActive());
        for (int w : {a, b}) {
            QCOMPARE(s.box->face(w), Face::Matched);
            // Matched windows are drawn purple, RGB 128, 0, 128.
            QCOMPARE(s.box->textColour(w), QColor(128, 0, 128));
            QVERIFY(s.box->puzzle().windows[size_t(w)].matched);
        }
        QCOMPARE(s.box->firstOpen(), -1);
        QCOMPARE(s.box->secondOpen(), -1);
        QCOMPARE(s.box->tries(), 1);
        QCOMPARE(s.box->correct(), 1);
        QCOMPARE(s.box->totals().tries, 1);
        QCOMPARE(s.box->totals().correct, 1);
        // A correct pair beeps once with arguments 1000 and 200.
        QCOMPARE(beeps.size(), 1);
        QCOMPARE(beeps.at(0).at(0).toInt(), 1000);
        QCOMPARE(beeps.at(0).at(1).toInt(), 200);
        QCOMPARE(s.box->statusPanel(1), QStringLiteral("Letters:   1"));
        QCOMPARE(s.box->statusPanel(2), QStringLiteral("Correct:   1"));
        // One correct out of one try gives "100.0%"; panel 5 shows the running totals, and the
        // form's own panels show the mode and question count.
        QCOMPARE(s.box->statusPanel(3), QStringLiteral("100.0%"));
        QCOMPARE(s.box->statusPanel(5), QStringLiteral("Letters:   1"));
        QCOMPARE(s.form->statusPanel(5), QStringLiteral("Matching"));
        QCOMPARE(s.form->statusPanel(1), QStringLiteral("Questions:   1"));
        QVERIFY(!s.box->puzzleDone());
    }

    void wrongPairClosesAgain()
    {
        Session s;
        QVERIFY(s.generate(2));
        QSignalSpy beeps(s.box.get(), &TMatchBox::beeped);
        // stranger gives a window holding another card, so this pair is wrong.
        const int a = 0, b = s.stranger(0);
        s.box->clickWindow(a);
        s.box->clickWindow(b);
        s.box->DelayTimerTimer();
        QCOMPARE(s.box->face(a), Face::Down);
        QCOMPARE(s.box->face(b), Face::Down);
        QCOMPARE(s.box->windowText(b), QString::number(b + 1));
        QCOMPARE(s.box->tries(), 1);
        QCOMPARE(s.box->correct(), 0);
        QCOMPARE(beeps.size(), 1);
        // A wrong pair beeps with 100 as its first argument, both windows close back to their
        // numbers, and the try is counted with no correct answer.
        QCOMPARE(beeps.at(0).at(0).toInt(), 100);
        QCOMPARE(s.box->statusPanel(3), QStringLiteral(" 0.0%"));
        // Totals run on over puzzles; the puzzle counters start again.
        s.matchPair(0);
        QCOMPARE(s.box->statusPanel(3), QStringLiteral("50.0%"));
        // A new puzzle resets the puzzle counters to 0 while the totals keep 2 tries, 1 correct,
        // so panel 7 still shows 50.0%.
        QVERIFY(s.generate(2));
        QCOMPARE(s.box->tries(), 0);
        QCOMPARE(s.box->totals().tries, 2);
        QCOMPARE(s.box->statusPanel(5), QStringLiteral("Letters:   2"));
        QCOMPARE(s.box->statusPanel(7), QStringLiteral("50.0%"));
    }

    void sameWindowTwiceBeeps_data()
    {
        QTest::addColumn<bool>("matched");
        QTest::newRow("open window") << false;
        QTest::newRow("matched window") << true;
    }
    // Clicking an open window again, or a matched one, beeps with 200 and 100 and changes nothing
    // else: no try, no pause, and the open window stays first.
    void sameWindowTwiceBeeps()
    {
        QFETCH(bool, matched);
        Session s;
        QVERIFY(s.generate(1));
        if (matched)
            s.matchPair(0);
        QSignalSpy beeps(s.box.get(), &TMatchBox::beeped);
        const int triesBefore = s.box->tries();
        if (!matched)
            s.box->clickWindow(0);
        s.box->clickWindow(0);
        QCOMPARE(beeps.size(), 1);
        QCOMPARE(beeps.at(0).at(0).toInt(), 200);
        QCOMPARE(beeps.at(0).at(1).toInt(), 100);
        QCOMPARE(s.box->firstOpen(), matched ? -1 : 0);
        QCOMPARE(s.box->secondOpen(), -1);
        QVERIFY(!s.box->DelayTimer->isActive());
        QCOMPARE(s.box->tries(), triesBefore);
    }

    void thirdWindowRefused()
    {
        Session s;
        QVERIFY(s.generate(2));
        QSignalSpy beeps(s.box.get(), &TMatchBox::beeped);
        const int a = 0, b = s.stranger(0);
        // The lowest index from 1 that is neither a nor b, used as a third window.
        int c = 1;
        while (c == a || c == b)
            ++c;
        s.box->clickWindow(a);
        s.box->clickWindow(b);
        // During the pause neither a third window nor a repeat of a is accepted, and no beep is
        // given for either.
        s.box->clickWindow(c);
        s.box->clickWindow(a);
        QCOMPARE(s.box->face(c), Face::Down);
        QCOMPARE(s.box->firstOpen(), a);
        QCOMPARE(s.box->secondOpen(), b);
        QCOMPARE(beeps.size(), 0);
        // The hint waits for the pause as well.
        s.box->tbHintClick();
        QVERIFY(!s.box->hintShowing());
    }

    // Layout 2 is 4 columns by 5 rows, so the window is row × 4 + column: row 1, column 2 gives 6
    // and row 4, column 3 gives 19; the right button opens nothing.
    void mouseUpFindsTheWindow_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("window");
        QTest::newRow("top left") << int(Qt::LeftButton) << 0 << 0 << 0;
        QTest::newRow("second row") << int(Qt::LeftButton) << 2 << 1 << 6;
        QTest::newRow("last") << int(Qt::LeftButton) << 3 << 4 << 19;
        QTest::newRow("right button") << int(Qt::RightButton) << 0 << 0 << -1;
    }
    void mouseUpFindsTheWindow()
    {
        QFETCH(int, button);
        QFETCH(int, column);
        QFETCH(int, row);
        QFETCH(int, window);
        Session s;
        QVERIFY(s.generate(2));
        const int ww = s.box->Image1->width() / 4, wh = s.box->Image1->height() / 5;
        // The click lands in the middle of the chosen cell, measured from the image's own size.
        s.box->Image1MouseUp(Qt::MouseButton(button), column * ww + ww / 2, row * wh + wh / 2);
        QCOMPARE(s.box->firstOpen(), window);
        if (window >= 0)
            QCOMPARE(s.box->face(window), Face::Open);
    }

    void hintShowsAPairThatClosesAgain_data()
    {
        QTest::addColumn<bool>("oneOpen");
        QTest::newRow("none open") << false;
        QTest::newRow("one open") << true;
    }
    // Runs both with nothing open and with one window already open; the first pair is matched
    // beforehand so the hint has to skip it.
    void hintShowsAPairThatClosesAgain()
    {
        QFETCH(bool, oneOpen);
        Session s;
        QVERIFY(s.generate(1));
        s.matchPair(0); // the hint skips matched windows
        // With nothing open the hint is expected to start from the lowest unmatched window, which
        // is 1 or higher here since window 0 is matched.
        int first = 1;
        while (s.box->puzzle().windows[size_t(first)].matched)
            ++first;
        if (oneOpen) {
            // With one open, the highest unmatched window is opened and the hint must pair that
            // window.
            first = s.windows() - 1;
            while (s.box->puzzle().windows[size_t(first)].matched)
                --first;
            s.box->clickWindow(first);
        }
        const int second = s.partner(first);
        s.box->tbHintClick();
        QVERIFY(s.box->hintShowing());
        QCOMPARE(s.box->firstOpen(), first);
        QCOMPARE(s.box->secondOpen(), second);
        QVERIFY(s.box->DelayTimer->isActive());
        for (int w : {first, second}) {
            QCOMPARE(s.box->face(w), Face::Hint);
            // Hinted windows are drawn red until the pause ends.
            QCOMPARE(s.box->textColour(w), QColor(Qt::red));
        }
        s.box->DelayTimerTimer();
        QVERIFY(!s.box->hintShowing());
        QCOMPARE(s.box->face(first), Face::Down);
        QCOMPARE(s.box->face(second), Face::Down);
        // Two tries and one correct: the hint counts as a try but not as a correct answer, and it
        // adds one to the hint count.
        QCOMPARE(s.box->tries(), 2);
        QCOMPARE(s.box->correct(), 1);
        QCOMPARE(s.box->hints(), 1);
        // Matching the hinted pair afterwards counts.
        s.matchPair(first);
        QCOMPARE(s.box->face(second), Face::Matched);
        QCOMPARE(s.box->correct(), 2);
    }

    void solveShowsEverything_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("Yes") << int(MsgResult::Yes);
        QTest::newRow("No") << int(MsgResult::No);
    }
    void solveShowsEverything()
    {
        QFETCH(int, answer);
        const bool yes = MsgResult(answer) == MsgResult::Yes;
        Session s;
        QVERIFY(s.generate(1));
        s.matchPair(0);
        // One pair is matched and another window left open, so the solution has to handle windows
        // in every state.
        s.box->clickWindow(s.stranger(0));
        s.dialogs.messages.clear();
        s.dialogs.answers.enqueue(MsgResult(answer));
        s.box->tbSolveClick();
        QCOMPARE(s.dialogs.lastText(), QStringLiteral("Show Solution to Entire Puzzle?"));
        QCOMPARE(s.dialogs.lastCaption(), QStringLiteral("Show Solution"));
        QCOMPARE(s.dialogs.messages.last().buttons, MsgButtons::YesNo);
        // Only Yes finishes the puzzle; No leaves it as it was.
        QCOMPARE(s.box->puzzleDone(), yes);
        if (!yes)
            return;
        for (int w = 0; w < s.windows(); ++w) {
            QCOMPARE(s.box->textColour(w), QColor(128, 0, 128));
            // After solving, each window is purple and either Matched (the pair matched earlier)
            // or Solved, showing its card text instead of its number.
            QVERIFY(s.box->face(w) == Face::Matched || s.box->face(w) == Face::Solved);
            QVERIFY(s.box->windowText(w) != QString::number(w + 1));
        }
        QCOMPARE(s.box->firstOpen(), -1);
        // Once done: Solve does not ask again, the hint does nothing, and Close and New do not ask.
        s.box->tbSolveClick();
        s.box->tbHintClick();
        QVERIFY(!s.box->hintShowing());
        QVERIFY(s.box->FormCloseQuery());
        // The message count is still 1, so neither the second Solve nor the close asked anything.
        QCOMPARE(s.dialogs.messages.size(), 1);
    }

    void lastPairFinishesThePuzzle()
    {
        Session s(numberedCards(3));
        QVERIFY(s.generate(0));
        // Three cards at size 0 make three pairs; the spy counts the event sound when the last
        // pair is matched.
        QSignalSpy sounds(s.box.get(), &TMatchBox::eventSoundPlayed);
        for (int w = 0; w < 6; ++w)
            if (!s.box->puzzle().windows[size_t(w)].matched)
                s.matchPair(w);
        QVERIFY(s.box->puzzleDone());
        QCOMPARE(s.box->correct(), 3);
        QCOMPARE(sounds.size(), 1);
        // The finish plays event sound 3 exactly once.
        QCOMPARE(sounds.at(0).at(0).toInt(), 3);
        QSignalSpy beeps(s.box.get(), &TMatchBox::beeped);
        // A click on a finished puzzle only beeps, with 200 as its first argument.
        s.box->clickWindow(2);
        QCOMPARE(beeps.size(), 1);
        QCOMPARE(beeps.at(0).at(0).toInt(), 200);
    }

    void newAsksOnceAPairIsMatched_data()
    {
        QTest::addColumn<bool>("matchFirst");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("renewed");
        // With nothing matched, New renews without asking; once a pair is matched it asks, and
        // only Yes renews.
        QTest::newRow("untouched") << false << int(MsgResult::No) << false << true;
        QTest::newRow("matched, No") << true << int(MsgResult::No) << true << false;
        QTest::newRow("matched, Yes") << true << int(MsgResult::Yes) << true << true;
    }
    void newAsksOnceAPairIsMatched()
    {
        QFETCH(bool, matchFirst);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(bool, renewed);
        Session s;
        QVERIFY(s.generate(1));
        if (matchFirst)
            s.matchPair(0);
        else
            s.box->clickWindow(0);
        // The spy starts after the match, so a sound it records comes from New, which plays one
        // only when it asked and renewed.
        QSignalSpy sounds(s.box.get(), &TMatchBox::eventSoundPlayed);
        s.dialogs.messages.clear();
        s.dialogs.answers.enqueue(MsgResult(answer));
        s.box->tbNewClick();
        QCOMPARE(s.dialogs.messages.size(), asked ? 1 : 0);
        if (asked) {
            QCOMPARE(s.dialogs.lastText(), QStringLiteral("Start New Puzzle?"));
            QCOMPARE(s.dialogs.lastCaption(), QStringLiteral("Confirm"));
        }
        QCOMPARE(sounds.size(), asked && renewed ? 1 : 0);
        if (renewed) {
            QCOMPARE(s.box->puzzle().matchedPairs(), 0);
            QCOMPARE(s.box->firstOpen(), -1);
            QCOMPARE(s.box->tries(), 0);
            QCOMPARE(s.box->face(0), Face::Down);
        } else {
            // After No the matched pair and its try remain.
            QCOMPARE(s.box->puzzle().matchedPairs(), 1);
            QCOMPARE(s.box->tries(), 1);
        }
    }

    void closeAsksOnceAPairIsMatched_data()
    {
        QTest::addColumn<bool>("matchFirst");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        // Close asks only once a pair is matched; No keeps the window visible and Yes closes it.
        QTest::newRow("untouched") << false << int(MsgResult::No) << true;
        QTest::newRow("matched, No") << true << int(MsgResult::No) << false;
        QTest::newRow("matched, Yes") << true << int(MsgResult::Yes) << true;
    }
    void closeAsksOnceAPairIsMatched()
    {
        QFETCH(bool, matchFirst);
        QFETCH(int, answer);
        QFETCH(bool, closes);
        Session s;
        s.box->setSizeIndex(1);
        bool visibleAfter = true;
        // Runs while the box is shown by startMatching: matching, queueing the answer and
        // triggering Close all happen inside the modal window, and its visibility afterwards tells
        // whether it closed.
        s.dialogs.windows.enqueue([&](QDialog* d) {
            if (matchFirst)
                s.matchPair(0);
            s.dialogs.messages.clear();
            s.dialogs.answers.enqueue(MsgResult(answer));
            qobject_cast<TMatchBox*>(d)->tbClose->trigger();
            visibleAfter = d->isVisible();
            return int(QDialog::Rejected);
        });
        s.box->startMatching(1);
        QCOMPARE(visibleAfter, !closes);
        if (matchFirst) {
            QCOMPARE(s.dialogs.messages.size(), 1);
            QCOMPARE(s.dialogs.lastText(), QStringLiteral("Close This Activity Window?"));
            QCOMPARE(s.dialogs.lastCaption(), QStringLiteral("Confirm"));
            QCOMPARE(s.dialogs.messages.last().buttons, MsgButtons::YesNo);
            QCOMPARE(s.dialogs.messages.last().icon, MsgIcon::Question);
        } else {
            QVERIFY(s.dialogs.messages.isEmpty());
        }
        QCOMPARE(s.dialogs.windowsShown.size(), 2); // log-in and the match box
    }

    // The card with empty side-1 text cannot be picked, which leaves two usable cards for a layout
    // that needs three.
    void notEnoughRecords()
    {
        // Three active cards, but one has no side-1 text and is never picked.
        Session s(Cards{{"uno", "one"}, {"", "two"}, {"tres", "three"}});
        s.dialogs.messages.clear();
        QVERIFY(!s.generate(0));
        QCOMPARE(s.dialogs.lastText(), QStringLiteral("Not enough active records\nfor a puzzle this large."));
        QCOMPARE(s.dialogs.lastCaption(), QStringLiteral("Error"));
        QCOMPARE(s.dialogs.messages.last().icon, MsgIcon::Stop);
        // A failed generation leaves no windows, so a click on window 0 opens nothing.
        QCOMPARE(s.windows(), 0);
        s.box->clickWindow(0); // nothing to open
        QCOMPARE(s.box->firstOpen(), -1);
    }

    // Texts too long for a window are either split at a blank or kept on one line in the smallest
    // font, size 9.
    void longTextsAreSplitOrShrunk_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("smallest");
        QTest::newRow("short") << QStringLiteral("casa") << QStringList{QStringLiteral("casa")} << false;
        // Split at the blank after "house", 20 characters in, giving two lines.
        QTest::newRow("split")
            << QStringLiteral("the big yellow house on the hill")
            << QStringList{QStringLiteral("the big yellow house"), QStringLiteral("on the hill")} << true;
        // With no blank, or with the only blank 28 characters in, the text stays whole on one line
        // at size 9.
        QTest::newRow("no blank") << QStringLiteral("abcdefghijklmnopqrstuvwxyzabcdefgh")
                                  << QStringList{QStringLiteral("abcdefghijklmnopqrstuvwxyzabcdefgh")} << true;
        QTest::newRow("blank late") << QStringLiteral("abcdefghijklmnopqrstuvwxyzab cd")
                                    << QStringList{QStringLiteral("abcdefghijklmnopqrstuvwxyzab cd")} << true;
    }
    void longTextsAreSplitOrShrunk()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QFETCH(bool, smallest);
        // 29 numbered cards plus the long one as card 30; size 7 needs all 30 cards, so the long
        // card is sure to be in the puzzle.
        Cards cards = numberedCards(29);
        cards.push_back({toCp(text), toCp(text)});
        Session s(cards);
        QVERIFY(s.generate(7)); // 6 x 10: every card is used
        int w = 0;
        // Searches for the window holding the card numbered 30, the long text.
        while (s.study.store.Cards[size_t(s.cardOf(w))].CardNo != 30)
            ++w;
        s.box->clickWindow(w);
        QCOMPARE(s.box->drawnLines(w), lines);
        if (smallest)
            QCOMPARE(s.box->drawnFontSize(w), 9);
        else
            QVERIFY(s.box->drawnFontSize(w) > 9);
    }

    // Three cards at size 0 give a 2 × 3 grid, so each window is half the image wide and a third
    // high.
    void windowsAreDrawn()
    {
        Session s(numberedCards(3));
        QVERIFY(s.generate(0));
        // A reference to the canvas, so the pixels read after matchPair show the redrawn state.
        const QImage& img = s.box->canvas();
        QCOMPARE(img.size(), s.box->Image1->size());
        const int ww = img.width() / 2, wh = img.height() / 3;
        // Bevel: white at the top left, shadow at the bottom right, face inside.
        QCOMPARE(img.pixelColor(ww + 2, 2), QColor(Qt::white));
        QVERIFY(img.pixelColor(2 * ww - 3, wh - 4) != QColor(Qt::white));
        QCOMPARE(img.pixelColor(ww + 8, 8), s.box->palette().color(QPalette::Button));
        s.matchPair(0);
        // Somewhere in the first window the purple text is drawn.
        bool purple = false;
        for (int y = 0; y < wh && !purple; ++y)
            for (int x = 0; x < ww && !purple; ++x)
                purple = img.pixelColor(x, y) == QColor(128, 0, 128);
        QVERIFY(purple);
    }

    void pauseRunsOnItsOwn()
    {
        Session s;
        QVERIFY(s.generate(2));
        s.box->clickWindow(0);
        s.box->clickWindow(s.partner(0));
        // The handler is not called here; the wait of up to 10000 ms passes only if the delay
        // timer fires by itself and counts the pair.
        QTRY_COMPARE_WITH_TIMEOUT(s.box->tries(), 1, 10000);
        QCOMPARE(s.box->correct(), 1);
        QVERIFY(!s.box->DelayTimer->isActive());
    }

    void beepSoundsOffIsSilent()
    {
        Session s(numberedCards(3));
        QVERIFY(s.generate(0));
        // Toggles beeps off; after that neither a refused click on the open window, nor matching,
        // nor finishing the puzzle emits a beep or an event sound.
        s.box->mnuBeep->trigger();
        QVERIFY(!s.box->soundsOn());
        QSignalSpy beeps(s.box.get(), &TMatchBox::beeped);
        QSignalSpy sounds(s.box.get(), &TMatchBox::eventSoundPlayed);
        s.box->clickWindow(0);
        s.box->clickWindow(0);
        s.box->DelayTimerTimer();
        for (int w = 0; w < 6; ++w)
            if (!s.box->puzzle().windows[size_t(w)].matched)
                s.matchPair(w);
        QVERIFY(s.box->puzzleDone());
        QCOMPARE(beeps.size(), 0);
        QCOMPARE(sounds.size(), 0);
    }

    void pageKeepsTheTotals()
    {
        Session s;
        // The page keeps totals per puzzle kind; with it set, starting the box closes the guide
        // and the matching totals land on the page.
        PuzzlesPage page(*s.form);
        bool guideClosed = false;
        page.onCloseGuide = [&] { guideClosed = true; };
        s.box->Page = &page;
        s.dialogs.windows.enqueue([&](QDialog*) {
            s.matchPair(0);
            // Clicking a matched window only beeps, so the tries stay at 1.
            s.box->clickWindow(0); // matched: only beeps
            return int(QDialog::Rejected);
        });
        s.box->startMatching(2);
        QVERIFY(guideClosed);
        QCOMPARE(page.Totals[PuzzleMatching].tries, 1);
        QCOMPARE(page.Totals[PuzzleMatching].correct, 1);
        // The word-search totals are untouched by matching.
        QCOMPARE(page.Totals[PuzzleWordSearch].tries, 0);
        QCOMPARE(s.box->totals().tries, 1);
    }

    // The toolbar help and the guide menu both open the "Matching" topic.
    void helpOpensTheTopic()
    {
        Session s;
        QString topic;
        s.box->showHelpTopic = [&](const QString& t) { topic = t; };
        s.box->tbHelp->trigger();
        QCOMPARE(topic, QStringLiteral("Matching"));
        topic.clear();
        s.box->mnuGuide->trigger();
        QCOMPARE(topic, QStringLiteral("Matching"));
    }
};

QL_GUI_TEST_MAIN(TestMatchBox)
#include "tst_matchbox.moc"
