#pragma once
// The puzzle window of Word Search and Criss Cross: the letter grid at the left,
// the clues in two columns at the right, tool bars, menu and status bar.
#include "platform/KeyUpGate.h"
#include "puzzles/CrissCross.h"
#include "puzzles/PuzzleGrid.h"
#include "puzzles/PuzzlesPage.h"
#include "puzzles/WordSearch.h"

#include <QColor>
#include <QDialog>
#include <QImage>
#include <QWidget>
#include <array>
#include <functional>
#include <vector>

class QAction;
class QButtonGroup;
class QLabel;
class QMenu;
class QPrinter;
class QToolBar;
class QToolButton;

namespace ql {

class StudyHost;

// The drawing surface: a picture the window paints into and shows as it is.
class PuzzleImage : public QWidget {
public:
    PuzzleImage(int width, int height, QWidget* parent);
    QImage& canvas() { return canvas_; }
    const QImage& canvas() const { return canvas_; }
    std::function<void(QMouseEvent*)> onMouseUp;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage canvas_;
};

class TCrissCrossBox : public QDialog {
    Q_OBJECT
public:
    explicit TCrissCrossBox(StudyHost& host);

    static constexpr int kImageWidth = 792;
    static constexpr int kImageHeight = 502;
    static constexpr int kWindowWidth = 800;
    static constexpr int kWindowHeight = 578;
    static const QColor kAqua, kGreen, kYellow;

    // Set by the page before the window is shown.
    int PuzzleMode = PuzzleWordSearch;
    // Where the options and the running totals come from (null: defaults and
    // totals kept by the window itself).
    PuzzlesPage* Page = nullptr;

    // ---- commands
    void NewPuzzle();          // generation (OnShow and New after asking)
    void tbNewClick();
    void tbHintClick();
    void tbSolveClick();
    void tbPrintClick();       // through the print dialog of the dialog service
    void tbHelpClick();
    void tbMenuClick();
    // Prints the puzzle on `printer` and leaves the screen as it was.
    bool printPuzzle(QPrinter& printer);

    // ---- input
    // A left click on the image at (x, y) in image coordinates.
    void ImageMouseUp(int x, int y);
    // Criss Cross keyboard entry (OnKeyUp).
    void FormKeyUp(int key, Qt::KeyboardModifiers modifiers);
    // An on-screen letter button.
    void LetterButtonClick(QToolButton* button);
    // Enters one character at the cursor (0 = the empty character of a click).
    void EnterChar(char c);
    // Moves the cursor to a letter cell; false when it cannot go there.
    bool MoveCursorTo(CellPos p);

    // ---- state for the program and the tests
    const PuzzleGrid& grid() const { return grid_; }
    const PuzzleCursor& cursor() const { return cursor_; }
    const std::vector<SelectedCell>& selection() const { return selection_; }
    const std::vector<WordOutline>& outlines() const { return outlines_; }
    bool puzzleDone() const { return PuzzleDone; }
    bool hintPending() const { return HintPending; }
    int tries() const { return tries_; }
    int correct() const { return correct_; }
    int cellSize() const { return cell_; }
    int letterFontSize() const { return fontSize_; }
    bool soundsOn() const;
    PuzzleTotals& totals();
    QString puzzleName() const;
    // What is on screen: the image and the last drawn character of a cell.
    const QImage& image() const;
    char drawnChar(CellPos p) const;
    QColor drawnBackground(CellPos p) const;
    QString statusPanel(int i) const;
    // Image coordinates of the centre of a cell.
    QPoint cellCentre(CellPos p) const;
    // The rectangle of clue slot k in image coordinates.
    QRect clueRect(int slot) const;

    // Sounds: program sounds and beeps; replaceable (tests record them).
    std::function<void(int slot)> playSound;
    std::function<void(int frequency, int ms)> beep;

    QToolBar *ToolBar1 = nullptr, *ToolBar2 = nullptr;
    QAction *tbClose = nullptr, *tbMenu = nullptr, *tbNew = nullptr, *tbPrint = nullptr, *tbHint = nullptr,
            *tbSolve = nullptr, *tbHelp = nullptr;
    QMenu* CCMenu = nullptr;
    QAction *mnuNew = nullptr, *mnuHint = nullptr, *mnuSolve = nullptr, *mnuBeep = nullptr, *mnuPrint = nullptr,
            *mnuHelp = nullptr, *mnuClose = nullptr;
    QToolButton *btnCC_BkAcc = nullptr, *btnCC_Accent = nullptr, *btnCC_Hat = nullptr, *btnCC_Tilda = nullptr,
                *btnCC_Colon = nullptr, *btnCC_Blank = nullptr, *btnCC_Comma = nullptr, *btnCC_Ger = nullptr;
    std::array<QToolButton*, 26> btnCC_Letter{}; // btnCC_A ... btnCC_Z
    QButtonGroup* AccentGroup = nullptr;
    PuzzleImage* Image1 = nullptr;
    QWidget* StatusBar = nullptr;
    std::array<QLabel*, 9> StatusPanels{};
    QLabel* PrnNotice1 = nullptr;

public slots:
    void reject() override; // OnCloseQuery

protected:
    void showEvent(QShowEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct Drawn {
        QColor background = Qt::white;
        QColor text = Qt::black;
        char ch = ' ';
    };
    void buildToolBars();
    void buildMenu();
    void generate();
    void fitLetterFont();
    void drawCell(CellPos p, char c, const QColor& background, const QColor& text, bool remember = true);
    void drawPlain(CellPos p);   // Criss Cross: solved or shown letter black, else entered in red
    void paintCursor();
    void drawClue(int word, bool found, bool paper = false);
    void drawEmptyClue(int slot);
    void drawAllClues();
    void drawOutlines();
    void drawOutline(QPainter& painter, const WordOutline& o) const;
    void updateStatus();
    void foundWords(const std::vector<int>& words);
    void puzzleCompleted();
    void sound(int slot);
    void tone(int frequency, int ms);
    bool advance();              // the cursor advance; false when the puzzle is done
    bool inSelection(CellPos p) const;
    Drawn& drawn(CellPos p) { return drawn_[static_cast<size_t>(p.y * kMaxPuzzleSize + p.x)]; }

    StudyHost& host_;
    PuzzleGrid grid_;
    PuzzleCursor cursor_;
    std::vector<SelectedCell> selection_;
    std::vector<WordOutline> outlines_;
    std::array<Drawn, kMaxPuzzleSize * kMaxPuzzleSize> drawn_{};
    bool PuzzleDone = false;
    bool HintPending = false;
    int tries_ = 0, correct_ = 0;
    int cell_ = 20;
    int fontSize_ = 20;
    int wordLimit_ = 0;
    CrissCrossOptions ccOptions_;
    std::array<PuzzleTotals, 3> ownTotals_{};
    KeyUpGate keyUps_;
};

} // namespace ql
