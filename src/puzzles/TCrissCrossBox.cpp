/*
 * Plays Word Search and Criss Cross puzzles in one dialog. Generator functions build a grid of
 * letters and words from the options the puzzle page holds, and the box paints cells and clues
 * onto an off-screen image shown by PuzzleImage. Mouse releases, key releases and letter buttons
 * go to helpers such as clickWordSearch, enterCrissCross and advanceCursor. Their results update
 * the counters of the current puzzle, the running totals (kept by the page when Page is set,
 * otherwise by the box) and the status bar. PuzzleMode must be set before the window is shown,
 * because showEvent starts a new puzzle from it. Printing repaints the canvas in paper form,
 * renders the window and then puts the saved canvas and widgets back.
 */
#include "puzzles/TCrissCrossBox.h"

#include "data/StudyHost.h"
#include "drills/Answers.h"
#include "platform/Audio.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Random.h"
#include "platform/Text.h"
#include "speech/Assistants.h"

#include <QAction>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QStatusTipEvent>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace ql {

// Cell and clue backgrounds. Aqua is the plain state of a letter cell and the colour of a found
// clue, green marks a solved cell, and yellow marks the cursor, a selected cell or a clue still to
// be found.
const QColor TCrissCrossBox::kAqua(0, 255, 255);
const QColor TCrissCrossBox::kGreen(0, 255, 0);
const QColor TCrissCrossBox::kYellow(255, 255, 0);

namespace {

// Red is the text colour of characters the player has entered into Criss Cross cells that are not
// yet solved or hinted. kCellBorder outlines Criss Cross letter cells.
const QColor kRed(255, 0, 0);
const QColor kCellBorder(0, 0, 0);

// Passes the single byte through the same fromCp conversion as the word texts, so bytes above 127
// from the letter keys and the grid come out as the same characters.
QString letterText(char c) { return fromCp(std::string_view(&c, 1)); }

// Cell letters use the regular weight; clueFont below is the bold version used for clue text.
QFont letterFont(int size)
{
    QFont f(QStringLiteral("Times New Roman"));
    f.setPointSize(size);
    f.setBold(false);
    return f;
}

QFont clueFont(int size)
{
    QFont f(QStringLiteral("Times New Roman"));
    f.setPointSize(size);
    f.setBold(true);
    return f;
}

// Angle of point p seen from centre c, in degrees counter-clockwise from 3 o'clock.
double angleOf(Point c, Point p)
{
    // Screen y grows downward, so the y difference is negated to get the counter-clockwise angle
    // that QPainter::drawArc expects. A point straight above c gives 90, and one to its left gives
    // 180; atan2 keeps the result within -180..180.
    return std::atan2(-(p.y - c.y), static_cast<double>(p.x - c.x)) * 180.0 / M_PI;
}

// The half circle at `centre` from `from` to `to` on the side away from `other`.
void drawEndArc(QPainter& painter, Point centre, int r, Point from, Point to, Point other)
{
    // `away` is the direction from the other end's centre to this centre, so it is the way this
    // end of the outline must bulge.
    const double a0 = angleOf(centre, from);
    const double away = angleOf(other, centre); // direction pointing out of the word
    // The span is measured counter-clockwise and brought into (0, 360]. For example, `from` at 90
    // and `to` at 270 give 180, and two equal points give a full 360.
    double span = angleOf(centre, to) - a0;
    while (span <= 0)
        span += 360.0;
    // Counter-clockwise from `from` reaches `to` through a0 + span / 2; turn the
    // other way when that half lies inside the word.
    double mid = a0 + span / 2 - away;
    while (mid > 180)
        mid -= 360;
    while (mid < -180)
        mid += 360;
    // More than 90 degrees off means the counter-clockwise half faces into the word. The span then
    // becomes negative, which drawArc draws clockwise, so 180 turns into -180.
    if (std::abs(mid) > 90)
        span -= 360.0;
    const QRect box(centre.x - r, centre.y - r, 2 * r, 2 * r);
    // drawArc takes angles in sixteenths of a degree, so both values are scaled by 16 and rounded.
    painter.drawArc(box, static_cast<int>(std::lround(a0 * 16)), static_cast<int>(std::lround(span * 16)));
}

} // namespace

// ---------------------------------------------------------------- PuzzleImage

PuzzleImage::PuzzleImage(int width, int height, QWidget* parent)
    : QWidget(parent), canvas_(width, height, QImage::Format_RGB32)
{
    // All drawing goes into canvas_ and paintEvent only copies it, so the picture stays the same
    // between repaints.
    canvas_.fill(Qt::white);
    setFixedSize(width, height);
    // The image takes no focus, so key presses keep reaching the dialog's own key handlers.
    setFocusPolicy(Qt::NoFocus);
}

void PuzzleImage::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, canvas_);
}

void PuzzleImage::mouseReleaseEvent(QMouseEvent* event)
{
    // Only releases are forwarded, and only when a callback is set; the box filters for the left
    // button.
    if (onMouseUp)
        onMouseUp(event);
}

// ---------------------------------------------------------------- TCrissCrossBox

TCrissCrossBox::TCrissCrossBox(StudyHost& host) : QDialog(&host.mainWindow()), host_(host)
{
    setObjectName(QStringLiteral("CrissCrossBox"));
    setWindowTitle(QStringLiteral("Word Search"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(kWindowWidth, kWindowHeight);
    setFocusPolicy(Qt::StrongFocus);

    // Sounds and beeps go through replaceable callbacks, and sound() and tone() check the Beep
    // Sounds menu entry before they call them.
    playSound = [this](int slot) { host_.PlayEventSound(slot); };
    beep = [](int frequency, int ms) { Audio::instance().beep(frequency, ms); };

    // The menu and tool bars must exist first, because the layout below adds ToolBar1 and ToolBar2
    // and the context-menu lambda uses CCMenu.
    buildMenu();
    buildToolBars();

    Image1 = new PuzzleImage(kImageWidth, kImageHeight, this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Image1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { CCMenu->popup(Image1->mapToGlobal(at)); });
    // Left-button releases are turned into whole-pixel coordinates on the canvas for ImageMouseUp.
    Image1->onMouseUp = [this](QMouseEvent* e) {
        if (e->button() == Qt::LeftButton)
            ImageMouseUp(static_cast<int>(e->position().x()), static_cast<int>(e->position().y()));
    };

    // The status row has nine panels. Panel 0 shows status tips, panels 1 to 3 show the counts of
    // this puzzle, panel 4 is an empty gap, panels 5 to 7 show the running totals, and panel 8
    // ends the row.
    StatusBar = new QWidget(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setFixedHeight(22);
    auto* panels = new QHBoxLayout(StatusBar);
    panels->setContentsMargins(0, 0, 0, 0);
    panels->setSpacing(2);
    // The counter panels are as wide as their widest texts need; the hint
    // panel takes what is left of the window's width.
    const int widths[9] = {200, 95, 85, 90, 20, 95, 85, 90, 50};
    const QStringList widest[9] = {{}, {QStringLiteral("Letters: 9999")}, {QStringLiteral("Correct: 9999")},
                                   {QStringLiteral("PerCent: 100.0")}, {}, {QStringLiteral("Letters: 9999")},
                                   {QStringLiteral("Correct: 9999")}, {QStringLiteral("PerCent: 100.0")}, {}};
    for (int i = 0; i < 9; ++i) {
        auto* l = new QLabel(StatusBar);
        l->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        l->setAlignment(Qt::AlignCenter);
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        StatusPanels[static_cast<size_t>(i)] = l;
        // The hint panel ignores its size hint and takes the stretch, so a long tip cannot widen
        // the fixed-size window; it keeps at least 120 pixels.
        if (i == 0) {
            l->setMinimumWidth(120);
            l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            panels->addWidget(l, 1);
        } else if (i == 8) {
            l->setFixedWidth(12); // closes the row; it shows nothing
            panels->addWidget(l);
        } else {
            l->setFixedWidth(controls::panelWidth(l, widths[i], widest[i]));
            panels->addWidget(l);
        }
    }

    // The notice is shown only while printing, where it carries the credit line under the picture.
    PrnNotice1 = new QLabel(this);
    PrnNotice1->setObjectName(QStringLiteral("PrnNotice1"));
    PrnNotice1->setAlignment(Qt::AlignCenter);
    PrnNotice1->hide();

    // From top to bottom the column holds the tool bar, picture, letter keys, status bar and print
    // notice. The stretch keeps them packed at the top when the letter keys are hidden.
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(ToolBar1);
    col->addWidget(Image1, 0, Qt::AlignLeft | Qt::AlignTop);
    col->addWidget(ToolBar2);
    col->addWidget(StatusBar);
    col->addWidget(PrnNotice1);
    col->addStretch();
}

void TCrissCrossBox::buildMenu()
{
    // The context menu and the Menu tool button open the same menu. Its commands connect to the
    // same slots as the tool buttons, so both paths behave alike.
    CCMenu = new QMenu(this);
    CCMenu->setObjectName(QStringLiteral("CCMenu"));
    auto add = [this](const char* name, const QString& text) {
        QAction* a = CCMenu->addAction(text);
        a->setObjectName(QLatin1String(name));
        return a;
    };
    mnuNew = add("mnuNew", QStringLiteral("New Puzzle"));
    mnuHint = add("mnuHint", QStringLiteral("Show Hint"));
    mnuSolve = add("mnuSolve", QStringLiteral("Show Solution"));
    CCMenu->addSeparator();
    mnuBeep = add("mnuBeep", QStringLiteral("Beep Sounds"));
    mnuBeep->setCheckable(true);
    // Beep Sounds starts checked. soundsOn reads this entry, so unchecking it silences both the
    // event sounds and the tones.
    mnuBeep->setChecked(true);
    mnuPrint = add("mnuPrint", QStringLiteral("Print Puzzle"));
    mnuHelp = add("mnuHelp", QStringLiteral("User's Guide"));
    CCMenu->addSeparator();
    mnuClose = add("mnuClose", QStringLiteral("Close Window"));
    connect(mnuNew, &QAction::triggered, this, &TCrissCrossBox::tbNewClick);
    connect(mnuHint, &QAction::triggered, this, &TCrissCrossBox::tbHintClick);
    connect(mnuSolve, &QAction::triggered, this, &TCrissCrossBox::tbSolveClick);
    connect(mnuPrint, &QAction::triggered, this, &TCrissCrossBox::tbPrintClick);
    connect(mnuHelp, &QAction::triggered, this, &TCrissCrossBox::tbHelpClick);
    // Close goes through close(), and QDialog turns a close into reject(), so the confirmation
    // question is asked here too.
    connect(mnuClose, &QAction::triggered, this, &QWidget::close);
}

void TCrissCrossBox::buildToolBars()
{
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setFixedHeight(26);
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto tool = [this](const char* name, const QString& text, const QString& hint) {
        QAction* a = ToolBar1->addAction(text);
        a->setObjectName(QLatin1String(name));
        // Each hint serves as both tool tip and status tip. Hovering sends a StatusTip event,
        // which event() writes into panel 0.
        a->setToolTip(hint);
        a->setStatusTip(hint);
        // Tool buttons take no focus, so typed letters still reach the dialog.
        if (QWidget* w = ToolBar1->widgetForAction(a))
            w->setFocusPolicy(Qt::NoFocus);
        return a;
    };
    tbClose = tool("tbClose", QStringLiteral("Close"), QStringLiteral("Close This Activity"));
    tbMenu = tool("tbMenu", QStringLiteral("Menu"), QStringLiteral("Activate Pop Up Menu"));
    tbNew = tool("tbNew", QStringLiteral("New"), QStringLiteral("Start New Puzzle"));
    tbPrint = tool("tbPrint", QStringLiteral("Print"), QStringLiteral("Print This Puzzle"));
    tbHint = tool("tbHint", QStringLiteral("Hint"), QStringLiteral("Show One Letter in Puzzle"));
    tbSolve = tool("tbSolve", QStringLiteral("Solve"), QStringLiteral("Solve the Puzzle"));
    tbHelp = tool("tbHelp", QStringLiteral("Help"), QStringLiteral("Show User's Guide"));
    connect(tbClose, &QAction::triggered, this, &QWidget::close);
    connect(tbMenu, &QAction::triggered, this, &TCrissCrossBox::tbMenuClick);
    connect(tbNew, &QAction::triggered, this, &TCrissCrossBox::tbNewClick);
    connect(tbPrint, &QAction::triggered, this, &TCrissCrossBox::tbPrintClick);
    connect(tbHint, &QAction::triggered, this, &TCrissCrossBox::tbHintClick);
    connect(tbSolve, &QAction::triggered, this, &TCrissCrossBox::tbSolveClick);
    connect(tbHelp, &QAction::triggered, this, &TCrissCrossBox::tbHelpClick);

    ToolBar2 = new QToolBar(this);
    ToolBar2->setObjectName(QStringLiteral("ToolBar2"));
    ToolBar2->setFixedHeight(28);
    // The Tag property holds the character or accent code that LetterButtonClick reads. Accent
    // keys are checkable toggles, while letter keys act on click.
    auto key = [this](const char* name, const QString& text, int tag, bool toggle) {
        auto* b = new QToolButton(ToolBar2);
        b->setObjectName(QLatin1String(name));
        b->setText(text);
        b->setProperty("Tag", tag);
        b->setFixedSize(22, 22);
        b->setFocusPolicy(Qt::NoFocus);
        b->setCheckable(toggle);
        ToolBar2->addWidget(b);
        return b;
    };
    btnCC_BkAcc = key("btnCC_BkAcc", QStringLiteral("`"), AccentGrave, true);
    btnCC_Accent = key("btnCC_Accent", QStringLiteral("'"), AccentAcute, true);
    btnCC_Hat = key("btnCC_Hat", QStringLiteral("^"), AccentCircumflex, true);
    btnCC_Tilda = key("btnCC_Tilda", QStringLiteral("~"), AccentTilde, true);
    btnCC_Colon = key("btnCC_Colon", QStringLiteral("\""), AccentUmlaut, true);
    btnCC_Blank = key("btnCC_Blank", QStringLiteral(" "), -1, true);
    // The accent toggles are exclusive, so at most one mark is chosen. Blank, tagged -1, means no
    // accent, and it is checked again after each letter.
    AccentGroup = new QButtonGroup(this);
    AccentGroup->setExclusive(true);
    for (QToolButton* b : {btnCC_BkAcc, btnCC_Accent, btnCC_Hat, btnCC_Tilda, btnCC_Colon, btnCC_Blank})
        AccentGroup->addButton(b);
    btnCC_Blank->setChecked(true);
    ToolBar2->addSeparator();
    // These two keys carry their byte value as their Tag and their label, like the a..z keys
    // below.
    btnCC_Comma = key("btnCC_Comma", letterText('\xE7'), 0xE7, false);
    btnCC_Ger = key("btnCC_Ger", letterText('\xDF'), 0xDF, false);
    for (int i = 0; i < 26; ++i) {
        const char c = static_cast<char>('a' + i);
        const QByteArray name = QByteArray("btnCC_") + static_cast<char>('A' + i);
        btnCC_Letter[static_cast<size_t>(i)] = key(name.constData(), QString(QLatin1Char(c)), c, false);
    }
    // Only keys that are not checkable and carry a Tag are connected, which means the letter keys.
    // Other QToolButtons inside the tool bar have no Tag, and the accent toggles only change the
    // group's checked button.
    for (QToolButton* b : ToolBar2->findChildren<QToolButton*>())
        if (!b->isCheckable() && b->property("Tag").isValid())
            connect(b, &QToolButton::clicked, this, [this, b] { LetterButtonClick(b); });
}

// ---------------------------------------------------------------- events

void TCrissCrossBox::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only shows made by the program start a new puzzle. A spontaneous show, such as a restore
    // from the taskbar, keeps the puzzle in progress.
    if (!event->spontaneous()) {
        NewPuzzle();
        setFocus();
    }
}

bool TCrissCrossBox::event(QEvent* event)
{
    // The letters are entered when their key comes up; the release of a key
    // that answered a question box or started the puzzle is not a letter.
    if (!keyUps_.admits(this, event))
        return true;
    // Status tips from the tool actions are shown in panel 0 and consumed here.
    if (event->type() == QEvent::StatusTip) {
        StatusPanels[0]->setText(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    // On activation the assistants are placed beside this dialog, and the event then goes on to
    // QDialog as usual.
    if (event->type() == QEvent::WindowActivate)
        host_.assistants().AgentsBesideDialog(this);
    return QDialog::event(event);
}

void TCrissCrossBox::reject()
{
    // Escape, the close button, Close and Close Window all end here, and only a Yes answer closes
    // the window.
    if (dialogs().message(this, QStringLiteral("Close This Activity Window?"), QStringLiteral("Confirm"),
                          MsgButtons::YesNo, MsgIcon::Question) != MsgResult::Yes)
        return;
    QDialog::reject();
}

void TCrissCrossBox::keyPressEvent(QKeyEvent* event)
{
    // Escape goes to QDialog, which calls reject() and its question. Every other press is accepted
    // here so it does not travel on to the main window.
    if (event->key() == Qt::Key_Escape) {
        QDialog::keyPressEvent(event);
        return;
    }
    event->accept(); // the entry acts when the key comes up
}

void TCrissCrossBox::keyReleaseEvent(QKeyEvent* event)
{
    // Auto-repeat releases are ignored, so holding a key down enters one character.
    if (event->isAutoRepeat())
        return;
    FormKeyUp(event->key(), event->modifiers());
}

// ---------------------------------------------------------------- generation

PuzzleTotals& TCrissCrossBox::totals()
{
    // The mode is clamped to 0..2 so the index always stays inside the three-entry arrays. With a
    // page, totals live in Page->Totals and are shared with it; without one, ownTotals_ is used.
    const size_t i = static_cast<size_t>(std::clamp(PuzzleMode, 0, 2));
    return Page ? Page->Totals[i] : ownTotals_[i];
}

QString TCrissCrossBox::puzzleName() const { return PuzzlesPage::puzzleName(PuzzleMode); }

bool TCrissCrossBox::soundsOn() const { return mnuBeep->isChecked(); }

void TCrissCrossBox::sound(int slot)
{
    if (soundsOn() && playSound)
        playSound(slot);
}

void TCrissCrossBox::tone(int frequency, int ms)
{
    if (soundsOn() && beep)
        beep(frequency, ms);
}

void TCrissCrossBox::NewPuzzle()
{
    // Only the counters of this puzzle are reset; the running totals carry on. The status is
    // refreshed after generate so that it shows the new puzzle.
    tries_ = correct_ = 0;
    generate();
    updateStatus();
}

void TCrissCrossBox::generate()
{
    Study& study = host_.study();
    // The title, the letter keys and the window height all follow the mode. A Word Search window
    // is shorter by the letter-key bar's minimum height.
    const bool cc = PuzzleMode == PuzzleCrissCross;
    setWindowTitle(cc ? QStringLiteral("Criss Cross") : QStringLiteral("Word Search"));
    ToolBar2->setVisible(cc);
    // The window ends at its status bar, with the letter keys or without them.
    setFixedSize(kWindowWidth, kWindowHeight - (cc ? 0 : ToolBar2->minimumHeight()));

    PuzzleDone = false;
    HintPending = false;
    selection_.clear();
    outlines_.clear();
    if (cc) {
        // Options are read from the page at each new puzzle, so changes made on the page apply to
        // the next puzzle. Without a page, default options are used.
        ccOptions_ = Page ? Page->crissCrossOptions() : CrissCrossOptions{};
        grid_ = generateCrissCross(study.store, study.active, ccOptions_, randomSource());
    } else {
        const WordSearchOptions o = Page ? Page->wordSearchOptions() : WordSearchOptions{};
        grid_ = generateWordSearch(study.store, study.active, o, randomSource());
    }
    // The size is held to at least 1 so an empty grid cannot divide by zero. With integer
    // division, a 400-pixel image height and a 12-cell grid give 33-pixel cells.
    const int n = std::max(grid_.size, 1);
    cell_ = kImageHeight / n;
    fitLetterFont();

    Image1->canvas().fill(Qt::white);
    // drawn_ is cleared before painting, so each cell's record matches the new grid.
    drawn_.fill(Drawn{});
    for (int y = 0; y < grid_.size; ++y)
        for (int x = 0; x < grid_.size; ++x) {
            const PuzzleCell& c = grid_.at(x, y);
            // Word Search shows every letter. Criss Cross paints cells without letters black, and
            // draws each letter cell with aqua text on aqua, which hides the letter, unless its
            // clue letter is shown.
            if (!cc)
                drawCell({x, y}, c.letter, kAqua, Qt::black);
            else if (!c.holdsLetter())
                drawCell({x, y}, ' ', Qt::black, Qt::black);
            else
                drawCell({x, y}, c.letter, kAqua, c.clueShown ? QColor(Qt::black) : kAqua);
        }
    wordLimit_ = static_cast<int>(grid_.words.size());
    drawAllClues();
    // The cursor starts where startCursor puts it. It is painted only in Criss Cross with at least
    // one word, since Word Search shows selections instead.
    startCursor(grid_, cursor_);
    if (cc && !grid_.words.empty())
        paintCursor();
    Image1->update();
}

void TCrissCrossBox::fitLetterFont()
{
    // The font steps down from 20 points until a line fits in three quarters of a cell; a 40-pixel
    // cell allows 30 pixels. It never goes below 9 points, even if that is still too tall.
    fontSize_ = 20;
    while (fontSize_ > 9 && QFontMetrics(letterFont(fontSize_), &Image1->canvas()).height() > cell_ * 3 / 4)
        --fontSize_;
}

// ---------------------------------------------------------------- drawing

void TCrissCrossBox::drawCell(CellPos p, char c, const QColor& background, const QColor& text, bool remember)
{
    QPainter painter(&Image1->canvas());
    const QRect r(p.x * cell_, p.y * cell_, cell_ + 1, cell_);
    painter.fillRect(r, background);
    // Criss Cross letter cells are drawn with their borders, so that the length
    // and direction of every word show; neighbouring cells share a line.
    if (PuzzleMode == PuzzleCrissCross && grid_.holdsLetter(p.x, p.y)) {
        painter.setPen(kCellBorder);
        painter.drawRect(QRect(p.x * cell_, p.y * cell_, cell_, cell_));
    }
    painter.setFont(letterFont(fontSize_));
    painter.setPen(text);
    painter.drawText(QRect(p.x * cell_, p.y * cell_, cell_, cell_), Qt::AlignCenter, letterText(c));
    // Printing passes false so drawn_ keeps what the screen shows. accentMarkOf reads that record
    // later through drawnChar.
    if (remember) {
        Drawn& d = drawn(p);
        d.background = background;
        d.text = text;
        d.ch = c;
    }
    // Only the changed rectangle of the image is repainted.
    Image1->update(r);
}

void TCrissCrossBox::drawPlain(CellPos p)
{
    // Redraws a cell in its non-cursor state. Positions outside the grid and cells without a
    // letter are left alone.
    if (!grid_.inside(p))
        return;
    const PuzzleCell& c = grid_.at(p);
    if (!c.holdsLetter())
        return;
    const QColor state = c.solved ? kGreen : kAqua;
    // Solved or hinted cells, and every Word Search cell, show the grid letter in black. An open
    // Criss Cross cell shows what the player entered, in red.
    if (PuzzleMode != PuzzleCrissCross || c.solved || c.clueShown)
        drawCell(p, c.letter, state, Qt::black);
    else
        drawCell(p, c.entered, state, kRed);
}

void TCrissCrossBox::paintCursor()
{
    // The previous cursor cell is restored first. Then the current cell turns yellow, unless the
    // puzzle is done or the cursor is not on a letter cell.
    drawPlain(cursor_.previousCell);
    if (PuzzleDone || !grid_.holdsLetter(cursor_.cell.x, cursor_.cell.y))
        return;
    const PuzzleCell& c = grid_.at(cursor_.cell);
    if (c.solved || c.clueShown)
        drawCell(cursor_.cell, c.letter, kYellow, Qt::black);
    else
        drawCell(cursor_.cell, c.entered, kYellow, kRed);
}

QRect TCrissCrossBox::clueRect(int slot) const
{
    // Clues fill the area right of the grid in two columns, each row one cell tall: even slots go
    // on the left and odd slots on the right. Slot 5 is the right column of the third row, with
    // its top at 2 * cell_, so 2 * size slots fit.
    const int gridRight = grid_.size * cell_;
    const int middle = gridRight + (kImageWidth - gridRight) / 2;
    const int left = slot % 2 == 0 ? gridRight : middle;
    const int right = slot % 2 == 0 ? middle : kImageWidth;
    const int top = (slot / 2) * cell_;
    return QRect(left, top, right - left, cell_);
}

void TCrissCrossBox::drawClue(int word, bool found, bool paper)
{
    const PuzzleWord& w = grid_.words[static_cast<size_t>(word)];
    const QRect r = clueRect(w.clueSlot);
    QString text = fromCp(clueText(host_.study().store, grid_, word));
    QPainter painter(&Image1->canvas());
    // Paper form uses a white background. On screen, a found clue is aqua and an open one is
    // yellow.
    painter.fillRect(r, paper ? QColor(Qt::white) : found ? kAqua : kYellow);
    // The clue font starts at the cell font size, capped at 12 points, and shrinks to no less than
    // 9 points while the text plus a quarter-cell margin is wider than the slot. After that,
    // characters are chopped from the end until it fits or nothing is left.
    int size = std::min(fontSize_, 12);
    QFont font = clueFont(size);
    auto width = [&](const QString& s) { return QFontMetrics(font, &Image1->canvas()).horizontalAdvance(s); };
    while (size > 9 && width(text) + cell_ / 4 > r.width())
        font = clueFont(--size);
    while (!text.isEmpty() && width(text) + cell_ / 4 > r.width())
        text.chop(1);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // The text is indented a sixth of a cell, and its baseline sits a fifth of a cell plus the
    // font's ascent below the slot top.
    painter.drawText(QPoint(r.left() + cell_ / 6, r.top() + cell_ / 5 + QFontMetrics(font, &Image1->canvas()).ascent()),
                     text);
    Image1->update(r);
}

void TCrissCrossBox::drawEmptyClue(int slot)
{
    const QRect r = clueRect(slot);
    QPainter painter(&Image1->canvas());
    // Slots without a word are still painted aqua, so the clue area has no gaps; the font is held
    // between 9 and 12 points.
    painter.fillRect(r, kAqua);
    painter.setFont(clueFont(std::max(9, std::min(fontSize_, 12))));
    painter.setPen(Qt::black);
    painter.drawText(QPoint(r.left() + cell_ / 6, r.top() + cell_ / 5 + painter.fontMetrics().ascent()),
                     QStringLiteral("   "));
    Image1->update(r);
}

void TCrissCrossBox::drawAllClues()
{
    for (int w = 0; w < static_cast<int>(grid_.words.size()); ++w)
        drawClue(w, grid_.words[static_cast<size_t>(w)].found);
    // The slots from the word count up to 2 * size are the ones painted as empty.
    for (int slot = static_cast<int>(grid_.words.size()); slot < 2 * grid_.size; ++slot)
        drawEmptyClue(slot);
}

void TCrissCrossBox::drawOutline(QPainter& painter, const WordOutline& o) const
{
    auto pt = [](Point p) { return QPoint(p.x, p.y); };
    // One or two straight sides and a half circle at each end form a closed loop around a found
    // word. Each arc is given the other end's centre so that it bulges outward.
    painter.drawLine(pt(o.line1From), pt(o.line1To));
    if (o.drawLine2)
        painter.drawLine(pt(o.line2From), pt(o.line2To));
    drawEndArc(painter, o.centreA, o.radius, o.arcAFrom, o.arcATo, o.centreB);
    drawEndArc(painter, o.centreB, o.radius, o.arcBFrom, o.arcBTo, o.centreA);
}

void TCrissCrossBox::drawOutlines()
{
    // Outlines exist only in Word Search. They are drawn over the cells after each change, because
    // redrawing a cell fills over any part of an outline that crosses it.
    if (PuzzleMode != PuzzleWordSearch || outlines_.empty())
        return;
    QPainter painter(&Image1->canvas());
    painter.setPen(QPen(Qt::black, 2));
    for (const WordOutline& o : outlines_)
        drawOutline(painter, o);
    Image1->update();
}

// ---------------------------------------------------------------- status

void TCrissCrossBox::updateStatus()
{
    // The percentage is cut to a whole number before it is shown, so 2 correct out of 3 gives
    // 66.0; no tries gives 0.0.
    auto percent = [](int correct, int tries) { return tries > 0 ? static_cast<double>(correct * 100 / tries) : 0.0; };
    const PuzzleTotals& t = totals();
    StatusPanels[1]->setText(QString::asprintf("Letters: %3i", tries_));
    StatusPanels[2]->setText(QString::asprintf("Correct: %3i", correct_));
    StatusPanels[3]->setText(QString::asprintf("PerCent: %4.1f", percent(correct_, tries_)));
    StatusPanels[5]->setText(QString::asprintf("Letters: %3i", t.tries));
    StatusPanels[6]->setText(QString::asprintf("Correct: %3i", t.correct));
    StatusPanels[7]->setText(QString::asprintf("PerCent: %4.1f", percent(t.correct, t.tries)));
    // The host receives the running totals and the puzzle's name for the main window's status bar.
    host_.UpdatePuzzleStatus(t.tries, t.correct, puzzleName());
}

QString TCrissCrossBox::statusPanel(int i) const { return StatusPanels[static_cast<size_t>(i)]->text(); }

const QImage& TCrissCrossBox::image() const { return Image1->canvas(); }

char TCrissCrossBox::drawnChar(CellPos p) const
{
    // drawn_ is laid out with a row stride of kMaxPuzzleSize whatever the current size. Positions
    // outside the grid give 0 here and an invalid colour below.
    return grid_.inside(p) ? drawn_[static_cast<size_t>(p.y * kMaxPuzzleSize + p.x)].ch : '\0';
}

QColor TCrissCrossBox::drawnBackground(CellPos p) const
{
    return grid_.inside(p) ? drawn_[static_cast<size_t>(p.y * kMaxPuzzleSize + p.x)].background : QColor();
}

QPoint TCrissCrossBox::cellCentre(CellPos p) const { return QPoint(p.x * cell_ + cell_ / 2, p.y * cell_ + cell_ / 2); }

// ---------------------------------------------------------------- found words, cursor

void TCrissCrossBox::foundWords(const std::vector<int>& words)
{
    // An empty batch plays nothing. Otherwise one sound plays for the batch and each clue turns
    // aqua. In Word Search the word's cells are redrawn plain and its outline is queued for
    // drawOutlines.
    if (words.empty())
        return;
    sound(2);
    for (int w : words) {
        drawClue(w, true);
        if (PuzzleMode == PuzzleWordSearch) {
            const PuzzleWord& word = grid_.words[static_cast<size_t>(w)];
            for (int k = 0; k < word.length; ++k)
                drawPlain(word.cells[static_cast<size_t>(k)]);
            outlines_.push_back(wordOutline(word, cell_));
        }
    }
}

void TCrissCrossBox::puzzleCompleted()
{
    // The guard makes the completion sound play only once per puzzle.
    if (PuzzleDone)
        return;
    PuzzleDone = true;
    sound(3);
}

bool TCrissCrossBox::inSelection(CellPos p) const
{
    return std::any_of(selection_.begin(), selection_.end(), [&](const SelectedCell& s) { return s.cell == p; });
}

bool TCrissCrossBox::advance()
{
    // advanceCursor receives a per-cell test: solved-ness in Criss Cross, membership in the
    // selection in Word Search. A false result means the puzzle is complete.
    const bool more = PuzzleMode == PuzzleCrissCross
                          ? advanceCursor(grid_, cursor_, [this](CellPos p) { return grid_.at(p).solved; })
                          : advanceCursor(grid_, cursor_, [this](CellPos p) { return inSelection(p); });
    if (!more)
        puzzleCompleted();
    return more;
}

bool TCrissCrossBox::MoveCursorTo(CellPos p)
{
    // The move fails when moveCursor refuses the cell. Only Criss Cross repaints the cursor.
    if (!moveCursor(grid_, cursor_, p))
        return false;
    if (PuzzleMode == PuzzleCrissCross)
        paintCursor();
    return true;
}

// ---------------------------------------------------------------- mouse

void TCrissCrossBox::ImageMouseUp(int x, int y)
{
    // Clicks are ignored when the puzzle is done, before the first puzzle (cell_ still 0) and at
    // negative coordinates.
    if (PuzzleDone || cell_ <= 0 || x < 0 || y < 0)
        return;
    // Pixels become cells by integer division, so x 85 with 40-pixel cells is column 2. Clicks in
    // the clue area fall outside the grid and are ignored.
    const CellPos p{x / cell_, y / cell_};
    if (!grid_.inside(p))
        return;

    if (PuzzleMode == PuzzleCrissCross) {
        // A Criss Cross click moves the cursor and calls EnterChar(0), which repaints the cursor
        // and goes on to enter a value only when the cell's clue letter is shown.
        if (!MoveCursorTo(p))
            return;
        EnterChar(0);
        return;
    }

    // Word Search: the clicked cell becomes the cursor cell.
    if (!moveCursor(grid_, cursor_, p)) {
        // In Word Search the cursor follows the click even when moveCursor refuses the cell, so
        // advance(), used by hints, moves on from the clicked cell.
        cursor_.previousCell = cursor_.cell;
        cursor_.cell = p;
    }
    const WordSearchClick r = clickWordSearch(grid_, selection_, p, HintPending);
    if (r.ignored)
        return;
    if (r.deselected)
        drawPlain(p);
    else
        drawCell(p, grid_.at(p).letter, kYellow, Qt::black);
    // The click's counts go to both this puzzle's counters and the running totals.
    PuzzleTotals& t = totals();
    tries_ += r.tries;
    t.tries += r.tries;
    correct_ += r.correct;
    t.correct += r.correct;
    if (r.beep)
        tone(1000, 50);
    foundWords(r.found);
    if (r.done)
        puzzleCompleted();
    updateStatus();
    // Outlines are redrawn last, over the cells that foundWords and the selection just repainted.
    drawOutlines();
}

// ---------------------------------------------------------------- keyboard and letter buttons

void TCrissCrossBox::FormKeyUp(int key, Qt::KeyboardModifiers modifiers)
{
    // Keys act only in an unfinished Criss Cross; codes below 32 are ignored.
    if (PuzzleMode != PuzzleCrissCross || PuzzleDone || key < 32)
        return;
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool alt = modifiers & Qt::AltModifier;
    const bool ctrl = modifiers & Qt::ControlModifier;

    // An accent mark drawn in the cursor cell composes with the letter typed now.
    if (key >= Qt::Key_A && key <= Qt::Key_Z && !alt && !ctrl) {
        const char letter = static_cast<char>('a' + (key - Qt::Key_A));
        const char composed = composeAccent(letter, accentMarkOf(drawnChar(cursor_.cell)));
        if (composed) {
            EnterChar(composed);
            return;
        }
    }
    // With Alt or Ctrl, only letters, 1 or ! and / or ? are turned into a base character for
    // accentShortcut. Any other combination is swallowed without entering anything.
    if (alt || ctrl) {
        char k = 0;
        if (key >= Qt::Key_A && key <= Qt::Key_Z)
            k = static_cast<char>('a' + (key - Qt::Key_A));
        else if (key == Qt::Key_1 || key == Qt::Key_Exclam)
            k = '1';
        else if (key == Qt::Key_Slash || key == Qt::Key_Question)
            k = '/';
        const unsigned char c = k ? accentShortcut(k, shift, alt, ctrl) : 0;
        if (c)
            EnterChar(static_cast<char>(c));
        return;
    }
    CellPos to = cursor_.cell;
    switch (key) {
    // Mark keys enter the mark itself, which stays drawn in the cell for the next letter to
    // compose with. The digit and punctuation keys choose their shifted symbol from the Shift
    // state.
    case Qt::Key_6: EnterChar(shift ? '^' : '6'); return;
    case Qt::Key_AsciiCircum: EnterChar('^'); return;
    case Qt::Key_Semicolon: EnterChar(shift ? ':' : ';'); return;
    case Qt::Key_Colon: EnterChar(':'); return;
    case Qt::Key_QuoteLeft: EnterChar(shift ? '~' : '`'); return;
    case Qt::Key_AsciiTilde: EnterChar('~'); return;
    case Qt::Key_Apostrophe: EnterChar(shift ? '"' : '\''); return;
    case Qt::Key_QuoteDbl: EnterChar('"'); return;
    // Arrow keys try one step. MoveCursorTo leaves the cursor where it is when moveCursor refuses
    // the step.
    case Qt::Key_Left: --to.x; MoveCursorTo(to); return;
    case Qt::Key_Up: --to.y; MoveCursorTo(to); return;
    case Qt::Key_Right: ++to.x; MoveCursorTo(to); return;
    case Qt::Key_Down: ++to.y; MoveCursorTo(to); return;
    default: break;
    }
    if (key > 0xFF)
        return; // function keys and the like have no character
    // Other keys are lower-cased and cut to one byte, so Key_B (0x42) enters 'b'.
    QChar ch(static_cast<char16_t>(key));
    EnterChar(static_cast<char>(ch.toLower().unicode() & 0xFF));
}

void TCrissCrossBox::LetterButtonClick(QToolButton* button)
{
    // The letter comes from the button's Tag. A checked accent toggle other than Blank replaces it
    // with the composed character when composeAccent gives one.
    char c = static_cast<char>(button->property("Tag").toInt());
    QAbstractButton* accent = AccentGroup->checkedButton();
    if (accent && accent != btnCC_Blank) {
        const char composed = composeAccent(c, accent->property("Tag").toInt());
        if (composed)
            c = composed;
    }
    EnterChar(c);
    // Blank is checked again, so a chosen accent applies to one letter only.
    btnCC_Blank->setChecked(true);
}

void TCrissCrossBox::EnterChar(char c)
{
    // Input counts only in an unfinished Criss Cross, on a letter cell that is not yet solved.
    if (PuzzleMode != PuzzleCrissCross || PuzzleDone)
        return;
    const CellPos p = cursor_.cell;
    if (!grid_.holdsLetter(p.x, p.y) || grid_.at(p).solved)
        return;
    // A zero character comes from a click: the cursor is repainted, and the code goes on to
    // enterCrissCross only when the cell's clue letter is shown.
    if (c == 0) {
        paintCursor();
        if (!grid_.at(p).clueShown)
            return;
    }
    const CrissCrossEntry e = enterCrissCross(grid_, p, c, HintPending);
    // Nothing is counted when enterCrissCross does not take the entry; otherwise the tried and
    // correct flags update each counter separately.
    if (!e.taken)
        return;
    PuzzleTotals& t = totals();
    if (e.tried) {
        ++tries_;
        ++t.tries;
    }
    if (e.countedCorrect) {
        ++correct_;
        ++t.correct;
    }
    // The order matters: the tone and found words come first, then the status, then the cursor
    // advances. That step may complete the puzzle, in which case paintCursor only restores the
    // previous cell.
    if (e.right)
        tone(1000, 50);
    foundWords(e.found);
    updateStatus();
    advance();
    paintCursor();
}

// ---------------------------------------------------------------- commands

void TCrissCrossBox::tbNewClick()
{
    // Confirmation is asked only when some word is found and the puzzle is unfinished; otherwise a
    // new puzzle starts straight away.
    if (grid_.foundCount() > 0 && !PuzzleDone &&
        dialogs().message(this, QStringLiteral("Start New Puzzle?"), QStringLiteral("Confirm"), MsgButtons::YesNo,
                          MsgIcon::Question) != MsgResult::Yes)
        return;
    NewPuzzle();
}

void TCrissCrossBox::tbHintClick()
{
    if (PuzzleDone || grid_.words.empty())
        return;
    // The hint goes to the next open cell. When none is left, advance has already marked the
    // puzzle complete and only the status is refreshed.
    if (!advance()) {
        updateStatus();
        return;
    }
    if (PuzzleMode == PuzzleCrissCross && !(cursor_.previousCell == cursor_.cell))
        drawPlain(cursor_.previousCell);
    PuzzleCell& c = grid_.at(cursor_.cell);
    // The hinted cell shows its letter on the palette's base colour. clueShown makes drawPlain and
    // EnterChar treat it as shown, and HintPending is passed to the next click or entry helper.
    drawCell(cursor_.cell, c.letter, palette().color(QPalette::Base), Qt::black);
    c.clueShown = true;
    HintPending = true;
    drawOutlines();
}

void TCrissCrossBox::tbSolveClick()
{
    if (PuzzleDone)
        return;
    if (dialogs().message(this, QStringLiteral("Show Solution to Entire Puzzle?"), QStringLiteral("Show Solution"),
                          MsgButtons::YesNo, MsgIcon::Question) != MsgResult::Yes)
        return;
    if (PuzzleMode == PuzzleCrissCross) {
        // After solveCrissCross, every letter cell is redrawn with its letter in black on aqua.
        solveCrissCross(grid_);
        for (int y = 0; y < grid_.size; ++y)
            for (int x = 0; x < grid_.size; ++x)
                if (grid_.holdsLetter(x, y))
                    drawCell({x, y}, grid_.at(x, y).letter, kAqua, Qt::black);
    } else {
        std::vector<SelectedCell> selected;
        // The selection is emptied and its cells repainted plain; each word not yet found is then
        // marked found and given an outline.
        selected.swap(selection_);
        for (const SelectedCell& s : selected)
            drawPlain(s.cell);
        for (PuzzleWord& w : grid_.words)
            if (!w.found) {
                w.found = true;
                outlines_.push_back(wordOutline(w, cell_));
            }
    }
    // Every clue turns aqua. Solving changes neither the puzzle counters nor the running totals.
    for (int w = 0; w < static_cast<int>(grid_.words.size()); ++w)
        drawClue(w, true);
    PuzzleDone = true;
    drawOutlines();
    updateStatus();
}

void TCrissCrossBox::tbHelpClick()
{
    // Help needs the page. The topic names are the ones PuzzlesPage::showHelp receives for these
    // puzzles.
    if (Page)
        Page->showHelp(PuzzleMode == PuzzleCrissCross ? QStringLiteral("CrissCross") : QStringLiteral("Word Search"));
}

// The menu pops up at a fixed point 26 pixels down, the height of ToolBar1.
void TCrissCrossBox::tbMenuClick() { CCMenu->popup(mapToGlobal(QPoint(40, 26))); }

void TCrissCrossBox::tbPrintClick()
{
    // Printing goes ahead only when the print dialog is accepted; the result of printPuzzle is not
    // used here.
    QPrinter printer(QPrinter::HighResolution);
    if (!dialogs().print(this, printer))
        return;
    printPuzzle(printer);
}

bool TCrissCrossBox::printPuzzle(QPrinter& printer)
{
    // The screen canvas is copied so it can be put back in step 4. Cells below are drawn with
    // remember false, so drawn_ keeps its screen state.
    const QImage screen = Image1->canvas();
    const bool cc = PuzzleMode == PuzzleCrissCross;

    // 1. The puzzle as it goes on paper.
    for (int y = 0; y < grid_.size; ++y)
        for (int x = 0; x < grid_.size; ++x) {
            const PuzzleCell& c = grid_.at(x, y);
            char ch = c.letter;
            // On paper, Criss Cross shows only the hinted letters, and the other cells are left
            // blank with their borders; Word Search shows every letter.
            if (cc)
                ch = c.holdsLetter() && c.clueShown ? c.letter : ' ';
            drawCell({x, y}, ch, Qt::white, Qt::black, false);
        }
    {
        QPainter painter(&Image1->canvas());
        const int gridRight = grid_.size * cell_;
        // The clue area is cleared to white, including empty slots, before the clues are drawn in
        // paper form.
        painter.fillRect(QRect(gridRight, 0, kImageWidth - gridRight, kImageHeight), Qt::white);
    }
    for (int w = 0; w < static_cast<int>(grid_.words.size()); ++w)
        drawClue(w, false, true);
    // Outlines of found words also go on paper, but only in Word Search.
    drawOutlines();

    // 2. Only the picture and the credit line.
    const QPalette palette = this->palette();
    const bool autoFill = autoFillBackground();
    QPalette white = palette;
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
    // The letter keys' visibility is saved so step 4 can restore it; the tool bars and status bar
    // are hidden for the print.
    const bool bar2 = ToolBar2->isVisibleTo(this);
    ToolBar1->hide();
    ToolBar2->hide();
    StatusBar->hide();
    PrnNotice1->setText(QStringLiteral("%1 - created with %2").arg(windowTitle(), QString::fromStdString(programTitle(host_.study().ProgramLang))));
    PrnNotice1->show();
    // The layout is activated at once, so the hidden bars are gone from the geometry before
    // render.
    layout()->activate();

    // 3. The window, scaled to the page.
    bool ok = false;
    {
        QPainter painter;
        if (painter.begin(&printer)) {
            const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
            // The window is scaled evenly to fit the page. A 4800 by 6600 page and a 600 by 500
            // window give min(8, 13.2) = 8.
            const double scale = std::min(page.width() / width(), page.height() / height());
            painter.scale(scale, scale);
            // render paints the window with its background and children, including Image1 with the
            // paper canvas and the credit line.
            render(&painter, QPoint(), QRegion(), QWidget::DrawChildren | QWidget::DrawWindowBackground);
            // ok stays false when the painter cannot begin on the printer or does not end cleanly.
            ok = painter.end();
        }
    }

    // 4. The screen as it was.
    ToolBar1->show();
    // Everything is restored in reverse, with ToolBar2 shown only if it was visible before.
    ToolBar2->setVisible(bar2);
    StatusBar->show();
    PrnNotice1->hide();
    setPalette(palette);
    setAutoFillBackground(autoFill);
    layout()->activate();
    // The saved canvas replaces the paper picture. drawn_ was never changed, so composing accents
    // and the cell queries go on as before.
    Image1->canvas() = screen;
    Image1->update();
    return ok;
}

} // namespace ql
