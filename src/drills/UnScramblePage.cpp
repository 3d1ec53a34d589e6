/*
 * Builds and runs the UnScramble drill page: a prompt line, a row of 35 letter tiles above 35
 * answer tiles, buttons, settings and a pop-up menu. SetUpWord draws a card from the host's active
 * list, shows one side as the prompt and hands the other side to the UnScramble word object.
 * render then copies that object's tile arrays onto the widgets. Key releases and clicks on the
 * tiles arrive through eventFilter and are turned into placing, moving, checking or new-word
 * actions. Counters live in the host's study, and a finished word disables the buttons and speaks
 * the answer.
 */
#include "drills/UnScramblePage.h"

#include "data/StudyHost.h"
#include "data/Settings.h"
#include "drills/AccentKeys.h"
#include "drills/Selection.h"
#include "platform/Audio.h"
#include "platform/Dialogs.h"
#include "platform/Controls.h"
#include "platform/Random.h"
#include "platform/Text.h"
#include "speech/Assistants.h"
#include "speech/SpeechText.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <chrono>

namespace ql {

namespace {

using namespace ql::controls;

// Shown in the prompt line when the drill has no card to offer.
const char* const kNoCard = "  No Card is Active in Current List";
constexpr int kTileWidth = 15;
constexpr int kTileHeight = 26;
constexpr int kLetterRowY = 10;
constexpr int kAnswerRowY = 48;

// The drill's three tile colours as style-sheet colours; White is the fallback.
const char* colourName(TileColour c)
{
    switch (c) {
    case TileColour::Yellow: return "#ffff00";
    case TileColour::Aqua: return "#00ffff";
    default: return "#ffffff";
    }
}

// The names of the tiles: the first 30 of each row are numbered in order, the
// last five alternate between the two rows.
QString letterTileName(int i) { return QStringLiteral("Memo%1").arg(i < 30 ? i + 1 : 62 + 2 * (i - 30)); }
// Example: index 30 gives Memo62 in the letter row and Memo63 in the answer row, and index 34
// gives Memo70 and Memo71.
QString answerTileName(int i) { return QStringLiteral("Memo%1").arg(i < 30 ? i + 31 : 63 + 2 * (i - 30)); }

// The virtual key of a key event, as a US keyboard numbers it (0 = none).
int virtualKey(const QKeyEvent* e)
{
    // Qt reports the symbol a key produced, so shifted symbols are mapped back to their key.
    // unScrambleKey then chooses the shifted character from the Shift modifier.
    const int k = e->key();
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return 'A' + (k - Qt::Key_A);
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return '0' + (k - Qt::Key_0);
    switch (k) {
    case Qt::Key_Return:
    // The keypad Enter checks the word just as Return does.
    case Qt::Key_Enter: return VkReturn;
    case Qt::Key_Escape: return VkEscape;
    case Qt::Key_Left: return VkLeft;
    case Qt::Key_Right: return VkRight;
    case Qt::Key_ParenRight: return '0';
    case Qt::Key_Exclam: return '1';
    case Qt::Key_At: return '2';
    case Qt::Key_NumberSign: return '3';
    case Qt::Key_Dollar: return '4';
    case Qt::Key_Percent: return '5';
    case Qt::Key_AsciiCircum: return '6';
    case Qt::Key_Ampersand: return '7';
    case Qt::Key_Asterisk: return '8';
    case Qt::Key_ParenLeft: return '9';
    case Qt::Key_Semicolon:
    case Qt::Key_Colon: return VkSemicolon;
    case Qt::Key_Equal:
    case Qt::Key_Plus: return VkEquals;
    case Qt::Key_Comma:
    case Qt::Key_Less: return VkComma;
    case Qt::Key_Minus:
    case Qt::Key_Underscore: return VkMinus;
    case Qt::Key_Period:
    case Qt::Key_Greater: return VkPeriod;
    case Qt::Key_Slash:
    case Qt::Key_Question: return VkSlash;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde: return VkGrave;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft: return VkLBracket;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight: return VkRBracket;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl: return VkQuote;
    default: return 0;
    }
}

// Tiles start hidden and read-only with one character. The Tag property is how eventFilter tells
// which row and index a tile is.
QLineEdit* makeTile(QWidget* parent, const QString& name, int tag, int x, int y)
{
    auto* t = new QLineEdit(parent);
    t->setObjectName(name);
    t->setProperty("Tag", tag);
    t->setReadOnly(true);
    t->setMaxLength(1);
    t->setAlignment(Qt::AlignCenter);
    t->setFrame(true);
    t->setGeometry(x, y, kTileWidth, kTileHeight);
    t->setContextMenuPolicy(Qt::NoContextMenu);
    // render decides visibility once a word is set up.
    t->hide();
    return t;
}

} // namespace

UnScramblePage::UnScramblePage(StudyHost& host, QWidget* parent) : QWidget(parent), host_(host)
{
    setObjectName(QStringLiteral("TabSheetUn"));
    word_.clear();

    UnScrEng = new QLineEdit(this);
    UnScrEng->setObjectName(QStringLiteral("UnScrEng"));
    UnScrEng->setReadOnly(true);
    UnScrEng->setFocusPolicy(Qt::NoFocus);
    UnScrEng->setToolTip(QStringLiteral("Word to Translate and Solve"));
    UnScrEng->setStyleSheet(QStringLiteral("QLineEdit { background: #fff9c4; font-size: 16pt; }"));

    // The tile area: the letter row above the answer row, framed for short words.
    TileArea = new QWidget(this);
    TileArea->setObjectName(QStringLiteral("TileArea"));
    // Wide enough for the tile rows up to the right panel edge plus a margin, and tall enough for
    // both rows.
    TileArea->setFixedSize(kFrameRight + 15, kAnswerRowY + kTileHeight + 12);
    LfPanel = new QFrame(TileArea);
    LfPanel->setObjectName(QStringLiteral("LfPanel"));
    RtPanel = new QFrame(TileArea);
    RtPanel->setObjectName(QStringLiteral("RtPanel"));
    for (QFrame* f : {LfPanel, RtPanel}) {
        // A plain grey box shows on the light page on all four sides.
        f->setFrameStyle(QFrame::Box | QFrame::Plain);
        QPalette grey = f->palette();
        grey.setColor(QPalette::WindowText, grey.color(QPalette::Mid));
        f->setPalette(grey);
        f->hide();
    }
    for (int i = 0; i < kTiles; ++i) {
        const int x = kTileLeft + i * kTileStep;
        // Letter tiles are tagged 1000 + i and take no focus: they are only clicked. Answer tiles
        // are tagged 1100 + i and take focus so keys reach them.
        letterTiles[static_cast<size_t>(i)] = makeTile(TileArea, letterTileName(i), 1000 + i, x, kLetterRowY);
        letterTiles[static_cast<size_t>(i)]->setFocusPolicy(Qt::NoFocus);
        answerTiles[static_cast<size_t>(i)] = makeTile(TileArea, answerTileName(i), 1100 + i, x, kAnswerRowY);
        answerTiles[static_cast<size_t>(i)]->setFocusPolicy(Qt::StrongFocus);
    }
    // Every window finds its repeated controls by their tags.
    for (QLineEdit* t : findChildren<QLineEdit*>()) {
        const int tag = t->property("Tag").toInt();
        // Only the two tile ranges are mapped; other line edits such as the prompt are left out.
        if ((tag >= 1000 && tag <= 1099) || (tag >= 1100 && tag <= 1199))
            tags_.insert(tag, t);
    }
    // The page's eventFilter handles keys, clicks and focus for every tile.
    for (QLineEdit* t : answerTiles)
        t->installEventFilter(this);
    for (QLineEdit* t : letterTiles)
        t->installEventFilter(this);

    btnUnCheck = button(this, "btnUnCheck", QStringLiteral("Check"), QStringLiteral("Check Your Answer"));
    btnUnHint = button(this, "btnUnHint", QStringLiteral("Hint"), QStringLiteral("Show One Letter in Answer"));
    btnUnShow = button(this, "btnUnShow", QStringLiteral("Show"), QStringLiteral("Fill in Solution"));
    btnUnSkip = button(this, "btnUnSkip", QStringLiteral("Skip"), QStringLiteral("Skip This Card"));
    btnUnWizard = button(this, "btnUnWizard", QStringLiteral("Wizard"), QStringLiteral("Start Wizard Help Tour"));
    btnUnHelp = button(this, "btnUnHelp", QStringLiteral("Help"), QStringLiteral("Show User's Guide"));
    btnUnKnown = button(this, "btnUnKnown", QStringLiteral("Setup Known "));
    btnReSetKnownUn = button(this, "btnReSetKnownUn", QStringLiteral("ReSet Known"),
                             QStringLiteral("Remove Cards From Known List"));
    btnReEnableUn = button(this, "btnReEnableUn", QStringLiteral("ReEnable Cards"),
                           QStringLiteral("ReEnable Cards For This Side"));
    UnDisableCkBox = new QCheckBox(QStringLiteral("Disable This Card"), this);
    UnDisableCkBox->setObjectName(QStringLiteral("UnDisableCkBox"));
    UnDisableCkBox->setToolTip(QStringLiteral("Stop Using Card Temporarily"));
    // Guided tours and the User's Guide are not part of the program yet.
    btnUnWizard->setEnabled(false);
    btnUnHelp->setEnabled(false);
    // Play buttons stay off until SetUpWord has a word.
    for (QPushButton* b : {btnUnCheck, btnUnHint, btnUnShow, btnUnSkip})
        b->setEnabled(false);

    cbUnSide = new QComboBox(this);
    cbUnSide->setObjectName(QStringLiteral("cbUnSide"));
    cbUnSide->addItems({QStringLiteral("Spanish"), QStringLiteral("English")});
    cbUnSpeak = new QComboBox(this);
    cbUnSpeak->setObjectName(QStringLiteral("cbUnSpeak"));
    cbUnSpeak->addItems({QStringLiteral("None"), QStringLiteral("1 Time"), QStringLiteral("2 Times"),
                         QStringLiteral("3 Times")});

    mnuPopUpUn = new QMenu(this);
    mnuPopUpUn->setObjectName(QStringLiteral("mnuPopUpUn"));
    mnuUnSpkEng = mnuPopUpUn->addAction(QStringLiteral("Speak English"));
    mnuUnSpkEng->setObjectName(QStringLiteral("mnuUnSpkEng"));
    mnuUnSpkSpn = mnuPopUpUn->addAction(QStringLiteral("Speak Spanish"));
    mnuUnSpkSpn->setObjectName(QStringLiteral("mnuUnSpkSpn"));
    mnuUnBeep = mnuPopUpUn->addAction(QStringLiteral("Beep Sounds"));
    mnuUnBeep->setObjectName(QStringLiteral("mnuUnBeep"));
    mnuUnBeep->setCheckable(true);
    mnuUnBeep->setChecked(true);
    mnuPopUpUn->addSeparator();
    mnuUnShow = mnuPopUpUn->addAction(QStringLiteral("Show Answer"));
    mnuUnSkip = mnuPopUpUn->addAction(QStringLiteral("Skip to Next"));
    mnuUnHint = mnuPopUpUn->addAction(QStringLiteral("Show Hint"));
    mnuPopUpUn->addSeparator();
    mnuUnFirstHelp = mnuPopUpUn->addAction(QStringLiteral("Very First Help"));
    mnuUnGuide = mnuPopUpUn->addAction(QStringLiteral("User's Guide"));
    mnuUnFirstHelp->setEnabled(false);
    mnuUnGuide->setEnabled(false);

    auto* buttons = new QGridLayout;
    const QList<QPushButton*> row1 = {btnUnCheck, btnUnHint, btnUnShow, btnUnSkip, btnUnWizard, btnUnHelp};
    const QList<QPushButton*> row2 = {btnUnKnown, btnReSetKnownUn, btnReEnableUn};
    for (int i = 0; i < row1.size(); ++i)
        buttons->addWidget(row1[i], 0, i);
    for (int i = 0; i < row2.size(); ++i)
        buttons->addWidget(row2[i], 1, i);
    buttons->addWidget(UnDisableCkBox, 1, row2.size(), 1, 2);
    auto* settings = new QFormLayout;
    settings->addRow(QStringLiteral("Side of Card to Show First"), cbUnSide);
    settings->addRow(QStringLiteral("Times Solution is Spoken"), cbUnSpeak);
    auto* col = new QVBoxLayout(this);
    col->addWidget(UnScrEng);
    col->addWidget(TileArea);
    col->addLayout(buttons);
    col->addLayout(settings);
    col->addStretch();

    connect(btnUnCheck, &QPushButton::clicked, this, &UnScramblePage::btnUnCheckClick);
    connect(btnUnHint, &QPushButton::clicked, this, &UnScramblePage::btnUnHintClick);
    connect(btnUnShow, &QPushButton::clicked, this, &UnScramblePage::btnUnShowClick);
    connect(btnUnSkip, &QPushButton::clicked, this, &UnScramblePage::btnUnSkipClick);
    // Opens the host's card settings on its first page.
    connect(btnUnKnown, &QPushButton::clicked, this, [this] { host_.showCardSettings(0); });
    connect(btnReSetKnownUn, &QPushButton::clicked, this, &UnScramblePage::btnReSetKnownUnClick);
    connect(btnReEnableUn, &QPushButton::clicked, this, &UnScramblePage::btnReEnableUnCli);
    connect(mnuUnSpkEng, &QAction::triggered, this, &UnScramblePage::mnuUnSpkEngClick);
    connect(mnuUnSpkSpn, &QAction::triggered, this, &UnScramblePage::mnuUnSpkSpnClick);
    // The menu's show, skip and hint entries reuse the button handlers.
    connect(mnuUnShow, &QAction::triggered, this, &UnScramblePage::btnUnShowClick);
    connect(mnuUnSkip, &QAction::triggered, this, &UnScramblePage::btnUnSkipClick);
    connect(mnuUnHint, &QAction::triggered, this, &UnScramblePage::btnUnHintClick);
    connect(cbUnSide, &QComboBox::currentIndexChanged, this, &UnScramblePage::cbUnSideChange);
}

int UnScramblePage::side() const { return indexOf(cbUnSide); }
// Each side has its own counter slot, so the two sides keep separate tallies.
int UnScramblePage::slot() const { return SlotUnScramble + side(); }

void UnScramblePage::readInto(DrillSettings& s) const
{
    s.cbUnSide = indexOf(cbUnSide);
    s.cbUnSpeak = indexOf(cbUnSpeak);
}

void UnScramblePage::apply(const DrillSettings& s)
{
    // Blocks cbUnSideChange, which would rebuild the lists and draw a card while settings load.
    const QSignalBlocker block(cbUnSide);
    // Any stored value other than 1 falls back to the first side. The speak count outside 0–3
    // falls back to None.
    cbUnSide->setCurrentIndex(s.cbUnSide == 1 ? 1 : 0);
    cbUnSpeak->setCurrentIndex(s.cbUnSpeak >= 0 && s.cbUnSpeak <= 3 ? s.cbUnSpeak : 0);
}

bool UnScramblePage::hasCandidates() const { return !host_.study().active.drill[DrillUnScramble].empty(); }

bool UnScramblePage::beepSounds() const { return mnuUnBeep->isChecked(); }

UnTally UnScramblePage::tally()
{
    Study& st = host_.study();
    const DrillSettings s = host_.currentSettings();
    // The tally refers to the study's live store, lists and counters, so placements update them
    // directly.
    return UnTally{st.store, st.active, st.counters, current_, slot(), s.knownRule()};
}

void UnScramblePage::beep(int frequencyHz, int durationMs)
{
    // A beeper hook, when set, replaces the audio device.
    if (beeper)
        beeper(frequencyHz, durationMs);
    else
        Audio::instance().beep(frequencyHz, durationMs);
}

void UnScramblePage::speak(int cardSide, const std::string& text, bool voiceOnly)
{
    // The assistants keep the language of their side.
    host_.assistants().SpeakCard(cardSide, -1, indexOf(cbUnSpeak), text, {}, voiceOnly, true);
}

void UnScramblePage::enableButtons(bool on)
{
    for (QPushButton* b : {btnUnCheck, btnUnShow, btnUnSkip, btnUnHint})
        b->setEnabled(on);
}

void UnScramblePage::render()
{
    for (int i = 0; i < kTiles; ++i) {
        const size_t t = static_cast<size_t>(i);
        struct Row {
            QLineEdit* tile;
            bool visible;
            unsigned char ch;
            TileColour colour;
        };
        // Both rows share the same updating: a 0 byte is shown as a space.
        for (const Row& r : {Row{answerTiles[t], word_.answerVisible[t], word_.answerText[t], word_.answerColour[t]},
                             Row{letterTiles[t], word_.letterVisible[t], word_.letterText[t], word_.letterColour[t]}}) {
            const QString text = fromCp(std::string(1, static_cast<char>(r.ch ? r.ch : ' ')));
            // Text and style are only set when they differ, which avoids re-polishing 70 widgets
            // on every change.
            if (r.tile->text() != text)
                r.tile->setText(text);
            const QString style = QStringLiteral("QLineEdit { background: %1; color: black; font-weight: bold; }")
                                      .arg(QLatin1String(colourName(r.colour)));
            if (r.tile->styleSheet() != style)
                r.tile->setStyleSheet(style);
            // Mirrors the tile colour in a property that can be read without parsing the style
            // sheet.
            r.tile->setProperty("colour", QLatin1String(colourName(r.colour)));
            r.tile->setVisible(r.visible);
        }
    }
}

void UnScramblePage::focusCursor()
{
    QLineEdit* tile = answerTiles[static_cast<size_t>(word_.cursor())];
    // A hidden or disabled tile cannot take focus, so it is skipped.
    if (tile->isVisible() && tile->isEnabled())
        tile->setFocus();
}

void UnScramblePage::showNoCard()
{
    // Clearing the word hides every tile on the next render.
    word_.clear();
    render();
    LfPanel->hide();
    RtPanel->hide();
    UnScrEng->setText(QString::fromLatin1(kNoCard));
}

void UnScramblePage::SetUpWord(bool newCard)
{
    Study& st = host_.study();
    if (!hasCandidates()) {
        showNoCard();
        return;
    }
    // While set, candidatesRebuilt ignores the rebuild this draw causes itself.
    settingUp_ = true;
    enableButtons(true);
    // Hints restart at zero for each word, which placeLetter's finish rule depends on.
    st.counters.hints[static_cast<size_t>(slot())] = 0;
    // Without a new card, the same card is set up again and its letters are shuffled anew.
    if (newCard || current_ < 0) {
        // A card the learner asked to stop using leaves before the draw.
        if (current_ >= 0 && UnDisableCkBox->isChecked()) {
            disableCard(st, current_, slot());
            UnDisableCkBox->setChecked(false);
            host_.RebuildActiveLists();
            host_.UpdateStatus(false);
        }
        const std::vector<int>& list = st.active.drill[DrillUnScramble];
        // Disabling the card may have emptied the list.
        if (list.empty()) {
            settingUp_ = false;
            current_ = -1;
            showNoCard();
            return;
        }
        const DrillSettings s = host_.currentSettings();
        // The seed passed to nextCard is the clock's seconds since the epoch.
        current_ = nextCard(list, current_, slot(), st.store, st.active, s.knownRule(), st.recent,
                            randomSource(),
                            static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::seconds>(
                                                      clock().now().time_since_epoch())
                                                      .count()));
    }
    settingUp_ = false;
    // Q_ is the side picked in cbUnSide and A_ the other side, which is what the learner
    // assembles.
    const CardRecord& c = st.store.Cards[static_cast<size_t>(current_)];
    Q_ = std::string(side() == 0 ? fieldText(c.Side1) : fieldText(c.Side2));
    A_ = std::string(side() == 0 ? fieldText(c.Side2) : fieldText(c.Side1));
    UnScrEng->setText(fromCp(Q_));
    word_.setUp(A_, randomSource());
    render();

    const UnFrame f = unScrambleFrame(word_.length(), word_.total());
    LfPanel->setVisible(f.visible);
    RtPanel->setVisible(f.visible);
    if (f.visible) {
        // The left panel starts at the left of the tile rows and the right panel ends at
        // kFrameRight. lower() keeps both behind the tiles.
        LfPanel->setGeometry(kFrameRight - kTiles * kTileStep - 15, 2, f.left, TileArea->height() - 4);
        RtPanel->setGeometry(kFrameRight - f.right, 2, f.right, TileArea->height() - 4);
        LfPanel->lower();
        RtPanel->lower();
    }
    focusCursor();
}

void UnScramblePage::NewWordIfAny()
{
    if (hasCandidates())
        SetUpWord(true);
}

void UnScramblePage::PlaceLetter(unsigned char c, int tile, bool hint)
{
    // Typing after the word is finished, or with no card, does nothing.
    if (!hasCandidates() || current_ < 0 || word_.finished())
        return;
    UnTally t = tally();
    const UnScramble::Placed r = word_.placeLetter(c, tile, hint, t);
    // An unmatched but counted letter still renders and updates the status, shown in the cursor
    // tile.
    if (!r.counted)
        return; // nothing to place
    if (r.matched && beepSounds())
        beep(1000, 50);
    render();
    if (r.finished) {
        enableButtons(false);
        host_.study().StatsDirty = true;
        // The answer is spoken on its own side, 1 − side().
        speak(1 - side(), A_, false);
    } else {
        focusCursor();
    }
    host_.UpdateStatus(false);
}

void UnScramblePage::MoveCursor(int step)
{
    word_.moveCursor(step);
    render();
    focusCursor();
}

void UnScramblePage::SelectTile(int i)
{
    // Called on focus-in, so it does not set focus itself.
    word_.selectTile(i);
    render();
}

void UnScramblePage::LeaveTile()
{
    word_.leaveTile();
    render();
}

void UnScramblePage::CheckWord()
{
    if (!hasCandidates())
        return;
    // A wrong or incomplete word gives a low 200 Hz beep and keeps the card.
    if (!word_.checkWord()) {
        if (beepSounds())
            beep(200, 50);
        return;
    }
    const AssistantSlot& answerAssistant = host_.assistants().slot(1 - side());
    // The confirming beep is skipped while the answer side's assistant is on screen.
    if (!agentOnScreen(answerAssistant.state) && beepSounds())
        beep(1000, 50);
    SetUpWord(true);
}

// Repeats UnScramble::hintLetter's steps but places through PlaceLetter, so the beep, render,
// speech and status update happen too.
void UnScramblePage::HintLetter()
{
    if (!hasCandidates() || current_ < 0 || word_.finished())
        return;
    Counters& c = host_.study().counters;
    const size_t s = static_cast<size_t>(slot());
    // The core moves the cursor and counts the hint; placing goes through here.
    if (!word_.solution[static_cast<size_t>(word_.cursor())])
        word_.moveCursor(+1);
    ++c.hints[s];
    PlaceLetter(word_.solution[static_cast<size_t>(word_.cursor())], -1, true);
}

void UnScramblePage::ShowWord()
{
    if (!hasCandidates() || current_ < 0)
        return;
    Counters& c = host_.study().counters;
    const size_t s = static_cast<size_t>(slot());
    while (!word_.finished()) {
        const int placed = word_.placed();
        // Takes back the question and hint that each hinted letter adds. The loop stops when a
        // pass places nothing, so it cannot spin.
        --c.questions[s];
        --c.hints[s];
        HintLetter();
        if (word_.placed() == placed)
            break;
    }
}

void UnScramblePage::TypeKey(const QKeyEvent* key)
{
    const Qt::KeyboardModifiers m = key->modifiers();
    // The cursor tile's current text is passed so an accent key typed before can combine with this
    // letter.
    const UnKeyAction a = unScrambleKey(virtualKey(key), m & Qt::ShiftModifier, m & Qt::AltModifier,
                                        m & Qt::ControlModifier, word_.answerText[static_cast<size_t>(word_.cursor())]);
    switch (a.kind) {
    case UnKeyAction::Check: CheckWord(); break;
    case UnKeyAction::NewWord: NewWordIfAny(); break;
    case UnKeyAction::Left: MoveCursor(-1); break;
    case UnKeyAction::Right: MoveCursor(+1); break;
    case UnKeyAction::Place: PlaceLetter(a.ch, -1, false); break;
    case UnKeyAction::Ignore: break;
    }
}

void UnScramblePage::UnScSoluClick(int i)
{
    // A wrong letter in the old cursor tile is cleared before moving. selectTile ignores a solved
    // tile or a gap, leaving the cursor where it was.
    if (word_.solution[static_cast<size_t>(word_.cursor())])
        word_.leaveTile();
    word_.selectTile(i);
    render();
}

// c = 0 makes placeLetter read the clicked letter tile's own letter.
void UnScramblePage::UnScrProbClick(int i) { PlaceLetter(0, i, false); }

// Flips the check mark that beepSounds reads.
void UnScramblePage::mnuUnBeepClick() { mnuUnBeep->setChecked(!mnuUnBeep->isChecked()); }

void UnScramblePage::mnuUnSpkEngClick()
{
    // Speaks the prompt, the side shown first.
    if (hasCandidates() && current_ >= 0)
        speak(side(), Q_, true);
}

void UnScramblePage::mnuUnSpkSpnClick()
{
    // Speaks the answer, the other side.
    if (hasCandidates() && current_ >= 0)
        speak(1 - side(), A_, true);
}

void UnScramblePage::cbUnSideChange()
{
    // The side picks a different slot, so the active lists are rebuilt before a new word is drawn.
    host_.RebuildActiveLists();
    host_.UpdateStatus(false);
    NewWordIfAny();
    host_.ApplyLanguageNames();
}

void UnScramblePage::btnReEnableUnCli()
{
    host_.askReenableSlot(this, slot());
}

void UnScramblePage::btnReSetKnownUnClick()
{
    host_.askResetKnown(this, slot());
}

void UnScramblePage::resetCard()
{
    current_ = -1;
    Q_.clear();
    A_.clear();
}

void UnScramblePage::ValidateCurrentCard()
{
    const Study& st = host_.study();
    // A card that is no longer a candidate for this side is replaced by a fresh draw.
    if (current_ < 0 || !isCandidate(st.store, st.ActiveLists, current_, DrillUnScramble, side()))
        SetUpWord(true);
}

void UnScramblePage::candidatesRebuilt()
{
    if (settingUp_)
        return; // the draw that disabled a card draws the next one itself
    if (!hasCandidates()) {
        showNoCard();
        return;
    }
    // Any rebuild outside SetUpWord restarts the word with a new card.
    SetUpWord(true);
}

bool UnScramblePage::eventFilter(QObject* watched, QEvent* event)
{
    auto* tile = qobject_cast<QLineEdit*>(watched);
    const int tag = tile ? tile->property("Tag").toInt() : 0;
    // Answer tiles are tags 1100–1134; i is the tile index.
    if (tag >= 1100 && tag < 1100 + kTiles) {
        const int i = tag - 1100;
        if (!keyUps_.admits(watched, event))
            return true; // a key that went down elsewhere, say in a dialog it closed
        switch (event->type()) {
        case QEvent::ShortcutOverride:
            if (claimAccentShortcut(event))
                return true; // Alt+A types á here rather than open the Administrator menu
            break;
        // Typing is driven by key release, not key press.
        case QEvent::KeyRelease: // UnScrambleKeyUp
            TypeKey(static_cast<QKeyEvent*>(event));
            return true;
        case QEvent::KeyPress: {
            const int k = static_cast<QKeyEvent*>(event)->key();
            // Tab and Backtab pass through so focus can leave the tiles.
            if (k == Qt::Key_Tab || k == Qt::Key_Backtab)
                break;
            return true; // the tiles show only what the drill writes
        }
        case QEvent::MouseButtonPress:
            // A left press first selects via UnScSoluClick. The event then goes on to the default
            // handler, which gives the tile focus.
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                UnScSoluClick(i);
            break;
        case QEvent::FocusIn: // UnScrEnter
            SelectTile(i);
            break;
        case QEvent::FocusOut: // UnScrExit: a wrongly typed letter disappears
            if (i == word_.cursor() && word_.solution[static_cast<size_t>(i)])
                LeaveTile();
            break;
        default: break;
        }
    } else if (tag >= 1000 && tag < 1000 + kTiles && event->type() == QEvent::MouseButtonPress &&
               static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        UnScrProbClick(tag - 1000);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Tiles use NoContextMenu, so a right click on them also brings up this page menu.
void UnScramblePage::contextMenuEvent(QContextMenuEvent* event) { mnuPopUpUn->popup(event->globalPos()); }

} // namespace ql
