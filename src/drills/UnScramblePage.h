#pragma once
// The UnScramble page of the main window: the word to translate is shown, the
// letters of its translation lie shuffled in a row of letter tiles, and the
// learner rebuilds the translation in the answer tiles by typing or clicking.
#include "drills/UnScramble.h"
#include "platform/KeyUpGate.h"

#include <QHash>
#include "data/StudyHost.h"

#include <QWidget>
#include <array>
#include <functional>
#include <string>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QKeyEvent;
class QLineEdit;
class QMenu;
class QPushButton;

namespace ql {

struct DrillSettings;

class UnScramblePage : public QWidget, public StudyPage {
    Q_OBJECT
public:
    explicit UnScramblePage(StudyHost& host, QWidget* parent = nullptr);

    static constexpr int kTiles = UnScramble::kTiles;

    // The card being asked (-1 = none), its question and answer (code page 1252).
    int current() const { return current_; }
    const std::string& question() const { return Q_; }
    const std::string& answer() const { return A_; }
    const UnScramble& word() const { return word_; }
    int side() const; // side shown first (0 or 1)
    int slot() const; // history slot of the side shown first

    // Packed settings of the page (cbUnSide, cbUnSpeak).
    void readInto(DrillSettings& s) const override;
    void apply(const DrillSettings& s) override;

    void SetUpWord(bool newCard);
    void NewWordIfAny();
    void PlaceLetter(unsigned char c, int tile, bool hint);
    void MoveCursor(int step);
    void SelectTile(int i);
    void LeaveTile();
    void CheckWord();
    void HintLetter();
    void ShowWord();
    // A key released in an answer tile.
    void TypeKey(const QKeyEvent* key);

    void UnScSoluClick(int i);  // an answer tile
    void UnScrProbClick(int i); // a letter tile
    void btnUnCheckClick() { CheckWord(); }
    void btnUnHintClick() { HintLetter(); }
    void btnUnShowClick() { ShowWord(); }
    void btnUnSkipClick() { NewWordIfAny(); }
    void mnuUnBeepClick();
    void mnuUnSpkEngClick();
    void mnuUnSpkSpnClick();
    void cbUnSideChange();
    void btnReEnableUnCli();
    void btnReSetKnownUnClick();

    // Forgets the current card (a new card file or account is coming).
    void resetCard() override;
    // Replaces the current card when it stopped being a candidate.
    void ValidateCurrentCard() override;
    // The page's part of rebuilding the candidate lists.
    void candidatesRebuilt() override;

    // The tiles by tag: 1000-1034 letter tiles, 1100-1134 answer tiles.
    QLineEdit* tileByTag(int tag) const { return tags_.value(tag, nullptr); }
    bool beepSounds() const;
    // Plays the tones; tests may replace it.
    std::function<void(int frequencyHz, int durationMs)> beeper;

    QLineEdit* UnScrEng = nullptr;
    QFrame *LfPanel = nullptr, *RtPanel = nullptr;
    QWidget* TileArea = nullptr;
    std::array<QLineEdit*, kTiles> answerTiles{}; // Memo31..Memo60, Memo63..Memo71 (odd)
    std::array<QLineEdit*, kTiles> letterTiles{}; // Memo1..Memo30, Memo62..Memo70 (even)
    QPushButton *btnUnCheck = nullptr, *btnUnHint = nullptr, *btnUnShow = nullptr, *btnUnSkip = nullptr,
                *btnUnWizard = nullptr, *btnUnHelp = nullptr, *btnReEnableUn = nullptr, *btnReSetKnownUn = nullptr,
                *btnUnKnown = nullptr;
    QCheckBox* UnDisableCkBox = nullptr;
    QComboBox *cbUnSide = nullptr, *cbUnSpeak = nullptr;
    QMenu* mnuPopUpUn = nullptr;
    QAction *mnuUnSpkEng = nullptr, *mnuUnSpkSpn = nullptr, *mnuUnBeep = nullptr, *mnuUnShow = nullptr,
            *mnuUnSkip = nullptr, *mnuUnHint = nullptr, *mnuUnFirstHelp = nullptr, *mnuUnGuide = nullptr;

    // Tile geometry of the tile area.
    static constexpr int kTileStep = 15;
    static constexpr int kTileLeft = 20;
    static constexpr int kFrameRight = 545;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    bool hasCandidates() const;
    UnTally tally();
    void showNoCard();
    void render();
    void focusCursor();
    void beep(int frequencyHz, int durationMs);
    void speak(int cardSide, const std::string& text, bool voiceOnly);
    void enableButtons(bool on);

    StudyHost& host_;
    UnScramble word_;
    QHash<int, QLineEdit*> tags_;
    int current_ = -1;
    std::string Q_, A_;
    bool settingUp_ = false;
    KeyUpGate keyUps_;
};

} // namespace ql
