#pragma once
// "Match Box": the Matching memory game. Numbered face-down windows hide each
// chosen card twice, once with each side; the user opens two windows and,
// after a pause, a pair of the same card stays open in purple while any other
// pair closes again.
#include "puzzles/Matching.h"
#include "puzzles/PuzzlesPage.h"

#include <QColor>
#include <QDialog>
#include <QImage>
#include <QString>
#include <array>
#include <functional>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QTimer;
class QToolBar;

namespace ql {

class StudyHost;

class TMatchBox : public QDialog {
    Q_OBJECT
public:
    explicit TMatchBox(StudyHost& host);
    ~TMatchBox() override;

    // btnStartMat: refuses when the active lists hold fewer cards than the size
    // needs, otherwise runs the window modally (showing it generates a puzzle).
    // `sizeIndex` is the index of the checked size button (0-7).
    void startMatching(int sizeIndex);

    // What a window shows.
    enum class Face { Down, Open, Matched, Hint, Solved };

    // ---- state (read by the main window and the tests)
    const MatchingPuzzle& puzzle() const { return puzzle_; }
    int sizeIndex() const { return sizeIndex_; }
    void setSizeIndex(int index) { sizeIndex_ = index; }
    int firstOpen() const { return first_; }
    int secondOpen() const { return second_; }
    bool hintShowing() const { return hintShowing_; }
    bool puzzleDone() const { return PuzzleDone; }
    int tries() const { return tries_; }
    int correct() const { return correct_; }
    int hints() const { return hints_; }
    bool soundsOn() const;
    Face face(int window) const;
    // The text drawn in a window: its number face down, else its card text.
    QString windowText(int window) const;
    // The text colour a window was drawn with.
    QColor textColour(int window) const;
    // The lines a window text was drawn in (one, or two when split) and the
    // font pixel size used.
    QStringList drawnLines(int window) const;
    int drawnFontSize(int window) const;
    const QImage& canvas() const { return canvas_; }
    QString statusPanel(int i) const;

    // The "Word Puzzles" page that keeps the running totals of the run and
    // closes the User's Guide and opens help topics (null: the window keeps
    // its own totals).
    PuzzlesPage* Page = nullptr;
    // The user's running Matching totals.
    PuzzleTotals& totals();

    // ---- handlers
    // Generation (OnShow and New); false when the cards ran out.
    bool GeneratePuzzle();
    void Image1MouseUp(Qt::MouseButton button, int x, int y);
    void clickWindow(int window);
    void DelayTimerTimer();
    void tbNewClick();
    void tbHintClick();
    void tbSolveClick();
    void tbHelpClick();
    void tbMenuClick();
    void tbCloseClick();
    void mnuBeepClick();
    // OnCloseQuery: true when the window may close.
    bool FormCloseQuery();

    // Run before the window is shown by startMatching (the main window sets its
    // puzzle mode), and the Help command (without it the page's help).
    std::function<void()> onStart;
    std::function<void(const QString& topic)> showHelpTopic;

    QWidget* Image1 = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QAction *tbClose = nullptr, *tbMenu = nullptr, *tbNew = nullptr, *tbHint = nullptr, *tbSolve = nullptr,
            *tbHelp = nullptr;
    QMenu* MatchMenu = nullptr;
    QAction *mnuNew = nullptr, *mnuHint = nullptr, *mnuSolution = nullptr, *mnuBeep = nullptr, *mnuGuide = nullptr,
            *mnuClose = nullptr;
    QWidget* StatusBar = nullptr;
    std::array<QLabel*, 8> StatusPanels{};
    QTimer* DelayTimer = nullptr;

signals:
    // Every beep and program sound of the window, as it is played.
    void beeped(int frequencyHz, int durationMs);
    void eventSoundPlayed(int slot);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    void reject() override;

private:
    struct Drawn {
        Face face = Face::Down;
        QColor colour;
        QStringList lines;
        int fontSize = 0;
    };

    void FormActivate();
    QRect windowRect(int window) const;
    void drawWindow(int window, Face face);
    void drawAllFaceDown();
    void closeSelection();
    void startPause();
    void updateStatusBar();
    void resetCounters();
    void beep(int frequencyHz, int durationMs);
    void playSound(int slot);

    StudyHost& host_;
    MatchingPuzzle puzzle_;
    std::vector<Drawn> drawn_;
    QImage canvas_;
    int sizeIndex_ = 2;
    int first_ = -1;
    int second_ = -1;
    bool hintShowing_ = false;
    bool PuzzleDone = false;
    bool closeAllowed_ = false;
    int tries_ = 0;
    int correct_ = 0;
    int hints_ = 0;
    PuzzleTotals ownTotals_;
};

} // namespace ql
