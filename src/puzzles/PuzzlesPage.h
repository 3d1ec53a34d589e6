#pragma once
// The "Word Puzzles" page of the main window: the start boxes of Word Search,
// Criss Cross and Matching with their sizes and options, and the running
// totals of every puzzle kind for this run of the program.
#include "data/Settings.h"

#include "data/StudyHost.h"

#include <QWidget>
#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace ql {

class TCrissCrossBox;
struct CrissCrossOptions;
struct WordSearchOptions;

// Tries and correct answers of one puzzle kind.
struct PuzzleTotals {
    int tries = 0;
    int correct = 0;
};

class PuzzlesPage : public QWidget, public StudyPage {
    Q_OBJECT
public:
    explicit PuzzlesPage(StudyHost& host, QWidget* parent = nullptr);
    ~PuzzlesPage() override;

    void readInto(DrillSettings& s) const override;
    void apply(const DrillSettings& s) override;

    // Checked size button of a group (-1 when none is checked).
    int wordSearchSizeIndex() const;
    int crissCrossSizeIndex() const;
    int matchSizeIndex() const;
    // The options of the next puzzle as the controls hold them.
    WordSearchOptions wordSearchOptions() const;
    CrissCrossOptions crissCrossOptions() const;

    // Start buttons and the group boxes' clicks.
    void WSStartClick();
    void CCStartClick();
    void btnStartMatClick();
    void BoxWSClick();
    void BoxCCClick();
    void BoxMGClick();

    // Running totals per PuzzleMode (Word Search, Criss Cross, Matching).
    std::array<PuzzleTotals, 3> Totals{};
    static QString puzzleName(int mode);
    // Shows the running totals of a puzzle kind on the main status bar.
    void showTotals(int mode);

    // The puzzle window of Word Search and Criss Cross (created on first use).
    TCrissCrossBox* crissCrossBox();

    // Run by the Matching start button with the checked size (2 when none is).
    std::function<void(int sizeIndex)> onStartMatching;
    // Shows a User's Guide topic ("Word Search", "CrissCross", "Matching").
    std::function<void(const QString& topic)> onHelp;
    // Closes the User's Guide window when it is open (before a puzzle starts).
    std::function<void()> onCloseGuide;
    void showHelp(const QString& topic);

    QGroupBox *BoxWS = nullptr, *BoxCC = nullptr, *BoxMG = nullptr;
    std::array<QRadioButton*, 8> WSSize{}, CCSize{}, MatchSize{};
    QComboBox *cbWSSide = nullptr, *cbCCSide = nullptr;
    QCheckBox *cbCC_SLet = nullptr, *cbCC_ELet = nullptr, *cbCC_CLet = nullptr, *cbCC_ALet = nullptr,
              *cbCC_Arts = nullptr;
    QPushButton *WSStart = nullptr, *WSHelp = nullptr, *CCStart = nullptr, *CCHelp = nullptr,
                *btnStartMat = nullptr, *btnHelpMat = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void startPuzzle(int mode);

    StudyHost& host_;
    TCrissCrossBox* box_ = nullptr;
};

} // namespace ql
