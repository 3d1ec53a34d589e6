/*
 * Builds the puzzles tab: three group boxes, one per puzzle, each with eight size radio buttons
 * and Start and Help buttons, plus the Criss Cross letter options and the side combo boxes. The
 * page copies control states to and from DrillSettings and turns them into WordSearchOptions and
 * CrissCrossOptions. A click on a box or any control in it sends that puzzle's tries and correct
 * totals to the host. Word Search and Criss Cross run in one TCrissCrossBox, created on the first
 * start and told which puzzle to run through PuzzleMode. Matching goes to the onStartMatching
 * callback with a size index.
 */
#include "puzzles/PuzzlesPage.h"

#include "data/StudyHost.h"
#include "platform/Dialogs.h"
#include "platform/Controls.h"
#include "puzzles/CrissCross.h"
#include "puzzles/TCrissCrossBox.h"
#include "puzzles/WordSearch.h"
#include "speech/Assistants.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ql {

namespace {

using namespace ql::controls;

const char* const kWSCaptions[8] = {" 20  --  10 x 10", " 24  --  12 x 12", " 28  --  14 x 14", " 32  --  16 x 16",
                                    " 36  --  18 x 18", " 40  --  20 x 20", " 44  --  22 x 22", " 48  --  24 x 24"};
const char* const kCCCaptions[8] = {"22 --  11 x 11", "26  --  13 x 13", "30  --  15 x 15", "34  --  17 x 17",
                                    "38  --  19 x 19", "42  --  21 x 21", "46  --  23 x 23", "50  --  25 x 25"};
const char* const kMatchCaptions[8] = {" 06 --    2 x 3", " 12 --    3 x 4", " 20 --    4 x 5", " 24 --    4 x 6",
                                       " 30 --    5 x 6", " 40 --    5 x 8", " 54 --    5 x 9", " 60 --  6 x 10"};

const char* const kNoActiveCard = "No card available in current \"Active List\"\nActivate cards with the \"Activate List\" "
                                  "menu item\nor read cards from another file of cards.";

QComboBox* sideBox(QWidget* parent, const char* name)
{
    // The item order makes "Spanish" index 0 and "English" index 1; the options methods use that
    // index as the clue side.
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->addItems({QStringLiteral("Spanish"), QStringLiteral("English")});
    return box;
}

void sizeButtons(QWidget* parent, const char* prefix, const char* const (&captions)[8], int checked,
                 std::array<QRadioButton*, 8>& out, QVBoxLayout* layout)
{
    for (int i = 0; i < 8; ++i) {
        auto* r = new QRadioButton(QString::fromLatin1(captions[i]), parent);
        // Each button is named after the prefix and its index, for example "CCSize2". Only the
        // button at `checked` starts checked.
        r->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(i));
        r->setChecked(i == checked);
        out[static_cast<size_t>(i)] = r;
        layout->addWidget(r);
    }
}

int checkedIndex(const std::array<QRadioButton*, 8>& buttons)
{
    for (int i = 0; i < 8; ++i)
        if (buttons[static_cast<size_t>(i)]->isChecked())
            return i;
    // -1 when no button in the group is checked, which setChecked can bring about.
    return -1;
}

// Sets the buttons of a group from the settings, allowing none to be checked.
void setChecked(std::array<QRadioButton*, 8>& buttons, const std::array<bool, 8>& values)
{
    // The first true value wins: with values 3 and 5 both true, only button 3 is checked.
    int pick = -1;
    for (int i = 0; i < 8; ++i)
        if (values[static_cast<size_t>(i)] && pick < 0)
            pick = i;
    // Qt will not uncheck the only checked button of an auto-exclusive group. Turning the option
    // off lets every button be cleared, and it is turned back on afterwards.
    for (QRadioButton* r : buttons)
        r->setAutoExclusive(false);
    for (int i = 0; i < 8; ++i)
        buttons[static_cast<size_t>(i)]->setChecked(i == pick);
    for (QRadioButton* r : buttons)
        r->setAutoExclusive(true);
}

} // namespace

PuzzlesPage::PuzzlesPage(StudyHost& host, QWidget* parent) : QWidget(parent), host_(host)
{
    setObjectName(QStringLiteral("TabSheetWS"));
    auto* row = new QHBoxLayout(this);

    // Word Search.
    BoxWS = new QGroupBox(QStringLiteral(" Word Search "), this);
    BoxWS->setObjectName(QStringLiteral("BoxWS"));
    {
        auto* col = new QVBoxLayout(BoxWS);
        // The default checked size is index 1 for Word Search and index 2 for Criss Cross and
        // Matching.
        sizeButtons(BoxWS, "WSSize", kWSCaptions, 1, WSSize, col);
        cbWSSide = sideBox(BoxWS, "cbWSSide");
        auto* form = new QFormLayout;
        form->addRow(QStringLiteral("Side of Card to Show First"), cbWSSide);
        col->addLayout(form);
        WSStart = button(BoxWS, "WSStart", QStringLiteral("&Start"), QStringLiteral("Start Word Search Puzzle"));
        WSHelp = button(BoxWS, "WSHelp", QStringLiteral("&Help"), QStringLiteral("Show User's Guide"));
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(WSStart);
        buttons->addWidget(WSHelp);
        col->addLayout(buttons);
        col->addStretch();
    }

    // Criss Cross.
    BoxCC = new QGroupBox(QStringLiteral(" Criss Cross "), this);
    BoxCC->setObjectName(QStringLiteral("BoxCC"));
    {
        auto* col = new QVBoxLayout(BoxCC);
        sizeButtons(BoxCC, "CCSize", kCCCaptions, 2, CCSize, col);
        cbCC_SLet = check(BoxCC, "cbCC_SLet", QStringLiteral("Starting Letters"), true);
        cbCC_ELet = check(BoxCC, "cbCC_ELet", QStringLiteral("Ending Letters"), true);
        cbCC_CLet = check(BoxCC, "cbCC_CLet", QStringLiteral("Crossing Letters"), false);
        cbCC_ALet = check(BoxCC, "cbCC_ALet", QStringLiteral("Accent Letters"), false);
        cbCC_Arts = check(BoxCC, "cbCC_Arts", QStringLiteral("Omit Articles"), true);
        auto* checks = new QGridLayout;
        checks->addWidget(cbCC_SLet, 0, 0);
        checks->addWidget(cbCC_ELet, 0, 1);
        checks->addWidget(cbCC_CLet, 1, 0);
        checks->addWidget(cbCC_ALet, 1, 1);
        checks->addWidget(cbCC_Arts, 2, 0);
        col->addLayout(checks);
        cbCCSide = sideBox(BoxCC, "cbCCSide");
        auto* form = new QFormLayout;
        form->addRow(QStringLiteral("Side of Card to Show First"), cbCCSide);
        col->addLayout(form);
        CCStart = button(BoxCC, "CCStart", QStringLiteral("&Start"), QStringLiteral("Start Criss Cross Puzzle"));
        CCHelp = button(BoxCC, "CCHelp", QStringLiteral("&Help"), QStringLiteral("Show User's Guide"));
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(CCStart);
        buttons->addWidget(CCHelp);
        col->addLayout(buttons);
        col->addStretch();
    }

    // Matching: only its start box; the puzzle window is run by the main window.
    BoxMG = new QGroupBox(QStringLiteral(" Matching "), this);
    BoxMG->setObjectName(QStringLiteral("BoxMG"));
    {
        auto* col = new QVBoxLayout(BoxMG);
        sizeButtons(BoxMG, "MatchSize", kMatchCaptions, 2, MatchSize, col);
        btnStartMat = button(BoxMG, "btnStartMat", QStringLiteral("&Start"), QStringLiteral("Start Matching Puzzle"));
        btnHelpMat = button(BoxMG, "btnHelpMat", QStringLiteral("&Help"), QStringLiteral("Show User's Guide"));
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(btnStartMat);
        buttons->addWidget(btnHelpMat);
        col->addLayout(buttons);
        col->addStretch();
    }
    row->addWidget(BoxWS);
    row->addWidget(BoxCC);
    row->addWidget(BoxMG);

    // Help buttons pass the guide topic of their puzzle to showHelp.
    connect(WSStart, &QPushButton::clicked, this, &PuzzlesPage::WSStartClick);
    connect(CCStart, &QPushButton::clicked, this, &PuzzlesPage::CCStartClick);
    connect(btnStartMat, &QPushButton::clicked, this, &PuzzlesPage::btnStartMatClick);
    connect(WSHelp, &QPushButton::clicked, this, [this] { showHelp(QStringLiteral("Word Search")); });
    connect(CCHelp, &QPushButton::clicked, this, [this] { showHelp(QStringLiteral("CrissCross")); });
    connect(btnHelpMat, &QPushButton::clicked, this, [this] { showHelp(QStringLiteral("Matching")); });

    // A click on a group box or any control in it shows that puzzle's totals.
    auto watch = [this](QGroupBox* box, void (PuzzlesPage::*handler)()) {
        // A filter on the box itself catches presses on the box's free area.
        box->installEventFilter(this);
        for (QObject* child : box->children()) {
            // Every button child, including Start, Help, the size buttons and the Criss Cross
            // checks, also shows the totals through its clicked signal.
            if (auto* b = qobject_cast<QAbstractButton*>(child))
                connect(b, &QAbstractButton::clicked, this, handler);
            else if (auto* c = qobject_cast<QComboBox*>(child))
                c->installEventFilter(this);
        }
    };
    // watch runs after every control is created, so it sees all of the boxes' children.
    watch(BoxWS, &PuzzlesPage::BoxWSClick);
    watch(BoxCC, &PuzzlesPage::BoxCCClick);
    watch(BoxMG, &PuzzlesPage::BoxMGClick);
}

PuzzlesPage::~PuzzlesPage()
{
    // The puzzle window belongs to the main window and may outlive the page.
    if (box_)
        box_->Page = nullptr;
}

bool PuzzlesPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        QObject* box = watched;
        // A press on a combo box is credited to its parent group box.
        if (qobject_cast<QComboBox*>(watched))
            box = watched->parent();
        if (box == BoxWS)
            BoxWSClick();
        else if (box == BoxCC)
            BoxCCClick();
        else if (box == BoxMG)
            BoxMGClick();
    }
    // The event is passed on rather than consumed, so the control still reacts to the press.
    return QWidget::eventFilter(watched, event);
}

void PuzzlesPage::readInto(DrillSettings& s) const
{
    // All eight states of each group are stored; with no button checked, all eight are false.
    for (size_t i = 0; i < 8; ++i) {
        s.WSSize[i] = WSSize[i]->isChecked();
        s.CCSize[i] = CCSize[i]->isChecked();
        s.MatchSize[i] = MatchSize[i]->isChecked();
    }
    s.cbCC_SLet = cbCC_SLet->isChecked();
    s.cbCC_ELet = cbCC_ELet->isChecked();
    s.cbCC_CLet = cbCC_CLet->isChecked();
    s.cbCC_ALet = cbCC_ALet->isChecked();
    s.cbCC_Arts = cbCC_Arts->isChecked();
    // Both side boxes store their item index: 0 for Spanish, 1 for English.
    s.cbCCSide = indexOf(cbCCSide);
    s.cbWSSide = indexOf(cbWSSide);
}

void PuzzlesPage::apply(const DrillSettings& s)
{
    setChecked(WSSize, s.WSSize);
    setChecked(CCSize, s.CCSize);
    setChecked(MatchSize, s.MatchSize);
    cbCC_SLet->setChecked(s.cbCC_SLet);
    cbCC_ELet->setChecked(s.cbCC_ELet);
    cbCC_CLet->setChecked(s.cbCC_CLet);
    cbCC_ALet->setChecked(s.cbCC_ALet);
    cbCC_Arts->setChecked(s.cbCC_Arts);
    setIndex(cbCCSide, s.cbCCSide);
    setIndex(cbWSSide, s.cbWSSide);
}

int PuzzlesPage::wordSearchSizeIndex() const { return checkedIndex(WSSize); }
int PuzzlesPage::crissCrossSizeIndex() const { return checkedIndex(CCSize); }
int PuzzlesPage::matchSizeIndex() const { return checkedIndex(MatchSize); }

WordSearchOptions PuzzlesPage::wordSearchOptions() const
{
    WordSearchOptions o;
    o.size = wordSearchSize(wordSearchSizeIndex());
    o.clueSide = indexOf(cbWSSide);
    return o;
}

CrissCrossOptions PuzzlesPage::crissCrossOptions() const
{
    CrissCrossOptions o;
    // With no size button checked, the index is -1, which crissCrossSize turns into 13.
    o.size = crissCrossSize(crissCrossSizeIndex());
    o.clueSide = indexOf(cbCCSide);
    o.startLetters = cbCC_SLet->isChecked();
    o.endLetters = cbCC_ELet->isChecked();
    o.crossLetters = cbCC_CLet->isChecked();
    o.accentLetters = cbCC_ALet->isChecked();
    o.omitArticles = cbCC_Arts->isChecked();
    return o;
}

QString PuzzlesPage::puzzleName(int mode)
{
    switch (mode) {
    case PuzzleWordSearch: return QStringLiteral("Word Search");
    case PuzzleCrissCross: return QStringLiteral("Criss Cross");
    default: return QStringLiteral("Matching");
    }
}

void PuzzlesPage::showTotals(int mode)
{
    // The mode is clamped to the three entries of Totals before the host is updated.
    const PuzzleTotals& t = Totals[static_cast<size_t>(std::clamp(mode, 0, 2))];
    host_.UpdatePuzzleStatus(t.tries, t.correct, puzzleName(mode));
}

void PuzzlesPage::BoxWSClick() { showTotals(PuzzleWordSearch); }
void PuzzlesPage::BoxCCClick() { showTotals(PuzzleCrissCross); }
void PuzzlesPage::BoxMGClick() { showTotals(PuzzleMatching); }

void PuzzlesPage::showHelp(const QString& topic)
{
    // With no help callback set, the click does nothing.
    if (onHelp)
        onHelp(topic);
}

TCrissCrossBox* PuzzlesPage::crissCrossBox()
{
    if (!box_) {
        // The window is created on first use and reused for every later start; the page links
        // itself so the window can reach it.
        box_ = new TCrissCrossBox(host_);
        box_->Page = this;
    }
    return box_;
}

void PuzzlesPage::startPuzzle(int mode)
{
    // With an empty active list an error is shown and no puzzle window is created.
    if (host_.study().active.all.empty()) {
        dialogs().message(this, QString::fromLatin1(kNoActiveCard), QStringLiteral("Error"), MsgButtons::Ok,
                          MsgIcon::Stop);
        return;
    }
    TCrissCrossBox* box = crissCrossBox();
    // The mode is set before the window runs, so one window serves both Word Search and Criss
    // Cross.
    box->PuzzleMode = mode;
    if (onCloseGuide)
        onCloseGuide();
    // The window runs modally; when it closes, the assistants are moved back to the main window.
    dialogs().exec(box);
    host_.assistants().AgentsToMainWindow();
}

void PuzzlesPage::WSStartClick() { startPuzzle(PuzzleWordSearch); }
void PuzzlesPage::CCStartClick() { startPuzzle(PuzzleCrissCross); }

void PuzzlesPage::btnStartMatClick()
{
    const int index = matchSizeIndex();
    // With no size button checked, index 2, the 4 x 5 layout, is used; without a callback nothing
    // starts.
    if (onStartMatching)
        onStartMatching(index < 0 ? 2 : index);
}

} // namespace ql
