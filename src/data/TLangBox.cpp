/*
 * Dialog for choosing which of the five languages each card side holds. Each side has its own
 * exclusive radio group. Checking a button relabels that side's caption and refills both read-only
 * sample boxes, with the first candidate card, the first card, or a built-in phrase. On show the
 * buttons are set from the store. Accept writes both languages into the store, updates the
 * assistants and language names, rebuilds the sort keys and re-sorts the cards, rebuilds the
 * candidate lists, and marks the card file changed when a language differs. Cancel only rejects.
 */
#include "data/TLangBox.h"

#include "data/StudyHost.h"
#include "platform/Random.h"
#include "platform/Text.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ql {

QString samplePhrase(int lang)
{
    // Any value other than the four named cases, Spanish and out-of-range values included, gives
    // the Spanish phrase.
    switch (lang) {
    case English: return QStringLiteral("to shop at the market");
    case French: return QString::fromUtf8("faire le march\u00e9");
    case German: return QStringLiteral("auf dem Markt einkaufen");
    case Italian: return QStringLiteral("fare la spesa al mercato");
    default: return QStringLiteral("hacer las compras");
    }
}

TLangBox::TLangBox(StudyHost& host) : QDialog(&host.mainWindow()), host_(host)
{
    setObjectName(QStringLiteral("LangBox"));
    setWindowTitle(QStringLiteral("Set Language Captions"));
    setModal(true);
    resize(322, 391);

    // Object names join a prefix and a suffix, for example "rbEng" + "Side0" = "rbEngSide0". Each
    // button's id in its group is its language index i.
    const char* const prefixes[kLangCount] = {"rbEng", "rbFrn", "rbGer", "rbItn", "rbSpn"};
    auto group = [&](const QString& title, std::array<QRadioButton*, 5>& buttons, const char* suffix) {
        auto* box = new QGroupBox(title, this);
        auto* col = new QVBoxLayout(box);
        // Each side's group is exclusive only within its own box, so the two sides are chosen
        // independently.
        auto* exclusive = new QButtonGroup(box);
        for (int i = 0; i < kLangCount; ++i) {
            auto* rb = new QRadioButton(QString::fromLatin1(langName(i).data()), box);
            rb->setObjectName(QLatin1String(prefixes[i]) + QLatin1String(suffix));
            exclusive->addButton(rb, i);
            col->addWidget(rb);
            buttons[static_cast<size_t>(i)] = rb;
        }
        return box;
    };
    QGroupBox* side0 = group(QStringLiteral(" 1st Side of Card "), rbSide0, "Side0");
    QGroupBox* side1 = group(QStringLiteral(" 2nd Side of Card "), rbSide1, "Side1");
    // Only the button being checked reacts. Without the `on` test, the button going off would
    // relabel the caption a second time.
    for (QRadioButton* rb : rbSide0)
        connect(rb, &QRadioButton::toggled, this, [this](bool on) { if (on) SetSide0Label(); });
    for (QRadioButton* rb : rbSide1)
        connect(rb, &QRadioButton::toggled, this, [this](bool on) { if (on) SetSide1Label(); });

    auto* samples = new QGroupBox(QStringLiteral(" Sample Display Lines "), this);
    auto* sampleCol = new QVBoxLayout(samples);
    labSide1 = new QLabel(QStringLiteral("1st Side of Card"), samples);
    labSide1->setObjectName(QStringLiteral("labSide1"));
    labSide2 = new QLabel(QStringLiteral("2nd Side of Card"), samples);
    labSide2->setObjectName(QStringLiteral("labSide2"));
    auto sampleBox = [samples](const char* name) {
        auto* e = new QLineEdit(samples);
        e->setObjectName(QLatin1String(name));
        e->setReadOnly(true);
        // setText cuts a longer card text to 30 characters in the box.
        e->setMaxLength(30);
        e->setStyleSheet(QStringLiteral("QLineEdit { background: #fff9c4; }"));
        return e;
    };
    Side1 = sampleBox("Side1");
    Side2 = sampleBox("Side2");
    sampleCol->addWidget(labSide1);
    sampleCol->addWidget(Side1);
    sampleCol->addWidget(labSide2);
    sampleCol->addWidget(Side2);

    auto* instructions = new QGroupBox(QStringLiteral(" Instructions "), this);
    auto* instrCol = new QVBoxLayout(instructions);
    instrCol->addWidget(new QLabel(QStringLiteral(" These settings do not change the language of the cards.\n"
                                                  "They change the captions shown above the yellow boxes. \n"
                                                  "    Change the captions to match the languages shown."),
                                   instructions));
    auto* warning = new QLabel(QStringLiteral("Words will be pronounced incorrectly and the language names\n"
                                              "displayed will be wrong if incorrect settings are made here."),
                               this);

    btnAccept = new QPushButton(QStringLiteral("&Accept"), this);
    btnAccept->setObjectName(QStringLiteral("btnAccept"));
    btnAccept->setToolTip(QStringLiteral("Keep Changes and Close Window"));
    btnAccept->setStatusTip(QStringLiteral("Apply Changes"));
    btnAccept->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setToolTip(QStringLiteral("Cancel Changes and Close Window"));
    btnCancel->setStatusTip(QStringLiteral("Cancel Changes"));
    btnHelp = new QPushButton(QStringLiteral("&Help"), this);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    btnHelp->setEnabled(false); // the User's Guide is not part of the program yet
    connect(btnAccept, &QPushButton::clicked, this, &TLangBox::btnAcceptClick);
    // Cancel leaves the store as it was. The next show resets the buttons from the store through
    // FormShow.
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* sides = new QHBoxLayout;
    sides->addWidget(side0);
    sides->addWidget(side1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnAccept);
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnHelp);
    auto* col = new QVBoxLayout(this);
    col->addLayout(sides);
    col->addWidget(samples);
    col->addWidget(instructions);
    col->addWidget(warning);
    col->addLayout(buttons);

    // Created at start-up: side 1 starts in the program's default language.
    host_.study().store.Side1Lang = host_.study().ProgramLang;
}

void TLangBox::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Placement comes after the base class has handled the show, and before the buttons and
    // samples are filled.
    host_.AgentsBesideDialog(this);
    FormShow();
}

void TLangBox::FormShow()
{
    const CardStore& st = host_.study().store;
    // A language outside the valid range selects button 0. Setting an already checked button emits
    // no toggled signal, so both labels are also set explicitly below.
    rbSide0[static_cast<size_t>(isLang(st.Side1Lang) ? st.Side1Lang : 0)]->setChecked(true);
    rbSide1[static_cast<size_t>(isLang(st.Side2Lang) ? st.Side2Lang : 0)]->setChecked(true);
    SetSide0Label();
    SetSide1Label();
}

int TLangBox::checkedLang(int side) const
{
    const auto& group = side == 0 ? rbSide0 : rbSide1;
    for (int i = 0; i < kLangCount; ++i)
        if (group[static_cast<size_t>(i)]->isChecked())
            return i;
    // When a side has no checked button, side 0 reads as Spanish and side 1 as English.
    return side == 0 ? Spanish : English;
}

void TLangBox::SetSide0Label()
{
    labSide1->setText(QString::fromLatin1(langName(checkedLang(0)).data()) + QStringLiteral(" Side of Card"));
    fillSamples();
}

void TLangBox::SetSide1Label()
{
    labSide2->setText(QString::fromLatin1(langName(checkedLang(1)).data()) + QStringLiteral(" Side of Card"));
    fillSamples();
}

void TLangBox::fillSamples()
{
    const Study& st = host_.study();
    // Samples come from the first index of active.all, otherwise card 0, otherwise -1 for an empty
    // store. Only in the last case do the samples follow the radio choice, through samplePhrase.
    int card = -1;
    if (!st.active.all.empty())
        card = st.active.all.front();
    else if (!st.store.Cards.empty())
        card = 0;
    // The range check keeps a candidate index that points past the card table from being read.
    if (card >= 0 && card < st.store.cardCount()) {
        const CardRecord& c = st.store.Cards[static_cast<size_t>(card)];
        Side1->setText(fromField(c.Side1));
        Side2->setText(fromField(c.Side2));
    } else {
        Side1->setText(samplePhrase(checkedLang(0)));
        Side2->setText(samplePhrase(checkedLang(1)));
    }
}

void TLangBox::btnAcceptClick()
{
    Study& st = host_.study();
    const int side1 = checkedLang(0);
    const int side2 = checkedLang(1);
    // `changed` compares against the store before it is overwritten.
    const bool changed = side1 != st.store.Side1Lang || side2 != st.store.Side2Lang;
    st.store.Side1Lang = side1;
    st.store.Side2Lang = side2;
    // These calls run once the store holds the new languages.
    host_.SetAssistantLanguages();
    host_.ApplyLanguageNames();
    // Sort keys depend on the side's language because leading articles are skipped. With Spanish,
    // "la casa" keys from "casa"; with English, "la " stays in the key. Cards with CardNo 0 get a
    // new random tail on every rebuild.
    rebuildSortKeys(st.store, randomSource());
    sortBySide1(st.store.Cards);
    // The table order changed under the drills' candidate lists.
    host_.RebuildActiveLists();
    // `false` keeps the question counters.
    host_.UpdateStatus(false);
    // The languages live in the file header: a change must reach the file.
    if (changed)
        st.store.CardsDirty = true;
    accept();
}

} // namespace ql
