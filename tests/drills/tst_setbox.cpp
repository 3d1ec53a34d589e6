// The Card Settings dialog: ranges, settings in and out, tense naming per front
// language, the imperative persons, Close and the wizard caption.
#include "drills/TSetBox.h"

#include "data/Lang.h"
#include "speech/Assistants.h"
#include "support/TestMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

using namespace ql;

// Each private slot runs as one Qt Test case. A slot ending in _data fills the rows that QFETCH
// reads in the slot of the same name without the suffix. Every case builds its own TSetBox on an
// empty Assistants, so no widget state carries over from one case to the next.
class TestSetBox : public QObject {
    Q_OBJECT
private slots:
    void windowAndTexts();
    void designValuesAndRanges();
    void applyClamps_data();
    void applyClamps();
    void roundTrip_data();
    void roundTrip();
    void subjunctiveNaming_data();
    void subjunctiveNaming();
    void imperativePersons_data();
    void imperativePersons();
    void leavingImperativeEnablesAgain();
    void closeRunsOnClose();
    void wizardCaptionFollowsPage();
    void formBoxesInRowOrder();
};

// Checks the fixed captions, tips and size, then shows the dialog and checks that nothing on
// either page is clipped.
void TestSetBox::windowAndTexts()
{
    Assistants assistants; // none loaded: the box only stops tours and moves them
    TSetBox box(assistants, nullptr);
    QCOMPARE(box.windowTitle(), QStringLiteral("Card Settings"));
    // The size must match exactly, because the fit checks further down measure every sheet against
    // this fixed window.
    QCOMPARE(box.size(), QSize(332, 326));
    QCOMPARE(box.PageControl1->count(), 2);
    QCOMPARE(box.PageControl1->tabText(0), QStringLiteral("Known Cards"));
    QCOMPARE(box.PageControl1->tabText(1), QStringLiteral("Conjugations"));
    QCOMPARE(box.btnClose->text(), QStringLiteral("&Close"));
    QCOMPARE(box.btnClose->toolTip(), QStringLiteral("Close This Window and Save Changes"));
    QCOMPARE(box.btnClose->statusTip(), QStringLiteral("Close Window"));
    QCOMPARE(box.btnHelp->text(), QStringLiteral("&Help"));
    QCOMPARE(box.btnHelp->toolTip(), QStringLiteral("Show User's Guide"));
    QCOMPARE(box.btnWizard->text(), QStringLiteral("&Wizard 1"));
    QCOMPARE(box.btnWizard->toolTip(), QStringLiteral("Start Wizard Help Tour"));
    QCOMPARE(box.UpDownTry->toolTip(), QStringLiteral("Click to Increase or Decrease"));
    QCOMPARE(box.labTry->text(), QStringLiteral("Number of times card\nmust be attempted."));
    QCOMPARE(box.labCor->text(), QStringLiteral("Number of times card is\nentered correctly."));
    QCOMPARE(box.labRate->text(), QStringLiteral("Percent of cards from Known List. \nIncrease to test known more often"));
    QCOMPARE(box.cbUpTense->toolTip(), QStringLiteral("Tense For Conjugation"));

    // Label texts are gathered from every child QLabel on both pages, so the captions below are
    // checked only for presence, not for page, position or object name.
    QStringList labels;
    for (QLabel* l : box.findChildren<QLabel*>())
        labels << l->text();
    // Each expected caption doubles as the failure message, so a missing or reworded label names
    // itself. The runs of spaces inside the texts are part of what must match.
    for (const char* t : {"Set to specify how a card gets into the Known List.",
                          "Cards in the Known List are tested less frequently.",
                          "These settings are used by:   Conjugation Cards", "UnScramble,  PopUp Cards,  Flash Cards.",
                          "View \"Progress Report\" in the \"Users\" menu",
                          "to see what cards are in the \"Known List\".",
                          "Set to specify how infinitives will be conjugated.", "Spanish, French and English Infinitives",
                          "These settings are used by:", "PopUp Flash Cards  and   Flash Cards.", "Verb Tense"})
        QVERIFY2(labels.contains(QString::fromUtf8(t)), t);

    // Index order matters, because later cases select tenses by index: 5 is the item renamed per
    // front language and 7 is the imperative.
    const QStringList items{"Present", "Imperfect", "Preterite", "Future", "Pres. Subj.", "Impf.  Subj.",
                            "Conditional", "Imperative"};
    QCOMPARE(box.cbUpTense->count(), 8);
    for (int i = 0; i < 8; ++i)
        QCOMPARE(box.cbUpTense->itemText(i), items[i]);

    // The person boxes repeat the captions 1st, 2nd and 3rd for singular and plural, so here only
    // the tag values 2009 to 2017, in the order listed, tell them apart.
    const struct { QCheckBox* box; const char* caption; int tag; } checks[] = {
        {box.cbUpInf, "Infinitive", 2009},   {box.cbUpPrPart, "Pres. Participle", 2010},
        {box.cbUpPsPart, "Past Participle", 2011}, {box.cbUp1sing, "1st", 2012},
        {box.cbUp2sing, "2nd", 2013},        {box.cbUp3sing, "3rd", 2014},
        {box.cbUp1plur, "1st", 2015},        {box.cbUp2plur, "2nd", 2016},
        {box.cbUp3plur, "3rd", 2017}};
    for (const auto& c : checks) {
        QCOMPARE(c.box->text(), QString::fromLatin1(c.caption));
        QCOMPARE(c.box->property("tag").toInt(), c.tag);
    }
    // The edits keep their names.
    QVERIFY(box.findChild<QLineEdit*>(QStringLiteral("Tried")));
    QVERIFY(box.findChild<QLineEdit*>(QStringLiteral("Cor")));
    QVERIFY(box.findChild<QLineEdit*>(QStringLiteral("Rate")));

    // Everything fits into the fixed window.
    box.show();
    // Waiting for exposure lets the layout settle, so the geometries read below are the final
    // ones.
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // Each page is made current in turn, because widgets on the hidden page report isVisible false
    // and the loop would skip them.
    for (int page = 0; page < 2; ++page) {
        box.PageControl1->setCurrentIndex(page);
        QWidget* sheet = box.PageControl1->currentWidget();
        // The sheet's minimum height must fit. Each visible widget other than a line edit must end
        // left of the sheet's right edge and be at least as wide as its minimum size hint, which
        // fails for a clipped caption; the failure text gives the object name and text property.
        QVERIFY(sheet->minimumSizeHint().height() <= sheet->height());
        for (QWidget* w : sheet->findChildren<QWidget*>())
            if (w->isVisible() && !qobject_cast<QLineEdit*>(w))
                QVERIFY2(w->geometry().right() < sheet->width() && w->minimumSizeHint().width() <= w->width(),
                         qPrintable(w->objectName() + QLatin1Char(' ') + w->property("text").toString()));
    }
    // accept hides the dialog again before it goes out of scope, as in the other cases that show
    // it.
    box.accept();
}

// These are the values right after construction, with no apply call: Try and Cor share the range 3
// to 16, Rate runs from 0 to 25, and the first tense is selected.
void TestSetBox::designValuesAndRanges()
{
    Assistants assistants; // none loaded: the box only stops tours and moves them
    TSetBox box(assistants, nullptr);
    QCOMPARE(box.UpDownTry->value(), 5);
    QCOMPARE(box.UpDownCor->value(), 4);
    QCOMPARE(box.UpDownRate->value(), 10);
    QCOMPARE(box.UpDownTry->minimum(), 3);
    QCOMPARE(box.UpDownTry->maximum(), 16);
    QCOMPARE(box.UpDownCor->minimum(), 3);
    QCOMPARE(box.UpDownCor->maximum(), 16);
    QCOMPARE(box.UpDownRate->minimum(), 0);
    QCOMPARE(box.UpDownRate->maximum(), 25);
    QCOMPARE(box.cbUpTense->currentIndex(), 0);
}

void TestSetBox::applyClamps_data()
{
    QTest::addColumn<int>("tryIn");
    QTest::addColumn<int>("corIn");
    QTest::addColumn<int>("rateIn");
    QTest::addColumn<int>("tenseIn");
    QTest::addColumn<int>("tryOut");
    QTest::addColumn<int>("corOut");
    QTest::addColumn<int>("rateOut");
    QTest::addColumn<int>("tenseOut");
    // Each row lists the four inputs, then the four values expected back; values inside the ranges
    // pass unchanged.
    QTest::newRow("inside") << 6 << 4 << 10 << 3 << 6 << 4 << 10 << 3;
    QTest::newRow("low ends") << 3 << 3 << 0 << 0 << 3 << 3 << 0 << 0;
    QTest::newRow("high ends") << 16 << 16 << 25 << 7 << 16 << 16 << 25 << 7;
    // Out-of-range values clamp to the nearer end. On the low side Try 2 becomes 3, Cor -1 becomes
    // 3, Rate -5 becomes 0 and tense -1 becomes index 0. On the high side 17 and 99 become 16, 26
    // becomes 25, and 8 becomes 7, the last of the eight tenses.
    QTest::newRow("below") << 2 << -1 << -5 << -1 << 3 << 3 << 0 << 0;
    QTest::newRow("above") << 17 << 99 << 26 << 8 << 16 << 16 << 25 << 7;
    // Cor 16 with Try 3 passes unchanged, so no rule ties the correct count to the try count.
    QTest::newRow("cor above try") << 3 << 16 << 1 << 5 << 3 << 16 << 1 << 5;
}

// apply writes the settings into the widgets and readInto reads them back. Checking both shows
// that the clamped value is also what the settings receive, not only what the spin boxes display.
void TestSetBox::applyClamps()
{
    QFETCH(int, tryIn);
    QFETCH(int, corIn);
    QFETCH(int, rateIn);
    QFETCH(int, tenseIn);
    QFETCH(int, tryOut);
    QFETCH(int, corOut);
    QFETCH(int, rateOut);
    QFETCH(int, tenseOut);
    Assistants assistants; // none loaded: the box only stops tours and moves them
    TSetBox box(assistants, nullptr);
    DrillSettings s;
    s.Try = tryIn;
    s.Cor = corIn;
    s.Rate = rateIn;
    s.cbUpTense = tenseIn;
    box.apply(s);
    QCOMPARE(box.UpDownTry->value(), tryOut);
    QCOMPARE(box.UpDownCor->value(), corOut);
    QCOMPARE(box.UpDownRate->value(), rateOut);
    QCOMPARE(box.cbUpTense->currentIndex(), tenseOut);
    DrillSettings out;
    box.readInto(out);
    QCOMPARE(out.Try, tryOut);
    QCOMPARE(out.Cor, corOut);
    QCOMPARE(out.Rate, rateOut);
    QCOMPARE(out.cbUpTense, tenseOut);
}

void TestSetBox::roundTrip_data()
{
    QTest::addColumn<int>("bits"); // the nine boxes, infinitive first
    QTest::addColumn<int>("tense");
    // Bit i sets fields[i] in the order of the array below. For example, 0x1F8 sets bits 3 to 8,
    // the six persons, and 0x155 sets bits 0, 2, 4, 6 and 8: infinitive, present participle,
    // second singular, first plural and third plural.
    QTest::newRow("none") << 0 << 0;
    QTest::newRow("all") << 0x1FF << 7;
    QTest::newRow("infinitive only") << 0x001 << 1;
    QTest::newRow("persons") << 0x1F8 << 4;
    QTest::newRow("alternate") << 0x155 << 5;
    QTest::newRow("other alternate") << 0x0AA << 6;
}

void TestSetBox::roundTrip()
{
    QFETCH(int, bits);
    QFETCH(int, tense);
    DrillSettings s;
    // Try 9, Cor 7 and Rate 22 sit inside their ranges, so nothing is clamped and the whole struct
    // can be compared.
    s.Try = 9;
    s.Cor = 7;
    s.Rate = 22;
    s.cbUpTense = tense;
    bool* const fields[9] = {&s.cbUpInf,   &s.cbUpPsPart, &s.cbUpPrPart, &s.cbUp1sing, &s.cbUp2sing,
                             &s.cbUp3sing, &s.cbUp1plur,  &s.cbUp2plur,  &s.cbUp3plur};
    for (int i = 0; i < 9; ++i)
        *fields[i] = (bits >> i) & 1;
    // Fields the dialog does not hold stay as they were.
    s.cbUpSide = 1;
    s.rbWrong = true;

    Assistants assistants; // none loaded: the box only stops tours and moves them
    TSetBox box(assistants, nullptr);
    box.setFrontLanguage(French); // disables some boxes in the imperative, keeping them
    box.apply(s);
    DrillSettings out;
    // out starts with the same values as s for the fields the dialog does not hold, so the final
    // comparison fails if readInto touches them.
    out.cbUpSide = 1;
    out.rbWrong = true;
    box.readInto(out);
    // The comparison covers the whole DrillSettings. Rows with tense 7 put French into the
    // imperative, where some person boxes are disabled but must still report their checked state.
    QCOMPARE(out, s);
}

void TestSetBox::subjunctiveNaming_data()
{
    QTest::addColumn<int>("lang");
    QTest::addColumn<QString>("item");
    // Item 5 reads "Past  Subj." for English and German and "Impf.  Subj." for the others; the
    // double space is part of the text.
    QTest::newRow("English") << int(English) << "Past  Subj.";
    QTest::newRow("French") << int(French) << "Impf.  Subj.";
    QTest::newRow("German") << int(German) << "Past  Subj.";
    QTest::newRow("Italian") << int(Italian) << "Impf.  Subj.";
    QTest::newRow("Spanish") << int(Spanish) << "Impf.  Subj.";
}

void TestSetBox::subjunctiveNaming()
{
    QFETCH(int, lang);
    QFETCH(QString, item);
    Assistants assistants; // none loaded: the box only stops tours and moves them
    TSetBox box(assistants, nullptr);
    // Item 5 is selected before any language is set, so the checks below show that the selection
    // survives the item being renamed.
    box.cbUpTense->setCurrentIndex(5);
    // Opened from another page with the other naming first.
    box.setFrontLanguage(lang == English ? Spanish : English);
    // frontLanguage returns the value set last, here the row's language rather than the opposite
    // one set first.
    box.setFrontLanguage(lang);
    // Showing runs the dialog's activation, and the name must still match the language afterwards.
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QCOMPARE(box.cbUpTense->itemText(5), item);
    QCOMPARE(box.cbUpTense->currentIndex(), 5); // the position is kept
    QCOMPARE(box.cbUpTense->currentText(), item);
    QCOMPARE(box.frontLanguage(), lang);
    box.accept();
}

void TestSetBox::imperativePersons_data()
{
    QTest::addColumn<int>("lang");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("caption");
    // Only Spanish keeps first singular, third singular and third plural enabled in the
    // imperative, and only there does the first-singular box read "2nd no".
    QTest::newRow("English") << int(English) << false << "1st";
    QTest::newRow("French") << int(French) << false << "1st";
    QTest::newRow("German") << int(German) << false << "1st";
    QTest::newRow("Italian") << int(Italian) << false << "1st";
    QTest::newRow("Spanish") << int(Spanish) << true << "2nd no";
}

void TestSetBox::imperativePersons()
{
    QFETCH(int, lang);
    QFETCH(bool, enabled);
    QFETCH(QString, caption);
    // The case runs once with every form box unchecked and once with all checked. This shows that
    // language and tense change only the enabled state and the caption, never the checked state.
    for (bool checked : {false, true}) {
        Assistants assistants; // none loaded: the box only stops tours and moves them
        TSetBox box(assistants, nullptr);
        for (QCheckBox* c : box.formBoxes())
            c->setChecked(checked);
        box.setFrontLanguage(lang);
        // Combo index 7 maps to engine tense 5, the same pairing that the table in
        // formBoxesInRowOrder checks.
        box.cbUpTense->setCurrentIndex(7); // Imperative
        QCOMPARE(box.engineTense(), 5);
        QCOMPARE(box.cbUp1sing->isEnabled(), enabled);
        QCOMPARE(box.cbUp3sing->isEnabled(), enabled);
        QCOMPARE(box.cbUp3plur->isEnabled(), enabled);
        QCOMPARE(box.cbUp1sing->text(), caption);
        // The other six boxes stay enabled in every language.
        for (QCheckBox* c : {box.cbUp2sing, box.cbUp1plur, box.cbUp2plur, box.cbUpInf, box.cbUpPsPart, box.cbUpPrPart})
            QVERIFY(c->isEnabled());
        for (QCheckBox* c : box.formBoxes())
            QCOMPARE(c->isChecked(), checked);
        // The same through the activation of the dialog.
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QCOMPARE(box.cbUp1sing->isEnabled(), enabled);
        QCOMPARE(box.cbUp1sing->text(), caption);
        box.accept();
    }
}

void TestSetBox::leavingImperativeEnablesAgain()
{
    Assistants assistants; // none loaded: the box only stops tours and moves them
    TSetBox box(assistants, nullptr);
    // The box is checked before it gets disabled, so leaving the imperative must bring it back
    // both enabled and still checked.
    box.cbUp3plur->setChecked(true);
    box.setFrontLanguage(English);
    box.cbUpTense->setCurrentIndex(7);
    QVERIFY(!box.cbUp3plur->isEnabled());
    // Any other tense, here index 6, enables all three person boxes again.
    box.cbUpTense->setCurrentIndex(6);
    QVERIFY(box.cbUp1sing->isEnabled());
    QVERIFY(box.cbUp3sing->isEnabled());
    QVERIFY(box.cbUp3plur->isEnabled());
    QVERIFY(box.cbUp3plur->isChecked());

    box.setFrontLanguage(Spanish);
    box.cbUpTense->setCurrentIndex(7);
    // In Spanish only the caption changes, and leaving the imperative restores "1st".
    QCOMPARE(box.cbUp1sing->text(), QStringLiteral("2nd no"));
    box.cbUpTense->setCurrentIndex(0);
    QCOMPARE(box.cbUp1sing->text(), QStringLiteral("1st"));

    // A new front language while the imperative stays selected.
    box.cbUpTense->setCurrentIndex(7);
    // Changing only the language while the imperative stays selected applies the new language's
    // rule: Italian disables the box and resets the caption that Spanish had changed.
    box.setFrontLanguage(Italian);
    QVERIFY(!box.cbUp1sing->isEnabled());
    QCOMPARE(box.cbUp1sing->text(), QStringLiteral("1st"));
    // Applied settings in the imperative follow the rule too.
    DrillSettings s;
    // s keeps its defaults apart from the tense; only the tense of 7 matters here.
    s.cbUpTense = 7;
    box.setFrontLanguage(Spanish);
    // The combo goes back to 0 first, so the imperative arrives through apply while German is the
    // front language.
    box.cbUpTense->setCurrentIndex(0);
    box.setFrontLanguage(German);
    box.apply(s);
    QVERIFY(!box.cbUp3sing->isEnabled());
}

void TestSetBox::closeRunsOnClose()
{
    Assistants assistants; // none loaded: the box only stops tours and moves them
    TSetBox box(assistants, nullptr);
    int calls = 0;
    bool visibleDuringCall = false;
    // The handler records how often it ran and whether the dialog was still visible at that
    // moment.
    box.onClose = [&] {
        ++calls;
        visibleDuringCall = box.isVisible();
    };
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // One click runs the handler exactly once, while the dialog is still visible; then the dialog
    // hides with result Accepted.
    QTest::mouseClick(box.btnClose, Qt::LeftButton);
    QCOMPARE(calls, 1);
    QVERIFY(visibleDuringCall);
    QVERIFY(!box.isVisible());
    QCOMPARE(box.result(), int(QDialog::Accepted));

    // Without a handler Close still closes.
    TSetBox plain(assistants, nullptr);
    plain.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plain));
    QTest::mouseClick(plain.btnClose, Qt::LeftButton);
    QVERIFY(!plain.isVisible());
    QCOMPARE(plain.result(), int(QDialog::Accepted));
}

void TestSetBox::wizardCaptionFollowsPage()
{
    Assistants assistants; // none loaded: the box only stops tours and moves them
    TSetBox box(assistants, nullptr);
    // The caption follows the page as "Wizard N", with N one more than the page index. Unlike the
    // initial "&Wizard 1", it carries no ampersand.
    box.PageControl1->setCurrentIndex(1);
    QCOMPARE(box.btnWizard->text(), QStringLiteral("Wizard 2"));
    box.PageControl1->setCurrentIndex(0);
    QCOMPARE(box.btnWizard->text(), QStringLiteral("Wizard 1"));
    box.PageControl1->setCurrentIndex(1);
    // The caption still follows the page after show.
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QCOMPARE(box.btnWizard->text(), QStringLiteral("Wizard 2"));
    // After showing with no assistants loaded, Wizard and Help are both disabled.
    QVERIFY(!box.btnWizard->isEnabled());
    QVERIFY(!box.btnHelp->isEnabled());
    box.accept();
    box.PageControl1->setCurrentIndex(0);
    // Showing again after accept, with the first page current, gives "Wizard 1" again.
    box.show();
    QCOMPARE(box.btnWizard->text(), QStringLiteral("Wizard 1"));
    box.accept();
}

void TestSetBox::formBoxesInRowOrder()
{
    Assistants assistants; // none loaded: the box only stops tours and moves them
    TSetBox box(assistants, nullptr);
    // formBoxes lists the six person boxes first, from cbUp1sing to cbUp3plur, then the past
    // participle, the present participle and the infinitive at index 8.
    const auto boxes = box.formBoxes();
    QCOMPARE(boxes[0], box.cbUp1sing);
    QCOMPARE(boxes[5], box.cbUp3plur);
    QCOMPARE(boxes[6], box.cbUpPsPart);
    QCOMPARE(boxes[7], box.cbUpPrPart);
    QCOMPARE(boxes[8], box.cbUpInf);
    // Maps combo index to engine tense. Present 0 and Imperfect 1 keep their numbers, Preterite at
    // 2 becomes 3 and Future at 3 becomes 2. The subjunctives at 4 and 5 become 6 and 7,
    // Conditional at 6 becomes 4, and Imperative at 7 becomes 5.
    const int tenses[8] = {0, 1, 3, 2, 6, 7, 4, 5};
    for (int p = 0; p < 8; ++p) {
        box.cbUpTense->setCurrentIndex(p);
        QCOMPARE(box.engineTense(), tenses[p]);
    }
}

QL_GUI_TEST_MAIN(TestSetBox)
#include "tst_setbox.moc"
