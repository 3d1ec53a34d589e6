#pragma once
// The PopUp Flash Cards page of the main window: the settings of the drill and
// its Start button. The cards themselves come up in the PopUp window
// (TPopUpBox), driven by a timer through the cycle of PopUpMachine.
#include "drills/PopUpMachine.h"

#include "data/StudyHost.h"

#include <QWidget>
#include <array>
#include <string>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace ql {

class TPopUpBox;
struct DrillSettings;

class PopUpPage : public QWidget, public StudyPage {
    Q_OBJECT
public:
    explicit PopUpPage(StudyHost& host, QWidget* parent = nullptr);
    ~PopUpPage() override;

    static constexpr int kMaxDelay = 1023; // udUpBefore, udUpAfter: 10 bits in the account record

    // ---- contract with the main window
    void readInto(DrillSettings& s) const override;
    void apply(const DrillSettings& s) override;
    void candidatesRebuilt() override;     // Start is usable exactly when there are candidates
    void ValidateCurrentCard() override;
    void resetCard() override;             // a new card file or account: the drill stops
    int side() const;             // side shown first (cbUpSide)
    int slot() const;             // 2 + side
    void onRequestComplete(long requestId); // the speech server finished a request

    // ---- the drill
    int current() const { return current_; }
    bool running() const { return machine_.running(); }
    const PopUpMachine& machine() const { return machine_; }
    int state() const { return machine_.state(); }

    void btnUpStartClick();
    void PopUpTimerTimer();
    void PopUpAdvance();
    void PopUpShowText(int mode);
    void PopUpConjugate();
    void btnWrongClick();
    void btnSkipClick();
    void btnShowClick();
    void btnPauseClick();
    void btnReEnableUpClick();
    void FormClose();
    void FormHide();
    void cbPopUpModeClick();
    void cbUpEngDispChange();
    void cbUpEngSpkChange();
    void ChgSideUp();
    void Button3Click();
    void btnReSetKnownUpClick();

    // Run-time state.
    int MainMinimized = 0;        // 0 normal, 1 minimised by Start, 2 minimised by the user
    bool PopUpKeepAssist = false; // the assistants stay at the main window
    int PopUpSide = 0;            // side shown first of the card on show
    std::array<std::string, 2> PopUpText; // [0] side 1, [1] side 2 (code page 1252)
    bool PopUpCardIsVerb = false;

    // ---- controls
    QSpinBox *udUpBefore = nullptr, *udUpBetween = nullptr, *udUpAfter = nullptr;
    QLabel *labUpBefore = nullptr, *labUpBetween = nullptr, *labUpAfter = nullptr;
    QCheckBox *cbPopUpMode = nullptr, *cbCloseUp = nullptr;
    QComboBox *cbUpSide = nullptr, *cbUpEngDisp = nullptr, *cbUpEngSpk = nullptr, *cbUpSpnSpk = nullptr;
    QGroupBox *grpDelay = nullptr, *grpDisplay = nullptr, *grpAttributes = nullptr;
    QPushButton *btnUpStart = nullptr, *btnReSetKnownUp = nullptr, *Button3 = nullptr, *Button4 = nullptr,
                *Button5 = nullptr, *btnUpWizard = nullptr, *btnUpHelp = nullptr;
    QCheckBox *UpFemBox = nullptr, *UpMasBox = nullptr, *UpForBox = nullptr, *UpFamBox = nullptr,
              *UpSinBox = nullptr, *UpPluBox = nullptr, *UpImpBox = nullptr;
    QLineEdit* UpClue = nullptr;
    TPopUpBox* PopUpBox = nullptr; // a window of its own, owned by the page

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PopUpSettings readPopUpSettings() const;
    // Hands the events' results to the window in order; results of events that
    // arrive meanwhile (a message box of the speech layer) queue behind them.
    void run(const PopUpActions& actions);
    void perform(const PopUpAction& a);
    void drawCard(int shownCount);
    int draw();
    void showAttributes(int card);
    void stopSpeech(int cardSide);
    void setSideLabels();

    StudyHost& host_;
    QWidget* mainWindow_ = nullptr; // watched for minimising (its filter outlives the host while it closes)
    PopUpMachine machine_;
    int current_ = -1;
    int lastSide_ = 0;
    bool performing_ = false;
    PopUpActions pending_;
};

} // namespace ql
