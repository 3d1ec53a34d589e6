#pragma once
// The Conjugation Cards page of the main window: the infinitive of a verb card
// and its meaning are shown, the learner types its forms in one tense.
#include "conjugation/Conjugate.h"

#include "data/StudyHost.h"
#include "drills/ConjMachine.h"
#include "platform/KeyUpGate.h"

#include <QWidget>
#include <array>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace ql {

class TErrorBox;

struct DrillSettings;

class ConjugationPage : public QWidget, public StudyPage {
    Q_OBJECT
public:
    explicit ConjugationPage(StudyHost& host, TErrorBox& corrections, QWidget* parent = nullptr);

    // The verb card being asked (-1 = none, also for an infinitive of one's own).
    int current() const { return machine_.current(); }
    // The infinitive being conjugated and the other side's text (code page 1252).
    const std::string& verb() const { return machine_.verb(); }
    const std::string& meaning() const { return machine_.meaning(); }
    // The expected forms of the current verb and tense.
    const ConjResult& expected() const { return machine_.expected(); }
    bool speaking() const { return speaking_; }
    int side() const;  // side conjugated (shown first): 0 or 1
    int slot() const;  // history slot of that side
    int lang() const;  // language of the conjugated side
    int engineTense() const;

    // Account settings of the page (cbVbSide, cbVbTense, cbVbSpeak).
    void readInto(DrillSettings& s) const override;
    void apply(const DrillSettings& s) override;

    void SetUpVerb(bool newCard);
    void NewVerbCard();      // Skip
    void ShowConjugation();  // Show
    void SetOwnVerb();       // Set
    void SpeakOrStop();      // Speak / Stop
    int CheckConjAnswers();  // 6 accepted, 7 wrong, 2 skipped
    void btnConjCheckClick();
    void btnConjHintClick();
    void mnuVbSpkEngClick(); // also the double-click of VbEng
    void ConjTenseChange();
    void cbVbSideChange();
    void btnReSetKnownVbClick();
    void btnReEnableVbClick();
    // Item 5 of cbVbTense: "Impf.  Subj." or "Past  Subj." by the conjugated side's language.
    void renameSubjunctiveItem();

    // Forgets the current verb (a new card file or account is coming).
    void resetCard() override;
    // Replaces the current verb card when it stopped being an active verb; takes
    // one when nothing is being asked.
    void ValidateCurrentCard() override;
    // The page's part of rebuilding the candidate lists.
    void candidatesRebuilt() override;
    // The speech server finished a request (advances the speaking of the answers).
    void onRequestComplete(long requestId);
    // One key event's worth of accent handling for an answer box.
    bool AccentCh(QObject* box, QEvent* event);

    // The answer box that last had the focus (the hint target).
    QLineEdit* hintTarget() const { return hintTarget_; }
    // The answer box of a result row (0-8) and the row of a box (-1 for none).
    QLineEdit* answerBox(int row) const { return boxes_[static_cast<size_t>(row)]; }
    int rowOf(const QObject* box) const;

    QLineEdit *VbEng = nullptr, *VbYo = nullptr, *VbTu = nullptr, *VbEl = nullptr, *VbNos = nullptr,
              *VbVos = nullptr, *VbEls = nullptr, *VbGer = nullptr, *VbPP = nullptr, *VbInf = nullptr;
    QLabel *labVbEng = nullptr, *labVbSpn = nullptr, *labYo = nullptr, *labTu = nullptr, *labEl = nullptr,
           *labNos = nullptr, *labVos = nullptr, *labEllos = nullptr, *labClue = nullptr, *labRules = nullptr,
           *labPastPart = nullptr, *labPresPart = nullptr, *labInf = nullptr;
    QComboBox *cbVbSide = nullptr, *cbVbTense = nullptr, *cbVbSpeak = nullptr;
    QPushButton *btnConjCheck = nullptr, *btnConjShow = nullptr, *btnConjHint = nullptr, *btnSkip = nullptr,
                *btnSet = nullptr, *btnConjStopAll = nullptr, *btnConjWizard = nullptr, *btnConjHelp = nullptr,
                *btnReEnableVb = nullptr, *btnReSetKnownVb = nullptr, *Button2 = nullptr;
    QCheckBox* ConjDisableCkBox = nullptr;
    QMenu* mnuPopUpVb = nullptr;
    QAction *mnuVbSpkEng = nullptr, *mnuVbSpkSpn = nullptr, *mnuVbCheck = nullptr, *mnuVbShow = nullptr,
            *mnuVbSkip = nullptr, *mnuVbHint = nullptr, *mnuVbFirstHelp = nullptr, *mnuVbGuide = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool hasCandidates() const;
    bool hasVerb() const { return machine_.hasVerb(); }
    // The drill's machine with the settings as the controls hold them now.
    ConjMachine& machine();
    bool conjugate();
    void showRules();
    void drawVerbCard();
    void startSpeakingAnswers(const std::array<bool, kConjRows>& filled);
    void speakNextAnswer();
    void stopSpeaking();
    void otherSideSpeak(const std::string& text);

    StudyHost& host_;
    TErrorBox& corrections_;
    ConjMachine machine_;
    bool speaking_ = false;
    std::vector<std::pair<std::string, std::string>> speakQueue_; // form, translation
    std::array<QLineEdit*, kConjRows> boxes_{};
    QLineEdit* hintTarget_ = nullptr;
    KeyUpGate keyUps_;
};

} // namespace ql
