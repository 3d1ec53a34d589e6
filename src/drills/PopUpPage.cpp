/*
 * Builds the PopUp Flash Cards page and drives the separate PopUp window that shows the cards.
 * Every event (Start, the window's buttons, its timer, finished speech) reads the page's controls
 * into the machine's settings and calls PopUpMachine. It then hands the returned actions to run(),
 * which performs them in order through perform() against the window, the study data and the
 * assistants. The page keeps the card on show (current_), its two texts (PopUpText) and the side
 * shown first (PopUpSide); drawCard() fills them and PopUpShowText() writes and speaks them.
 * MainMinimized and PopUpKeepAssist decide whether the assistants stand beside the PopUp window or
 * at the main window.
 */
#include "drills/PopUpPage.h"

#include "data/StudyHost.h"
#include "conjugation/Conjugate.h"
#include "data/Lang.h"
#include "data/Settings.h"
#include "drills/Answers.h"
#include "drills/Selection.h"
#include "drills/TPopUpBox.h"
#include "platform/Dialogs.h"
#include "platform/Controls.h"
#include "platform/Random.h"
#include "platform/Text.h"
#include "speech/Assistants.h"
#include "speech/AgentServer.h"
#include "speech/SpeechText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>

namespace ql {

namespace {

using namespace ql::controls;

// Written into the reverse box of the first two cards drawn after Start.
const char* const kDoNotEnter = "   Do Not Enter - Read Only";

// A named, narrow spin box limited to low..high, with a tooltip.
QSpinBox* upDown(QWidget* parent, const char* name, int low, int high, const QString& hint)
{
    auto* s = new QSpinBox(parent);
    s->setObjectName(QLatin1String(name));
    s->setRange(low, high);
    s->setToolTip(hint);
    s->setMaximumWidth(70);
    return s;
}

// Out-of-range values select the nearest item.
void clampIndex(QComboBox* box, int index) { box->setCurrentIndex(std::clamp(index, 0, box->count() - 1)); }

// The view is converted with its explicit length, so it needs no terminator.
QString langText(int lang) { return QString::fromLatin1(langName(lang).data(), qsizetype(langName(lang).size())); }

} // namespace

PopUpPage::PopUpPage(StudyHost& host, QWidget* parent) : QWidget(parent), host_(host)
{
    setObjectName(QStringLiteral("TabSheetGR"));
    // Finished speech moves the drill on.
    connect(&host_.assistants(), &Assistants::requestComplete, this, &PopUpPage::onRequestComplete);
    const QStringList spoken = {QStringLiteral("None"), QStringLiteral("1 Time"), QStringLiteral("2 Times"),
                                QStringLiteral("3 Times")};

    // " Delay in Seconds "
    grpDelay = new QGroupBox(QStringLiteral(" Delay in Seconds "), this);
    grpDelay->setObjectName(QStringLiteral("grpDelay"));
    // Before and after are at least one second; between may be 0.
    udUpBefore = upDown(grpDelay, "udUpBefore", 1, kMaxDelay, QStringLiteral("Delay Before Answer is Shown"));
    udUpBetween = upDown(grpDelay, "udUpBetween", 0, 999, QStringLiteral("Delay Until Next Popup Appears"));
    udUpAfter = upDown(grpDelay, "udUpAfter", 1, kMaxDelay, QStringLiteral("Time Answer is Shown"));
    udUpBefore->setValue(3);
    udUpBetween->setValue(45);
    udUpAfter->setValue(3);
    labUpBefore = new QLabel(QStringLiteral("Show Front Side Only"), grpDelay);
    labUpBetween = new QLabel(QStringLiteral("Between Popups"), grpDelay);
    labUpAfter = new QLabel(QStringLiteral("Show Reverse Side"), grpDelay);
    cbPopUpMode = check(this, "cbPopUpMode", QStringLiteral("Automatic Mode"));
    cbPopUpMode->setToolTip(QStringLiteral("Check to Use Settings Below"));
    auto* delays = new QGridLayout(grpDelay);
    delays->addWidget(udUpBefore, 0, 0);
    delays->addWidget(labUpBefore, 0, 1);
    delays->addWidget(udUpBetween, 1, 0);
    delays->addWidget(labUpBetween, 1, 1);
    delays->addWidget(udUpAfter, 2, 0);
    delays->addWidget(labUpAfter, 2, 1);

    // " Display "
    grpDisplay = new QGroupBox(QStringLiteral(" Display "), this);
    grpDisplay->setObjectName(QStringLiteral("grpDisplay"));
    cbUpSide = combo(grpDisplay, "cbUpSide", {QStringLiteral("Spanish"), QStringLiteral("English")});
    cbUpEngDisp = combo(grpDisplay, "cbUpEngDisp", {QStringLiteral("Both Sides"), QStringLiteral("Reverse Only")});
    cbUpEngSpk = combo(grpDisplay, "cbUpEngSpk", spoken);
    cbUpSpnSpk = combo(grpDisplay, "cbUpSpnSpk", spoken);
    // The front is spoken "2 Times" by default.
    cbUpEngSpk->setCurrentIndex(2);
    auto* display = new QFormLayout(grpDisplay);
    display->addRow(QStringLiteral("Side of Card to Show First"), cbUpSide);
    display->addRow(QStringLiteral("Sides Displayed on Screen"), cbUpEngDisp);
    display->addRow(QStringLiteral("Times Front Side is Spoken"), cbUpEngSpk);
    display->addRow(QStringLiteral("Times Back Side is Spoken"), cbUpSpnSpk);
    cbCloseUp = check(this, "cbCloseUp", QStringLiteral("Minimize This Window When Starting"));

    // " Attributes "
    grpAttributes = new QGroupBox(QStringLiteral(" Attributes "), this);
    grpAttributes->setObjectName(QStringLiteral("grpAttributes"));
    UpFemBox = check(grpAttributes, "UpFemBox", QStringLiteral("Fem."));
    UpMasBox = check(grpAttributes, "UpMasBox", QStringLiteral("Mas."));
    UpForBox = check(grpAttributes, "UpForBox", QStringLiteral("Formal"));
    UpFamBox = check(grpAttributes, "UpFamBox", QStringLiteral("Familiar"));
    UpSinBox = check(grpAttributes, "UpSinBox", QStringLiteral("Sing."));
    UpPluBox = check(grpAttributes, "UpPluBox", QStringLiteral("Plural"));
    UpImpBox = check(grpAttributes, "UpImpBox", QStringLiteral("Imply"));
    for (QCheckBox* c : {UpFemBox, UpMasBox, UpForBox, UpFamBox, UpSinBox, UpPluBox, UpImpBox}) {
        c->setAttribute(Qt::WA_TransparentForMouseEvents); // display only
        c->setFocusPolicy(Qt::NoFocus);
    }
    UpClue = new QLineEdit(grpAttributes);
    UpClue->setObjectName(QStringLiteral("UpClue"));
    UpClue->setReadOnly(true);
    UpClue->setFocusPolicy(Qt::NoFocus);
    UpClue->setMaximumWidth(60);
    auto* attributes = new QGridLayout(grpAttributes);
    attributes->addWidget(UpFemBox, 0, 0);
    attributes->addWidget(UpMasBox, 0, 1);
    attributes->addWidget(UpFamBox, 1, 0);
    attributes->addWidget(UpForBox, 1, 1);
    attributes->addWidget(UpSinBox, 2, 0);
    attributes->addWidget(UpPluBox, 2, 1);
    attributes->addWidget(UpImpBox, 3, 0);
    attributes->addWidget(UpClue, 3, 1);

    btnUpStart = button(this, "btnUpStart", QStringLiteral("&Start"), QStringLiteral("Start Popup Flash Cards"));
    btnReSetKnownUp = button(this, "btnReSetKnownUp", QStringLiteral("ReSet &Known"),
                             QStringLiteral("Remove Cards From Known List"));
    Button3 = button(this, "Button3", QStringLiteral("ReEnable Cards"), QStringLiteral("ReEnable Cards For This Side"));
    Button4 = button(this, "Button4", QStringLiteral("Setup Known "));
    Button5 = button(this, "Button5", QStringLiteral("Set Conjugate"));
    btnUpWizard = button(this, "btnUpWizard", QStringLiteral("&Wizard"), QStringLiteral("Start Wizard Help Tour"));
    btnUpHelp = button(this, "btnUpHelp", QStringLiteral("&Help"), QStringLiteral("Show User's Guide"));
    // Guided tours and the User's Guide are not part of the program yet.
    btnUpWizard->setEnabled(false);
    btnUpHelp->setEnabled(false);
    // Start stays disabled until candidatesRebuilt finds PopUp candidates.
    btnUpStart->setEnabled(false);

    auto* settingsCol = new QVBoxLayout;
    settingsCol->addWidget(cbPopUpMode);
    settingsCol->addWidget(grpDelay);
    settingsCol->addStretch();
    auto* displayCol = new QVBoxLayout;
    displayCol->addWidget(grpDisplay);
    displayCol->addWidget(cbCloseUp);
    displayCol->addStretch();
    auto* top = new QHBoxLayout;
    top->addLayout(settingsCol);
    top->addLayout(displayCol);
    top->addWidget(grpAttributes, 0, Qt::AlignTop);
    auto* buttons = new QGridLayout;
    buttons->addWidget(btnUpStart, 0, 0);
    buttons->addWidget(btnUpWizard, 0, 1);
    buttons->addWidget(btnUpHelp, 0, 2);
    buttons->addWidget(Button4, 1, 0);
    buttons->addWidget(Button5, 1, 1);
    buttons->addWidget(btnReSetKnownUp, 1, 2);
    buttons->addWidget(Button3, 1, 3);
    auto* col = new QVBoxLayout(this);
    col->addLayout(top);
    col->addLayout(buttons);
    col->addStretch();

    // The PopUp window: a top-level window of its own, so that it stays up
    // while the main window is minimised.
    PopUpBox = new TPopUpBox(nullptr);
    // Closing or hiding the window is routed to the page; the destructor clears these hooks before
    // deleting the window.
    PopUpBox->onClose = [this] { FormClose(); };
    PopUpBox->onHide = [this] { FormHide(); };

    connect(btnUpStart, &QPushButton::clicked, this, &PopUpPage::btnUpStartClick);
    connect(btnReSetKnownUp, &QPushButton::clicked, this, &PopUpPage::btnReSetKnownUpClick);
    connect(Button3, &QPushButton::clicked, this, &PopUpPage::Button3Click);
    // Both open the card settings, on page 0 and page 1.
    connect(Button4, &QPushButton::clicked, this, [this] { host_.showCardSettings(0); });
    connect(Button5, &QPushButton::clicked, this, [this] { host_.showCardSettings(1); });
    connect(cbPopUpMode, &QCheckBox::clicked, this, &PopUpPage::cbPopUpModeClick);
    // activated fires only on the learner's picks. cbUpSide uses currentIndexChanged, so a side
    // set from code also rebuilds, and ChgSideUp's lastSide_ check drops repeats.
    connect(cbUpEngDisp, &QComboBox::activated, this, &PopUpPage::cbUpEngDispChange);
    connect(cbUpEngSpk, &QComboBox::activated, this, &PopUpPage::cbUpEngSpkChange);
    connect(cbUpSide, &QComboBox::currentIndexChanged, this, &PopUpPage::ChgSideUp);
    connect(PopUpBox->PopUpTimer, &QTimer::timeout, this, &PopUpPage::PopUpTimerTimer);
    connect(PopUpBox->btnWrong, &QPushButton::clicked, this, &PopUpPage::btnWrongClick);
    connect(PopUpBox->btnSkip, &QPushButton::clicked, this, &PopUpPage::btnSkipClick);
    connect(PopUpBox->btnShow, &QPushButton::clicked, this, &PopUpPage::btnShowClick);
    connect(PopUpBox->btnPause, &QPushButton::clicked, this, &PopUpPage::btnPauseClick);
    connect(PopUpBox->btnStop, &QPushButton::clicked, this, &PopUpPage::btnUpStartClick);
    connect(PopUpBox->btnReEnableUp, &QPushButton::clicked, this, &PopUpPage::btnReEnableUpClick);

    // The user's minimising and restoring of the main window.
    mainWindow_ = &host_.mainWindow();
    mainWindow_->installEventFilter(this);
    // Sets the tooltips, tab order and delay controls for the checkbox's initial state.
    cbPopUpModeClick();
}

PopUpPage::~PopUpPage()
{
    // The hooks are cleared before the delete so that closing or hiding during destruction does
    // not reach this page. PopUpBox has no parent, so it is deleted here.
    mainWindow_->removeEventFilter(this); // the host may be closing: not asked again
    PopUpBox->onClose = nullptr;
    PopUpBox->onHide = nullptr;
    delete PopUpBox;
}

// ---------------------------------------------------------------- settings

int PopUpPage::side() const { return indexOf(cbUpSide); }
int PopUpPage::slot() const { return SlotPopUp + side(); }

// Copies the controls into the saved settings.
void PopUpPage::readInto(DrillSettings& s) const
{
    s.cbUpSide = side();
    s.cbUpEngDisp = indexOf(cbUpEngDisp);
    s.cbUpEngSpk = indexOf(cbUpEngSpk);
    s.cbUpSpnSpk = indexOf(cbUpSpnSpk);
    s.cbCloseUp = cbCloseUp->isChecked();
    s.cbPopUpMode = cbPopUpMode->isChecked();
    s.udUpBetween = udUpBetween->value();
    s.udUpBefore = udUpBefore->value();
    s.udUpAfter = udUpAfter->value();
}

void PopUpPage::apply(const DrillSettings& s)
{
    // With these signals blocked, loading values starts no rebuild, skip or display fix-up.
    const QSignalBlocker b1(cbUpSide), b2(cbUpEngDisp), b3(cbUpEngSpk), b4(cbUpSpnSpk), b5(cbCloseUp),
        b6(cbPopUpMode);
    clampIndex(cbUpSide, s.cbUpSide);
    clampIndex(cbUpEngDisp, s.cbUpEngDisp);
    clampIndex(cbUpEngSpk, s.cbUpEngSpk);
    clampIndex(cbUpSpnSpk, s.cbUpSpnSpk);
    // A front that is neither written nor spoken is never asked for.
    if (indexOf(cbUpEngDisp) == 1 && indexOf(cbUpEngSpk) == 0)
        cbUpEngDisp->setCurrentIndex(0);
    cbCloseUp->setChecked(s.cbCloseUp);
    cbPopUpMode->setChecked(s.cbPopUpMode);
    udUpBetween->setValue(s.udUpBetween); // QSpinBox keeps values within its range
    udUpBefore->setValue(s.udUpBefore);
    udUpAfter->setValue(s.udUpAfter);
    // Recorded so that the next side change is measured against the applied side.
    lastSide_ = side();
    // Called directly because setChecked emits no clicked signal.
    cbPopUpModeClick();
}

PopUpSettings PopUpPage::readPopUpSettings() const
{
    PopUpSettings p;
    p.automatic = cbPopUpMode->isChecked();
    // reverseTimes is the index of cbUpSpnSpk: 0 "None" up to 3 "3 Times".
    p.reverseOnly = indexOf(cbUpEngDisp) == 1;
    p.reverseTimes = indexOf(cbUpSpnSpk);
    p.between = udUpBetween->value();
    p.before = udUpBefore->value();
    p.after = udUpAfter->value();
    return p;
}

void PopUpPage::cbPopUpModeClick()
{
    const bool automatic = cbPopUpMode->isChecked();
    PopUpBox->btnPause->setToolTip(automatic ? QStringLiteral("Temporarily Stop This Activity")
                                             : QStringLiteral("Answer is Correct"));
    PopUpBox->setTabOrderFor(automatic);
    // "Between Popups" stays enabled, because the gap is used in both modes.
    for (QWidget* w : std::initializer_list<QWidget*>{udUpBefore, labUpBefore, udUpAfter, labUpAfter})
        w->setEnabled(automatic);
    // The new mode takes effect with the next card.
}

void PopUpPage::cbUpEngDispChange()
{
    // Reverse Only empties the front box. If the front would then be neither written nor spoken,
    // it is switched to "2 Times".
    if (indexOf(cbUpEngDisp) == 1) {
        PopUpBox->EngWord->clear();
        if (indexOf(cbUpEngSpk) == 0)
            cbUpEngSpk->setCurrentIndex(2);
    } else {
        // Both Sides writes the front of the card on show again; PopUpText is empty when there is
        // no card.
        PopUpBox->EngWord->setText(fromCp(PopUpText[static_cast<size_t>(PopUpSide)]));
    }
}

void PopUpPage::cbUpEngSpkChange()
{
    // A hidden front must be spoken.
    if (indexOf(cbUpEngSpk) == 0) {
        cbUpEngDisp->setCurrentIndex(0);
        PopUpBox->EngWord->setText(fromCp(PopUpText[static_cast<size_t>(PopUpSide)]));
    }
}

// ---------------------------------------------------------------- main window's calls

void PopUpPage::candidatesRebuilt()
{
    // While the drill runs its Stop stays usable.
    btnUpStart->setEnabled(!host_.study().active.drill[DrillPopUp].empty() || running());
}

void PopUpPage::ValidateCurrentCard()
{
    // A running drill checks every card it draws; between runs only the
    // remembered card has to be forgotten when it is gone.
    if (running() || current_ < 0)
        return;
    const Study& st = host_.study();
    // A card past the end of the store, or one that is no longer a PopUp candidate for the current
    // side, is forgotten.
    if (current_ >= st.store.cardCount() || !isCandidate(st.store, st.ActiveLists, current_, DrillPopUp, side()))
        current_ = -1;
}

void PopUpPage::resetCard()
{
    // A running drill is closed first, so its card is not recorded, and then the window is hidden.
    if (running()) {
        FormClose();
        PopUpBox->hide();
    }
    current_ = -1;
}

void PopUpPage::onRequestComplete(long requestId)
{
    // Settings are read again at each event, so a change on the page applies from the next step.
    machine_.settings = readPopUpSettings();
    run(machine_.speechFinished(requestId, host_.assistants().lastSpeakRequest()));
}

bool PopUpPage::eventFilter(QObject* watched, QEvent* event)
{
    // The main window's own events reach this filter while it is destroyed, when
    // the host (the main window) can no longer be called.
    if (event->type() == QEvent::WindowStateChange && watched == mainWindow_) {
        // MainMinimized is 1 when Start minimised the main window and 2 when the learner did. A
        // later minimise keeps 1, and any other state sets 0.
        if (mainWindow_->windowState() & Qt::WindowMinimized) {
            if (MainMinimized == 0)
                MainMinimized = 2;
        } else {
            MainMinimized = 0;
        }
    }
    // The event is passed on; this filter only watches.
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- the cycle

void PopUpPage::run(const PopUpActions& actions)
{
    // New actions are queued. If performing one re-enters run(), its actions run after those
    // already queued, so the order the machine gave is kept.
    pending_.insert(pending_.end(), actions.begin(), actions.end());
    if (performing_)
        return;
    performing_ = true;
    while (!pending_.empty()) {
        // The action is copied before erase, which invalidates the front element.
        const PopUpAction a = pending_.front();
        pending_.erase(pending_.begin());
        perform(a);
    }
    performing_ = false;
}

void PopUpPage::perform(const PopUpAction& a)
{
    TPopUpBox& box = *PopUpBox;
    switch (a.act) {
    case PopUpAct::ConfigureButtons:
        box.arrangeButtons(a.value != 0);
        break;
    case PopUpAct::ShowWindow:
        // The assistants stay at the main window when that window is active and neither minimised
        // nor maximised.
        PopUpKeepAssist = host_.mainWindow().isActiveWindow() && host_.mainWindow().windowState() == Qt::WindowNoState;
        box.show();
        break;
    case PopUpAct::DrawCard:
        drawCard(a.value);
        break;
    case PopUpAct::ShowFront:
        PopUpShowText(0);
        break;
    case PopUpAct::ShowReverse:
        PopUpShowText(1);
        break;
    case PopUpAct::StopSpeech:
        // Value 0 stops the first-shown side's assistant; value 1 stops the other side's.
        stopSpeech(a.value == 0 ? PopUpSide : 1 - PopUpSide);
        break;
    case PopUpAct::HideWindow: {
        box.hide();
        if (!PopUpKeepAssist) {
            // Assistants hide fast when the gap is under 120 seconds.
            const bool fast = udUpBetween->value() < 120;
            host_.assistants().AgentHide(0, fast);
            host_.assistants().AgentHide(1, fast);
        }
        break;
    }
    case PopUpAct::MarkWrong:
        // The try is flagged through the slot's shown counter; drawCard clears the counter for the
        // next card.
        host_.study().counters.shown[static_cast<size_t>(slot())] = true;
        break;
    case PopUpAct::RecordTry: {
        Study& st = host_.study();
        const DrillSettings s = host_.currentSettings();
        // The action's value is not read here; the outcome comes from the counters. An index
        // outside the store is recorded as card -1.
        const int card = current_ >= 0 && current_ < st.store.cardCount() ? current_ : -1;
        recordTry(st.store, st.active, st.counters, card, slot(), s.knownRule());
        st.StatsDirty = true;
        host_.UpdateStatus(false);
        break;
    }
    case PopUpAct::StartTimer:
        box.PopUpTimer->start(a.value);
        break;
    case PopUpAct::StopTimer:
        box.PopUpTimer->stop();
        break;
    case PopUpAct::EnableWrong:
        box.btnWrong->setEnabled(a.value != 0);
        break;
    case PopUpAct::EnablePause:
        box.btnPause->setEnabled(a.value != 0);
        break;
    case PopUpAct::EnableShow:
        box.btnShow->setEnabled(a.value != 0);
        break;
    case PopUpAct::PauseCaption:
        box.btnPause->setText(a.value ? QStringLiteral("&Resume") : QStringLiteral("&Pause"));
        break;
    }
}

int PopUpPage::draw()
{
    Study& st = host_.study();
    const DrillSettings s = host_.currentSettings();
    // The time in seconds goes to nextCard along with the recent-card list.
    const uint32_t now = clock().seconds();
    return nextCard(st.active.drill[DrillPopUp], current_, slot(), st.store, st.active, s.knownRule(),
                    st.recent, randomSource(), now);
}

void PopUpPage::drawCard(int shownCount)
{
    Study& st = host_.study();
    TPopUpBox& box = *PopUpBox;
    // A card the learner asked to stop using leaves before the draw.
    if (current_ >= 0 && box.PopUpDisableCkBox->isChecked()) {
        disableCard(st, current_, slot());
        box.PopUpDisableCkBox->setChecked(false);
        host_.RebuildActiveLists();
        host_.UpdateStatus(false);
    }
    int card = draw();
    if (card >= 0 && card < st.store.cardCount()) {
        const CardRecord& c = st.store.Cards[static_cast<size_t>(card)];
        // Lists or disabled sides changed behind the candidate list's back.
        if ((c.ListBits & st.ActiveLists) == 0 || (c.OffBits & ((1u << SlotPopUp) | (2u << SlotPopUp)))) {
            host_.RebuildActiveLists();
            card = draw();
        }
    }
    // An index past the end of the store means no card.
    if (card >= st.store.cardCount())
        card = -1;
    current_ = card;

    // The side is fixed at the draw; a side change takes effect with the next card.
    PopUpSide = side();
    // Every card starts clean: a Wrong of a card that was never recorded does
    // not carry over.
    const size_t sl = static_cast<size_t>(slot());
    st.counters.hints[sl] = 0;
    st.counters.missed[sl] = false;
    st.counters.shown[sl] = false;

    // The reverse box shows the notice for draws 1 and 2 and is empty from the third draw on.
    box.SpnWord->setText(shownCount <= 2 ? QString::fromLatin1(kDoNotEnter) : QString());
    box.EngWord->clear();
    if (card < 0) {
        PopUpText = {};
        PopUpCardIsVerb = false;
        box.labTense->hide();
        box.labPerson->hide();
        return;
    }
    const CardRecord& c = st.store.Cards[static_cast<size_t>(card)];
    PopUpText[0] = std::string(fieldText(c.Side1));
    PopUpText[1] = std::string(fieldText(c.Side2));
    showAttributes(card);
    // When side 2 is shown first, the verb's tense and person labels show with the front;
    // otherwise PopUpShowText reveals them with the reverse.
    PopUpCardIsVerb = c.AttrBits & AttrVerb;
    box.labTense->setVisible(PopUpSide == 1 && PopUpCardIsVerb);
    box.labPerson->setVisible(PopUpSide == 1 && PopUpCardIsVerb);
    if (PopUpCardIsVerb)
        PopUpConjugate();
}

void PopUpPage::showAttributes(int card)
{
    const CardRecord& c = host_.study().store.Cards[static_cast<size_t>(card)];
    // The bit order is Fem, Mas, Fam, For, Sin, Plu, Imp: bit 2 is Familiar and bit 3 is Formal,
    // unlike the order the boxes were created in.
    QCheckBox* const boxes[7] = {UpFemBox, UpMasBox, UpFamBox, UpForBox, UpSinBox, UpPluBox, UpImpBox};
    for (int bit = 0; bit < 7; ++bit)
        boxes[bit]->setChecked(c.AttrBits & (1u << bit));
    UpClue->setText(fromField(c.Clue));
}

void PopUpPage::PopUpConjugate()
{
    Study& st = host_.study();
    const DrillSettings s = host_.currentSettings();
    VerbFormChoice choice;
    // A cbUpTense outside 0..7 takes the first entry of kListTense.
    choice.tense = kListTense[s.cbUpTense >= 0 && s.cbUpTense < 8 ? s.cbUpTense : 0];
    choice.allowed = {s.cbUp1sing, s.cbUp2sing, s.cbUp3sing, s.cbUp1plur, s.cbUp2plur,
                      s.cbUp3plur, s.cbUpPsPart, s.cbUpPrPart, s.cbUpInf};
    const int frontLang = PopUpSide == 0 ? st.store.Side1Lang : st.store.Side2Lang;
    // The row (0-8) is drawn among the forms allowed for the front's language.
    const int row = drawVerbForm(allowedVerbForms(choice, frontLang), randomSource());
    int tense = choice.tense;
    int shownRow = row;
    ConjResult r2, r1;
    // Both sides are conjugated in the same tense and row, so front and reverse stay a pair.
    const bool ok2 = Conjugate(st.store.Side2Lang, PopUpText[1], tense, r2);
    const bool ok1 = Conjugate(st.store.Side1Lang, PopUpText[0], tense, r1);
    if (ok1 && ok2) {
        PopUpText[1] = std::string(r2.phrase(row));
        PopUpText[0] = std::string(r1.phrase(row));
    } else {
        // A side that cannot be conjugated: both sides are shown as the
        // infinitive, so front and reverse stay a pair.
        shownRow = 8;
        tense = TensePresent;
    }
    // Rows 6 to 8 (the two participles and the infinitive, by the order of allowed) show no tense
    // label.
    PopUpBox->labPerson->setText(QString::fromLatin1(personLabel(shownRow, tense == TenseImperative).data()));
    PopUpBox->labTense->setText(shownRow >= 6 ? QString() : QString::fromLatin1(tenseLabel(tense).data()));
}

void PopUpPage::stopSpeech(int cardSide)
{
    // Any side other than 1 maps to assistant 0.
    const AssistantSlot& a = host_.assistants().slot(cardSide == 1 ? 1 : 0);
    if (agentLoaded(a.state))
        host_.assistants().stop(cardSide == 1 ? 1 : 0);
}

void PopUpPage::PopUpShowText(int mode)
{
    TPopUpBox& box = *PopUpBox;
    const std::string& front = PopUpText[static_cast<size_t>(PopUpSide)];
    int s = PopUpSide;
    int count = 0;
    std::string text;
    if (mode == 0) {
        // count is how many times the front is spoken (the index of cbUpEngSpk).
        count = indexOf(cbUpEngSpk);
        if (indexOf(cbUpEngDisp) == 0) {
            box.EngWord->setText(fromCp(front));
            text = front;
        } else {
            box.EngWord->clear();
            // Reverse Only: the front is not written but sent to speech wrapped in a \map tag.
            text = "\\map=\"" + front + "\"=\"voz s\xF3lo\"\\";
        }
    } else {
        s = 1 - PopUpSide;
        count = indexOf(cbUpSpnSpk);
        const std::string& reverse = PopUpText[static_cast<size_t>(s)];
        // The reverse is spoken only when count is above 0; otherwise text stays empty and nothing
        // is spoken below.
        if (count > 0)
            text = reverse;
        // From here on both sides are written, whatever the display setting.
        box.SpnWord->setText(fromCp(reverse));
        box.EngWord->setText(fromCp(front));
        if (PopUpSide == 0 && PopUpCardIsVerb) {
            box.labTense->show();
            box.labPerson->show();
        }
    }
    AssistantSlot& a = host_.assistants().slot(s);
    // The assistant for this side, in states 4 to 6, is marked wanted and shown; it is shown fast
    // when the gap is under 60 seconds.
    if (a.state > 3 && a.state < 7) {
        a.state |= AgentWanted;
        host_.assistants().AgentShow(s, -1, -1, udUpBetween->value() < 60);
    }
    // The assistants move beside the PopUp window only when they are not kept and the main window
    // is minimised.
    if (!PopUpKeepAssist && MainMinimized > 0)
        host_.assistants().AgentsBesideDialog(PopUpBox);
    else
        host_.assistants().AgentsToMainWindow();
    // Speech needs an assistant on screen and count above 0. The front first stops that side's
    // current speech. "2 Times" gives one request with the text and one with an empty text.
    if (agentOnScreen(a.state) && count > 0) {
        if (mode == 0)
            stopSpeech(s);
        host_.assistants().AgentSpeak(s, -1, text);
        for (int i = 1; i < count; ++i)
            host_.assistants().AgentSpeak(s, -1, "");
    }
}

void PopUpPage::PopUpTimerTimer()
{
    machine_.settings = readPopUpSettings();
    run(machine_.timerFired());
}

void PopUpPage::PopUpAdvance()
{
    // Relays advance(), which ends the waits of states 1 and 3.
    machine_.settings = readPopUpSettings();
    run(machine_.advance());
}

// ---------------------------------------------------------------- start and stop

void PopUpPage::setSideLabels()
{
    const CardStore& st = host_.study().store;
    // labUpSide1 names the language of the side shown first.
    const int first = side() == 0 ? st.Side1Lang : st.Side2Lang;
    const int other = side() == 0 ? st.Side2Lang : st.Side1Lang;
    PopUpBox->labUpSide1->setText(langText(first));
    PopUpBox->labUpSide2->setText(langText(other));
}

void PopUpPage::btnUpStartClick()
{
    // Start doubles as Stop while the drill runs.
    if (running()) {
        FormClose();
        PopUpBox->hide();
        return;
    }
    // With no PopUp candidates, Start does nothing.
    if (host_.study().active.drill[DrillPopUp].empty())
        return;
    if (cbCloseUp->isChecked()) {
        // MainMinimized is set before minimising, so the event filter keeps 1.
        MainMinimized = 1;
        host_.mainWindow().showMinimized();
    }
    setSideLabels();
    btnUpStart->setText(QStringLiteral("&Stop"));
    PopUpBox->EngWord->clear();
    PopUpBox->SpnWord->clear();
    // The window is shown before the machine starts; the first card follows kStartDelayMs later
    // through the timer.
    PopUpBox->show();
    machine_.settings = readPopUpSettings();
    run(machine_.start());
}

void PopUpPage::FormClose()
{
    if (!running())
        return;
    // Assistants are hidden unless they were kept at the main window, fast when the gap is under
    // 60 seconds.
    if (!PopUpKeepAssist) {
        const bool fast = udUpBetween->value() < 60;
        host_.assistants().AgentHide(0, fast);
        host_.assistants().AgentHide(1, fast);
    }
    btnUpStart->setText(QStringLiteral("&Start"));
    // The card on show is not recorded.
    run(machine_.stop());
    PopUpBox->PopUpTimer->stop();
    // The caption follows the mode of the last card (the machine's), not the checkbox: "&Pause"
    // for automatic, "&Correct" for manual.
    PopUpBox->btnPause->setText(machine_.automatic() ? QStringLiteral("&Pause") : QStringLiteral("&Correct"));
    // The main window comes back (keeping a maximised window maximised).
    if (host_.mainWindow().windowState() & Qt::WindowMinimized)
        host_.mainWindow().setWindowState(host_.mainWindow().windowState() & ~Qt::WindowMinimized);
    MainMinimized = 0;
    // Start is judged again now that the drill no longer runs.
    candidatesRebuilt();
}

void PopUpPage::FormHide()
{
    // Kept assistants return to the main window when the PopUp window hides.
    if (PopUpKeepAssist)
        host_.assistants().AgentsToMainWindow();
}

// ---------------------------------------------------------------- the window's buttons

void PopUpPage::btnWrongClick()
{
    machine_.settings = readPopUpSettings();
    run(machine_.wrong());
}

void PopUpPage::btnSkipClick()
{
    machine_.settings = readPopUpSettings();
    // Whether the window is visible decides between drawing at once and waiting out the gap.
    run(machine_.skip(PopUpBox->isVisible()));
}

void PopUpPage::btnShowClick()
{
    machine_.settings = readPopUpSettings();
    run(machine_.show());
}

void PopUpPage::btnPauseClick()
{
    machine_.settings = readPopUpSettings();
    run(machine_.pause());
}

void PopUpPage::btnReEnableUpClick()
{
    host_.askReenableSlot(this, slot());
}

// The page's ReEnable Cards button does the same as the window's.
void PopUpPage::Button3Click() { btnReEnableUpClick(); }

void PopUpPage::btnReSetKnownUpClick()
{
    host_.askResetKnown(this, slot());
}

void PopUpPage::ChgSideUp()
{
    // Repeated signals for the same side are dropped.
    if (side() == lastSide_)
        return;
    lastSide_ = side();
    // The slot follows the side, so the candidate lists are rebuilt.
    host_.RebuildActiveLists();
    host_.UpdateStatus(false);
    if (running())
        setSideLabels();
    // While running, the card on show is dropped (recorded only if marked wrong) and a card for
    // the new side follows. When not running, the skip does nothing.
    btnSkipClick();
    host_.ApplyLanguageNames();
}

} // namespace ql
