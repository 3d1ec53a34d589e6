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

const char* const kNoCard = "   No Card is Active in Current List";

QLineEdit* cardBox(QWidget* parent, const char* name, int maxLength)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(maxLength);
    e->setStyleSheet(QStringLiteral("QLineEdit { background: #fff9c4; font-size: 16pt; }"));
    return e;
}

int indexOf(const QComboBox* box) { return box->currentIndex() < 0 ? 0 : box->currentIndex(); }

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

FlashCardsPage::FlashCardsPage(StudyHost& host, TErrorBox& corrections, QWidget* parent) : QWidget(parent), host_(host), corrections_(corrections)
{
    setObjectName(QStringLiteral("TabSheetFC"));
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
    labTense->hide();
    labPerson->hide();

    FcFemBox = check(this, "FcFemBox", QStringLiteral("Fem."));
    FcMasBox = check(this, "FcMasBox", QStringLiteral("Masc."));
    FcForBox = check(this, "FcForBox", QStringLiteral("Formal"));
    FcFamBox = check(this, "FcFamBox", QStringLiteral("Familar"));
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
    connect(cbFcText, &QComboBox::activated, this, &FlashCardsPage::cbFcTextChange);
    connect(cbFcEngSpk, &QComboBox::activated, this, &FlashCardsPage::cbFcEngSpkChange);
    connect(cbFcSide, &QComboBox::currentIndexChanged, this, &FlashCardsPage::ChgSideFC);
    connect(FCSide2, &QLineEdit::textEdited, this, &FlashCardsPage::FCSide2Change);
    FCSide1->installEventFilter(this);
    FCSide2->installEventFilter(this);
}

int FlashCardsPage::side() const { return indexOf(cbFcSide); }
int FlashCardsPage::slot() const { return SlotFlash + side(); }

bool FlashCardsPage::hasCandidates() const { return !host_.study().active.drill[DrillFlash].empty(); }

void FlashCardsPage::speakSide(int cardSide, int times, const std::string& text, const std::string& note,
                               bool voiceOnly)
{
    const CardStore& st = host_.study().store;
    host_.assistants().SpeakCard(cardSide, cardSide == 0 ? st.Side1Lang : st.Side2Lang, times, text, note, voiceOnly,
                                 true);
}

void FlashCardsPage::showAttributes(int card)
{
    const CardRecord& c = host_.study().store.Cards[static_cast<size_t>(card)];
    QCheckBox* const boxes[7] = {FcFemBox, FcMasBox, FcFamBox, FcForBox, FcSinBox, FcPluBox, FcImpBox};
    for (int bit = 0; bit < 7; ++bit)
        boxes[bit]->setChecked(c.AttrBits & (1u << bit));
    FcClue->setText(fromField(c.Clue));
}

void FlashCardsPage::conjugateVerbCard(int card)
{
    Study& st = host_.study();
    const CardRecord& c = st.store.Cards[static_cast<size_t>(card)];
    const DrillSettings s = host_.currentSettings();
    VerbFormChoice choice;
    choice.tense = kListTense[s.cbUpTense >= 0 && s.cbUpTense < 8 ? s.cbUpTense : 0];
    choice.allowed = {s.cbUp1sing, s.cbUp2sing, s.cbUp3sing, s.cbUp1plur, s.cbUp2plur,
                      s.cbUp3plur, s.cbUpPsPart, s.cbUpPrPart, s.cbUpInf};
    const int frontLang = side() == 0 ? st.store.Side1Lang : st.store.Side2Lang;
    const int row = drawVerbForm(allowedVerbForms(choice, frontLang), randomSource());
    int tense = choice.tense;
    int shownRow = row;
    ConjResult r2, r1;
    std::string text1(fieldText(c.Side1)), text2(fieldText(c.Side2));
    const bool ok2 = Conjugate(st.store.Side2Lang, text2, tense, r2);
    const bool ok1 = Conjugate(st.store.Side1Lang, text1, tense, r1);
    if (ok1 && ok2) {
        text2 = std::string(r2.phrase(row));
        text1 = std::string(r1.phrase(row));
    } else {
        // A side that cannot be conjugated: the card is asked as its infinitive,
        // both sides alike, so question and answer stay a pair.
        shownRow = 8;
        tense = TensePresent;
    }
    Q_ = side() == 0 ? text1 : text2;
    A_ = side() == 0 ? text2 : text1;
    labPerson->setText(QString::fromLatin1(personLabel(shownRow, tense == TenseImperative).data()));
    labTense->setText(shownRow >= 6 ? QString() : QString::fromLatin1(tenseLabel(tense).data()));
}

void FlashCardsPage::NextFlashCard(bool speak)
{
    Study& st = host_.study();
    // A card the learner asked to stop using leaves before the draw.
    if (current_ >= 0 && FCDisableCkBox->isChecked()) {
        if (current_ < st.store.cardCount())
            st.store.Cards[static_cast<size_t>(current_)].OffBits |= static_cast<uint8_t>(1u << slot());
        FCDisableCkBox->setChecked(false);
        st.StatsDirty = true;
        host_.RebuildActiveLists();
        host_.UpdateStatus(false);
    }
    const std::vector<int>& list = st.active.drill[DrillFlash];
    if (list.empty()) {
        current_ = -1;
        Q_.clear();
        A_.clear();
        FCSide1->setText(QString::fromLatin1(kNoCard));
        FCSide2->clear();
        labTense->hide();
        labPerson->hide();
        return;
    }
    const DrillSettings s = host_.currentSettings();
    current_ = nextCard(list, current_, slot(), st.store, st.active, KnownRule{s.Cor, s.Try, s.Rate}, st.recent,
                        randomSource(),
                        static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::seconds>(
                                                  clock().now().time_since_epoch())
                                                  .count()));
    const CardRecord& c = st.store.Cards[static_cast<size_t>(current_)];
    Q_ = std::string(side() == 0 ? fieldText(c.Side1) : fieldText(c.Side2));
    A_ = std::string(side() == 0 ? fieldText(c.Side2) : fieldText(c.Side1));
    const bool verb = c.AttrBits & AttrVerb;
    labTense->setVisible(verb);
    labPerson->setVisible(verb);
    if (verb)
        conjugateVerbCard(current_);
    const bool reverseOnly = indexOf(cbFcText) == 1;
    if (speak && indexOf(cbFcEngSpk) > 0)
        speakSide(side(), indexOf(cbFcEngSpk), Q_, {}, reverseOnly);
    const size_t sl = static_cast<size_t>(slot());
    st.counters.hints[sl] = 0;
    st.counters.missed[sl] = false;
    st.counters.shown[sl] = false;
    showAttributes(current_);
    FCSide2->clear();
    FCSide1->setText(reverseOnly ? QString() : fromCp(Q_));
    if (FCSide2->isVisible())
        FCSide2->setFocus();
}

void FlashCardsPage::NewFlashCard()
{
    if (!hasCandidates())
        return;
    Study& st = host_.study();
    const size_t sl = static_cast<size_t>(slot());
    if (current_ >= 0 && (st.counters.hints[sl] > 2 || st.counters.shown[sl] || st.counters.missed[sl])) {
        const DrillSettings s = host_.currentSettings();
        recordTry(st.store, st.active, st.counters, current_, slot(), KnownRule{s.Cor, s.Try, s.Rate});
        st.StatsDirty = true;
        host_.UpdateStatus(false);
    }
    NextFlashCard(indexOf(cbFcEngSpk) > 0);
}

void FlashCardsPage::ShowFlashAnswer()
{
    if (!hasCandidates() || current_ < 0)
        return;
    if (FCSide1->text().isEmpty())
        FCSide1->setText(fromCp(Q_));
    else
        FCSide2->setText(fromCp(A_));
    host_.study().counters.shown[static_cast<size_t>(slot())] = true;
    FCSide2->setFocus();
}

int FlashCardsPage::CheckFlashAnswer()
{
    Study& st = host_.study();
    if (!hasCandidates() || current_ < 0)
        return 6;
    const std::string typed = completeAnswer(toCp(FCSide2->text().left(64)), A_);
    FCSide2->setText(fromCp(typed));
    int result = 6;
    if (!sameAnswer(typed, A_)) {
        TErrorBox::Content content;
        content.page = PageFC;
        content.caption = QStringLiteral("Flash Card");
        content.tabs = {QStringLiteral("Flash Card")};
        content.tab = 0;
        content.question = fromCp(Q_);
        content.typed[0] = fromCp(typed);
        content.expected[0] = fromCp(A_);
        content.judged[0] = true;
        TErrorBox* box = &corrections_;
        box->setContent(content);
        box->setPlacement(host_.mainWindow().pos(), host_.mainStretch());
        result = dialogs().exec(box);
        if (result != 6 && result != 7 && result != 2)
            result = 2;
        if (box->disableRequested())
            FCDisableCkBox->setChecked(true);
        if (result == 7 || result == 2)
            st.counters.missed[static_cast<size_t>(slot())] = true;
        if (result == 2) {
            FCSide2->setFocus();
            return 2;
        }
    }
    if (result == 6) {
        const DrillSettings s = host_.currentSettings();
        recordTry(st.store, st.active, st.counters, current_, slot(), KnownRule{s.Cor, s.Try, s.Rate});
        st.StatsDirty = true;
        host_.UpdateStatus(false);
        host_.Rewards(slot(), true);
        const int answerSide = 1 - side();
        const AssistantSlot& answerAssistant = host_.assistants().slot(answerSide);
        if (agentLoaded(answerAssistant.state))
            host_.assistants().stop(answerSide);
        if (indexOf(cbFcSpnSpk) > 0)
            speakSide(answerSide, indexOf(cbFcSpnSpk), A_, Q_, false);
        NextFlashCard(true);
    } else if (result == 7 && indexOf(cbFcEngSpk) > 0) {
        speakSide(side(), indexOf(cbFcEngSpk), Q_, {}, indexOf(cbFcText) == 1);
    }
    FCSide2->setModified(false);
    FCSide2->setFocus();
    return result;
}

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
    if (FCDisableCkBox->isChecked() || result == 2)
        NewFlashCard();
}

void FlashCardsPage::bthHintFCClick()
{
    if (!hasCandidates() || current_ < 0)
        return;
    const HintResult h = showHint(toCp(FCSide2->text()), A_);
    FCSide2->setText(fromCp(h.text));
    FCSide2->setCursorPosition(static_cast<int>(h.caret));
    ++host_.study().counters.hints[static_cast<size_t>(slot())];
    FCSide2->setFocus();
}

void FlashCardsPage::btnFcSpeakClick()
{
    if (!hasCandidates() || current_ < 0)
        return;
    if (indexOf(cbFcEngSpk) == 0 && indexOf(cbFcSpnSpk) == 0) {
        if (side() == 0)
            cbFcEngSpk->setCurrentIndex(2);
        else
            cbFcSpnSpk->setCurrentIndex(2);
    }
    const bool reverseOnly = indexOf(cbFcText) == 1;
    speakSide(side(), indexOf(cbFcEngSpk), Q_, {}, reverseOnly);
    speakSide(1 - side(), indexOf(cbFcSpnSpk), A_, {}, true);
}

void FlashCardsPage::mnuFCSpkEngClick()
{
    if (hasCandidates() && current_ >= 0)
        speakSide(side(), 1, Q_, {}, indexOf(cbFcText) == 1);
}

void FlashCardsPage::mnuFCSpkSpnClick()
{
    if (hasCandidates() && current_ >= 0)
        speakSide(1 - side(), 1, A_, {}, true);
}

void FlashCardsPage::cbFcTextChange()
{
    if (indexOf(cbFcText) == 0) {
        FCSide1->setText(hasCandidates() ? fromCp(Q_) : QString::fromLatin1(kNoCard));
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

void FlashCardsPage::ValidateCurrentCard()
{
    const Study& st = host_.study();
    if (current_ < 0 || !isCandidate(st.store, st.ActiveLists, current_, DrillFlash, side()))
        NextFlashCard(indexOf(cbFcEngSpk) > 0);
}

void FlashCardsPage::candidatesRebuilt()
{
    const Study& st = host_.study();
    if (st.active.drill[DrillFlash].empty()) {
        FCSide1->setText(QString::fromLatin1(kNoCard));
        FCSide2->clear();
    } else {
        FCSide1->setText(indexOf(cbFcText) == 1 || current_ < 0 ? QString() : fromCp(Q_));
    }
}

void FlashCardsPage::FCSide2Change()
{
    const qsizetype n = FCSide2->text().size();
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
    return typeAccentKey(qobject_cast<QLineEdit*>(box), event);
}

bool FlashCardsPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FCSide2 && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease))
        return AccentCh(watched, event);
    if (event->type() == QEvent::MouseButtonDblClick && (watched == FCSide1 || watched == FCSide2)) {
        const int cardSide = watched == FCSide1 ? side() : 1 - side();
        AssistantSlot& a = host_.assistants().slot(cardSide);
        if (agentLoaded(a.state) && !agentOnScreen(a.state)) {
            a.state |= AgentWanted;
            host_.assistants().AgentsRestore();
            host_.assistants().AgentsToMainWindow();
        } else {
            const std::string text = toCp(static_cast<QLineEdit*>(watched)->text());
            const CardStore& st = host_.study().store;
            host_.assistants().AgentSpeak(cardSide, cardSide == 0 ? st.Side1Lang : st.Side2Lang, text);
        }
        return false;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace ql
