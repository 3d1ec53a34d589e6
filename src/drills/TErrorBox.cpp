/*
 * Shows the Corrections dialog: the user's typed answer laid out letter by letter in cells above
 * the expected answer, with differing columns marked. The caller fills it with setContent and
 * gives the main window's geometry with setPlacement; showing it then sizes and places it from
 * both. Each answer pair is compared by compareRow on every paint. The Flash page shows a grey
 * question row plus one pair; the Conjugation page spreads nine rows over three tabs of three
 * pairs. ErrorTabs hosts the QTabBar and hands its painting to the dialog's paintTab. The Correct,
 * Wrong and Skip buttons, and any rejection, end the dialog with the matching result; the radio
 * group chooses which of them is default.
 */
#include "drills/TErrorBox.h"

#include "speech/Assistants.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>

namespace ql {

namespace {

constexpr int kMinFormWidth = 325;
constexpr int kFlashHeight = 302;
constexpr int kConjHeight = 422;
// How far below the main window's top the window is placed.
constexpr int kBelowMainTop = 82;
// Room for the window's own title bar and frame when it has not been shown yet.
constexpr int kFrameAllowance = 40;
constexpr int kMaxCell = 18;
constexpr int kMinConjColumns = 15;
constexpr int kLargestFont = 20;
constexpr int kSmallestFont = 8;
constexpr int kPairGap = 5;

// Rows drawn on a Conjugation tab: singular, plural, then the nominal forms.
constexpr int kTabRows[3][3] = {{0, 1, 2}, {3, 4, 5}, {8, 6, 7}};
constexpr int kConjPairY[3] = {35, 115, 195};
constexpr int kFlashPairY = 75;

const QColor kGrey(0xC0, 0xC0, 0xC0);
const QColor kMarkBack(0xFF, 0xFF, 0x00);
const QColor kMarkLetter(0xFF, 0x00, 0x00);
const QColor kCellLine(0x80, 0x80, 0x80);

bool isAsciiLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}

// Equal apart from the case of A-Z.
bool sameLetter(QChar a, QChar b)
{
    if (a == b)
        return true;
    // Setting bit 0x20 maps an ASCII capital to its small letter, e.g. 'A' (0x41) to 'a' (0x61).
    // Other characters must match exactly.
    return isAsciiLetter(a) && isAsciiLetter(b) && (a.unicode() | 0x20) == (b.unicode() | 0x20);
}

QString letterFamily()
{
    // Looked up once per run: Times New Roman when installed, otherwise the generic serif family.
    static const QString family = [] {
        const QString times = QStringLiteral("Times New Roman");
        if (QFontDatabase::families().contains(times, Qt::CaseInsensitive))
            return times;
        return QStringLiteral("serif");
    }();
    return family;
}

void setHint(QWidget* w, const QString& hint)
{
    // The text before the first '|' becomes the tooltip, and the text after the last '|' the
    // status tip. A hint without '|' supplies both.
    w->setToolTip(hint.section(QLatin1Char('|'), 0, 0));
    w->setStatusTip(hint.section(QLatin1Char('|'), -1));
}

// The typed row as drawn against the expected row, and its differing columns.
struct ShownRow {
    QString text;
    std::vector<bool> marked;
};

ShownRow compareRow(const QString& typed, const QString& expected)
{
    ShownRow r;
    // Example: typed "gato" against "Gatos" gives "Gato_". The 'g' is replaced by 'G' because case
    // alone is not an error, and only column 4, the missing letter, is marked.
    const qsizetype n = std::max(typed.size(), expected.size());
    r.text.reserve(n);
    r.marked.assign(static_cast<size_t>(n), false);
    for (qsizetype i = 0; i < n; ++i) {
        if (i >= typed.size()) {
            r.text += QLatin1Char('_');
            r.marked[static_cast<size_t>(i)] = true;
            continue;
        }
        QChar t = typed[i];
        if (i < expected.size() && sameLetter(t, expected[i]))
            t = expected[i];
        r.text += t;
        // Typed letters beyond the expected answer's length are always marked.
        r.marked[static_cast<size_t>(i)] = i >= expected.size() || t != expected[i];
    }
    return r;
}

} // namespace

// ------------------------------------------------------------------ ErrorTabs

ErrorTabs::ErrorTabs(TErrorBox& box, QWidget* parent) : QWidget(parent), box_(box)
{
    setObjectName(QStringLiteral("TabControl1Area"));
    setAutoFillBackground(true);
}

void ErrorTabs::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitTabBar();
}

void ErrorTabs::fitTabBar()
{
    if (QTabBar* bar = box_.TabControl1) {
        // All tabs stay in view: a narrow window gets a smaller tab font.
        QFont f = font();
        // The bar starts again from the widget's own font each time, so a wider window gets the
        // full size back. It then shrinks by half a point down to a floor of 6 points.
        bar->setFont(f);
        while (bar->sizeHint().width() > width() && f.pointSizeF() > 6) {
            f.setPointSizeF(f.pointSizeF() - 0.5);
            bar->setFont(f);
        }
        // The cells start right below the tabs (the first row at y = 30).
        const int h = std::min(bar->sizeHint().height(), 28);
        bar->setGeometry(0, 0, width(), h);
    }
}

void ErrorTabs::paintEvent(QPaintEvent*)
{
    QStylePainter sp(this);
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    const int top = box_.TabControl1 ? box_.TabControl1->height() : 0;
    // The frame starts one pixel above the tab bar's bottom so its top edge joins the tabs.
    frame.rect = QRect(0, top - 1, width(), height() - top + 1);
    frame.lineWidth = 1;
    sp.drawPrimitive(QStyle::PE_FrameTabWidget, frame);
    box_.paintTab(sp);
}

// ------------------------------------------------------------------ TErrorBox

TErrorBox::TErrorBox(Assistants& assistants, QWidget* parent) : QDialog(parent), assistants_(assistants)
{
    setObjectName(QStringLiteral("ErrorBox"));
    setWindowTitle(QStringLiteral("Corrections"));
    setModal(true);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);

    tabArea = new ErrorTabs(*this, this);
    TabControl1 = new QTabBar(tabArea);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    TabControl1->setDrawBase(false);
    TabControl1->setExpanding(false);
    TabControl1->setUsesScrollButtons(false);
    TabControl1->setElideMode(Qt::ElideRight);
    // Switching tabs only repaints; pairs() reads the current tab at paint time.
    connect(TabControl1, &QTabBar::currentChanged, this, [this](int) { TabControl1Change(); });

    auto button = [this](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setFixedWidth(70);
        return b;
    };
    btnHelp = button("btnHelp", QStringLiteral("&Help"));
    btnHelp->setEnabled(false); // the User's Guide is not part of the program yet
    btnYes = button("btnYes", QStringLiteral("&Correct"));
    setHint(btnYes, QStringLiteral("Answer is Correct and Close Window|Answer is Correct"));
    btnNo = button("btnNo", QStringLiteral("&Wrong"));
    btnSkip = button("btnSkip", QStringLiteral("&Skip"));
    setHint(btnSkip, QStringLiteral("Skip This Card"));
    // The numbers passed to done() are the dialog's result, so the caller tells Correct, Wrong and
    // Skip apart by exec's return value.
    connect(btnYes, &QPushButton::clicked, this, [this] { done(Correct); });
    connect(btnNo, &QPushButton::clicked, this, [this] { done(Wrong); });
    connect(btnSkip, &QPushButton::clicked, this, [this] { done(Skip); });

    grpDefault = new QGroupBox(QStringLiteral(" Default Button "), this);
    grpDefault->setObjectName(QStringLiteral("grpDefault"));
    auto radio = [this](const char* name, const QString& text, const QString& hint) {
        auto* rb = new QRadioButton(text, grpDefault);
        rb->setObjectName(QLatin1String(name));
        setHint(rb, hint);
        return rb;
    };
    rbCorrect = radio("rbCorrect", QStringLiteral("Correct"), QStringLiteral("Make Correct the Default Button"));
    rbWrong = radio("rbWrong", QStringLiteral("Wrong"), QStringLiteral("Make Wrong the Default Button"));
    rbSkip = radio("rbSkip", QStringLiteral("Skip"), QStringLiteral("Make Skip the Default Button"));
    auto* choice = new QButtonGroup(grpDefault);
    choice->addButton(rbCorrect, 0);
    choice->addButton(rbWrong, 1);
    choice->addButton(rbSkip, 2);
    rbCorrect->setChecked(true);
    for (QRadioButton* rb : {rbCorrect, rbWrong, rbSkip})
        connect(rb, &QRadioButton::toggled, this, [this](bool on) { if (on) followDefaultChoice(); });
    auto* radios = new QHBoxLayout(grpDefault);
    radios->setContentsMargins(8, 2, 8, 4);
    radios->addWidget(rbCorrect);
    radios->addWidget(rbWrong);
    radios->addWidget(rbSkip);

    cbDisable = new QCheckBox(QStringLiteral("Disable This Card  - This Side"), this);
    cbDisable->setObjectName(QStringLiteral("cbDisable"));

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->addWidget(btnHelp);
    buttons->addStretch(1);
    buttons->addWidget(btnYes);
    buttons->addWidget(btnNo);
    buttons->addWidget(btnSkip);

    auto* panel = new QVBoxLayout;
    panel->setSpacing(4);
    panel->addWidget(grpDefault);
    panel->addWidget(cbDisable);
    panel->addLayout(buttons);

    auto* col = new QVBoxLayout(this);
    // The size comes from the answers (FormShow), not from the layout.
    col->setSizeConstraint(QLayout::SetNoConstraint);
    col->setContentsMargins(8, 8, 8, 8);
    col->setSpacing(6);
    col->addWidget(tabArea, 1);
    col->addLayout(panel);

    // An initial single-tab Flash content gives the tab bar and cell metrics values before the
    // first real content arrives.
    Content empty;
    empty.tabs = QStringList{QStringLiteral("Flash Card")};
    setContent(empty);
}

void TErrorBox::setContent(const Content& content)
{
    content_ = content;
    // Removing and adding tabs would emit currentChanged; the blocker keeps those repaints out of
    // a half-built tab list.
    const QSignalBlocker quiet(TabControl1);
    while (TabControl1->count() > 0)
        TabControl1->removeTab(0);
    for (const QString& t : content_.tabs)
        TabControl1->addTab(t);
    // An out-of-range tab index leaves whichever tab the bar selected while the tabs were added.
    if (content_.tab >= 0 && content_.tab < TabControl1->count())
        TabControl1->setCurrentIndex(content_.tab);
    // An empty caption keeps the previous title.
    if (!content_.caption.isEmpty())
        setWindowTitle(content_.caption);
    layoutMetrics();
    tabArea->fitTabBar();
    tabArea->update();
}

void TErrorBox::setPlacement(QPoint mainTopLeft, int mainStretch, int mainBottom)
{
    // Only stored here; formSize and formPosition read these values when the window is shown.
    // mainBottom_ equal to the int maximum means the main window's bottom is not known.
    mainTopLeft_ = mainTopLeft;
    mainStretch_ = mainStretch;
    mainBottom_ = mainBottom;
}

void TErrorBox::layoutMetrics()
{
    qsizetype longest = 0;
    if (content_.page == Conjugation) {
        for (size_t r = 0; r < content_.typed.size(); ++r)
            longest = std::max({longest, content_.typed[r].size(), content_.expected[r].size()});
        // Conjugation rows get at least 15 columns, so short verbs still get cells of a steady
        // size.
        longest = std::max<qsizetype>(longest, kMinConjColumns);
    } else {
        longest = std::max({content_.typed[0].size(), content_.expected[0].size(), content_.question.size()});
    }
    columns_ = static_cast<int>(std::max<qsizetype>(longest, 1));
    // Cells narrow as the longest row grows, but never exceed 18 pixels. Rows are 1.5 cells high;
    // a cell of 11 gives a height of 16.
    cellWidth_ = std::min((kCellArea - 2 * kMargin) / columns_, kMaxCell);
    rowHeight_ = cellWidth_ * 3 / 2;

    fontSize_ = kLargestFont;
    QFont f = letterFont();
    // Starts at 20 points and steps down until a line fits the row height or 8 points is reached.
    for (;;) {
        f.setPointSize(fontSize_);
        if (fontSize_ <= kSmallestFont || QFontMetrics(f).height() <= rowHeight_)
            break;
        --fontSize_;
    }
}

QSize TErrorBox::formSize() const
{
    // The width is the cell grid plus margins and 24 pixels, but never below 325.
    const int width = std::max(columns_ * cellWidth_ + 2 * kMargin + 24, kMinFormWidth);
    int height = mainStretch_ + (content_.page == Conjugation ? kConjHeight : kFlashHeight);
    // Over a main window whose bottom edge is known the window ends above that
    // edge, frame included, as long as its controls keep the room they need.
    if (mainBottom_ != std::numeric_limits<int>::max()) {
        int frame = isVisible() ? frameGeometry().height() - QDialog::height() : 0;
        if (frame <= 0) // not known before the window manager frames the window
            frame = kFrameAllowance;
        // Example: main top 100, main bottom 600 and the 40-pixel allowance give room = 600 - 182
        // - 40 = 378. A Conjugation height of 422 is then cut to 378, unless the layout's minimum
        // needs more.
        const int room = mainBottom_ - (mainTopLeft_.y() + kBelowMainTop) - frame;
        height = std::max(std::min(height, room), minimumSizeHint().height());
    }
    return {width, height};
}

QPoint TErrorBox::formPosition() const
{
    return mainTopLeft_ + QPoint(5, kBelowMainTop);
}

int TErrorBox::defaultButton() const
{
    // The numbers match the button group's ids: 0 Correct, 1 Wrong, 2 Skip.
    if (rbWrong->isChecked())
        return 1;
    if (rbSkip->isChecked())
        return 2;
    return 0;
}

void TErrorBox::setDefaultButton(int choice)
{
    (choice == 1 ? rbWrong : choice == 2 ? rbSkip : rbCorrect)->setChecked(true);
    // Checking an already-checked radio emits no toggled, so the buttons are updated here
    // directly.
    followDefaultChoice();
}

QPushButton* TErrorBox::chosenButton() const
{
    switch (defaultButton()) {
    case 1: return btnNo;
    case 2: return btnSkip;
    default: return btnYes;
    }
}

void TErrorBox::followDefaultChoice()
{
    QPushButton* chosen = chosenButton();
    // Exactly one of the three buttons is default at a time.
    for (QPushButton* b : {btnYes, btnNo, btnSkip})
        b->setDefault(b == chosen);
    // Focus is moved only while visible; before that FormShow sets it.
    if (isVisible())
        chosen->setFocus();
}

bool TErrorBox::disableRequested() const
{
    return cbDisable->isChecked();
}

void TErrorBox::showEvent(QShowEvent* event)
{
    // Size and position are set before the base class shows the window, so it appears already in
    // place. Activation work runs afterwards, on the visible window.
    FormShow();
    QDialog::showEvent(event);
    FormActivate();
}

void TErrorBox::FormShow()
{
    // The disable box is cleared at every showing, so a choice made for one card does not carry
    // over to the next.
    cbDisable->setChecked(false);
    layoutMetrics();
    resize(formSize());
    move(formPosition());
    followDefaultChoice();
    chosenButton()->setFocus();
}

void TErrorBox::FormActivate()
{
    // The speech assistants are moved beside this dialog, then the cells are repainted.
    assistants_.AgentsBesideDialog(this);
    TabControl1Change();
}

void TErrorBox::TabControl1Change()
{
    tabArea->update();
}

void TErrorBox::reject()
{
    // Escape and closing the window both count as Skip.
    done(Skip);
}

std::vector<TErrorBox::Pair> TErrorBox::pairs() const
{
    if (content_.page != Conjugation)
        return {Pair{0, kFlashPairY}};
    // Example: tab 1 shows rows 3, 4 and 5 at y 35, 115 and 195. Tab 2 shows row 8 first, then
    // rows 6 and 7.
    const int tab = std::clamp(TabControl1->currentIndex(), 0, 2);
    std::vector<Pair> out;
    for (int i = 0; i < 3; ++i)
        out.push_back(Pair{kTabRows[tab][i], kConjPairY[i]});
    return out;
}

QString TErrorBox::shownTyped(int row) const
{
    // Rows outside 0..8 give an empty result instead of reading past the nine rows.
    if (row < 0 || row >= 9)
        return {};
    const auto r = static_cast<size_t>(row);
    return compareRow(content_.typed[r], content_.expected[r]).text;
}

std::vector<bool> TErrorBox::markedColumns(int row) const
{
    if (row < 0 || row >= 9)
        return {};
    const auto r = static_cast<size_t>(row);
    return compareRow(content_.typed[r], content_.expected[r]).marked;
}

QRect TErrorBox::cellRect(int y, int column) const
{
    // Column i starts kMargin + i * cellWidth_ pixels from the left edge.
    return QRect(kMargin + column * cellWidth_, y, cellWidth_, rowHeight_);
}

QFont TErrorBox::letterFont() const
{
    QFont f(letterFamily());
    f.setStyleHint(QFont::Serif);
    f.setPointSize(fontSize_);
    return f;
}

void TErrorBox::paintRow(QPainter& p, int y, const QString& text, const std::vector<bool>* marked, bool grey) const
{
    p.setFont(letterFont());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QRect cell = cellRect(y, static_cast<int>(i));
        const bool mark = marked && static_cast<size_t>(i) < marked->size() && (*marked)[static_cast<size_t>(i)];
        p.setPen(kCellLine);
        // A marked cell is filled yellow with a red letter whatever the row's colour. Other cells
        // are grey or white.
        p.setBrush(mark ? kMarkBack : grey ? kGrey : QColor(Qt::white));
        // Each cell is drawn one pixel smaller, so neighbouring cells share a single dividing
        // line.
        p.drawRect(cell.adjusted(0, 0, -1, -1));
        p.setPen(mark ? kMarkLetter : QColor(Qt::black));
        p.drawText(cell, Qt::AlignCenter, QString(text[i]));
    }
    if (!text.isEmpty()) {
        // The frame around the whole row.
        p.setPen(Qt::black);
        p.setBrush(Qt::NoBrush);
        // The outer frame lies one pixel outside the cells on every side.
        p.drawRect(QRect(kMargin - 1, y - 1, static_cast<int>(text.size()) * cellWidth_ + 1, rowHeight_ + 1));
    }
}

void TErrorBox::paintTab(QPainter& p) const
{
    if (content_.page != Conjugation)
        paintRow(p, questionY(), content_.question, nullptr, true);
    for (const Pair& pair : pairs()) {
        const auto r = static_cast<size_t>(pair.row);
        // The expected row lies one row height plus a 5-pixel gap below the typed row.
        const int below = pair.y + rowHeight_ + kPairGap;
        if (content_.page == Conjugation && !content_.judged[r]) {
            // Left empty by the user: nothing to judge.
            const QRect band(kMargin, pair.y, columns_ * cellWidth_, below + rowHeight_ - pair.y);
            p.setPen(Qt::black);
            p.setBrush(kGrey);
            p.drawRect(band.adjusted(-1, -1, 0, 0));
            continue;
        }
        const ShownRow shown = compareRow(content_.typed[r], content_.expected[r]);
        paintRow(p, pair.y, shown.text, &shown.marked, false);
        QString expected = content_.expected[r];
        // The expected row is padded with blanks to the typed row's length, so extra typed letters
        // still sit over grey cells. Example: "gatoss" against "gatos" pads "gatos" with one blank
        // cell.
        if (expected.size() < shown.text.size())
            expected += QString(shown.text.size() - expected.size(), QLatin1Char(' '));
        paintRow(p, below, expected, nullptr, true);
    }
}

} // namespace ql
