// The PopUp Flash Cards: the page's Start and Stop, the PopUp window in manual
// and automatic mode, waiting for the end of speech, Wrong and Skip, verb
// cards, disabling and the page's settings.
#include "drills/PopUpPage.h"
#include "drills/TPopUpBox.h"
#include "platform/Audio.h"
#include "platform/Text.h"
#include "speech/Assistants.h"
#include "speech/Voice.h"
#include "speech/AgentServer.h"
#include "support/Fixtures.h"
#include "support/TimeScale.h"
#include "support/TestMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QFile>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTimer>

#include <algorithm>

using namespace ql;
using namespace ql::test;

namespace {

using Cards = std::vector<std::pair<std::string, std::string>>;
// Four cards, so that after one card is disabled there are still others to draw.
const Cards kCards = {{"el libro", "the book"}, {"la casa", "the house"}, {"el perro", "the dog"}, {"el gato", "the cat"}};
// The leading spaces are part of the text that the first two cards show in place of the reverse.
const QString kDoNotEnter = QStringLiteral("   Do Not Enter - Read Only");

struct Session : FormSession {
    PopUpPage* page = nullptr;
    TPopUpBox* box = nullptr;

    // attr is written into every card after login, for example AttrVerb for the verb tests.
    explicit Session(const Cards& cards = kCards, uint8_t attr = 0)
    {
        Audio::setSilent(true);
        // The intervals the tests compare stay in unscaled milliseconds, for example 45 * 1000 +
        // 100, even with this scale.
        ql::test::scaleTime(0.01);
        // The card file is written and the login answer queued before FormActivate, so the
        // activation finds both.
        writeCards(folder.path(QStringLiteral("CardList/SpnEngCards.qlc")), cards);
        queueLogin(dialogs, QStringLiteral("Administrator"));
        form->FormActivate();
        for (CardRecord& c : study.store.Cards)
            c.AttrBits = attr;
        page = form->PopUp;
        box = page->PopUpBox;
        // Settings, then active lists, then the page's candidate notice, in that order. This order
        // enables Start when candidates exist.
        page->apply(form->currentSettings());
        form->RebuildActiveLists();
        page->candidatesRebuilt();
        // Cleared last, so tests see only the dirty flag their own actions set.
        study.StatsDirty = false;
    }

    int slot() const { return page->slot(); }
    int questions() const { return study.counters.questions[size_t(slot())]; }
    int correct() const { return study.counters.correct[size_t(slot())]; }
    const CardRecord& card() const { return study.store.Cards[size_t(page->current())]; }
    // On side 0, the front is Side1 and the reverse is Side2; on side 1 they swap.
    std::string front() const { return std::string(page->side() == 0 ? fieldText(card().Side1) : fieldText(card().Side2)); }
    std::string reverse() const { return std::string(page->side() == 0 ? fieldText(card().Side2) : fieldText(card().Side1)); }

    // display, frontTimes and reverseTimes are indices into the page's display and speak boxes.
    // between is in seconds. The before and after delays are fixed at 3 and 4 seconds, which give
    // the intervals of 3000 and 4000 that the tests expect.
    void mode(bool automatic, int display = 0, int frontTimes = 2, int reverseTimes = 0, int between = 45)
    {
        page->cbPopUpMode->setChecked(automatic);
        // setChecked does not emit clicked, so the click handler is called by hand.
        page->cbPopUpModeClick();
        page->cbUpEngSpk->setCurrentIndex(frontTimes);
        page->cbUpEngDisp->setCurrentIndex(display);
        page->cbUpSpnSpk->setCurrentIndex(reverseTimes);
        page->udUpBetween->setValue(between);
        page->udUpBefore->setValue(3);
        page->udUpAfter->setValue(4);
    }
    // Start, and the first timer event at once.
    void start()
    {
        page->btnUpStart->click();
        QVERIFY(page->running());
        // The timer handler is called at once instead of waiting for the timer, and it must leave
        // a card current.
        page->PopUpTimerTimer();
        QVERIFY(page->current() >= 0);
    }
};

} // namespace

class TestPopUp : public QObject {
    Q_OBJECT
private slots:
    void startIsUsableOnlyWithCandidates()
    {
        Session s;
        QVERIFY(s.page->btnUpStart->isEnabled());
        // Start must reflect the candidates as soon as the page hears of the rebuild.
        s.study.ActiveLists = 2; // no card is in list 2
        s.form->RebuildActiveLists();
        s.page->candidatesRebuilt();
        QVERIFY(!s.page->btnUpStart->isEnabled());
        // click() on a disabled button does nothing, so the handler is called directly to show
        // that it also refuses.
        s.page->btnUpStartClick(); // comes anyway: nothing happens
        QVERIFY(!s.page->running());
        QVERIFY(!s.box->isVisible());
    }

    void manualModeRecordsAtOnce_data()
    {
        QTest::addColumn<bool>("correctButton");
        QTest::addColumn<int>("correct");
        QTest::newRow("Correct") << true << 1;
        QTest::newRow("Wrong") << false << 0;
    }
    // In manual mode the learner drives each card: Check shows the reverse, and Correct or Wrong
    // records the try at once and hides the window until the next card.
    void manualModeRecordsAtOnce()
    {
        QFETCH(bool, correctButton);
        QFETCH(int, correct);
        Session s;
        s.mode(false);
        s.start();
        QCOMPARE(s.page->btnUpStart->text(), QStringLiteral("&Stop"));
        QVERIFY(s.box->isVisible());
        // Manual mode starts in state 2, with the front written and no timer running.
        QCOMPARE(s.page->state(), 2);
        QCOMPARE(s.box->EngWord->text(), fromCp(s.front()));
        QCOMPARE(s.box->SpnWord->text(), kDoNotEnter);
        QCOMPARE(s.box->btnShow->text(), QStringLiteral("C&heck"));
        QCOMPARE(s.box->btnPause->text(), QStringLiteral("&Correct"));
        QCOMPARE(s.box->btnSkip->y(), 94);
        QCOMPARE(s.box->btnPause->y(), 36);
        QVERIFY(s.box->btnShow->isEnabled());
        QVERIFY(!s.box->btnWrong->isEnabled());
        QVERIFY(!s.box->btnPause->isEnabled());
        QVERIFY(!s.box->PopUpTimer->isActive()); // manual: the learner decides

        s.box->btnShow->click(); // Check
        QCOMPARE(s.box->SpnWord->text(), fromCp(s.reverse()));
        QCOMPARE(s.box->EngWord->text(), fromCp(s.front()));
        QVERIFY(s.box->btnWrong->isEnabled());
        QVERIFY(s.box->btnPause->isEnabled());
        // Check only reveals the reverse; nothing is recorded until the learner judges.
        QCOMPARE(s.questions(), 0);

        const int card = s.page->current();
        (correctButton ? s.box->btnPause : s.box->btnWrong)->click();
        QCOMPARE(s.questions(), 1);
        QCOMPARE(s.correct(), correct);
        // Bit 0 of the card's history in this slot holds the latest result: 1 for Correct, 0 for
        // Wrong.
        QCOMPARE(int(s.study.store.Cards[size_t(card)].History[size_t(s.slot())] & 1u), correct);
        QVERIFY(s.study.StatsDirty);
        QVERIFY(!s.box->btnWrong->isEnabled());
        QVERIFY(!s.box->btnPause->isEnabled());
        // 45 s between popups: the window hides until the next card.
        QCOMPARE(s.page->state(), 0);
        QVERIFY(!s.box->isVisible());
        QVERIFY(s.box->PopUpTimer->isActive());
        // 45 seconds between popups gives an interval of 45 * 1000 + 100 = 45100 ms.
        QCOMPARE(s.box->PopUpTimer->interval(), 45 * 1000 + 100);
        QVERIFY(s.page->running());
        // The next timer event brings the window back with a new card, without recording anything
        // more.
        s.page->PopUpTimerTimer();
        QVERIFY(s.box->isVisible());
        QCOMPARE(s.questions(), 1);
    }

    // Display index 1 speaks the front instead of writing it. State 1 waits for the speech request
    // whose number was last issued; here that number is set to 500. Only its completion moves on,
    // to state 2, and then the 3-second before-delay runs. Since the reverse is not spoken,
    // showing it goes straight to state 4 and its 4-second after-delay, and the final timer event
    // records a correct try.
    void reverseOnlyWaitsForTheFrontsSpeech()
    {
        Session s;
        s.mode(true, 1, 2);
        s.form->assistants().setLastSpeakRequest(500);
        s.start();
        QCOMPARE(s.page->state(), 1);
        QCOMPARE(s.box->EngWord->text(), QString()); // spoken, not written
        QCOMPARE(s.box->SpnWord->text(), kDoNotEnter);
        QVERIFY(!s.box->PopUpTimer->isActive());
        s.page->PopUpTimerTimer(); // the timer has no say in state 1
        QCOMPARE(s.page->state(), 1);
        // A completion number other than the one awaited, here 499, is ignored.
        s.page->onRequestComplete(499); // an older request
        QCOMPARE(s.page->state(), 1);
        s.page->onRequestComplete(500); // the front's speech ended
        QCOMPARE(s.page->state(), 2);
        QVERIFY(s.box->PopUpTimer->isActive());
        QCOMPARE(s.box->PopUpTimer->interval(), 3000);
        QCOMPARE(s.box->EngWord->text(), QString());
        s.page->PopUpTimerTimer();
        QCOMPARE(s.box->EngWord->text(), fromCp(s.front()));
        QCOMPARE(s.box->SpnWord->text(), fromCp(s.reverse()));
        QCOMPARE(s.page->state(), 4); // the reverse is not spoken: no waiting
        QCOMPARE(s.box->PopUpTimer->interval(), 4000);
        // In state 4 no speech is awaited, so a completion changes nothing.
        s.page->onRequestComplete(600); // nothing waits for speech now
        QCOMPARE(s.page->state(), 4);
        s.page->PopUpTimerTimer();
        QCOMPARE(s.questions(), 1);
        QCOMPARE(s.correct(), 1);
    }

    // The tests with real speech need voices for both Spanish and English, and are skipped without
    // them.
    static bool voices()
    {
        return Voice::instance().available() && Voice::instance().hasLanguage(Spanish) &&
               Voice::instance().hasLanguage(English);
    }

    // Writes two character files into the Chars folder and loads them into assistant slots 0 and
    // 1, keeping the returned state in each slot.
    static void loadAssistants(Session& s)
    {
        QDir().mkpath(s.folder.path(QStringLiteral("Chars")));
        for (auto [file, text] : {std::pair{"Chars/Peedy.acs", "name=Peedy\nfigure=parrot\nvoice=male\n"},
                                  std::pair{"Chars/Merlin.acs", "name=Merlin\nfigure=wizard\nvoice=male\n"}}) {
            QFile f(s.folder.path(QLatin1String(file)));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(text);
        }
        Assistants& assistants = s.form->assistants();
        assistants.slot(0).state = assistants.AgentLoad(0, QStringLiteral("Peedy.acs"));
        assistants.slot(1).state = assistants.AgentLoad(1, QStringLiteral("Merlin.acs"));
    }

    // With the main window put away, a hidden assistant comes out beside the
    // PopUp window to speak; silencing its earlier words must not undo that.
    void hiddenAssistantSpeaksBesideThePopUpWindow()
    {
        if (!voices())
            QSKIP("no espeak-ng voices");
        Session s;
        Assistants& assistants = s.form->assistants();
        loadAssistants(s);
        s.mode(true, 0, 1);
        // Minimises the main window at Start, so the assistant has to come out beside the PopUp
        // window.
        s.page->cbCloseUp->setChecked(true);
        s.start();
        const long id = assistants.slot(0).characterId;
        bool visible = false;
        // Speech and placing are asynchronous, so visibility and then position are polled until
        // they match.
        QTRY_VERIFY(assistants.server()->getVisible(id, &visible) && visible);
        QPoint at;
        QTRY_VERIFY(assistants.server()->getPosition(id, &at) && at == assistants.slot(0).placedAt);
        // Beside the PopUp window, not left where the main window was.
        const QRect box = s.box->frameGeometry();
        QSize size;
        QVERIFY(assistants.server()->getSize(id, &size));
        // The assistant's rectangle must touch the PopUp window's frame widened by 60 pixels on
        // every side.
        QVERIFY2(QRect(at, size).intersects(box.adjusted(-60, -60, 60, 60)),
                 qPrintable(QStringLiteral("assistant at %1,%2").arg(at.x()).arg(at.y())));
        s.box->btnStop->click();
        assistants.AgentUnload(0, true);
        assistants.AgentUnload(1, true);
    }

    void spokenFrontIsAwaitedWithRealAssistants()
    {
        if (!voices())
            QSKIP("no espeak-ng voices");
        Session s;
        Assistants& assistants = s.form->assistants();
        loadAssistants(s);
        // After loading, slot 0 is expected in state 4; it moves to 7 when it is brought on
        // screen.
        QCOMPARE(assistants.slot(0).state, 4);
        // The page hears of finished requests from the assistants themselves.
        QSignalSpy queued(assistants.server(), &AgentServer::speakQueued);
        s.mode(true, 1, 2);
        s.start();
        QCOMPARE(s.page->state(), 1);
        QCOMPARE(assistants.slot(0).state, 7); // brought on screen to speak
        // Front spoken twice gives two queued requests: the first carries the front's text, and
        // the second is the repeat.
        QCOMPARE(queued.size(), 2);           // said once, then repeated
        // Argument 2 of speakQueued is the queued text.
        const QString first = queued.at(0).at(2).toString();
        QVERIFY2(first.contains(fromCp(s.front())), qPrintable(first));
        QVERIFY2(first.contains(QStringLiteral("=\"voz s\u00f3lo\"\\")), qPrintable(first));
        QVERIFY(queued.at(1).at(2).toString().contains(QStringLiteral("\\lst\\")));
        QCOMPARE(s.box->EngWord->text(), QString());
        // Real speech can take a while, so state 2 is awaited for up to 20 seconds.
        QTRY_COMPARE_WITH_TIMEOUT(s.page->state(), 2, 20000); // the front's speech ended
        QCOMPARE(s.box->PopUpTimer->interval(), 3000);
        s.box->btnStop->click();
        assistants.AgentUnload(0, true);
        assistants.AgentUnload(1, true);
    }

    // The front is written and spoken, and the reverse is spoken once. With 10 seconds between
    // cards, the window stays up after recording and the next card follows one second later.
    void bothSidesShowsTheReverseAfterTheDelay()
    {
        Session s;
        s.mode(true, 0, 2, 1, 10);
        s.start();
        QCOMPARE(s.page->state(), 2);
        QCOMPARE(s.box->EngWord->text(), fromCp(s.front()));
        QCOMPARE(s.box->PopUpTimer->interval(), 3000);
        // Show acts only while the front is being spoken, so in state 2 it leaves the state as it
        // is.
        s.box->btnShow->click(); // no effect: the front is not being spoken
        QCOMPARE(s.page->state(), 2);
        s.page->PopUpTimerTimer();
        QCOMPARE(s.page->state(), 3); // the reverse is spoken: wait for it
        QCOMPARE(s.box->SpnWord->text(), fromCp(s.reverse()));
        // Completing the request last issued for the reverse ends state 3.
        s.page->onRequestComplete(s.form->assistants().lastSpeakRequest());
        QCOMPARE(s.page->state(), 4);
        s.page->PopUpTimerTimer();
        QCOMPARE(s.questions(), 1);
        // Under 30 s the window stays up and the next card comes a second later.
        QVERIFY(s.box->isVisible());
        QCOMPARE(s.box->PopUpTimer->interval(), 1000);
    }

    void stopEndsTheRun_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Stop button") << QStringLiteral("stop");
        QTest::newRow("Start again") << QStringLiteral("start");
        QTest::newRow("close box") << QStringLiteral("close");
    }
    // Each of the three ways must end the run in the same way: window hidden, timer stopped, Start
    // labelled again and state 0.
    void stopEndsTheRun()
    {
        QFETCH(QString, how);
        Session s;
        s.mode(true);
        s.start();
        // A Wrong is pressed first, to show that a stopped card is dropped without being recorded.
        s.box->btnWrong->click();
        if (how == QLatin1String("stop"))
            s.box->btnStop->click();
        else if (how == QLatin1String("start"))
            s.page->btnUpStart->click();
        else
            s.box->close();
        QVERIFY(!s.page->running());
        QVERIFY(!s.box->isVisible());
        QVERIFY(!s.box->PopUpTimer->isActive());
        QCOMPARE(s.page->btnUpStart->text(), QStringLiteral("&Start"));
        QCOMPARE(s.page->state(), 0);
        QCOMPARE(s.questions(), 0); // the current card is not recorded
        s.page->PopUpTimerTimer();   // a late timer event does nothing
        QVERIFY(!s.box->isVisible());
        // A new run counts its cards from the start and leaves no Wrong behind.
        s.start();
        QCOMPARE(s.box->SpnWord->text(), kDoNotEnter);
        QVERIFY(s.box->btnWrong->isEnabled());
        s.page->PopUpTimerTimer();
        s.page->PopUpTimerTimer();
        QCOMPARE(s.questions(), 1);
        QCOMPARE(s.correct(), 1);
    }

    void wrongAndSkip_data()
    {
        QTest::addColumn<bool>("wrong");
        QTest::addColumn<int>("questions");
        QTest::newRow("Skip alone") << false << 0;
        QTest::newRow("Wrong, then Skip") << true << 1;
    }
    // In automatic mode, Wrong only marks the card. The following Skip records it as a miss, while
    // a Skip alone records nothing. Either way, the next card is shown at once.
    void wrongAndSkip()
    {
        QFETCH(bool, wrong);
        QFETCH(int, questions);
        Session s;
        s.mode(true);
        s.start();
        const int shown = s.page->machine().shownCount();
        if (wrong) {
            s.box->btnWrong->click();
            QVERIFY(!s.box->btnWrong->isEnabled());
            QCOMPARE(s.questions(), 0); // automatic: the cycle goes on
        }
        s.box->btnSkip->click();
        QCOMPARE(s.questions(), questions);
        QCOMPARE(s.correct(), 0);
        // shownCount counts the cards shown, so one more means a new card was drawn.
        QCOMPARE(s.page->machine().shownCount(), shown + 1); // the next card came at once
        QVERIFY(s.box->btnWrong->isEnabled());
    }

    void theFirstTwoCardsSayDoNotEnter()
    {
        Session s;
        s.mode(true);
        s.start();
        QCOMPARE(s.box->SpnWord->text(), kDoNotEnter);
        s.box->btnSkip->click();
        QCOMPARE(s.box->SpnWord->text(), kDoNotEnter);
        s.box->btnSkip->click();
        // From the third card on, the reverse field starts empty.
        QCOMPARE(s.box->SpnWord->text(), QString());
    }

    // State 9 is the pause. A speech completion during the pause is ignored, and Resume goes on as
    // if the speech had just ended, to state 2 with the timer running.
    void pauseAndResume()
    {
        Session s;
        s.mode(true, 1, 2);
        s.form->assistants().setLastSpeakRequest(10);
        s.start();
        QCOMPARE(s.page->state(), 1);
        s.box->btnPause->click();
        QCOMPARE(s.page->state(), 9);
        QCOMPARE(s.box->btnPause->text(), QStringLiteral("&Resume"));
        s.page->onRequestComplete(10); // ends while paused: ignored
        QCOMPARE(s.page->state(), 9);
        s.box->btnPause->click();
        QCOMPARE(s.box->btnPause->text(), QStringLiteral("&Pause"));
        QCOMPARE(s.page->state(), 2); // went on as if the speech had just ended
        QVERIFY(s.box->PopUpTimer->isActive());
    }

    void verbCardLabels_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<bool>("withFront");
        QTest::addColumn<QString>("front");
        QTest::newRow("side 1 first") << 0 << false << QStringLiteral("yo hablo");
        QTest::newRow("side 2 first") << 1 << true << QStringLiteral("I speak");
    }
    // A verb card asked in the present tense, 1st singular only. With the Spanish side first, the
    // tense and person labels stay hidden until Check. With the English side first, they appear
    // with the front, and after Check they show in both cases.
    void verbCardLabels()
    {
        QFETCH(int, side);
        QFETCH(bool, withFront);
        QFETCH(QString, front);
        // AttrVerb on every card makes the one card a verb card.
        Session s(Cards{{"hablar", "to speak"}}, AttrVerb);
        DrillSettings set = s.form->currentSettings();
        set.cbUpTense = 0;
        set.cbUpInf = false;
        set.cbUp1sing = true;
        // The verb choices go through the form, so the page gets them the way the Settings would.
        s.form->applySettings(set);
        s.page->cbUpSide->setCurrentIndex(side);
        s.page->cbUpSide->currentIndexChanged(side); // the form's applySettings blocked the box
        s.mode(false);
        s.start();
        QCOMPARE(s.box->EngWord->text(), front);
        QCOMPARE(!s.box->labTense->isHidden(), withFront);
        QCOMPARE(!s.box->labPerson->isHidden(), withFront);
        QCOMPARE(s.box->labPerson->text(), QStringLiteral("1st Singular"));
        QCOMPARE(s.box->labTense->text(), QStringLiteral("Present"));
        s.box->btnShow->click();
        QVERIFY(!s.box->labTense->isHidden());
        QVERIFY(!s.box->labPerson->isHidden());
        QCOMPARE(s.box->SpnWord->text(), side == 0 ? QStringLiteral("I speak") : QStringLiteral("yo hablo"));
    }

    // Disable with Skip sets the card's bit for this slot, unticks the box and removes the card
    // from the PopUp's active list. ReEnable asks first; the queued Yes lets it clear the bit and
    // rebuild the list with all four cards.
    void disabledCardLeavesTheNextDraw()
    {
        Session s;
        s.mode(true);
        s.start();
        const int card = s.page->current();
        s.box->PopUpDisableCkBox->setChecked(true);
        s.box->btnSkip->click();
        QVERIFY(s.study.store.Cards[size_t(card)].OffBits & (1u << s.slot()));
        QVERIFY(!s.box->PopUpDisableCkBox->isChecked());
        const auto& list = s.study.active.drill[DrillPopUp];
        QVERIFY(std::find(list.begin(), list.end(), card) == list.end());
        QVERIFY(s.page->current() != card);
        // ReEnable on the window brings it back.
        s.dialogs.answers.enqueue(MsgResult::Yes);
        s.box->btnReEnableUp->click();
        QVERIFY(!(s.study.store.Cards[size_t(card)].OffBits & (1u << s.slot())));
        QCOMPARE(int(list.size()), int(kCards.size()));
    }

    // Changing the side during a card skips to a new card at once and moves to slot 3. The front
    // and the side labels follow the new side.
    void sideChangeSkipsToANewCard()
    {
        Session s;
        s.mode(true);
        s.start();
        s.box->btnWrong->click();
        // Counted after Wrong, so the side change's own draw is the only increase.
        const int shown = s.page->machine().shownCount();
        s.page->cbUpSide->setCurrentIndex(1);
        QCOMPARE(s.page->slot(), 3);
        QCOMPARE(s.page->machine().shownCount(), shown + 1);
        QCOMPARE(s.box->EngWord->text(), fromCp(s.front()));
        QCOMPARE(s.box->labUpSide1->text(), QStringLiteral("English"));
        QCOMPARE(s.box->labUpSide2->text(), QStringLiteral("Spanish"));
    }

    void minimiseAtStart()
    {
        Session s;
        s.mode(true);
        s.page->cbCloseUp->setChecked(true);
        s.start();
        // With the close box ticked, Start minimises the main window and records that in
        // MainMinimized; Stop restores it and resets MainMinimized to 0.
        QVERIFY(s.form->windowState() & Qt::WindowMinimized);
        QCOMPARE(s.page->MainMinimized, 1);
        s.box->btnStop->click();
        QVERIFY(!(s.form->windowState() & Qt::WindowMinimized));
        QCOMPARE(s.page->MainMinimized, 0);
    }

    // The front must stay written or spoken. Choosing not to write it while it is spoken 0 times
    // sets speaking to index 2. Setting speaking back to 0 sets the display back to index 0, which
    // writes the front.
    void displayChoicesKeepTheFrontVisibleOrSpoken()
    {
        Session s;
        s.mode(false, 0, 0);
        s.page->cbUpEngDisp->setCurrentIndex(1);
        s.page->cbUpEngDispChange();
        QCOMPARE(s.page->cbUpEngSpk->currentIndex(), 2);
        s.page->cbUpEngSpk->setCurrentIndex(0);
        s.page->cbUpEngSpkChange();
        QCOMPARE(s.page->cbUpEngDisp->currentIndex(), 0);
    }

    // Manual mode disables the before and after delays but keeps the gap between popups. The Pause
    // button's tooltip follows the mode.
    void modeBoxEnablesTheDelays()
    {
        Session s;
        s.mode(false);
        QVERIFY(!s.page->udUpBefore->isEnabled());
        QVERIFY(!s.page->udUpAfter->isEnabled());
        QVERIFY(s.page->udUpBetween->isEnabled());
        QCOMPARE(s.box->btnPause->toolTip(), QStringLiteral("Answer is Correct"));
        s.mode(true);
        QVERIFY(s.page->udUpBefore->isEnabled());
        QVERIFY(s.page->udUpAfter->isEnabled());
        QCOMPARE(s.box->btnPause->toolTip(), QStringLiteral("Temporarily Stop This Activity"));
    }

    // A fresh page reads back the factory values. The values given to apply come back unchanged,
    // except the before-delay: 3000 is more than the account record can hold and is read back as
    // PopUpPage::kMaxDelay.
    void settingsRoundTrip()
    {
        Session s;
        DrillSettings factory;
        s.page->readInto(factory);
        QCOMPARE(factory.udUpBetween, 45);
        QCOMPARE(factory.udUpBefore, 3);
        QCOMPARE(factory.udUpAfter, 3);
        QCOMPARE(factory.cbUpEngSpk, 2);
        QCOMPARE(factory.cbUpSpnSpk, 0);
        QVERIFY(!factory.cbPopUpMode);
        QVERIFY(!factory.cbCloseUp);

        DrillSettings in;
        in.cbUpSide = 1;
        in.cbUpEngDisp = 1;
        in.cbUpEngSpk = 3;
        in.cbUpSpnSpk = 1;
        in.cbCloseUp = true;
        in.cbPopUpMode = true;
        in.udUpBetween = 999;
        in.udUpBefore = 3000; // more than the account record holds
        in.udUpAfter = 1023;
        s.page->apply(in);
        DrillSettings out;
        s.page->readInto(out);
        QCOMPARE(out.cbUpSide, 1);
        QCOMPARE(out.cbUpEngDisp, 1);
        QCOMPARE(out.cbUpEngSpk, 3);
        QCOMPARE(out.cbUpSpnSpk, 1);
        QVERIFY(out.cbCloseUp);
        QVERIFY(out.cbPopUpMode);
        QCOMPARE(out.udUpBetween, 999);
        QCOMPARE(out.udUpBefore, PopUpPage::kMaxDelay);
        QCOMPARE(out.udUpAfter, 1023);
        // The page keeps the object name checked here.
        QCOMPARE(s.page->objectName(), QStringLiteral("TabSheetGR"));
    }
};

QL_GUI_TEST_MAIN(TestPopUp)
#include "tst_popup.moc"
