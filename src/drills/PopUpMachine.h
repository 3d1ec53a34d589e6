#pragma once
// The cycle of the PopUp Flash Cards: a timer-driven state machine that shows
// the front of a card, then both sides, then finishes the card and waits for
// the next one. It holds no window and no timer of its own: every event goes
// in as a call and comes back as the list of things the window has to do, in
// order.
//
// States:
//   0 draw the next card and show its front
//   1 front shown, waiting for the end of its speech
//   2 front shown, waiting to show the reverse
//   3 both shown, waiting for the end of the reverse's speech
//   4 both shown, waiting to finish (record) the card
//   9 paused (automatic mode)
#include <string>
#include <vector>

namespace ql {

// The page's settings as the cycle reads them.
struct PopUpSettings {
    bool automatic = false;   // cbPopUpMode; read when a card is drawn
    bool reverseOnly = false; // cbUpEngDisp "Reverse Only": wait for the front's speech
    int reverseTimes = 0;     // cbUpSpnSpk: 0 = the reverse is not spoken, no waiting
    int between = 45;         // udUpBetween, seconds
    int before = 3;           // udUpBefore, seconds
    int after = 3;            // udUpAfter, seconds
};

enum class PopUpAct : int {
    ConfigureButtons, // value 1 automatic (Wrong, Pause, Show enabled), 0 manual (all three disabled)
    ShowWindow,       // note whether the assistants stay at the main window, then show the window
    DrawCard,         // draw the next card and prepare its texts; value = cards drawn since Start
    ShowFront,        // write the front box and speak the front
    ShowReverse,      // write both boxes and speak the reverse
    StopSpeech,       // value 0 the front side's assistant, 1 the reverse side's
    HideWindow,       // hide the window (and the assistants) until the next card
    MarkWrong,        // the card will count as not correct
    RecordTry,        // value 1 correct, 0 not correct
    StartTimer,       // value = interval in milliseconds (fires once)
    StopTimer,
    EnableWrong,      // value 0/1
    EnablePause,      // value 0/1
    EnableShow,       // value 0/1
    PauseCaption,     // value 0 "&Pause", 1 "&Resume"
};

struct PopUpAction {
    PopUpAct act;
    int value = 0;
    bool operator==(const PopUpAction&) const = default;
};
using PopUpActions = std::vector<PopUpAction>;

std::string toString(const PopUpAction& a);

class PopUpMachine {
public:
    enum State : int {
        StateDraw = 0,
        StateFront = 1,
        StateBeforeReverse = 2,
        StateReverse = 3,
        StateFinish = 4,
        StatePaused = 9,
    };
    static constexpr int kStartDelayMs = 100; // the first card after Start
    static constexpr int kShortGapMs = 1000;  // between cards when the window stays up
    static constexpr int kHideFrom = 30;      // udUpBetween from which the window hides

    PopUpSettings settings;

    // Start: the first card comes after kStartDelayMs.
    PopUpActions start();
    // The window closes (Stop, Start again, the close box): the current card is
    // not recorded.
    PopUpActions stop();
    // PopUpTimerTimer: one step of the cycle.
    PopUpActions timerFired();
    // PopUpAdvance: ends the waiting of states 1 and 3.
    PopUpActions advance();
    // The speech server finished request `requestId`; `lastSpeakRequest` is the
    // newest speech request. Older requests are ignored.
    PopUpActions speechFinished(long requestId, long lastSpeakRequest);
    // The window's buttons. A button that is disabled does nothing.
    PopUpActions wrong();
    PopUpActions skip(bool windowVisible);
    PopUpActions show();
    PopUpActions pause(); // "&Pause" / "&Resume" (automatic), "&Correct" (manual)

    bool running() const { return running_; }
    int state() const { return state_; }
    int savedState() const { return saved_; }
    bool automatic() const { return auto_; }  // mode of the card on show
    bool wrongMarked() const { return wrong_; }
    int shownCount() const { return shownCount_; }
    bool timerOn() const { return timerOn_; }
    int timerInterval() const { return interval_; }
    bool wrongEnabled() const { return wrongEnabled_; }
    bool pauseEnabled() const { return pauseEnabled_; }
    bool showEnabled() const { return showEnabled_; }
    bool paused() const { return state_ == StatePaused; }

    // For tests: put the machine in a state as if it had got there.
    void force(int state, bool automatic, bool wrongMarked = false);

private:
    void step(PopUpActions& out);
    void doAdvance(PopUpActions& out);
    void startTimer(PopUpActions& out, int ms);
    void stopTimer(PopUpActions& out);
    void enable(PopUpActions& out, PopUpAct which, bool on);

    bool running_ = false;
    int state_ = StateDraw;
    int saved_ = StateDraw;
    bool auto_ = false;
    bool wrong_ = false;
    int shownCount_ = 0;
    bool timerOn_ = false;
    int interval_ = kStartDelayMs;
    int gap_ = kShortGapMs; // the wait between cards last used
    bool wrongEnabled_ = false, pauseEnabled_ = false, showEnabled_ = false;
};

} // namespace ql
