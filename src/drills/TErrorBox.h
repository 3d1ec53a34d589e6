#pragma once
// "Corrections": the typed answer and the expected one letter by letter, judged
// Correct, Wrong or Skip by the user.
#include <QDialog>
#include <QFont>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <array>
#include <limits>
#include <vector>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QTabBar;

namespace ql {

class Assistants;

class TErrorBox;

// The tab control's face: the tab bar on top and the letter cells below.
class ErrorTabs : public QWidget {
    Q_OBJECT
public:
    explicit ErrorTabs(TErrorBox& box, QWidget* parent);
    void fitTabBar();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    TErrorBox& box_;
};

class TErrorBox : public QDialog {
    Q_OBJECT
public:
    enum Page { FlashCards = 5, Conjugation = 6 };
    enum Result { Correct = 6, Wrong = 7, Skip = 2 };

    struct Content {
        int page = FlashCards; // 5 Flash Cards, 6 Conjugation
        QString caption;
        QStringList tabs;
        int tab = 0;
        QString question;      // Flash Cards only
        std::array<QString, 9> typed, expected;
        std::array<bool, 9> judged{}; // Conjugation: the row holds a typed answer
    };

    // `assistants` move beside the window when it shows.
    TErrorBox(Assistants& assistants, QWidget* parent);

    void setContent(const Content& content);
    const Content& content() const { return content_; }
    // The main window's top-left corner and MainStretch, for FormShow; with the
    // main window's bottom edge the window ends above it.
    void setPlacement(QPoint mainTopLeft, int mainStretch, int mainBottom = std::numeric_limits<int>::max());

    // 0 Correct, 1 Wrong, 2 Skip.
    int defaultButton() const;
    void setDefaultButton(int choice);
    // cbDisable was checked when the dialog closed: the caller checks its page's
    // "Disable This Card" box.
    bool disableRequested() const;

    void FormShow();
    void FormActivate();
    void TabControl1Change();

    // Layout worked out from the content.
    int columns() const { return columns_; }
    int cellWidth() const { return cellWidth_; }
    int rowHeight() const { return rowHeight_; }
    int letterFontSize() const { return fontSize_; }
    QFont letterFont() const; // "Times New Roman", or a serif font without it
    QSize formSize() const;
    QPoint formPosition() const;

    // What is drawn on the current tab: the top of each typed/expected pair (in
    // ErrorTabs coordinates), the rows shown there and their typed text as drawn
    // (case-only slips replaced, "_" for a missing letter), and the marked columns.
    struct Pair {
        int row = 0;
        int y = 0;
    };
    std::vector<Pair> pairs() const;
    int questionY() const { return 30; }
    QString shownTyped(int row) const;
    std::vector<bool> markedColumns(int row) const;
    QRect cellRect(int y, int column) const;

    ErrorTabs* tabArea = nullptr;
    QTabBar* TabControl1 = nullptr;
    QPushButton *btnHelp = nullptr, *btnYes = nullptr, *btnNo = nullptr, *btnSkip = nullptr;
    QGroupBox* grpDefault = nullptr;
    QRadioButton *rbCorrect = nullptr, *rbWrong = nullptr, *rbSkip = nullptr;
    QCheckBox* cbDisable = nullptr;

    static constexpr int kMargin = 15;    // left edge of the cells
    static constexpr int kCellArea = 616; // width the cells may take, margins included

public slots:
    void reject() override; // closing the window is Skip

protected:
    void showEvent(QShowEvent* event) override;

private:
    Assistants& assistants_;
    friend class ErrorTabs;
    void layoutMetrics();
    void followDefaultChoice();
    QPushButton* chosenButton() const;
    void paintTab(QPainter& p) const;
    void paintRow(QPainter& p, int y, const QString& text, const std::vector<bool>* marked, bool grey) const;

    Content content_;
    QPoint mainTopLeft_;
    int mainStretch_ = 0;
    int mainBottom_ = std::numeric_limits<int>::max();
    int columns_ = 1, cellWidth_ = 18, rowHeight_ = 27, fontSize_ = 20;
};

} // namespace ql
