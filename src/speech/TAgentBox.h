/*
 * Declares the options dialog for the two assistants. It is built on a StudyHost that it holds
 * only by reference. Per-assistant values sit in two-element arrays indexed by assistant number 0
 * or 1, while current_ holds the assistant on show. The widget pointers start null and the handler
 * methods carry the names of the controls they serve.
 */
#pragma once
// "Assistant Options": the character, language, speed, voice tone and speaker of
// each of the two assistants.
#include <QDialog>
#include <QPoint>
#include <QStringList>
#include <array>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QSlider;
class QTabBar;

namespace ql {

class StudyHost;
struct AssistantSlot;

class TAgentBox : public QDialog {
    Q_OBJECT
public:
    explicit TAgentBox(StudyHost& host);

    void FormShow();
    void TabControlChange(int tab);
    void SpdBarChange(int value);
    void PitBarChange(int value);
    void cbLangChange(int index);
    void cbSpeakerChange(int index);
    void btnTestClick();
    void btnDescClick();
    void btnDefaultClick();
    void btnPrevClick();
    void btnNextClick();
    void btnCloseClick();

    int current() const { return current_; }
    const QStringList& characterList() const { return CharacterList; }
    // There is no range check here: assistant indexes a two-element array directly, so only 0 or 1
    // is valid, and a negative value becomes a huge index through the size_t cast.
    int windowLang(int assistant) const { return windowLang_[static_cast<size_t>(assistant)]; }

    QTabBar* TabControl = nullptr;
    QFrame* AgentWin = nullptr;
    QLabel *SpnAgentName = nullptr, *EngAgentName = nullptr, *labSpnAgentName = nullptr, *labEngAgentName = nullptr;
    QLabel *labSpd = nullptr, *labPit = nullptr, *labVoz = nullptr;
    QSlider *SpdBar = nullptr, *PitBar = nullptr;
    QComboBox *cbSpeaker = nullptr, *cbLang = nullptr;
    QPushButton *btnTest = nullptr, *btnDesc = nullptr, *btnDefault = nullptr, *btnPrev = nullptr, *btnNext = nullptr,
                *btnClose = nullptr, *bthCancel = nullptr, *btnHelp = nullptr;

public slots:
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    AssistantSlot& slot(int a);
    void preview();
    void updateCaptions();
    void selectSpeaker();
    void placeCharacter();
    void speakGreeting(int a);
    void FormClose(int result);

    // Only a reference is kept, so the host must outlive the dialog.
    StudyHost& host_;
    QStringList CharacterList;
    int current_ = 0;
    int index_ = -1;                       // current list index
    // Both entries start at -1, the same start value as index_ and savedIndex_.
    std::array<int, 2> listIndex_{-1, -1};
    std::array<int, 2> windowLang_{};
    // Copies taken when the window opens, for Cancel.
    std::array<int, 2> savedState_{}, savedSpeed_{}, savedPitch_{}, savedIndex_{-1, -1};
    QPoint placedAt_;                      // window position when the character was placed
    QPoint offset_;                        // character position relative to the window
    bool hasCharacter_ = false;
};

} // namespace ql
