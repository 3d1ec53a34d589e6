/*
 * Drives the PopUp cycle as a state machine that touches no widget. Each public call (start, stop,
 * the timer, finished speech, the window's buttons) builds a fresh PopUpActions list of what the
 * window must do, in order, and returns it. step() does the work of the current state when the
 * timer fires. doAdvance() ends the waits of states 1 and 3, either by arming a timer (automatic)
 * or by enabling a button (manual). The timer and button flags mirror what the emitted actions
 * told the window, so later calls can ignore a disabled button. settings should be set before each
 * call, because the mode, the waits and the gap are read from it at that moment.
 */
#include "drills/PopUpMachine.h"

#include <algorithm>

namespace ql {

std::string toString(const PopUpAction& a)
{
    // Indexed by the PopUpAct value, so the order must follow the enum's. A value outside the
    // table prints as "?"; for example {StartTimer, 100} gives "StartTimer(100)".
    static const char* const names[] = {"ConfigureButtons", "ShowWindow", "DrawCard",   "ShowFront",
                                        "ShowReverse",      "StopSpeech", "HideWindow", "MarkWrong",
                                        "RecordTry",        "StartTimer", "StopTimer",  "EnableWrong",
                                        "EnablePause",      "EnableShow", "PauseCaption"};
    const int i = static_cast<int>(a.act);
    std::string s = i >= 0 && i < static_cast<int>(std::size(names)) ? names[i] : "?";
    return s + "(" + std::to_string(a.value) + ")";
}

void PopUpMachine::startTimer(PopUpActions& out, int ms)
{
    timerOn_ = true;
    interval_ = ms;
    out.push_back({PopUpAct::StartTimer, ms});
}

void PopUpMachine::stopTimer(PopUpActions& out)
{
    timerOn_ = false;
    out.push_back({PopUpAct::StopTimer, 0});
}

void PopUpMachine::enable(PopUpActions& out, PopUpAct which, bool on)
{
    // Only the three Enable acts have a mirror flag; any other act is pushed unchanged.
    if (which == PopUpAct::EnableWrong)
        wrongEnabled_ = on;
    else if (which == PopUpAct::EnablePause)
        pauseEnabled_ = on;
    else if (which == PopUpAct::EnableShow)
        showEnabled_ = on;
    out.push_back({which, on ? 1 : 0});
}

PopUpActions PopUpMachine::start()
{
    PopUpActions out;
    // auto_ is not reset here: the mode is read again from settings when the first card is drawn.
    running_ = true;
    shownCount_ = 0;
    wrong_ = false;
    state_ = StateDraw;
    saved_ = StateDraw;
    gap_ = kShortGapMs;
    startTimer(out, kStartDelayMs);
    return out;
}

PopUpActions PopUpMachine::stop()
{
    PopUpActions out;
    if (!running_)
        return out;
    // No RecordTry is emitted, so the card on show leaves no trace.
    running_ = false;
    state_ = StateDraw;
    wrong_ = false;
    stopTimer(out);
    return out;
}

void PopUpMachine::step(PopUpActions& out)
{
    switch (state_) {
    case StateDraw: {
        // The mode is fixed per card, so a change of settings.automatic applies from the next
        // draw. Automatic enables Wrong, Pause and Show; manual disables all three until later
        // steps enable them.
        auto_ = settings.automatic;
        wrongEnabled_ = pauseEnabled_ = showEnabled_ = auto_;
        out.push_back({PopUpAct::ConfigureButtons, auto_ ? 1 : 0});
        stopTimer(out);
        out.push_back({PopUpAct::ShowWindow, 0});
        ++shownCount_;
        wrong_ = false;
        out.push_back({PopUpAct::DrawCard, shownCount_});
        out.push_back({PopUpAct::ShowFront, 0});
        state_ = StateFront;
        // A front that is written needs no waiting for its speech.
        if (!settings.reverseOnly)
            doAdvance(out);
        break;
    }
    case StateBeforeReverse:
        stopTimer(out);
        out.push_back({PopUpAct::ShowReverse, 0});
        state_ = StateReverse;
        // With the reverse not spoken there is nothing to wait for, so the card goes straight on
        // to state 4.
        if (settings.reverseTimes <= 0)
            doAdvance(out);
        break;
    case StateFinish: {
        out.push_back({PopUpAct::StopSpeech, 1});
        const int between = std::max(0, settings.between);
        // A negative gap counts as 0. From kHideFrom (30) seconds the window is hidden between
        // cards.
        if (between >= kHideFrom)
            out.push_back({PopUpAct::HideWindow, 0});
        out.push_back({PopUpAct::RecordTry, wrong_ ? 0 : 1});
        wrong_ = false;
        // Between 45 gives 45100 ms with the window hidden; between 10 gives kShortGapMs (1000 ms)
        // with the window left up.
        gap_ = between >= kHideFrom ? between * 1000 + 100 : kShortGapMs;
        state_ = StateDraw;
        startTimer(out, gap_);
        break;
    }
    default: // 1, 3 and 9 wait for something else than the timer
        break;
    }
}

void PopUpMachine::doAdvance(PopUpActions& out)
{
    // Front to state 2. In automatic mode before 3 arms a 3000 ms timer; in manual mode the
    // learner ends the wait with Show.
    if (state_ == StateFront) {
        state_ = StateBeforeReverse;
        if (auto_)
            startTimer(out, std::max(0, settings.before) * 1000);
        else
            enable(out, PopUpAct::EnableShow, true); // "C&heck"
    } else if (state_ == StateReverse) {
        state_ = StateFinish;
        if (auto_)
            startTimer(out, std::max(0, settings.after) * 1000);
        // Manual: the learner decides with Correct or Wrong.
    }
}

PopUpActions PopUpMachine::timerFired()
{
    PopUpActions out;
    timerOn_ = false; // the timer fires once per start
    if (running_)
        step(out);
    return out;
}

PopUpActions PopUpMachine::advance()
{
    PopUpActions out;
    if (running_)
        doAdvance(out);
    return out;
}

PopUpActions PopUpMachine::speechFinished(long requestId, long lastSpeakRequest)
{
    PopUpActions out;
    // Only states 1 and 3 wait for speech, and only a request at least as new as the newest one
    // ends the wait; completions of replaced speech are dropped.
    if (running_ && (state_ == StateFront || state_ == StateReverse) && requestId >= lastSpeakRequest)
        doAdvance(out);
    return out;
}

PopUpActions PopUpMachine::wrong()
{
    PopUpActions out;
    if (!running_ || !wrongEnabled_)
        return out;
    out.push_back({PopUpAct::MarkWrong, 0});
    wrong_ = true;
    enable(out, PopUpAct::EnableWrong, false);
    if (!auto_) {
        // Manual mode: the card is finished and recorded at once.
        enable(out, PopUpAct::EnablePause, false);
        // In manual mode, stepping from state 4 records the try at once as not correct and arms
        // the gap timer.
        state_ = StateFinish;
        step(out);
    }
    return out;
}

PopUpActions PopUpMachine::skip(bool windowVisible)
{
    PopUpActions out;
    if (!running_)
        return out;
    // Only a card marked wrong is recorded; a plain skip leaves no trace.
    if (wrong_)
        out.push_back({PopUpAct::RecordTry, 0});
    wrong_ = false;
    state_ = StateDraw;
    stopTimer(out);
    // With the window up, the next card is drawn at once; otherwise the full gap last used is
    // waited again.
    if (windowVisible)
        step(out);
    else
        startTimer(out, gap_); // between cards: the next one comes when it was due anyway
    return out;
}

PopUpActions PopUpMachine::show()
{
    PopUpActions out;
    if (!running_ || !showEnabled_)
        return out;
    // In state 2, step writes the reverse (and, if the reverse is not spoken, moves on to state
    // 4). Then Wrong and Correct become usable.
    if (!auto_ && state_ == StateBeforeReverse) {
        // "Check": both sides, then Correct or Wrong.
        step(out);
        enable(out, PopUpAct::EnableWrong, true);
        enable(out, PopUpAct::EnablePause, true);
    } else if (state_ == StateFront) {
        state_ = StateBeforeReverse;
        out.push_back({PopUpAct::StopSpeech, 0});
        stopTimer(out);
        step(out);
    }
    return out;
}

PopUpActions PopUpMachine::pause()
{
    PopUpActions out;
    if (!running_ || !pauseEnabled_)
        return out;
    if (!auto_) {
        // "Correct".
        enable(out, PopUpAct::EnableWrong, false);
        enable(out, PopUpAct::EnablePause, false);
        state_ = StateFinish;
        step(out);
    } else if (state_ != StatePaused) {
        stopTimer(out);
        // The waiting state is kept so that Resume can take it up again.
        saved_ = state_;
        state_ = StatePaused;
        out.push_back({PopUpAct::PauseCaption, 1});
    } else {
        out.push_back({PopUpAct::PauseCaption, 0});
        state_ = saved_;
        // The rest of the interrupted wait is not kept. States 1 and 3 count as ended because
        // speechFinished ignores completions while paused.
        if (state_ == StateFront || state_ == StateReverse)
            doAdvance(out);
        else
            step(out); // 0 and 2 go on at once, 4 finishes and starts the timer
    }
    return out;
}

void PopUpMachine::force(int state, bool automatic, bool wrongMarked)
{
    running_ = true;
    state_ = state;
    auto_ = automatic;
    wrong_ = wrongMarked;
    // Mirrors the button flags that a draw, Wrong and Check would have left.
    if (automatic) {
        wrongEnabled_ = !wrongMarked;
        pauseEnabled_ = showEnabled_ = true;
    } else {
        // Manual: Show is usable from state 2, Wrong and Correct from state 3.
        showEnabled_ = state >= StateBeforeReverse;
        wrongEnabled_ = pauseEnabled_ = state >= StateReverse;
    }
    timerOn_ = false;
}

} // namespace ql
