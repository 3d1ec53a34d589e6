#pragma once
// The Flash Cards page of the main window: the front of a card is shown, the
// learner types the reverse, checks it, asks for hints, shows or skips.
#include "data/StudyHost.h"
#include "drills/FlashMachine.h"
#include "platform/KeyUpGate.h"

#include <QWidget>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QPushButton;

namespace ql {

class TErrorBox;


class FlashCardsPage : public QWidget, public StudyPage {
    Q_OBJECT
public:
    explicit FlashCardsPage(StudyHost& host, TErrorBox& corrections, QWidget* parent = nullptr);

    // The card being asked (-1 = none), its question and answer (code page 1252).
    int current() const { return machine_.current(); }
    const std::string& question() const { return machine_.question(); }
    const std::string& answer() const { return machine_.answer(); }
    int side() const;       // side shown first (0 or 1)
    int slot() const;       // history slot of the side shown first

    void NextFlashCard(bool speak);
    void NewFlashCard();    // Skip
    void ShowFlashAnswer(); // Show
    int CheckFlashAnswer(); // 6 accepted, 7 wrong, 2 skipped
    void btnCheckFCClick();
    void bthHintFCClick();
    void btnFcSpeakClick();
    void mnuFCSpkEngClick();
    void mnuFCSpkSpnClick();
    void cbFcTextChange();
    void cbFcEngSpkChange();
    void ChgSideFC();
    void btnReSetKnownFcClick();
    void btnReEnableFCClick();
    // Packs the side and speech boxes into the settings, and back.
    void readInto(DrillSettings& s) const override;
    void apply(const DrillSettings& s) override;
    // Forgets the current card (a new card file or account is coming).
    void resetCard() override { machine_.resetCard(); }
    // Replaces the current card when it stopped being a candidate.
    void ValidateCurrentCard() override;
    // The page's part of rebuilding the candidate lists.
    void candidatesRebuilt() override;
    // Types one key event's worth of accent handling (for the answer box).
    bool AccentCh(QObject* box, QEvent* event);

    QLabel *LabFCSide1 = nullptr, *LabFCSide2 = nullptr, *labTense = nullptr, *labPerson = nullptr;
    QLineEdit *FCSide1 = nullptr, *FCSide2 = nullptr, *FcClue = nullptr;
    QCheckBox *FcFemBox = nullptr, *FcMasBox = nullptr, *FcForBox = nullptr, *FcFamBox = nullptr,
              *FcSinBox = nullptr, *FcPluBox = nullptr, *FcImpBox = nullptr, *FCDisableCkBox = nullptr;
    QPushButton *btnCheckFC = nullptr, *btnSkipFC = nullptr, *btnFCShow = nullptr, *bthHintFC = nullptr,
                *btnWizardFC = nullptr, *btnHelpFC = nullptr, *btnFcSpeak = nullptr, *btnFcKnown = nullptr,
                *btnFcConj = nullptr, *btnReSetKnownFc = nullptr, *btnReEnableFC = nullptr;
    QComboBox *cbFcSide = nullptr, *cbFcText = nullptr, *cbFcEngSpk = nullptr, *cbFcSpnSpk = nullptr;
    QMenu* mnuPopUpFC = nullptr;
    QAction *mnuFCSpkEng = nullptr, *mnuFCSpkSpn = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool hasCandidates() const;
    // The drill's machine with the settings as the controls hold them now.
    FlashMachine& machine();
    void showAttributes(int card);
    void showVerbForm();
    // Speaks a text with the assistant of a card side (0 or 1).
    void speakSide(int side, int times, const std::string& text, const std::string& note, bool voiceOnly);
    void disappointment(int result);
    void FCSide2Change();

    StudyHost& host_;
    TErrorBox& corrections_;
    FlashMachine machine_;
    KeyUpGate keyUps_;
};

} // namespace ql
