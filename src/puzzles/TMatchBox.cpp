/*
 * The matching puzzle dialog. It lays the cards of a generated puzzle out as a grid of bevelled
 * windows painted into one shared canvas, which the image widget shows and whose mouse releases it
 * passes back. A window starts face down and shows its number. Two clicks open two windows and
 * start DelayTimer; when the pause ends, a matching pair turns purple and stays open, and any
 * other pair goes face down again. The selection (first_, second_), the hint flag, PuzzleDone and
 * drawn_ tie clicks, the timer and the commands together. drawn_ runs parallel to puzzle_.windows
 * and records what each window last showed. startMatching must run first: it checks the deck, then
 * exec shows the dialog, and that show event generates the puzzle.
 */
#include "puzzles/TMatchBox.h"

#include "data/StudyHost.h"
#include "platform/Audio.h"
#include "platform/Dialogs.h"
#include "platform/Random.h"
#include "platform/Text.h"
#include "puzzles/PuzzleGrid.h"
#include "speech/Assistants.h"

#include <QAction>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <cmath>

namespace ql {

namespace {

// The client area is fixed, so the drawing surface gets 403 - 29 - 20 = 354 pixels of height
// between the tool bar and the status bar.
constexpr int kClientWidth = 630;
constexpr int kClientHeight = 403;
constexpr int kToolBarHeight = 29;
constexpr int kStatusHeight = 20;
// One width per status panel, read by the same loop index, so StatusPanels must not have more than
// eight entries; the widths add up to 630, the client width.
constexpr std::array<int, 8> kPanelWidths = {160, 85, 85, 55, 20, 85, 85, 55};
constexpr int kPauseMs = 1000;
// Cards are picked by the length of their side-1 text.
constexpr int kPickSide = 0;

const QColor kPurple(128, 0, 128);

// Scales a delay by the clock's time scale and rounds it, never below 1 ms. For example, 1000 ms
// at scale 0.5 gives 500, and a scale near zero still gives 1.
int scaledMs(int ms)
{
    return std::max(1, static_cast<int>(std::lround(ms * ql::clock().timeScale())));
}

QFont windowFont(int size)
{
    QFont f(QStringLiteral("Arial"));
    f.setBold(true);
    // Adding 36, half of 72, rounds to the nearest pixel. Size 16 gives 1572 / 72 = 21 pixels, and
    // size 9 gives 900 / 72 = 12.
    f.setPixelSize(std::max(1, (size * 96 + 36) / 72)); // points at 96 dpi
    return f;
}

// The surface the windows are drawn on: shows the box's canvas and passes
// mouse releases on.
class MatchImage final : public QWidget {
public:
    MatchImage(TMatchBox& box, QWidget* parent) : QWidget(parent), box_(box)
    {
        setObjectName(QStringLiteral("Image1"));
        // A custom context menu policy makes a right click emit customContextMenuRequested, which
        // the dialog turns into the pop-up menu.
        setContextMenuPolicy(Qt::CustomContextMenu);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // Before the first generation the canvas is null, so the widget shows the window colour
        // instead.
        if (box_.canvas().isNull())
            p.fillRect(rect(), palette().color(QPalette::Window));
        else
            p.drawImage(rect(), box_.canvas());
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        const QPoint pos = event->position().toPoint();
        // Every button is passed on; Image1MouseUp drops all but the left one.
        box_.Image1MouseUp(event->button(), pos.x(), pos.y());
    }

private:
    TMatchBox& box_;
};

} // namespace

TMatchBox::TMatchBox(StudyHost& host)
    : QDialog(&host.mainWindow(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      host_(host)
{
    setObjectName(QStringLiteral("MatchBox"));
    setWindowTitle(QStringLiteral("Match Box"));
    setFixedSize(kClientWidth, kClientHeight);
    setModal(true);

    // Pop-up menu.
    MatchMenu = new QMenu(this);
    MatchMenu->setObjectName(QStringLiteral("MatchMenu"));
    mnuNew = MatchMenu->addAction(QStringLiteral("New Puzzle"));
    mnuHint = MatchMenu->addAction(QStringLiteral("Show Hint"));
    mnuSolution = MatchMenu->addAction(QStringLiteral("Show Solution"));
    MatchMenu->addSeparator();
    mnuBeep = MatchMenu->addAction(QStringLiteral("Beep Sounds"));
    mnuBeep->setCheckable(true);
    // Sounds start on; soundsOn reads this check mark, so unchecking it silences both beeps and
    // event sounds.
    mnuBeep->setChecked(true);
    mnuGuide = MatchMenu->addAction(QStringLiteral("User's Guide"));
    MatchMenu->addSeparator();
    mnuClose = MatchMenu->addAction(QStringLiteral("Close Window"));
    connect(mnuNew, &QAction::triggered, this, [this] { tbNewClick(); });
    connect(mnuHint, &QAction::triggered, this, [this] { tbHintClick(); });
    connect(mnuSolution, &QAction::triggered, this, [this] { tbSolveClick(); });
    connect(mnuBeep, &QAction::triggered, this, [this] { mnuBeepClick(); });
    connect(mnuGuide, &QAction::triggered, this, [this] { tbHelpClick(); });
    connect(mnuClose, &QAction::triggered, this, [this] { tbCloseClick(); });

    // Tool bar.
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    ToolBar1->setGeometry(0, 0, kClientWidth, kToolBarHeight);
    // Builds one tool bar action with its tip and connects it to a member handler. Hovering the
    // action writes its hint into status panel 0.
    auto tool = [this](const char* name, const QString& text, const QString& hint, void (TMatchBox::*handler)()) {
        QAction* a = ToolBar1->addAction(text);
        a->setObjectName(QLatin1String(name));
        a->setToolTip(hint);
        a->setStatusTip(hint);
        connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
        connect(a, &QAction::hovered, this, [this, hint] { StatusPanels[0]->setText(hint); });
        return a;
    };
    tbClose = tool("tbClose", QStringLiteral("Close"), QStringLiteral("Close This Activity"), &TMatchBox::tbCloseClick);
    tbMenu = tool("tbMenu", QStringLiteral("Menu"), QStringLiteral("Activate Pop Up Menu"), &TMatchBox::tbMenuClick);
    ToolBar1->addSeparator();
    tbNew = tool("tbNew", QStringLiteral("New"), QStringLiteral("Start New Puzzle"), &TMatchBox::tbNewClick);
    tbHint = tool("tbHint", QStringLiteral("Hint"), QStringLiteral("Show One Match in Puzzle"), &TMatchBox::tbHintClick);
    tbSolve = tool("tbSolve", QStringLiteral("Solve"), QStringLiteral("Solve the Puzzle"), &TMatchBox::tbSolveClick);
    ToolBar1->addSeparator();
    tbHelp = tool("tbHelp", QStringLiteral("Help"), QStringLiteral("Show User's Guide"), &TMatchBox::tbHelpClick);

    // Drawing surface between the tool bar and the status bar.
    Image1 = new MatchImage(*this, this);
    Image1->setGeometry(0, kToolBarHeight, kClientWidth, kClientHeight - kToolBarHeight - kStatusHeight);
    connect(Image1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { MatchMenu->popup(Image1->mapToGlobal(pos)); });

    // Status bar: eight centred panels.
    StatusBar = new QWidget(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setGeometry(0, kClientHeight - kStatusHeight, kClientWidth, kStatusHeight);
    auto* row = new QHBoxLayout(StatusBar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (size_t i = 0; i < StatusPanels.size(); ++i) {
        auto* l = new QLabel(StatusBar);
        l->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        l->setFixedWidth(kPanelWidths[i]);
        l->setAlignment(Qt::AlignCenter);
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        row->addWidget(l);
        StatusPanels[i] = l;
    }
    // The stretch takes any width the fixed panels leave over.
    row->addStretch(1);

    DelayTimer = new QTimer(this);
    DelayTimer->setObjectName(QStringLiteral("DelayTimer"));
    // The timer repeats, but DelayTimerTimer stops it first, so each start gives one pause.
    DelayTimer->setSingleShot(false);
    DelayTimer->setInterval(kPauseMs);
    connect(DelayTimer, &QTimer::timeout, this, [this] { DelayTimerTimer(); });

    // Counters are zeroed before any status text is written.
    resetCounters();
}

TMatchBox::~TMatchBox() = default;

// ---------------------------------------------------------------- start and events

void TMatchBox::startMatching(int sizeIndex)
{
    // Stored before the check so that GeneratePuzzle, run from the show event, uses the same size.
    sizeIndex_ = sizeIndex;
    // Checked before the dialog is shown, so the error box is parented to the main window.
    if (!enoughCardsForMatching(host_.study().active, matchLayout(sizeIndex))) {
        message(&host_.mainWindow(), QStringLiteral("Not enough active cards\nfor a puzzle this large."), QStringLiteral("Error"),
                MsgButtons::Ok, MsgIcon::Stop);
        return;
    }
    if (onStart)
        onStart();
    if (Page && Page->onCloseGuide)
        Page->onCloseGuide();
    // Blocks until the dialog closes. Stopping the timer afterwards keeps a pause from ending on a
    // closed window.
    dialogs().exec(this);
    DelayTimer->stop();
    host_.assistants().AgentsToMainWindow();
}

void TMatchBox::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only show events posted by the application generate a puzzle; spontaneous ones from the
    // window system, such as a restore, keep the current puzzle.
    if (!event->spontaneous())
        GeneratePuzzle();
}

bool TMatchBox::event(QEvent* event)
{
    // Each activation places the assistants beside this dialog again; startMatching moves them
    // back after exec.
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QDialog::event(event);
}

void TMatchBox::FormActivate()
{
    host_.assistants().AgentsBesideDialog(this);
}

void TMatchBox::closeEvent(QCloseEvent* event)
{
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    // QDialog closes through reject(); the question has been answered already.
    closeAllowed_ = true;
    QDialog::closeEvent(event);
    closeAllowed_ = false;
}

void TMatchBox::reject()
{
    // Escape and the close button come here too. When the close is allowed, the pause timer is
    // stopped before the dialog goes.
    if (closeAllowed_ || FormCloseQuery()) {
        DelayTimer->stop();
        QDialog::reject();
    }
}

bool TMatchBox::FormCloseQuery()
{
    // No question is asked when matchedPairs() is below 1 or the puzzle is finished.
    if (puzzle_.matchedPairs() < 1 || PuzzleDone)
        return true;
    if (message(this, QStringLiteral("Close This Activity Window?"), QStringLiteral("Confirm"), MsgButtons::YesNo,
                MsgIcon::Question) != MsgResult::Yes)
        return false;
    playSound(4);
    return true;
}

// ---------------------------------------------------------------- generation and drawing

bool TMatchBox::GeneratePuzzle()
{
    const MatchLayout layout = matchLayout(sizeIndex_);
    // All selection, pause and counter state is reset before generating, so a failed generation
    // leaves nothing half open.
    PuzzleDone = false;
    hintShowing_ = false;
    first_ = second_ = -1;
    DelayTimer->stop();
    resetCounters();
    updateStatusBar();

    Study& study = host_.study();
    const MatchGenerate result =
        generateMatching(study.store, study.active, layout, kPickSide, randomSource(), puzzle_);
    // One record per window, each starting face down.
    drawn_.assign(puzzle_.windows.size(), Drawn{});
    canvas_ = QImage(Image1->size(), QImage::Format_RGB32);
    canvas_.fill(palette().color(QPalette::Window));
    // On failure the windows are emptied, so the range checks in clickWindow and drawWindow and
    // the empty checks in hint and solve make every later click and command do nothing.
    if (result != MatchGenerate::Ok) {
        // Nothing is drawn and no window can be opened.
        puzzle_.windows.clear();
        drawn_.clear();
        Image1->update();
        message(this, QStringLiteral("Not enough active records\nfor a puzzle this large."), QStringLiteral("Error"),
                MsgButtons::Ok, MsgIcon::Stop);
        return false;
    }
    drawAllFaceDown();
    return true;
}

QRect TMatchBox::windowRect(int window) const
{
    const MatchLayout& l = puzzle_.layout;
    // Integer division leaves any remainder unused at the right and bottom. For example, 354
    // pixels over 4 rows gives 88-pixel rows with 2 pixels spare.
    const int ww = Image1->width() / l.columns, wh = Image1->height() / l.rows;
    // Windows are numbered row by row, left to right.
    const int col = window % l.columns, row = window / l.columns;
    return QRect(col * ww, row * wh, ww, wh);
}

void TMatchBox::drawAllFaceDown()
{
    for (int w = 0; w < static_cast<int>(puzzle_.windows.size()); ++w)
        drawWindow(w, Face::Down);
}

void TMatchBox::drawWindow(int window, Face face)
{
    if (window < 0 || window >= static_cast<int>(puzzle_.windows.size()))
        return;
    const QRect r = windowRect(window);
    // Edges: left, top, right - 1, bottom - 1.
    const int left = r.x(), top = r.y(), right = r.x() + r.width() - 1, bottom = r.y() + r.height() - 1;

    QColor colour = Qt::black;
    if (face == Face::Matched || face == Face::Solved)
        colour = kPurple;
    else if (face == Face::Hint)
        colour = Qt::red;

    // The face must be recorded before windowText runs, because windowText reads it back through
    // face(); otherwise the old face's text would be drawn.
    Drawn& d = drawn_[static_cast<size_t>(window)];
    d.face = face;
    d.colour = colour;
    const QString text = windowText(window);

    QPainter p(&canvas_);
    // Face, one pixel in on the right and at the bottom.
    p.fillRect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), palette().color(QPalette::Button));
    // Raised bevel, six pixels wide.
    const QColor shadow = palette().color(QPalette::Dark);
    // Each of the six steps draws a white top-left edge and a dark bottom-right edge one pixel
    // further in.
    for (int i = 0; i < 6; ++i) {
        p.setPen(Qt::white);
        p.drawLine(left + i, top + i, right - 1 - i, top + i);
        p.drawLine(left + i, top + i, left + i, bottom - 1 - i);
        p.setPen(shadow);
        p.drawLine(left + i, bottom - 1 - i, right - 1 - i, bottom - 1 - i);
        p.drawLine(right - 1 - i, top + i, right - 1 - i, bottom - 1 - i);
    }

    // The font shrinks while 19 pixels or less are left beside the text.
    int size = 16;
    QFont font = windowFont(size);
    int w = QFontMetrics(font).horizontalAdvance(text);
    // Shrinks from 16 down to no less than 9 until more than 19 pixels are left beside the text.
    while (size > 9 && right - left - w <= 19) {
        --size;
        font = windowFont(size);
        w = QFontMetrics(font).horizontalAdvance(text);
    }
    const QFontMetrics fm(font);
    const int h = fm.height();
    p.setFont(font);
    p.setPen(colour);
    d.fontSize = size;
    d.lines.clear();

    int split = -1;
    // Reached only when the text still leaves under 20 pixels, which after the loop means size 9.
    // For a 20-character text the search limit is min(20, 16) = 16, so the last blank among the
    // first 16 characters is used.
    if (right - left - w < 20) {
        // The last blank at or before position length / 2 + 6 (counting from 1).
        const int last = std::min<int>(static_cast<int>(text.size()), static_cast<int>(text.size()) / 2 + 6);
        for (int i = last - 1; i >= 0 && split < 0; --i)
            if (text[i] == QLatin1Char(' '))
                split = i;
    }
    // With no blank to split at, the text is drawn on one line even if it overflows.
    if (split >= 0) {
        const QString one = text.left(split), two = text.mid(split + 1);
        const int w1 = fm.horizontalAdvance(one), w2 = fm.horizontalAdvance(two);
        // The two lines sit just above and just below the vertical centre, both raised 5 pixels,
        // and each is centred across the window.
        p.drawText((left + right - w1) / 2, (top + bottom - h) / 2 - 5 + fm.ascent(), one);
        p.drawText((left + right - w2) / 2, (top + bottom + h) / 2 - 5 + fm.ascent(), two);
        // The lines drawn are kept for drawnLines.
        d.lines = QStringList{one, two};
    } else {
        p.drawText(left + (right - left - w) / 2, (top + bottom - h) / 2 + fm.ascent(), text);
        d.lines = QStringList{text};
    }
    p.end();
    // Only this window's rectangle is repainted.
    Image1->update(r);
}

QString TMatchBox::windowText(int window) const
{
    if (window < 0 || window >= static_cast<int>(puzzle_.windows.size()))
        return {};
    const Face f = face(window);
    // A face-down window shows its number counted from 1.
    if (f == Face::Down)
        return QString::number(window + 1);
    const MatchWindow& m = puzzle_.windows[static_cast<size_t>(window)];
    // Open, hinted, matched and solved windows show the card's side text, converted through
    // fromCp.
    return fromCp(cardSideText(host_.study().store, m.card, m.side));
}

TMatchBox::Face TMatchBox::face(int window) const
{
    // Indexes outside drawn_ read as face down, so an empty puzzle behaves as if every window were
    // down.
    return window >= 0 && window < static_cast<int>(drawn_.size()) ? drawn_[static_cast<size_t>(window)].face
                                                                    : Face::Down;
}

QColor TMatchBox::textColour(int window) const
{
    return window >= 0 && window < static_cast<int>(drawn_.size()) ? drawn_[static_cast<size_t>(window)].colour
                                                                    : QColor();
}

QStringList TMatchBox::drawnLines(int window) const
{
    return window >= 0 && window < static_cast<int>(drawn_.size()) ? drawn_[static_cast<size_t>(window)].lines
                                                                    : QStringList();
}

int TMatchBox::drawnFontSize(int window) const
{
    return window >= 0 && window < static_cast<int>(drawn_.size()) ? drawn_[static_cast<size_t>(window)].fontSize : 0;
}

// ---------------------------------------------------------------- clicks and the pause

void TMatchBox::Image1MouseUp(Qt::MouseButton button, int x, int y)
{
    if (button != Qt::LeftButton)
        return;
    // matchWindowAt may give an index outside the windows; clickWindow ignores it.
    clickWindow(matchWindowAt(puzzle_.layout, Image1->width(), Image1->height(), x, y));
}

void TMatchBox::clickWindow(int window)
{
    if (window < 0 || window >= static_cast<int>(puzzle_.windows.size()))
        return;
    // While a pause or a hint pair is showing, all clicks are ignored.
    if (second_ >= 0) // the pause is running
        return;
    const Face f = face(window);
    // Re-clicking the open window or clicking a matched or solved one beeps. This check comes
    // before the PuzzleDone check, so it still beeps after the puzzle ends.
    if (window == first_ || f == Face::Matched || f == Face::Solved) {
        beep(200, 100);
        return;
    }
    if (PuzzleDone)
        return;
    drawWindow(window, Face::Open);
    // The first click only opens a window; the second opens another one and starts the pause.
    if (first_ < 0) {
        first_ = window;
    } else {
        second_ = window;
        startPause();
    }
}

void TMatchBox::startPause()
{
    DelayTimer->start(scaledMs(kPauseMs));
}

void TMatchBox::DelayTimerTimer()
{
    DelayTimer->stop();
    // A solve may have cleared the selection while the timer was pending; then nothing is scored.
    if (first_ < 0 || second_ < 0)
        return;
    // Every ended pause counts as a try, the hint pause included.
    ++tries_;
    ++totals().tries;
    // A hint pair is never scored as a match, even though it is one.
    if (isMatchingPair(puzzle_, first_, second_) && !hintShowing_) {
        drawWindow(first_, Face::Matched);
        drawWindow(second_, Face::Matched);
        beep(1000, 200);
        puzzle_.windows[static_cast<size_t>(first_)].matched = true;
        puzzle_.windows[static_cast<size_t>(second_)].matched = true;
        ++correct_;
        ++totals().correct;
        // The puzzle ends when every window is matched. For example, 12 windows finish at 6
        // correct pairs.
        if (correct_ * 2 == static_cast<int>(puzzle_.windows.size())) {
            PuzzleDone = true;
            playSound(3);
        }
    } else {
        if (hintShowing_)
            ++hints_;
        drawWindow(first_, Face::Down);
        drawWindow(second_, Face::Down);
        beep(100, 100);
    }
    hintShowing_ = false;
    updateStatusBar();
    // Clearing the selection last lets the next click start a new pair.
    closeSelection();
}

void TMatchBox::closeSelection()
{
    first_ = second_ = -1;
}

// ---------------------------------------------------------------- commands

void TMatchBox::tbHintClick()
{
    // Refused while a pause runs, after the end, or with no puzzle.
    if (second_ >= 0 || PuzzleDone || puzzle_.windows.empty())
        return;
    // Both indexes come back negative when matchHint finds no pair, and then nothing happens.
    const auto [a, b] = matchHint(puzzle_, first_);
    if (a < 0 || b < 0)
        return;
    drawWindow(a, Face::Hint);
    drawWindow(b, Face::Hint);
    // The hint pair takes over the selection, so the pause that ends it flips both windows down
    // and counts a hint.
    first_ = a;
    second_ = b;
    hintShowing_ = true;
    startPause();
}

void TMatchBox::tbSolveClick()
{
    if (PuzzleDone || puzzle_.windows.empty())
        return;
    if (message(this, QStringLiteral("Show Solution to Entire Puzzle?"), QStringLiteral("Show Solution"),
                MsgButtons::YesNo, MsgIcon::Question) != MsgResult::Yes)
        return;
    // A running pause ends without counting.
    DelayTimer->stop();
    hintShowing_ = false;
    closeSelection();
    // Only windows not already matched are redrawn; matched ones keep their purple face.
    for (int w = 0; w < static_cast<int>(puzzle_.windows.size()); ++w)
        if (!puzzle_.windows[static_cast<size_t>(w)].matched)
            drawWindow(w, Face::Solved);
    PuzzleDone = true;
    updateStatusBar();
}

void TMatchBox::tbNewClick()
{
    // The confirmation and sound 4 come only when at least one pair is matched and the puzzle is
    // unfinished.
    if (puzzle_.matchedPairs() >= 1 && !PuzzleDone) {
        if (message(this, QStringLiteral("Start New Puzzle?"), QStringLiteral("Confirm"), MsgButtons::YesNo,
                    MsgIcon::Question) != MsgResult::Yes)
            return;
        playSound(4);
    }
    GeneratePuzzle();
}

void TMatchBox::tbHelpClick()
{
    if (showHelpTopic)
        showHelpTopic(QStringLiteral("Matching"));
    else if (Page)
        Page->showHelp(QStringLiteral("Matching"));
}

void TMatchBox::tbMenuClick()
{
    QWidget* button = ToolBar1->widgetForAction(tbMenu);
    // The menu opens below the Menu tool button, or at the dialog's corner when that button has no
    // widget.
    const QPoint at = button ? button->mapToGlobal(QPoint(0, button->height())) : mapToGlobal(QPoint(0, 0));
    MatchMenu->popup(at);
}

void TMatchBox::tbCloseClick()
{
    // close() goes through closeEvent, so the close confirmation applies here as well.
    close();
}

void TMatchBox::mnuBeepClick()
{
    // The action toggles its own check mark; nothing else to do.
}

PuzzleTotals& TMatchBox::totals()
{
    // With a page, totals accumulate in the page's matching slot; without one, the window keeps
    // its own.
    return Page ? Page->Totals[PuzzleMatching] : ownTotals_;
}

bool TMatchBox::soundsOn() const
{
    return mnuBeep->isChecked();
}

// ---------------------------------------------------------------- status bar and sounds

void TMatchBox::resetCounters()
{
    tries_ = correct_ = hints_ = 0;
}

void TMatchBox::updateStatusBar()
{
    auto percent = [](int correct, int tries) {
        // The percentage is computed in whole numbers before it is formatted, so the decimal is
        // always .0. For example, 2 correct of 3 tries shows " 66.0%".
        const int whole = tries > 0 ? correct * 100 / tries : 0;
        return QString::asprintf("%4.1f%%", static_cast<double>(whole));
    };
    // The panel labelled "Letters" shows the number of tries.
    StatusPanels[1]->setText(QString::asprintf("Letters: %3i", tries_));
    StatusPanels[2]->setText(QString::asprintf("Correct: %3i", correct_));
    StatusPanels[3]->setText(percent(correct_, tries_));
    const PuzzleTotals& t = totals();
    StatusPanels[5]->setText(QString::asprintf("Letters: %3i", t.tries));
    StatusPanels[6]->setText(QString::asprintf("Correct: %3i", t.correct));
    StatusPanels[7]->setText(percent(t.correct, t.tries));
    // The host gets the running totals after every update.
    host_.UpdatePuzzleStatus(t.tries, t.correct, QStringLiteral("Matching"));
}

QString TMatchBox::statusPanel(int i) const
{
    return i >= 0 && i < static_cast<int>(StatusPanels.size()) ? StatusPanels[static_cast<size_t>(i)]->text()
                                                               : QString();
}

void TMatchBox::beep(int frequencyHz, int durationMs)
{
    // When sounds are off, nothing plays and no signal is emitted, so recorders see only the
    // sounds that were played.
    if (!soundsOn())
        return;
    Audio::instance().beep(frequencyHz, durationMs);
    emit beeped(frequencyHz, durationMs);
}

void TMatchBox::playSound(int slot)
{
    if (!soundsOn())
        return;
    host_.PlayEventSound(slot);
    emit eventSoundPlayed(slot);
}

} // namespace ql
