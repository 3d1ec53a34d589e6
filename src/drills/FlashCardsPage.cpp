/*
 * Builds and drives the Flash Cards page. The constructor creates the card boxes, attribute boxes,
 * buttons, settings combos and popup menu, lays them out and wires them to handlers. The handlers
 * call FlashMachine through machine(), which first copies the host's current settings and this
 * page's side into it. They then update the widgets and ask the host to refresh status, rewards or
 * lists. A typed answer that does not match opens the Corrections dialog, and its verdict goes
 * through settle, which decides whether the card is recorded and a new one drawn. An event filter
 * on both card boxes sends keys in the answer box to accent entry and double clicks to that side's
 * assistant.
 */
#include "drills/FlashCardsPage.h"

#include "data/StudyHost.h"
#include "conjugation/ConjMessageBox.h"
#include "conjugation/Conjugate.h"
#include "drills/AccentKeys.h"
#include "drills/Answers.h"
#include "drills/Selection.h"
#include "drills/TErrorBox.h"
#include "platform/Dialogs.h"
#include "platform/Controls.h"
#include "platform/Random.h"
#include "platform/Text.h"
#include "speech/Assistants.h"
#include "speech/AgentServer.h"
#include "speech/SpeechText.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace ql {

namespace {

using namespace ql::controls;

// Placeholder text for the front box when the drill has no card; the leading spaces are part of
// what is shown.
const char* const kNoCard = "   No Card is Active in Current List";

// Creates one of the two large card boxes with their shared look; the caller decides read-only and
// passes the length cap.
QLineEdit* cardBox(QWidget* parent, const char* name, int maxLength)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(maxLength);
    e->setStyleSheet(QStringLiteral("QLineEdit { background: #fff9c4; font-size: 16pt; }"));
    return e;
}

// Animation names picked at random, the first list while the learner types and the second after a
// wrong or skipped answer. The counts passed to below() in FCSide2Change (11) and disappointment
// (9) must match these lengths.
const char* const kTypingAnimations[] = {"Announce", "Confused", "Idle1", "Idle2", "Idle3", "LookDownBlink",
                                         "Process", "Read", "Search", "Think", "Write"};
const char* const kDisappointments[] = {"Confused", "Decline", "DontRecognize", "Explain", "LookDownBlink",
                                        "Sad", "Suggest", "Think", "Uncertain"};

// Plays an animation on an assistant that is on screen.
void play(Assistants& assistants, int assistant, const char* animation)
{
    if (agentOnScreen(assistants.slot(assistant).state))
        assistants.play(assistant, QString::fromLatin1(animation));
}

} // namespace

FlashCardsPage::FlashCardsPage(StudyHost& host, TErrorBox& corrections, QWidget* parent) : QWidget(parent), host_(host), corrections_(corrections), machine_(host.study())
{
    setObjectName(QStringLiteral("TabSheetFC"));
    // Speech-count choices. The index is passed straight to speakSide as the count, so index 0
    // speaks nothing and index 2 speaks twice.
    const QStringList spoken = {QStringLiteral("None"), QStringLiteral("1 Time"), QStringLiteral("2 Times"),
                                QStringLiteral("3 Times")};

    LabFCSide1 = new QLabel(this);
    LabFCSide1->setObjectName(QStringLiteral("LabFCSide1"));
    LabFCSide1->setToolTip(QStringLiteral("Front Side of Card"));
    FCSide1 = cardBox(this, "FCSide1", kConjRowSize - 1); // conjugated fronts are longer than a card side
    FCSide1->setReadOnly(true);
    LabFCSide2 = new QLabel(this);
    LabFCSide2->setObjectName(QStringLiteral("LabFCSide2"));
    LabFCSide2->setToolTip(QStringLiteral("Reverse Side of Card"));
    FCSide2 = cardBox(this, "FCSide2", 62);
    labTense = new QLabel(this);
    labTense->setObjectName(QStringLiteral("labTense"));
    labPerson = new QLabel(this);
    labPerson->setObjectName(QStringLiteral("labPerson"));
    // Tense and person stay hidden until NextFlashCard draws a verb card.
    labTense->hide();
    labPerson->hide();

    FcFemBox = check(this, "FcFemBox", QStringLiteral("Fem."));
    FcMasBox = check(this, "FcMasBox", QStringLiteral("Masc."));
    FcForBox = check(this, "FcForBox", QStringLiteral("Formal"));
    FcFamBox = check(this, "FcFamBox", QStringLiteral("Familiar"));
    FcSinBox = check(this, "FcSinBox", QStringLiteral("Sing."));
    FcPluBox = check(this, "FcPluBox", QStringLiteral("Plur."));
    FcImpBox = check(this, "FcImpBox", QStringLiteral("Imply"));
    for (QCheckBox* c : {FcFemBox, FcMasBox, FcForBox, FcFamBox, FcSinBox, FcPluBox, FcImpBox}) {
        c->setAttribute(Qt::WA_TransparentForMouseEvents); // display only
        c->setFocusPolicy(Qt::NoFocus);
    }
    FcClue = new QLineEdit(this);
    FcClue->setObjectName(QStringLiteral("FcClue"));
    FcClue->setReadOnly(true);
    FcClue->setMaximumWidth(60);
    FcClue->setToolTip(QStringLiteral("Letter to Help Identify Word"));
    FcClue->setFocusPolicy(Qt::NoFocus);

    btnCheckFC = button(this, "btnCheckFC", QStringLiteral("Check"), QStringLiteral("Check Your Answer"));
    btnCheckFC->setDefault(true);
    btnSkipFC = button(this, "btnSkipFC", QStringLiteral("Skip"), QStringLiteral("Skip to Next Card"));
    btnFCShow = button(this, "btnFCShow", QStringLiteral("Show"), QStringLiteral("Show Reverse Side of Card"));
    bthHintFC = button(this, "bthHintFC", QStringLiteral("Hint"), QStringLiteral("Show Hint|Solve One Letter"));
    btnWizardFC = button(this, "btnWizardFC", QStringLiteral("Wizard"), QStringLiteral("Start Wizard Help Tour"));
    btnHelpFC = button(this, "btnHelpFC", QStringLiteral("Help"), QStringLiteral("Show User's Guide"));
    btnFcSpeak = button(this, "btnFcSpeak", QStringLiteral("Speak"), QStringLiteral("Read Side of Card"));
    btnFcKnown = button(this, "btnFcKnown", QStringLiteral("Setup Known "));
    btnFcConj = button(this, "btnFcConj", QStringLiteral("Set Conjugate"));
    btnReSetKnownFc = button(this, "btnReSetKnownFc", QStringLiteral("ReSet Known"),
                             QStringLiteral("Remove Cards From Known List"));
    btnReEnableFC = button(this, "btnReEnableFC", QStringLiteral("ReEnable Cards"),
                           QStringLiteral("ReEnable Cards For This Side"));
    FCDisableCkBox = check(this, "FCDisableCkBox", QStringLiteral("Disable This Card"));
    FCDisableCkBox->setToolTip(QStringLiteral("Stop Using Card Temporarily"));
    // Guided tours and the User's Guide are not part of the program yet.
    btnWizardFC->setEnabled(false);
    btnHelpFC->setEnabled(false);

    // cbFcSide's index is the card side shown first (see side()). cbFcText index 1 means Reverse
    // Only, which leaves the front box empty.
    cbFcSide = combo(this, "cbFcSide", {QStringLiteral("Spanish"), QStringLiteral("English")});
    cbFcText = combo(this, "cbFcText", {QStringLiteral("Both Sides"), QStringLiteral("Reverse Only")});
    cbFcEngSpk = combo(this, "cbFcEngSpk", spoken);
    cbFcSpnSpk = combo(this, "cbFcSpnSpk", spoken);

    mnuPopUpFC = new QMenu(this);
    mnuPopUpFC->setObjectName(QStringLiteral("mnuPopUpFC"));
    mnuFCSpkEng = mnuPopUpFC->addAction(QStringLiteral("Speak English"));
    mnuFCSpkEng->setObjectName(QStringLiteral("mnuFCSpkEng"));
    mnuFCSpkSpn = mnuPopUpFC->addAction(QStringLiteral("Speak Spanish"));
    mnuFCSpkSpn->setObjectName(QStringLiteral("mnuFCSpkSpn"));
    mnuPopUpFC->addSeparator();
    QAction* checkItem = mnuPopUpFC->addAction(QStringLiteral("Check Answer"));
    QAction* showItem = mnuPopUpFC->addAction(QStringLiteral("Show Answer"));
    QAction* skipItem = mnuPopUpFC->addAction(QStringLiteral("Skip to Next"));
    QAction* hintItem = mnuPopUpFC->addAction(QStringLiteral("Show Hint"));
    mnuPopUpFC->addSeparator();
    mnuPopUpFC->addAction(QStringLiteral("Very First Help"))->setEnabled(false);
    mnuPopUpFC->addAction(QStringLiteral("User's Guide"))->setEnabled(false);

    // Layout: the two card boxes, the card's help, the buttons, the settings.
    auto* attributes = new QHBoxLayout;
    // Same order as the bit mapping in showAttributes, with Familiar before Formal.
    for (QWidget* w : std::initializer_list<QWidget*>{FcFemBox, FcMasBox, FcFamBox, FcForBox, FcSinBox, FcPluBox,
                                                      FcImpBox})
        attributes->addWidget(w);
    attributes->addWidget(new QLabel(QStringLiteral("Clue"), this));
    attributes->addWidget(FcClue);
    attributes->addStretch();
    auto* verb = new QHBoxLayout;
    verb->addWidget(labTense);
    verb->addWidget(labPerson);
    verb->addStretch();
    auto* buttons = new QGridLayout;
    const QList<QPushButton*> row1 = {btnCheckFC, bthHintFC, btnFCShow, btnSkipFC, btnFcSpeak, btnWizardFC, btnHelpFC};
    const QList<QPushButton*> row2 = {btnFcKnown, btnFcConj, btnReSetKnownFc, btnReEnableFC};
    for (int i = 0; i < row1.size(); ++i)
        buttons->addWidget(row1[i], 0, i);
    for (int i = 0; i < row2.size(); ++i)
        buttons->addWidget(row2[i], 1, i);
    // The disable box spans the two grid cells after the last second-row button.
    buttons->addWidget(FCDisableCkBox, 1, row2.size(), 1, 2);
    auto* settings = new QFormLayout;
    settings->addRow(QStringLiteral("Side of Card to Show First"), cbFcSide);
    settings->addRow(QStringLiteral("Sides Displayed on Screen"), cbFcText);
    settings->addRow(QStringLiteral("Times Front Side is Spoken"), cbFcEngSpk);
    settings->addRow(QStringLiteral("Times Back Side is Spoken"), cbFcSpnSpk);
    auto* col = new QVBoxLayout(this);
    col->addWidget(LabFCSide1);
    col->addWidget(FCSide1);
    col->addWidget(LabFCSide2);
    col->addWidget(FCSide2);
    col->addLayout(verb);
    col->addLayout(attributes);
    col->addLayout(buttons);
    col->addLayout(settings);
    col->addStretch();

    connect(btnCheckFC, &QPushButton::clicked, this, &FlashCardsPage::btnCheckFCClick);
    connect(FCSide2, &QLineEdit::returnPressed, this, &FlashCardsPage::btnCheckFCClick);
    // Skip, its menu item and Escape all go through NewFlashCard, which may record a try when help
    // was taken.
    connect(btnSkipFC, &QPushButton::clicked, this, &FlashCardsPage::NewFlashCard);
    connect(btnFCShow, &QPushButton::clicked, this, &FlashCardsPage::ShowFlashAnswer);
    connect(bthHintFC, &QPushButton::clicked, this, &FlashCardsPage::bthHintFCClick);
    connect(btnFcSpeak, &QPushButton::clicked, this, &FlashCardsPage::btnFcSpeakClick);
    connect(btnReSetKnownFc, &QPushButton::clicked, this, &FlashCardsPage::btnReSetKnownFcClick);
    connect(btnReEnableFC, &QPushButton::clicked, this, &FlashCardsPage::btnReEnableFCClick);
    connect(btnFcKnown, &QPushButton::clicked, this, [this] { host_.showCardSettings(0); });
    connect(btnFcConj, &QPushButton::clicked, this, [this] { host_.showCardSettings(1); });
    connect(checkItem, &QAction::triggered, this, &FlashCardsPage::btnCheckFCClick);
    connect(showItem, &QAction::triggered, this, &FlashCardsPage::ShowFlashAnswer);
    connect(skipItem, &QAction::triggered, this, &FlashCardsPage::NewFlashCard);
    connect(hintItem, &QAction::triggered, this, &FlashCardsPage::bthHintFCClick);
    connect(mnuFCSpkEng, &QAction::triggered, this, &FlashCardsPage::mnuFCSpkEngClick);
    connect(mnuFCSpkSpn, &QAction::triggered, this, &FlashCardsPage::mnuFCSpkSpnClick);
    // activated fires only on a user's choice, so changing these indexes from code does not run
    // the handlers. cbFcSide uses currentIndexChanged instead, and apply blocks it.
    connect(cbFcText, &QComboBox::activated, this, &FlashCardsPage::cbFcTextChange);
    connect(cbFcEngSpk, &QComboBox::activated, this, &FlashCardsPage::cbFcEngSpkChange);
    connect(cbFcSide, &QComboBox::currentIndexChanged, this, &FlashCardsPage::ChgSideFC);
    connect(FCSide2, &QLineEdit::textEdited, this, &FlashCardsPage::FCSide2Change);
    // The box only passes on the request; the card is dropped at the next draw through
    // dropDisabledCard.
    connect(FCDisableCkBox, &QCheckBox::toggled, this, [this](bool on) { machine_.setDisableRequested(on); });
    // Both boxes are filtered: keys in FCSide2 and double clicks in either box reach eventFilter.
    FCSide1->installEventFilter(this);
    FCSide2->installEventFilter(this);
}

int FlashCardsPage::side() const { return indexOf(cbFcSide); }
// Example: side 1 gives SlotFlash + 1, so each side keeps its own history and help counters.
int FlashCardsPage::slot() const { return SlotFlash + side(); }

bool FlashCardsPage::hasCandidates() const { return machine_.hasCandidates(); }

// Runs before machine actions so that settings changed elsewhere reach the draw and the
// conjugation. The side always comes from this page's combo, not from the stored settings.
FlashMachine& FlashCardsPage::machine()
{
    machine_.settings = host_.currentSettings();
    machine_.settings.cbFcSide = side();
    return machine_;
}

void FlashCardsPage::speakSide(int cardSide, int times, const std::string& text, const std::string& note,
                               bool voiceOnly)
{
    // The language follows the card side: 0 uses Side1Lang and 1 uses Side2Lang.
    const CardStore& st = host_.study().store;
    host_.assistants().SpeakCard(cardSide, cardSide == 0 ? st.Side1Lang : st.Side2Lang, times, text, note, voiceOnly,
                                 true);
}

void FlashCardsPage::showAttributes(int card)
{
    // card must be a valid index into Cards; the only caller passes the current card after a
    // successful draw.
    const CardRecord& c = host_.study().store.Cards[static_cast<size_t>(card)];
    QCheckBox* const boxes[7] = {FcFemBox, FcMasBox, FcFamBox, FcForBox, FcSinBox, FcPluBox, FcImpBox};
    // Bit n of AttrBits checks boxes[n]: 0 Fem., 1 Masc., 2 Familiar, 3 Formal, 4 Sing., 5 Plur.,
    // 6 Imply. Example: AttrBits 0x12 checks Masc. and Sing.
    for (int bit = 0; bit < 7; ++bit)
        boxes[bit]->setChecked(c.AttrBits & (1u << bit));
    FcClue->setText(fromField(c.Clue));
}

void FlashCardsPage::showVerbForm()
{
    const int row = machine_.verbRow();
    const int tense = machine_.verbTense();
    labPerson->setText(QString::fromLatin1(personLabel(row, tense == TenseImperative).data()));
    // Rows 6 and above show a person label but no tense; row 8, used when a card cannot be
    // conjugated, is one of them.
    labTense->setText(row >= 6 ? QString() : QString::fromLatin1(tenseLabel(tense).data()));
}

void FlashCardsPage::NextFlashCard(bool speak)
{
    FlashMachine& m = machine();
    // A card the learner asked to stop using leaves before the draw.
    if (m.dropDisabledCard()) {
        // The box is unticked so the request does not carry to the next card, and the host
        // rebuilds its lists because the card has just been disabled.
        FCDisableCkBox->setChecked(false);
        host_.RebuildActiveLists();
        host_.UpdateStatus(false);
    }
    // An empty drill list shows the placeholder and hides the verb labels of the last card.
    if (!machine().drawCard()) {
        FCSide1->setText(QString::fromLatin1(kNoCard));
        FCSide2->clear();
        labTense->hide();
        labPerson->hide();
        return;
    }
    // verbRow is -1 for cards that are not verbs, because drawCard resets it before conjugating.
    const bool verb = m.verbRow() >= 0;
    labTense->setVisible(verb);
    labPerson->setVisible(verb);
    if (verb)
        showVerbForm();
    const bool reverseOnly = indexOf(cbFcText) == 1;
    // The front is spoken before it is shown. Under Reverse Only it is voice only, because the box
    // stays empty.
    if (speak && indexOf(cbFcEngSpk) > 0)
        speakSide(side(), indexOf(cbFcEngSpk), m.question(), {}, reverseOnly);
    showAttributes(m.current());
    FCSide2->clear();
    FCSide1->setText(reverseOnly ? QString() : fromCp(m.question()));
    // Focus goes only to a visible answer box.
    if (FCSide2->isVisible())
        FCSide2->setFocus();
}

void FlashCardsPage::NewFlashCard()
{
    // Without candidates, Skip neither records nor draws.
    if (!hasCandidates())
        return;
    // skip() records the try only when help was taken, and only then is the status refreshed.
    if (machine().skip())
        host_.UpdateStatus(false);
    NextFlashCard(indexOf(cbFcEngSpk) > 0);
}

void FlashCardsPage::ShowFlashAnswer()
{
    // With no card asked, show() fails and both boxes keep their text.
    if (!machine().show())
        return;
    // Under Reverse Only the front is empty, so the first Show reveals the question and a second
    // Show fills in the answer.
    if (FCSide1->text().isEmpty())
        FCSide1->setText(fromCp(machine_.question()));
    else
        FCSide2->setText(fromCp(machine_.answer()));
    FCSide2->setFocus();
}

int FlashCardsPage::CheckFlashAnswer()
{
    FlashMachine& m = machine();
    // With no card asked the result counts as Accepted, so the click handler neither plays a
    // disappointment nor skips.
    if (!m.asking())
        return static_cast<int>(Verdict::Accepted);
    // The answer box takes the completed text that check judged, so the learner sees exactly what
    // was compared.
    const FlashMachine::Check check = m.check(toCp(FCSide2->text().left(64)));
    FCSide2->setText(fromCp(check.typed));
    Verdict verdict = Verdict::Accepted;
    bool disable = false;
    // Only an answer that does not match opens the Corrections dialog; a matching one goes
    // straight to settle as Accepted.
    if (!check.right) {
        TErrorBox::Content content;
        content.page = PageFC;
        content.caption = QStringLiteral("Flash Card");
        content.tabs = {QStringLiteral("Flash Card")};
        content.tab = 0;
        content.question = fromCp(m.question());
        content.typed[0] = fromCp(check.typed);
        content.expected[0] = fromCp(m.answer());
        content.judged[0] = true;
        TErrorBox* box = &corrections_;
        box->setContent(content);
        box->setPlacement(host_.mainWindow().pos(), host_.mainStretch(), host_.mainWindow().frameGeometry().bottom());
        // Any dialog result other than Accepted (6) or Wrong (7) becomes Skipped.
        verdict = verdictOf(dialogs().exec(box));
        disable = box->disableRequested();
    }
    // settle must run before the outcome is read: it marks the card missed, records an Accepted
    // try and keeps the disable request.
    const TryOutcome outcome = m.settle(verdict, disable);
    // Ticking the box also fires its toggled connection, which passes the request to the machine.
    if (outcome.disable)
        FCDisableCkBox->setChecked(true);
    // On Skip the card stays, and btnCheckFCClick then draws a new one.
    if (outcome.verdict == Verdict::Skipped) {
        FCSide2->setFocus();
        return static_cast<int>(Verdict::Skipped);
    }
    if (outcome.recordNow) {
        host_.UpdateStatus(false);
        host_.Rewards(slot(), true);
        // The question and answer are copied here because NextFlashCard below replaces them.
        const std::string question = m.question(), answer = m.answer();
        // The answer lies on the other side: side 0 gives 1 and side 1 gives 0.
        const int answerSide = 1 - side();
        const AssistantSlot& answerAssistant = host_.assistants().slot(answerSide);
        // A loaded answer-side assistant is stopped before the answer is spoken.
        if (agentLoaded(answerAssistant.state))
            host_.assistants().stop(answerSide);
        if (indexOf(cbFcSpnSpk) > 0)
            speakSide(answerSide, indexOf(cbFcSpnSpk), answer, question, false);
        NextFlashCard(true);
    } else if (outcome.verdict == Verdict::Wrong && indexOf(cbFcEngSpk) > 0) {
        speakSide(side(), indexOf(cbFcEngSpk), m.question(), {}, indexOf(cbFcText) == 1);
    }
    FCSide2->setModified(false);
    FCSide2->setFocus();
    return static_cast<int>(outcome.verdict);
}

// Plays a random disappointment after Wrong (7) or Skipped (2). With front speech set to None the
// answer side's assistant plays it; otherwise the front side's assistant does.
void FlashCardsPage::disappointment(int result)
{
    if (result != 7 && result != 2)
        return;
    const int speaker = indexOf(cbFcEngSpk) == 0 ? 1 - side() : side();
    play(host_.assistants(), speaker, kDisappointments[randomSource().below(9)]);
}

void FlashCardsPage::btnCheckFCClick()
{
    const int result = CheckFlashAnswer();
    disappointment(result);
    // After the check, a pending disable request or a Skip takes a new card.
    if (machine_.disableRequested() || result == static_cast<int>(Verdict::Skipped))
        NewFlashCard();
}

void FlashCardsPage::bthHintFCClick()
{
    // hint returns nothing when no card is asked. Otherwise each call adds one hint, and more than
    // two makes a later skip record the try.
    const std::optional<HintResult> h = machine().hint(toCp(FCSide2->text()));
    if (!h)
        return;
    FCSide2->setText(fromCp(h->text));
    // The caret goes where showHint reports it.
    FCSide2->setCursorPosition(static_cast<int>(h->caret));
    FCSide2->setFocus();
}

void FlashCardsPage::btnFcSpeakClick()
{
    if (!machine_.asking())
        return;
    // With both counts at None, one combo is set to 2 Times: the front count for side 0, the back
    // count for side 1.
    if (indexOf(cbFcEngSpk) == 0 && indexOf(cbFcSpnSpk) == 0) {
        if (side() == 0)
            cbFcEngSpk->setCurrentIndex(2);
        else
            cbFcSpnSpk->setCurrentIndex(2);
    }
    const bool reverseOnly = indexOf(cbFcText) == 1;
    speakSide(side(), indexOf(cbFcEngSpk), machine_.question(), {}, reverseOnly);
    // The answer is spoken in voice-only mode, so it is heard but not shown.
    speakSide(1 - side(), indexOf(cbFcSpnSpk), machine_.answer(), {}, true);
}

void FlashCardsPage::mnuFCSpkEngClick()
{
    // The menu items speak once, whatever the combos say.
    if (machine_.asking())
        speakSide(side(), 1, machine_.question(), {}, indexOf(cbFcText) == 1);
}

void FlashCardsPage::mnuFCSpkSpnClick()
{
    if (machine_.asking())
        speakSide(1 - side(), 1, machine_.answer(), {}, true);
}

void FlashCardsPage::cbFcTextChange()
{
    // Both Sides puts the question back, or the placeholder when there are no candidates. Reverse
    // Only clears the front and, if front speech is None, sets it to 2 Times so the hidden front
    // is still heard.
    if (indexOf(cbFcText) == 0) {
        FCSide1->setText(hasCandidates() ? fromCp(machine_.question()) : QString::fromLatin1(kNoCard));
    } else {
        FCSide1->clear();
        if (indexOf(cbFcEngSpk) == 0)
            cbFcEngSpk->setCurrentIndex(2);
    }
}

void FlashCardsPage::cbFcEngSpkChange()
{
    // A hidden front must be spoken.
    if (indexOf(cbFcEngSpk) == 0 && indexOf(cbFcText) == 1) {
        cbFcText->setCurrentIndex(0);
        cbFcTextChange();
    }
}

void FlashCardsPage::ChgSideFC()
{
    // Candidacy depends on the side (isCandidate takes it), so the lists and status are rebuilt
    // before a new card is taken.
    host_.RebuildActiveLists();
    host_.UpdateStatus(false);
    NewFlashCard();
    host_.ApplyLanguageNames();
}

void FlashCardsPage::btnReSetKnownFcClick()
{
    host_.askResetKnown(this, slot());
}

void FlashCardsPage::btnReEnableFCClick()
{
    host_.askReenableSlot(this, slot());
}

void FlashCardsPage::readInto(DrillSettings& s) const
{
    s.cbFcSide = indexOf(cbFcSide);
    if (cbFcText->isEnabled()) { // without speech these stay as the account has them
        s.cbFcText = indexOf(cbFcText);
        s.cbFcEngSpk = indexOf(cbFcEngSpk);
        s.cbFcSpnSpk = indexOf(cbFcSpnSpk);
    }
}

void FlashCardsPage::apply(const DrillSettings& s)
{
    // Blocked so that restoring the side does not fire ChgSideFC and draw a new card.
    const QSignalBlocker block(cbFcSide);
    setIndex(cbFcSide, s.cbFcSide);
    if (cbFcText->isEnabled()) {
        setIndex(cbFcText, s.cbFcText);
        setIndex(cbFcEngSpk, s.cbFcEngSpk);
        setIndex(cbFcSpnSpk, s.cbFcSpnSpk);
    }
}

void FlashCardsPage::ValidateCurrentCard()
{
    // Draws a replacement when there is no card or the current one is no longer a Flash candidate
    // for this side.
    if (machine().currentGone())
        NextFlashCard(indexOf(cbFcEngSpk) > 0);
}

void FlashCardsPage::candidatesRebuilt()
{
    if (!hasCandidates()) {
        FCSide1->setText(QString::fromLatin1(kNoCard));
        FCSide2->clear();
        // The last card's tense and person leave with it.
        labTense->hide();
        labPerson->hide();
    } else {
        // The front stays empty under Reverse Only or when no card is current.
        FCSide1->setText(indexOf(cbFcText) == 1 || current() < 0 ? QString() : fromCp(machine_.question()));
    }
}

void FlashCardsPage::FCSide2Change()
{
    const qsizetype n = FCSide2->text().size();
    // textEdited fires only on the learner's edits, so an animation plays as the typed answer
    // reaches 2 or 17 characters, and only when the side 0 assistant is loaded.
    if ((n == 2 || n == 17) && agentLoaded(host_.assistants().slot(0).state))
        play(host_.assistants(), 0, kTypingAnimations[randomSource().below(11)]);
}

bool FlashCardsPage::AccentCh(QObject* box, QEvent* event)
{
    // Escape on key-up takes a new card; everything else is accent entry.
    if (event->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        NewFlashCard();
        return true;
    }
    // Every other key event goes to accent entry on the box, whose result decides whether the
    // event is consumed.
    return typeAccentKey(qobject_cast<QLineEdit*>(box), event);
}

bool FlashCardsPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FCSide2) {
        if (!keyUps_.admits(watched, event))
            return true; // a key that went down elsewhere, say in a dialog it closed
        switch (event->type()) {
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
        case QEvent::KeyRelease: return AccentCh(watched, event);
        default: break;
        }
    }
    if (event->type() == QEvent::MouseButtonDblClick && (watched == FCSide1 || watched == FCSide2)) {
        // The front box belongs to side() and the answer box to the other side.
        const int cardSide = watched == FCSide1 ? side() : 1 - side();
        AssistantSlot& a = host_.assistants().slot(cardSide);
        // A loaded assistant that is off screen is brought back to the main window; otherwise the
        // box's text is spoken in that side's language.
        if (agentLoaded(a.state) && !agentOnScreen(a.state)) {
            a.state |= AgentWanted;
            host_.assistants().AgentsRestore();
            host_.assistants().AgentsToMainWindow();
        } else {
            const std::string text = toCp(static_cast<QLineEdit*>(watched)->text());
            const CardStore& st = host_.study().store;
            host_.assistants().AgentSpeak(cardSide, cardSide == 0 ? st.Side1Lang : st.Side2Lang, text);
        }
        // Returning false lets the box also handle the double click in its usual way.
        return false;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace ql
