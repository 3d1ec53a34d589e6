/*
 * Builds the modal two-tab "Card Settings" dialog. The Known Cards tab holds three bounded spin
 * boxes. The Conjugations tab holds an eight-item tense list and nine form check boxes. apply
 * copies a DrillSettings into the controls and readInto copies them back; both clamp to the same
 * ranges. The front language set by setFrontLanguage decides the caption of the subjunctive item
 * and which person boxes are usable for the imperative. cbUpTenseChange recomputes that state and
 * runs on activation, language change, apply, tab change and every tense selection. Close runs
 * onClose and then accepts the dialog.
 */
#include "drills/TSetBox.h"

#include "conjugation/Conjugate.h"
#include "data/Lang.h"
#include "speech/Assistants.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace ql {

namespace {

// The two 5s count in different systems. kImperative is an engine tense as returned by
// engineTense, while kSubjunctiveItem is a position in cbUpTense, where the imperative sits at
// position 7.
constexpr int kImperative = 5; // engine tense
constexpr int kSubjunctiveItem = 5;

// The text before the first '|' becomes the tooltip and the text after the last '|' becomes the
// status tip. For example, "Close This Window and Save Changes|Close Window" splits into those two
// parts. A hint without '|' is used whole for both.
void setHint(QWidget* w, const QString& hint)
{
    w->setToolTip(hint.section(QLatin1Char('|'), 0, 0));
    w->setStatusTip(hint.section(QLatin1Char('|'), -1));
}

QLabel* text(const QString& s, QWidget* parent)
{
    auto* l = new QLabel(s, parent);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true); // a wider desktop font must not cut the sentences off
    return l;
}

} // namespace

TSetBox::TSetBox(Assistants& assistants, QWidget* parent) : QDialog(parent), assistants_(assistants)
{
    setObjectName(QStringLiteral("SetBox"));
    setWindowTitle(QStringLiteral("Card Settings"));
    setModal(true);
    setFixedSize(332, 326);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));

    // ---- Known Cards
    auto* known = new QWidget;
    known->setObjectName(QStringLiteral("TabSheet1"));
    // Each spin box gets its range and start value here. The ranges are repeated in apply's
    // clamps, so a change to one must be matched in the other.
    auto updown = [known](const char* name, const char* edit, int lo, int hi, int value) {
        auto* ud = new QSpinBox(known);
        ud->setObjectName(QLatin1String(name));
        ud->setRange(lo, hi);
        ud->setValue(value);
        ud->setFixedWidth(48);
        setHint(ud, QStringLiteral("Click to Increase or Decrease"));
        // Names the spin box's inner line edit so it can be found by name. If no inner editor is
        // found, the naming is skipped.
        if (auto* e = ud->findChild<QLineEdit*>())
            e->setObjectName(QLatin1String(edit));
        return ud;
    };
    UpDownTry = updown("UpDownTry", "Tried", 3, 16, 5);
    UpDownCor = updown("UpDownCor", "Cor", 3, 16, 4);
    UpDownRate = updown("UpDownRate", "Rate", 0, 25, 10);
    labTry = text(QStringLiteral("Number of times card\nmust be attempted."), known);
    labTry->setObjectName(QStringLiteral("labTry"));
    labCor = text(QStringLiteral("Number of times card is\nentered correctly."), known);
    labCor->setObjectName(QStringLiteral("labCor"));
    labRate = text(QStringLiteral("Percent of cards from Known List. \nIncrease to test known more often"), known);
    labRate->setObjectName(QStringLiteral("labRate"));

    auto* numbers = new QGridLayout;
    numbers->setHorizontalSpacing(10);
    numbers->setVerticalSpacing(4);
    numbers->setContentsMargins(12, 0, 0, 0);
    numbers->addWidget(UpDownTry, 0, 0);
    numbers->addWidget(labTry, 0, 1);
    numbers->addWidget(UpDownCor, 1, 0);
    numbers->addWidget(labCor, 1, 1);
    numbers->addWidget(UpDownRate, 2, 0);
    numbers->addWidget(labRate, 2, 1);
    numbers->setColumnStretch(1, 1);

    auto* knownCol = new QVBoxLayout(known);
    knownCol->setContentsMargins(6, 6, 4, 6);
    knownCol->setSpacing(0);
    knownCol->addWidget(text(QStringLiteral("Set to specify how a card gets into the Known List."), known));
    knownCol->addWidget(text(QStringLiteral("Cards in the Known List are tested less frequently."), known));
    knownCol->addSpacing(6);
    knownCol->addWidget(text(QStringLiteral("These settings are used by:   Conjugation Cards"), known));
    knownCol->addWidget(text(QStringLiteral("UnScramble,  PopUp Cards,  Flash Cards."), known));
    knownCol->addSpacing(8);
    knownCol->addLayout(numbers);
    knownCol->addStretch(1);
    knownCol->addWidget(text(QStringLiteral("View \"Progress Report\" in the \"Users\" menu"), known));
    knownCol->addWidget(text(QStringLiteral("to see what cards are in the \"Known List\"."), known));

    // ---- Conjugations
    auto* conj = new QWidget;
    conj->setObjectName(QStringLiteral("TabSheet2"));
    cbUpTense = new QComboBox(conj);
    cbUpTense->setObjectName(QStringLiteral("cbUpTense"));
    cbUpTense->addItems({QStringLiteral("Present"), QStringLiteral("Imperfect"), QStringLiteral("Preterite"),
                         QStringLiteral("Future"), QStringLiteral("Pres. Subj."), QStringLiteral("Impf.  Subj."),
                         QStringLiteral("Conditional"), QStringLiteral("Imperative")});
    cbUpTense->setCurrentIndex(0);
    setHint(cbUpTense, QStringLiteral("Tense For Conjugation"));
    auto* tenseLabel = text(QStringLiteral("Verb Tense"), conj);
    tenseLabel->setBuddy(cbUpTense);

    // The caption, the object name and an integer "tag" dynamic property are set on each box. The
    // tags are not read in this file.
    auto check = [](const char* name, const QString& caption, int tag, QWidget* parent) {
        auto* cb = new QCheckBox(caption, parent);
        cb->setObjectName(QLatin1String(name));
        cb->setProperty("tag", tag);
        return cb;
    };
    auto* nominal = new QWidget(conj);
    cbUpInf = check("cbUpInf", QStringLiteral("Infinitive"), 2009, nominal);
    cbUpPrPart = check("cbUpPrPart", QStringLiteral("Pres. Participle"), 2010, nominal);
    cbUpPsPart = check("cbUpPsPart", QStringLiteral("Past Participle"), 2011, nominal);
    auto* nominalCol = new QVBoxLayout(nominal);
    nominalCol->setContentsMargins(0, 8, 0, 0);
    nominalCol->addWidget(cbUpInf);
    nominalCol->addWidget(cbUpPrPart);
    nominalCol->addWidget(cbUpPsPart);
    nominalCol->addStretch(1);

    auto* singular = new QGroupBox(QStringLiteral("Singular"), conj);
    singular->setObjectName(QStringLiteral("grpSingular"));
    cbUp1sing = check("cbUp1sing", QStringLiteral("1st"), 2012, singular);
    cbUp2sing = check("cbUp2sing", QStringLiteral("2nd"), 2013, singular);
    cbUp3sing = check("cbUp3sing", QStringLiteral("3rd"), 2014, singular);
    auto* singularCol = new QVBoxLayout(singular);
    singularCol->setContentsMargins(6, 2, 4, 2);
    singularCol->addWidget(cbUp1sing);
    singularCol->addWidget(cbUp2sing);
    singularCol->addWidget(cbUp3sing);

    auto* plural = new QGroupBox(QStringLiteral("Plural"), conj);
    plural->setObjectName(QStringLiteral("grpPlural"));
    cbUp1plur = check("cbUp1plur", QStringLiteral("1st"), 2015, plural);
    cbUp2plur = check("cbUp2plur", QStringLiteral("2nd"), 2016, plural);
    cbUp3plur = check("cbUp3plur", QStringLiteral("3rd"), 2017, plural);
    auto* pluralCol = new QVBoxLayout(plural);
    pluralCol->setContentsMargins(6, 2, 4, 2);
    pluralCol->addWidget(cbUp1plur);
    pluralCol->addWidget(cbUp2plur);
    pluralCol->addWidget(cbUp3plur);

    auto* tenseRow = new QHBoxLayout;
    tenseRow->addWidget(tenseLabel);
    tenseRow->addWidget(cbUpTense, 1);
    tenseRow->addStretch(1);
    auto* boxes = new QHBoxLayout;
    boxes->setSpacing(6);
    boxes->addWidget(nominal);
    boxes->addWidget(singular);
    boxes->addWidget(plural);

    auto* conjCol = new QVBoxLayout(conj);
    conjCol->setContentsMargins(6, 6, 4, 6);
    conjCol->setSpacing(0);
    conjCol->addWidget(text(QStringLiteral("Set to specify how infinitives will be conjugated."), conj));
    conjCol->addWidget(text(QStringLiteral("Spanish, French and English Infinitives"), conj));
    conjCol->addSpacing(6);
    conjCol->addWidget(text(QStringLiteral("These settings are used by:"), conj));
    conjCol->addWidget(text(QStringLiteral("PopUp Flash Cards  and   Flash Cards."), conj));
    conjCol->addSpacing(8);
    conjCol->addLayout(tenseRow);
    conjCol->addSpacing(6);
    conjCol->addLayout(boxes);
    conjCol->addStretch(1);

    PageControl1->addTab(known, QStringLiteral("Known Cards"));
    PageControl1->addTab(conj, QStringLiteral("Conjugations"));

    // ---- buttons
    auto button = [this](const char* name, const QString& caption, const QString& hint) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        setHint(b, hint);
        return b;
    };
    btnClose = button("btnClose", QStringLiteral("&Close"), QStringLiteral("Close This Window and Save Changes|Close Window"));
    btnClose->setDefault(true);
    btnHelp = button("btnHelp", QStringLiteral("&Help"), QStringLiteral("Show User's Guide"));
    btnHelp->setEnabled(false); // the User's Guide is not part of the program yet
    btnWizard = button("btnWizard", QStringLiteral("&Wizard 1"), QStringLiteral("Start Wizard Help Tour"));
    btnWizard->setEnabled(false); // guided tours are not part of the program yet
    connect(btnClose, &QPushButton::clicked, this, &TSetBox::btnCloseClick);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnClose);
    buttons->addWidget(btnHelp);
    buttons->addWidget(btnWizard);

    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(8, 8, 8, 8);
    col->setSpacing(8);
    col->addWidget(PageControl1, 1);
    col->addLayout(buttons);

    // Every tense selection refreshes the person boxes, including changes made by apply and
    // nameTenses.
    connect(cbUpTense, &QComboBox::currentIndexChanged, this, [this](int) { cbUpTenseChange(); });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int) { PageControl1Change(); });
}

void TSetBox::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

// setItemText leaves the selection alone. Reapplying the same index emits no currentIndexChanged,
// so relabelling does not rerun cbUpTenseChange by itself, which is why its callers call it
// explicitly.
void TSetBox::nameTenses()
{
    const int remembered = cbUpTense->currentIndex();
    // English and German name item 5 "Past Subj.". Every other front language keeps "Impf. Subj.".
    const bool past = SetBoxLang == English || SetBoxLang == German;
    cbUpTense->setItemText(kSubjunctiveItem, past ? QStringLiteral("Past  Subj.") : QStringLiteral("Impf.  Subj."));
    cbUpTense->setCurrentIndex(remembered);
}

// Runs from showEvent after the base class has shown the dialog. The caption is renamed first so
// that cbUpTenseChange and the tab refresh work on the current language. PageControl1Change runs
// cbUpTenseChange a second time, which is harmless because it only sets states.
void TSetBox::FormActivate()
{
    nameTenses();
    cbUpTenseChange();
    assistants_.AgentsBesideDialog(this);
    PageControl1Change();
}

void TSetBox::setFrontLanguage(int lang)
{
    // Any value isLang rejects falls back to Spanish. nameTenses and cbUpTenseChange then
    // re-derive the subjunctive caption and the imperative boxes for the new language.
    SetBoxLang = isLang(lang) ? lang : Spanish;
    nameTenses();
    cbUpTenseChange();
}

int TSetBox::engineTense() const
{
    // currentIndex is -1 when nothing is selected. The clamp turns that into 0 and keeps the
    // kListTense lookup inside its eight positions.
    const int p = std::clamp(cbUpTense->currentIndex(), 0, 7);
    return kListTense[p];
}

std::array<QCheckBox*, 9> TSetBox::formBoxes() const
{
    return {cbUp1sing, cbUp2sing, cbUp3sing, cbUp1plur, cbUp2plur, cbUp3plur, cbUpPsPart, cbUpPrPart, cbUpInf};
}

// Each call first restores the plain state: "1st" caption and all three boxes enabled. Leaving the
// imperative, or switching language, therefore undoes an earlier change. Only the imperative goes
// on from here.
void TSetBox::cbUpTenseChange()
{
    cbUp1sing->setText(QStringLiteral("1st"));
    cbUp1sing->setEnabled(true);
    cbUp3sing->setEnabled(true);
    cbUp3plur->setEnabled(true);
    if (engineTense() != kImperative)
        return;
    if (SetBoxLang != Spanish) {
        // No imperative for these persons; the choices stay as they were.
        cbUp1sing->setEnabled(false);
        cbUp3sing->setEnabled(false);
        cbUp3plur->setEnabled(false);
    } else {
        // In Spanish all boxes stay enabled and only the first singular box is relabelled. For
        // example, choosing Imperative (position 7) with a Spanish front side shows "2nd no"
        // there.
        cbUp1sing->setText(QStringLiteral("2nd no"));
    }
}

// Changing tabs stops any running tour and renames the wizard button after the page: index 0 gives
// "Wizard 1", any other page "Wizard 2".
void TSetBox::PageControl1Change()
{
    assistants_.stopTour();
    cbUpTenseChange();
    btnWizard->setText(PageControl1->currentIndex() == 0 ? QStringLiteral("Wizard 1") : QStringLiteral("Wizard 2"));
}

void TSetBox::btnCloseClick()
{
    if (onClose)
        onClose();
    // accept closes the dialog with the Accepted result, so a caller using exec() sees the close
    // as an acceptance.
    accept();
}

// The tense is stored as its position in cbUpTense, not as an engine tense. apply feeds that
// position straight back.
void TSetBox::readInto(DrillSettings& s) const
{
    s.Try = UpDownTry->value();
    s.Cor = UpDownCor->value();
    s.Rate = UpDownRate->value();
    s.cbUpTense = std::clamp(cbUpTense->currentIndex(), 0, 7);
    s.cbUpInf = cbUpInf->isChecked();
    s.cbUpPsPart = cbUpPsPart->isChecked();
    s.cbUpPrPart = cbUpPrPart->isChecked();
    s.cbUp1sing = cbUp1sing->isChecked();
    s.cbUp2sing = cbUp2sing->isChecked();
    s.cbUp3sing = cbUp3sing->isChecked();
    s.cbUp1plur = cbUp1plur->isChecked();
    s.cbUp2plur = cbUp2plur->isChecked();
    s.cbUp3plur = cbUp3plur->isChecked();
}

void TSetBox::apply(const DrillSettings& s)
{
    // Out-of-range stored numbers are pulled into the spin box ranges. For example, a Try of 20
    // loads as 16 and a Rate of -3 as 0.
    UpDownTry->setValue(std::clamp(s.Try, 3, 16));
    UpDownCor->setValue(std::clamp(s.Cor, 3, 16));
    UpDownRate->setValue(std::clamp(s.Rate, 0, 25));
    // The clamp keeps the combo from being left with no selection. For example, a stored tense of
    // 12 loads as position 7, the Imperative.
    cbUpTense->setCurrentIndex(std::clamp(s.cbUpTense, 0, 7));
    cbUpInf->setChecked(s.cbUpInf);
    cbUpPsPart->setChecked(s.cbUpPsPart);
    cbUpPrPart->setChecked(s.cbUpPrPart);
    cbUp1sing->setChecked(s.cbUp1sing);
    cbUp2sing->setChecked(s.cbUp2sing);
    cbUp3sing->setChecked(s.cbUp3sing);
    cbUp1plur->setChecked(s.cbUp1plur);
    cbUp2plur->setChecked(s.cbUp2plur);
    cbUp3plur->setChecked(s.cbUp3plur);
    // Called explicitly because setCurrentIndex emits no signal when the stored tense equals the
    // current one. This way the person boxes always match the loaded tense and language.
    cbUpTenseChange();
}

} // namespace ql
