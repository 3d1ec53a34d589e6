/*
 * Runs the verb-conjugation drill page: it shows a verb card's meaning and takes typed forms of
 * the verb in one tense, in up to nine answer boxes. The widgets only collect input and display
 * results. Drawing cards, conjugating, checking, hints and recording all go through the
 * ConjMachine, which machine() refreshes with the current host settings and combo indexes before
 * each use. A successful check either draws the next card at once or first speaks the answers one
 * by one. In that case the speech server's completion signal drives the queue, and the last form
 * spoken leads on to the next card.
 */
#include "drills/ConjugationPage.h"

#include "data/StudyHost.h"
#include "conjugation/ConjMessageBox.h"
#include "conjugation/ModelChanges.h"
#include "data/Settings.h"
#include "drills/AccentKeys.h"
#include "drills/Answers.h"
#include "drills/Selection.h"
#include "drills/TErrorBox.h"
#include "drills/VerbLookup.h"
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
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace ql {

namespace {

using namespace ql::controls;

const char* const kNoCardActive = "      No Card is Active";
const char* const kNoCardAvailable = "    No Card is Available";
const char* const kNoCardRebuilt = "    No Card is Active";
constexpr int kBufferSize = kTextField - 1; // the infinitive buffers hold 35 characters
// Tags are kFirstTag plus the result row, so subtracting kFirstTag gives the row back: VbGer has
// tag 2006, which is row 6. VbEng's tag of 2009 is not in boxes_, so rowOf gives -1 for it.
constexpr int kFirstTag = 2000;

QLabel* label(QWidget* parent, const char* name, const QString& text = {})
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

// Creates one answer box. It caps input at kConjRowSize - 1 characters, stores its row tag as the
// "Tag" property, and styles the disabled state grey so rows that are not asked stand out.
QLineEdit* answerEdit(QWidget* parent, const char* name, int tag)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(kConjRowSize - 1);
    e->setProperty("Tag", tag);
    e->setStyleSheet(QStringLiteral("QLineEdit { font-size: 13pt; } QLineEdit:disabled { background: #c0c0c0; }"));
    return e;
}

// Converts the language's name to a QString as Latin-1.
QString langText(int lang) { return QString::fromLatin1(langName(lang).data()); }

// Greys a box that is not asked (and lets it take no answer).
void setAsked(QLineEdit* box, bool asked) { box->setEnabled(asked); }

} // namespace

// machine_ is built on the host's study before any widget exists. The connection that follows lets
// speech completions reach onRequestComplete for as long as the page lives.
ConjugationPage::ConjugationPage(StudyHost& host, TErrorBox& corrections, QWidget* parent) : QWidget(parent), host_(host), corrections_(corrections), machine_(host.study())
{
    setObjectName(QStringLiteral("TabSheetCJ"));
    // Finished speech advances the speaking of the answers.
    connect(&host_.assistants(), &Assistants::requestComplete, this, &ConjugationPage::onRequestComplete);

    labVbEng = label(this, "labVbEng");
    VbEng = new QLineEdit(this);
    VbEng->setObjectName(QStringLiteral("VbEng"));
    VbEng->setReadOnly(true);
    VbEng->setProperty("Tag", kFirstTag + 9);
    VbEng->setStyleSheet(QStringLiteral("QLineEdit { background: #fff9c4; font-size: 14pt; }"));
    labVbSpn = label(this, "labVbSpn");
    labClue = label(this, "labClue");
    labRules = label(this, "labRules");
    labRules->setToolTip(QStringLiteral("Changes of the Verb Model in this Tense"));

    VbYo = answerEdit(this, "VbYo", kFirstTag + 0);
    VbTu = answerEdit(this, "VbTu", kFirstTag + 1);
    VbEl = answerEdit(this, "VbEl", kFirstTag + 2);
    VbNos = answerEdit(this, "VbNos", kFirstTag + 3);
    VbVos = answerEdit(this, "VbVos", kFirstTag + 4);
    VbEls = answerEdit(this, "VbEls", kFirstTag + 5);
    VbGer = answerEdit(this, "VbGer", kFirstTag + 6);
    VbPP = answerEdit(this, "VbPP", kFirstTag + 7);
    VbInf = answerEdit(this, "VbInf", kFirstTag + 8);
    VbInf->setMaxLength(kBufferSize);
    VbInf->setToolTip(QStringLiteral("Enter Infinitive Form Here"));
    // boxes_ is indexed by result row and must follow the same order as the tags given above,
    // because rowOf and every row loop rely on it.
    boxes_ = {VbYo, VbTu, VbEl, VbNos, VbVos, VbEls, VbGer, VbPP, VbInf};
    hintTarget_ = VbInf;

    labYo = label(this, "labYo");
    labTu = label(this, "labTu");
    labEl = label(this, "labEl");
    labNos = label(this, "labNos");
    labVos = label(this, "labVos");
    labEllos = label(this, "labEllos");
    labPastPart = label(this, "labPastPart", QStringLiteral("Past Participle"));
    labPresPart = label(this, "labPresPart", QStringLiteral("Present Participle"));
    labInf = label(this, "labInf", QStringLiteral("Enter Infinitive Form Here"));

    btnConjCheck = button(this, "btnConjCheck", QStringLiteral("Check"), QStringLiteral("Check Your Answers"));
    btnConjCheck->setDefault(true);
    btnConjShow = button(this, "btnConjShow", QStringLiteral("Show"), QStringLiteral("Show Solutions"));
    btnConjHint = button(this, "btnConjHint", QStringLiteral("Hint"), QStringLiteral("Show Hint|Solve One Letter"));
    btnSkip = button(this, "btnSkip", QStringLiteral("Skip"), QStringLiteral("Skip This Word"));
    btnSet = button(this, "btnSet", QStringLiteral("Set"), QStringLiteral("Switch to Infinitive Entered in Box at Left"));
    btnSet->setEnabled(false);
    btnConjStopAll = button(this, "btnConjStopAll", QStringLiteral("Speak"), QStringLiteral("Stops Speaking in Progress"));
    btnConjWizard = button(this, "btnConjWizard", QStringLiteral("Wizard"), QStringLiteral("Start Wizard Help Tour"));
    btnConjHelp = button(this, "btnConjHelp", QStringLiteral("Help"), QStringLiteral("Show User's Guide"));
    // Guided tours and the User's Guide are not part of the program yet.
    btnConjWizard->setEnabled(false);
    btnConjHelp->setEnabled(false);
    btnReEnableVb = button(this, "btnReEnableVb", QStringLiteral("ReEnable Cards"),
                           QStringLiteral("ReEnable Cards For This Side"));
    btnReSetKnownVb = button(this, "btnReSetKnownVb", QStringLiteral("ReSet Known"),
                             QStringLiteral("Remove Cards From Known List"));
    Button2 = button(this, "Button2", QStringLiteral("Setup Known"));
    ConjDisableCkBox = new QCheckBox(QStringLiteral("Disable Card"), this);
    ConjDisableCkBox->setObjectName(QStringLiteral("ConjDisableCkBox"));
    ConjDisableCkBox->setToolTip(QStringLiteral("Stop Using Card Temporarily"));

    cbVbSide = combo(this, "cbVbSide", {QStringLiteral("Spanish"), QStringLiteral("English")},
                     QStringLiteral("Side of Card to Conjugate"));
    cbVbTense = combo(this, "cbVbTense",
                      {QStringLiteral("Present"), QStringLiteral("Imperfect"), QStringLiteral("Preterite"),
                       QStringLiteral("Future"), QStringLiteral("Pres. Subj."), QStringLiteral("Impf.  Subj."),
                       QStringLiteral("Conditional"), QStringLiteral("Imperative")},
                      QStringLiteral("Tense for Conjugation"));
    cbVbSpeak = combo(this, "cbVbSpeak",
                      {QStringLiteral("None"), QStringLiteral("1 Time"), QStringLiteral("2 Times"),
                       QStringLiteral("3 Times")},
                      QStringLiteral("Number of Times Each Word is Spoken"));

    mnuPopUpVb = new QMenu(this);
    mnuPopUpVb->setObjectName(QStringLiteral("mnuPopUpVb"));
    mnuVbSpkEng = mnuPopUpVb->addAction(QStringLiteral("Speak English"));
    mnuVbSpkEng->setObjectName(QStringLiteral("mnuVbSpkEng"));
    mnuVbSpkSpn = mnuPopUpVb->addAction(QStringLiteral("Speak Spanish"));
    mnuVbSpkSpn->setObjectName(QStringLiteral("mnuVbSpkSpn"));
    mnuPopUpVb->addSeparator();
    mnuVbCheck = mnuPopUpVb->addAction(QStringLiteral("Check Answer"));
    mnuVbCheck->setObjectName(QStringLiteral("mnuVbCheck"));
    mnuVbShow = mnuPopUpVb->addAction(QStringLiteral("Show Answer"));
    mnuVbShow->setObjectName(QStringLiteral("mnuVbShow"));
    mnuVbSkip = mnuPopUpVb->addAction(QStringLiteral("Skip to Next"));
    mnuVbSkip->setObjectName(QStringLiteral("mnuVbSkip"));
    mnuVbHint = mnuPopUpVb->addAction(QStringLiteral("Show Hint"));
    mnuVbHint->setObjectName(QStringLiteral("mnuVbHint"));
    mnuPopUpVb->addSeparator();
    mnuVbFirstHelp = mnuPopUpVb->addAction(QStringLiteral("Very First Help"));
    mnuVbFirstHelp->setObjectName(QStringLiteral("mnuVbFirstHelp"));
    mnuVbFirstHelp->setEnabled(false);
    mnuVbGuide = mnuPopUpVb->addAction(QStringLiteral("User's Guide"));
    mnuVbGuide->setObjectName(QStringLiteral("mnuVbGuide"));
    mnuVbGuide->setEnabled(false);

    // Layout: the meaning, the person rows, the participles and the infinitive,
    // the buttons, the settings.
    auto* meaning = new QHBoxLayout;
    meaning->addWidget(VbEng, 1);
    meaning->addWidget(labClue);
    auto* persons = new QGridLayout;
    const std::array<QLabel*, 6> personLabels = {labYo, labTu, labEl, labNos, labVos, labEllos};
    for (int r = 0; r < 6; ++r) {
        // Rows 0-2 fill the left pair of columns and rows 3-5 the right pair. For example, r = 4
        // (VbVos) goes to grid row 1, with its label in column 2 and its box in column 3.
        const int row = r % 3, col = r < 3 ? 0 : 2;
        persons->addWidget(personLabels[static_cast<size_t>(r)], row, col, Qt::AlignRight);
        persons->addWidget(boxes_[static_cast<size_t>(r)], row, col + 1);
    }
    // The two participle captions sit in grid row 3, directly above the VbGer and VbPP boxes in
    // row 4.
    persons->addWidget(labPastPart, 3, 1);
    persons->addWidget(labPresPart, 3, 3);
    persons->addWidget(VbGer, 4, 1);
    persons->addWidget(VbPP, 4, 3);
    auto* infinitive = new QHBoxLayout;
    infinitive->addWidget(labInf);
    infinitive->addWidget(VbInf, 1);
    infinitive->addWidget(btnSet);
    auto* buttons = new QGridLayout;
    const QList<QPushButton*> row1 = {btnConjCheck, btnConjHint, btnConjShow, btnSkip, btnConjStopAll,
                                      btnConjWizard, btnConjHelp};
    const QList<QPushButton*> row2 = {Button2, btnReSetKnownVb, btnReEnableVb};
    for (int i = 0; i < row1.size(); ++i)
        buttons->addWidget(row1[i], 0, i);
    for (int i = 0; i < row2.size(); ++i)
        buttons->addWidget(row2[i], 1, i);
    // The disable checkbox spans two columns and starts just after the last second-row button.
    buttons->addWidget(ConjDisableCkBox, 1, row2.size(), 1, 2);
    auto* settings = new QFormLayout;
    settings->addRow(QStringLiteral("Side of Card to Conjugate"), cbVbSide);
    settings->addRow(QStringLiteral("Tense for Conjugation"), cbVbTense);
    settings->addRow(QStringLiteral("Times Each Word is Spoken"), cbVbSpeak);
    auto* col = new QVBoxLayout(this);
    col->addWidget(labVbEng);
    col->addLayout(meaning);
    col->addWidget(labVbSpn);
    col->addLayout(persons);
    col->addLayout(infinitive);
    col->addWidget(labRules);
    col->addLayout(buttons);
    col->addLayout(settings);
    col->addStretch();

    connect(btnConjCheck, &QPushButton::clicked, this, &ConjugationPage::btnConjCheckClick);
    connect(btnConjShow, &QPushButton::clicked, this, &ConjugationPage::ShowConjugation);
    connect(btnConjHint, &QPushButton::clicked, this, &ConjugationPage::btnConjHintClick);
    connect(btnSkip, &QPushButton::clicked, this, &ConjugationPage::NewVerbCard);
    connect(btnSet, &QPushButton::clicked, this, &ConjugationPage::SetOwnVerb);
    connect(btnConjStopAll, &QPushButton::clicked, this, &ConjugationPage::SpeakOrStop);
    connect(btnReSetKnownVb, &QPushButton::clicked, this, &ConjugationPage::btnReSetKnownVbClick);
    connect(btnReEnableVb, &QPushButton::clicked, this, &ConjugationPage::btnReEnableVbClick);
    connect(Button2, &QPushButton::clicked, this, [this] { host_.showCardSettings(0); });
    connect(mnuVbSpkEng, &QAction::triggered, this, &ConjugationPage::mnuVbSpkEngClick);
    connect(mnuVbSpkSpn, &QAction::triggered, this, &ConjugationPage::SpeakOrStop);
    connect(mnuVbCheck, &QAction::triggered, this, &ConjugationPage::btnConjCheckClick);
    connect(mnuVbShow, &QAction::triggered, this, &ConjugationPage::ShowConjugation);
    connect(mnuVbSkip, &QAction::triggered, this, &ConjugationPage::NewVerbCard);
    connect(mnuVbHint, &QAction::triggered, this, &ConjugationPage::btnConjHintClick);
    connect(cbVbTense, &QComboBox::currentIndexChanged, this, &ConjugationPage::ConjTenseChange);
    connect(cbVbSide, &QComboBox::currentIndexChanged, this, &ConjugationPage::cbVbSideChange);
    // textChanged also fires when the program sets the text, so ShowConjugation filling in VbInf
    // enables Set as well.
    connect(VbInf, &QLineEdit::textChanged, this, [this] { btnSet->setEnabled(true); });
    // Unchecking the box, including the setChecked(false) calls in this file, also clears the
    // machine's disable request through this connection.
    connect(ConjDisableCkBox, &QCheckBox::toggled, this, [this](bool on) { machine_.setDisableRequested(on); });
    // Each answer box goes through eventFilter for focus, accent keys and double-clicks, and
    // Return in any box runs a check.
    for (QLineEdit* box : boxes_) {
        box->installEventFilter(this);
        connect(box, &QLineEdit::returnPressed, this, &ConjugationPage::btnConjCheckClick);
    }
    VbEng->installEventFilter(this);
}

int ConjugationPage::side() const { return indexOf(cbVbSide); }
// Each side of the conjugation drill has its own history slot, offset from SlotConj by the side
// index.
int ConjugationPage::slot() const { return SlotConj + side(); }

int ConjugationPage::lang() const
{
    const CardStore& st = host_.study().store;
    return side() == 0 ? st.Side1Lang : st.Side2Lang;
}

int ConjugationPage::engineTense() const
{
    const int i = indexOf(cbVbTense);
    // An index outside 0-7, such as -1 when the combo has no current item, falls back to
    // kListTense[0].
    return kListTense[i >= 0 && i < 8 ? i : 0];
}

int ConjugationPage::rowOf(const QObject* box) const
{
    // Linear search of the answer boxes. VbEng and any other object give -1.
    for (int r = 0; r < kConjRows; ++r)
        if (boxes_[static_cast<size_t>(r)] == box)
            return r;
    return -1;
}

bool ConjugationPage::hasCandidates() const { return machine_.hasCandidates(); }

// Use this accessor rather than machine_ wherever the drill's settings matter: it copies the
// host's current settings and overrides the side and tense with what the combos show now.
ConjMachine& ConjugationPage::machine()
{
    machine_.settings = host_.currentSettings();
    machine_.settings.cbVbSide = side();
    machine_.settings.cbVbTense = indexOf(cbVbTense);
    return machine_;
}

void ConjugationPage::readInto(DrillSettings& s) const
{
    s.cbVbSide = indexOf(cbVbSide);
    s.cbVbTense = indexOf(cbVbTense);
    s.cbVbSpeak = indexOf(cbVbSpeak);
}

void ConjugationPage::apply(const DrillSettings& s)
{
    // The blockers stop cbVbSideChange and ConjTenseChange from running while an account's
    // settings are loaded, so no card is drawn or skipped here.
    const QSignalBlocker b1(cbVbSide), b2(cbVbTense), b3(cbVbSpeak);
    setIndex(cbVbSide, s.cbVbSide);
    setIndex(cbVbTense, s.cbVbTense);
    setIndex(cbVbSpeak, s.cbVbSpeak);
    // The side may have changed its language, so the subjunctive item's text is refreshed.
    renameSubjunctiveItem();
}

void ConjugationPage::renameSubjunctiveItem()
{
    const int l = lang();
    // The current index is saved and restored under a signal blocker, so relabelling item 5 never
    // triggers ConjTenseChange.
    const QSignalBlocker block(cbVbTense);
    const int keep = cbVbTense->currentIndex();
    if (l == French || l == Italian || l == Spanish)
        cbVbTense->setItemText(5, QStringLiteral("Impf.  Subj."));
    else
        cbVbTense->setItemText(5, QStringLiteral("Past  Subj."));
    cbVbTense->setCurrentIndex(keep);
}

bool ConjugationPage::conjugate()
{
    // The message box is a local object parented to this page. It is passed so the machine can
    // report to the learner while it conjugates.
    ConjMessageBox box(this);
    return machine().conjugate(&box);
}

void ConjugationPage::showRules()
{
    const ConjResult& expected = machine_.expected();
    // Model changes are only shown for Spanish verbs that have a model number above zero. In every
    // other case the label keeps its text, which SetUpVerb has already cleared.
    if (lang() == Spanish && expected.Model > 0)
        labRules->setText(fromCp(spanishModelChange(expected.Model, engineTense())));
}

void ConjugationPage::drawVerbCard()
{
    // A card marked by the disable checkbox is dropped before the draw. The active lists are
    // rebuilt first, so the draw just below calls machine() again and works from the rebuilt
    // lists.
    ConjMachine& m = machine();
    // A card the learner asked to stop using leaves before the draw.
    if (m.dropDisabledCard()) {
        ConjDisableCkBox->setChecked(false);
        host_.RebuildActiveLists();
        host_.UpdateStatus(false);
    }
    // When no card can be drawn, VbEng keeps whatever SetUpVerb put in it, and the checkbox is
    // disabled because there is no card to stop using.
    if (!machine().drawCard()) {
        ConjDisableCkBox->setEnabled(false);
        return;
    }
    VbEng->setText(fromCp(m.meaning()));
    ConjDisableCkBox->setChecked(false);
    ConjDisableCkBox->setEnabled(true);
}

// Resets any answer speaking, relabels the two language captions, and clears the person and
// participle boxes. With newCard, or when the machine reports the current card invalid, it also
// clears VbInf and VbGer and draws a card. It then re-conjugates and refreshes the clue, which
// rows are asked, and the person labels. Without a new card the typed infinitive is kept, as
// SetOwnVerb and ConjTenseChange require.
void ConjugationPage::SetUpVerb(bool newCard)
{
    Study& st = host_.study();
    const CardStore& store = st.store;
    speaking_ = false;
    speakQueue_.clear();
    btnConjStopAll->setText(QStringLiteral("Speak"));
    // The meaning caption names the other side's language, and the verb caption names the
    // conjugated side's language.
    labVbEng->setText(langText(side() == 0 ? store.Side2Lang : store.Side1Lang));
    labVbSpn->setText(langText(lang()));

    if (machine().currentInvalid())
        newCard = true;

    for (QLineEdit* box : {VbYo, VbTu, VbEl, VbNos, VbVos, VbEls, VbPP})
        box->clear();
    labRules->clear();

    if (newCard) {
        if (!hasCandidates()) {
            VbEng->setText(QString::fromLatin1(kNoCardActive));
            VbGer->setText(QString::fromLatin1(kNoCardAvailable));
        } else {
            VbEng->clear();
            VbGer->clear();
        }
        VbInf->clear();
        drawVerbCard();
    }

    // Old forms are cleared before conjugating, so an unsupported language or a missing verb
    // leaves no stale expected forms for the labels below.
    machine_.clearExpected();
    if (machine().supported()) {
        if (hasVerb())
            conjugate();
    } else {
        VbYo->setText(QStringLiteral(" ") + langText(lang()) + QStringLiteral(" is Not Supported"));
    }

    labClue->clear();
    if (current() >= 0) {
        const CardRecord& c = store.Cards[static_cast<size_t>(current())];
        // A clue counts as present only when its first byte is above a space. A clue that is empty
        // or starts with a blank shows nothing.
        if (static_cast<unsigned char>(c.Clue[0]) > ' ')
            labClue->setText(QStringLiteral("Clue: ") + fromField(c.Clue));
    }

    // Only rows 0, 2 and 5 are enabled or greyed from machine().asked(r) here. Every other box
    // keeps its enabled state.
    for (int r : {0, 2, 5})
        setAsked(boxes_[static_cast<size_t>(r)], machine().asked(r));

    static constexpr const char* kEnglish[6] = {"I", "you", "he", "we", "you", "they"};
    const std::array<QLabel*, 6> labels = {labYo, labTu, labEl, labNos, labVos, labEllos};
    for (int r = 0; r < 6; ++r) {
        const std::string_view phrase = expected().phrase(r), form = expected().form(r);
        QString text;
        // The pronoun shown beside a row is the phrase with the form's length cut from its end.
        // For example, if phrase "yo hablo" (8) has form "hablo" (5), the label becomes "yo ".
        // English falls back to the fixed pronouns, and other languages get an empty label.
        if (phrase.size() > form.size())
            text = fromCp(phrase.substr(0, phrase.size() - form.size()));
        else if (lang() == English)
            text = QString::fromLatin1(kEnglish[r]);
        labels[static_cast<size_t>(r)]->setText(text);
    }

    if (VbInf->isVisible() && VbInf->isEnabled())
        VbInf->setFocus();
}

void ConjugationPage::NewVerbCard()
{
    // skip() reports whether the history changed, and only then is the status bar refreshed.
    if (machine().skip())
        host_.UpdateStatus(false);
    SetUpVerb(true);
}

void ConjugationPage::ShowConjugation()
{
    if (!hasVerb())
        return;
    // The infinitive is written before show() is called, so it is visible even when show() returns
    // false and no forms are filled in.
    VbInf->setText(fromCp(verb()));
    ConjMessageBox messages(this);
    if (!machine().show(&messages))
        return;
    showRules();
    // Only asked rows are filled in, so greyed boxes stay empty.
    for (int r = 0; r < kConjRows; ++r)
        if (machine_.asked(r))
            boxes_[static_cast<size_t>(r)]->setText(fromCp(expected().form(r)));
    VbInf->setFocus();
}

void ConjugationPage::SetOwnVerb()
{
    // The typed infinitive becomes the verb. No card stands behind it, so the disable checkbox is
    // unchecked and locked, and SetUpVerb(false) keeps the typed text instead of drawing a card.
    const bool found = machine().setOwnVerb(toCp(VbInf->text()));
    ConjDisableCkBox->setChecked(false);
    ConjDisableCkBox->setEnabled(false);
    SetUpVerb(false);
    VbGer->clear();
    if (found)
        VbEng->setText(fromCp(meaning()));
    else
        VbEng->setText(QString::fromLatin1(kNoTranslationFound.data(), qsizetype(kNoTranslationFound.size())));
}

// Collects the typed forms and lets the machine judge them. If corrections are needed, it runs the
// error dialog for the learner's verdict, then settles the try. After a recorded success it either
// takes a new card or starts speaking the answers.
int ConjugationPage::CheckConjAnswers()
{
    ConjMachine& m = machine();
    std::array<std::string, kConjRows> typed;
    for (int r = 0; r < kConjRows; ++r) {
        QLineEdit* box = boxes_[static_cast<size_t>(r)];
        // Rows that are not asked stay empty strings, so the machine can tell them apart from
        // wrong answers.
        if (box->isEnabled()) // greyed rows are not asked
            typed[static_cast<size_t>(r)] = toCp(box->text());
    }
    ConjMessageBox messages(this);
    const ConjMachine::Check check = m.check(typed, &messages);
    // Nothing to judge returns Accepted with no other effect. An Empty check moves on to a new
    // card after the rules are shown.
    if (check.status == ConjMachine::CheckStatus::Nothing)
        return static_cast<int>(Verdict::Accepted);
    showRules();
    if (check.status == ConjMachine::CheckStatus::Empty) {
        NewVerbCard();
        return static_cast<int>(Verdict::Accepted);
    }
    const ConjJudgement& j = check.judgement;
    Verdict verdict = Verdict::Accepted;
    bool disable = false;
    if (check.status == ConjMachine::CheckStatus::Corrections) {
        TErrorBox::Content content;
        content.page = PageCJ;
        content.caption = QStringLiteral("Verb Conjugation");
        content.tabs = {QStringLiteral("Singular Forms"), QStringLiteral("Plural Forms"),
                        QStringLiteral("Nominal Forms")};
        content.tab = j.tab;
        for (int r = 0; r < kConjRows; ++r) {
            const auto i = static_cast<size_t>(r);
            // The typed text is cut to kConjRowSize - 1 bytes, the same limit the answer boxes
            // enforce.
            content.typed[i] = fromCp(typed[i].substr(0, kConjRowSize - 1));
            content.expected[i] = fromCp(m.expected().form(r));
            content.judged[i] = j.judged[i];
        }
        TErrorBox* box = &corrections_;
        box->setContent(content);
        // The dialog is placed relative to the main window's position and bottom edge and the
        // host's stretch value.
        box->setPlacement(host_.mainWindow().pos(), host_.mainStretch(), host_.mainWindow().frameGeometry().bottom());
        verdict = verdictOf(dialogs().exec(box));
        disable = box->disableRequested();
    }
    // settle merges the learner's verdict with the dialog's disable request. Without a corrections
    // dialog, the verdict stays Accepted and disable stays false.
    const TryOutcome outcome = m.settle(verdict, disable);
    if (outcome.disable)
        ConjDisableCkBox->setChecked(true);
    // A skipped try returns focus to the last answer box. Moving to a new card is left to
    // btnConjCheckClick.
    if (outcome.verdict == Verdict::Skipped) {
        if (hintTarget_)
            hintTarget_->setFocus();
        return static_cast<int>(Verdict::Skipped);
    }
    if (outcome.recordNow) {
        host_.UpdateStatus(false);
        host_.Rewards(slot(), true);
        // With speaking set to "None" (index 0), the next card comes at once. Otherwise the next
        // card comes after speakNextAnswer has gone through the queue.
        if (indexOf(cbVbSpeak) == 0)
            SetUpVerb(true);
        else
            startSpeakingAnswers(j.judged);
    }
    return static_cast<int>(outcome.verdict);
}

void ConjugationPage::btnConjCheckClick()
{
    const int result = CheckConjAnswers();
    // A pending disable request also moves on, so drawVerbCard drops the marked card during that
    // draw.
    if (machine_.disableRequested() || result == static_cast<int>(Verdict::Skipped))
        NewVerbCard();
}

void ConjugationPage::startSpeakingAnswers(const std::array<bool, kConjRows>& filled)
{
    speaking_ = true;
    btnConjStopAll->setText(QStringLiteral("Stop"));
    const AssistantSlot& a = host_.assistants().slot(side());
    // Speech already running on this side's assistant is stopped before the queue starts.
    if (agentLoaded(a.state))
        host_.assistants().stop(side());

    // The machine chooses which answers to speak from the rows it judged, and pairs each form with
    // a translation.
    speakQueue_ = machine().answersToSpeak(filled);
    speakNextAnswer();
}

// Pops queued forms until one actually issues a speech request, which shows as a change in
// lastSpeakRequest. It then returns and waits for onRequestComplete to call it again. Entries that
// produce no request are passed over in the same loop.
void ConjugationPage::speakNextAnswer()
{
    const CardStore& store = host_.study().store;
    while (speaking_ && !speakQueue_.empty()) {
        const auto [form, note] = speakQueue_.front();
        speakQueue_.erase(speakQueue_.begin());
        const long before = host_.assistants().lastSpeakRequest();
        host_.assistants().SpeakCard(side(), side() == 0 ? store.Side1Lang : store.Side2Lang, indexOf(cbVbSpeak), form,
                                     note, false, false);
        if (host_.assistants().lastSpeakRequest() != before)
            return; // the next form follows when this one is finished
    }
    // stopSpeaking clears speaking_, which means a stopped queue never reaches this automatic new
    // card.
    if (speaking_) {
        // Everything is said: on to the next verb.
        speaking_ = false;
        btnConjStopAll->setText(QStringLiteral("Speak"));
        NewVerbCard();
    }
}

void ConjugationPage::onRequestComplete(long requestId)
{
    // Only the completion of the newest request continues the queue. Completions of older or
    // unrelated requests are ignored.
    if (speaking_ && requestId == host_.assistants().lastSpeakRequest())
        speakNextAnswer();
}

void ConjugationPage::stopSpeaking()
{
    const AssistantSlot& a = host_.assistants().slot(side());
    // This checks whether the agent is on screen, while startSpeakingAnswers checks whether it is
    // loaded before stopping it.
    if (agentOnScreen(a.state))
        host_.assistants().stop(side());
    speaking_ = false;
    speakQueue_.clear();
    btnConjStopAll->setText(QStringLiteral("Speak"));
}

void ConjugationPage::SpeakOrStop()
{
    // While answers are being spoken, the button acts as Stop and then skips to the next card.
    if (speaking_) {
        stopSpeaking();
        NewVerbCard();
        return;
    }
    const int times = indexOf(cbVbSpeak);
    // Nothing is spoken when the speak count is "None", when there are no candidates, or when no
    // box has had focus yet.
    if (times < 1 || !hasCandidates() || !hintTarget_)
        return;
    // The row comes from the focused box's tag. VbInf, with tag 2008, speaks expected form 8.
    const int row = hintTarget_->property("Tag").toInt() - kFirstTag;
    if (row < 0 || row >= kConjRows)
        return;
    const std::string text(expected().form(row));
    if (text.empty())
        return;
    host_.assistants().SpeakCard(side(), lang(), times, text, {}, true, true);
}

void ConjugationPage::otherSideSpeak(const std::string& text)
{
    const int other = 1 - side();
    AssistantSlot& a = host_.assistants().slot(other);
    // An agent that is loaded but hidden is marked wanted, restored and moved to the main window.
    // The text is not spoken on this call.
    if (agentLoaded(a.state) && !agentOnScreen(a.state)) {
        a.state |= AgentWanted;
        host_.assistants().AgentsRestore();
        host_.assistants().AgentsToMainWindow();
        return;
    }
    const CardStore& st = host_.study().store;
    // The text is spoken in the other side's language, because VbEng holds the translation side.
    host_.assistants().AgentSpeak(other, other == 0 ? st.Side1Lang : st.Side2Lang, text);
}

void ConjugationPage::mnuVbSpkEngClick() { otherSideSpeak(toCp(VbEng->text())); }

void ConjugationPage::btnConjHintClick()
{
    // Greyed boxes take no hints. The machine returns no result when it has nothing to give, and
    // in that case the box is left unchanged.
    if (!hintTarget_ || !hintTarget_->isEnabled())
        return;
    const int row = hintTarget_->property("Tag").toInt() - kFirstTag;
    const std::optional<HintResult> h = machine().hint(row, toCp(hintTarget_->text()));
    if (!h)
        return;
    hintTarget_->setText(fromCp(h->text));
    // The caret goes where the machine says, normally just after the letter it solved.
    hintTarget_->setCursorPosition(static_cast<int>(h->caret));
    showRules();
    hintTarget_->setFocus();
}

void ConjugationPage::ConjTenseChange()
{
    if (machine().tenseChanged())
        host_.UpdateStatus(false);
    // The card is kept and re-conjugated in the new tense, so the status is refreshed again
    // afterwards, whether or not tenseChanged reported a change.
    SetUpVerb(false);
    host_.UpdateStatus(false);
    if (cbVbTense->isVisible())
        cbVbTense->setFocus();
}

void ConjugationPage::cbVbSideChange()
{
    // The steps run in order: relabel for the new side's language, rebuild that side's candidate
    // lists, draw a card from them, then update the language names.
    renameSubjunctiveItem();
    host_.RebuildActiveLists();
    host_.UpdateStatus(false);
    NewVerbCard();
    host_.ApplyLanguageNames();
}

void ConjugationPage::btnReSetKnownVbClick()
{
    host_.askResetKnown(this, slot());
}

void ConjugationPage::btnReEnableVbClick()
{
    host_.askReenableSlot(this, slot());
}

void ConjugationPage::resetCard()
{
    // Speaking state is dropped together with the machine's card, so a completion that arrives
    // later cannot continue an old queue.
    machine_.resetCard();
    speaking_ = false;
    speakQueue_.clear();
    btnConjStopAll->setText(QStringLiteral("Speak"));
}

void ConjugationPage::ValidateCurrentCard()
{
    if (machine().needsNewCard())
        SetUpVerb(true);
}

void ConjugationPage::candidatesRebuilt()
{
    renameSubjunctiveItem();
    const Study& st = host_.study();
    // With no candidates, or a current index outside the card store, every box including VbInf and
    // VbGer is cleared. Otherwise VbEng shows the card's other side again, taken straight from the
    // store.
    if (!hasCandidates() || current() < 0 || current() >= st.store.cardCount()) {
        VbEng->setText(QString::fromLatin1(kNoCardRebuilt));
        for (QLineEdit* box : {VbYo, VbTu, VbEl, VbNos, VbVos, VbEls, VbPP, VbInf, VbGer})
            box->clear();
    } else {
        const CardRecord& c = st.store.Cards[static_cast<size_t>(current())];
        VbEng->setText(fromField(side() == 0 ? c.Side2 : c.Side1));
    }
}

bool ConjugationPage::AccentCh(QObject* box, QEvent* event)
{
    // Escape on key-up takes a new card; everything else is accent entry.
    if (event->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        NewVerbCard();
        return true;
    }
    // For any other key event, the accent helper returns whether it consumed the event.
    return typeAccentKey(qobject_cast<QLineEdit*>(box), event);
}

bool ConjugationPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == VbEng) {
        // A double-click on the meaning speaks it in the other side's language. The event still
        // goes on to the base class.
        if (event->type() == QEvent::MouseButtonDblClick)
            mnuVbSpkEngClick();
        return QWidget::eventFilter(watched, event);
    }
    if (rowOf(watched) >= 0) {
        // The gate swallows events it does not admit before they reach the switch below.
        if (!keyUps_.admits(watched, event))
            return true; // a key that went down elsewhere, say in a dialog it closed
        switch (event->type()) {
        // Focus marks the box as the target for hints and for Speak.
        case QEvent::FocusIn: hintTarget_ = static_cast<QLineEdit*>(watched); break;
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
        case QEvent::KeyRelease: return AccentCh(watched, event);
        case QEvent::MouseButtonDblClick: SpeakOrStop(); break;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace ql
