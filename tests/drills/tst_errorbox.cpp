// The Corrections dialog: layout rules, the letter-by-letter drawing, the three
// judging buttons and the default-button choice.
#include "drills/TErrorBox.h"
#include "speech/Assistants.h"

#include "support/TestMain.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QWidget>

using namespace ql;

namespace {

// Builds Flash Cards content with a single question/answer pair. Only index 0 of the typed,
// expected and judged arrays is filled, so the box has exactly one pair to lay out and draw.
TErrorBox::Content flashContent(const QString& question, const QString& typed, const QString& expected)
{
    TErrorBox::Content c;
    c.page = TErrorBox::FlashCards;
    c.caption = QStringLiteral("Flash Card");
    c.tabs = QStringList{QStringLiteral("Flash Card")};
    c.question = question;
    c.typed[0] = typed;
    c.expected[0] = expected;
    c.judged[0] = true;
    return c;
}

// Fills all nine expected forms but leaves every typed text empty and every judged flag unset, so
// callers add only the rows a test needs. `tab` selects the three rows shown: per
// conjugationTabs_data, tab 0 shows rows 0-2, tab 1 rows 3-5 and tab 2 rows 8, 6, 7.
TErrorBox::Content conjContent(int tab = 0)
{
    TErrorBox::Content c;
    c.page = TErrorBox::Conjugation;
    c.caption = QStringLiteral("Verb Conjugation");
    c.tabs = QStringList{QStringLiteral("Singular Forms"), QStringLiteral("Plural Forms"),
                         QStringLiteral("Nominal Forms")};
    c.tab = tab;
    // Six person forms come first, then two nominal forms, and the infinitive is last at index 8,
    // which the third tab shows first.
    const char* const expected[9] = {"hablo", "hablas", "habla", "hablamos", "habl\u00e1is",
                                     "hablan", "hablado", "hablando", "hablar"};
    for (int r = 0; r < 9; ++r)
        c.expected[static_cast<size_t>(r)] = QString::fromUtf8(expected[r]);
    return c;
}

// Yellow and reddish are checked as ranges because letter edges blend colours. Grey and white must
// match exactly because cell backgrounds are filled flat. 0xC0 grey is the fill checked for
// question rows, expected rows and empty bands.
bool isYellow(QRgb c) { return qRed(c) > 220 && qGreen(c) > 220 && qBlue(c) < 60; }
bool isGrey(QRgb c) { return qRed(c) == 0xC0 && qGreen(c) == 0xC0 && qBlue(c) == 0xC0; }
bool isWhite(QRgb c) { return qRed(c) == 255 && qGreen(c) == 255 && qBlue(c) == 255; }
bool isReddish(QRgb c) { return qRed(c) > 180 && qGreen(c) < 120 && qBlue(c) < 80; }
bool isDark(QRgb c) { return qRed(c) < 100 && qGreen(c) < 100 && qBlue(c) < 100; }

// Visits every pixel of `r`, whose right and bottom edges are inclusive in QRect, and returns at
// the first match. Callers shrink a cell by one pixel on each side so the grid lines are not
// tested.
bool anyPixel(const QImage& img, const QRect& r, bool (*pred)(QRgb))
{
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (pred(img.pixel(x, y)))
                return true;
    return false;
}

// Grabs only tabArea, so image coordinates share the frame used by cellRect, questionY and
// pairs().y. Converting to RGB32 gives pixel() values the predicates can compare directly.
QImage drawn(TErrorBox& box)
{
    return box.tabArea->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TestErrorBox : public QObject {
    Q_OBJECT
private slots:
    void caseOnlyDifferenceReplacedAndAccentMarked();
    void caseOnlyDifferenceIsDrawnYellowWithRedLetter();
    void missingLetterIsUnderscore_data();
    void missingLetterIsUnderscore();
    void questionRowIsGrey();
    void layoutRules_data();
    void layoutRules();
    void fontFitsTheRow();
    void placement();
    void buttonsGiveResults_data();
    void buttonsGiveResults();
    void closingIsSkip();
    void defaultChoice_data();
    void defaultChoice();
    void defaultFollowsRadioWhileShown();
    void disableUncheckedOnEveryShow();
    void conjugationTabs_data();
    void conjugationTabs();
    void emptyConjugationRowIsGreyBand();
    void texts();
};

// Typed "QUÉ" against expected "qué": the two plain letters differ only in case and are replaced
// by the expected letters. The accented letter keeps the typed form and is the only column marked,
// which gives "quÉ" and marks false, false, true.
void TestErrorBox::caseOnlyDifferenceReplacedAndAccentMarked()
{
    Assistants assistants; // none loaded: the box only moves them
    TErrorBox box(assistants, nullptr);
    box.setContent(flashContent(QStringLiteral("what"), QString::fromUtf8("QU\u00c9"), QString::fromUtf8("qu\u00e9")));
    QCOMPARE(box.shownTyped(0), QString::fromUtf8("qu\u00c9"));
    QCOMPARE(box.markedColumns(0), (std::vector<bool>{false, false, true}));
}

void TestErrorBox::caseOnlyDifferenceIsDrawnYellowWithRedLetter()
{
    Assistants assistants; // none loaded: the box only moves them
    TErrorBox box(assistants, nullptr);
    box.setContent(flashContent(QStringLiteral("what"), QString::fromUtf8("QU\u00c9"), QString::fromUtf8("qu\u00e9")));
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const QImage img = drawn(box);
    // In the Flash Cards layout the one pair starts at y 75, below the question row. Conjugation
    // pairs start at 35, as conjugationTabs checks.
    const int y = box.pairs().at(0).y;
    QCOMPARE(y, 75);
    for (int col = 0; col < 3; ++col) {
        // Sampling 2 pixels inside the cell's corner reads the background rather than the border
        // or the letter.
        const QRect cell = box.cellRect(y, col);
        const QRgb corner = img.pixel(cell.left() + 2, cell.top() + 2);
        // Only column 2, the accented letter, is marked with a yellow background and red ink. The
        // other columns are white with dark letters and no red.
        if (col == 2) {
            QVERIFY2(isYellow(corner), qPrintable(QString::number(corner, 16)));
            QVERIFY(anyPixel(img, cell.adjusted(1, 1, -1, -1), isReddish));
        } else {
            QVERIFY2(isWhite(corner), qPrintable(QString::number(corner, 16)));
            QVERIFY(!anyPixel(img, cell.adjusted(1, 1, -1, -1), isReddish));
            QVERIFY(anyPixel(img, cell.adjusted(1, 1, -1, -1), isDark));
        }
        // The expected row below: grey cells, black letters.
        const QRect exp = box.cellRect(y + box.rowHeight() + 5, col);
        QVERIFY(isGrey(img.pixel(exp.left() + 2, exp.top() + 2)));
        QVERIFY(!anyPixel(img, exp.adjusted(1, 1, -1, -1), isYellow));
        QVERIFY(anyPixel(img, exp.adjusted(1, 1, -1, -1), isDark));
    }
    // Closes the shown dialog so it does not stay open after the test.
    box.done(TErrorBox::Skip);
}

// `marks` has one character per drawn column, and '1' means marked. Missing letters are shown as
// '_' and marked. An extra typed letter adds a marked column past the expected length. A case-only
// answer shows the expected text with no marks. A blank against '!' is still a difference.
void TestErrorBox::missingLetterIsUnderscore_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("marks");
    QTest::newRow("missing last") << "hol" << "hola" << "hol_" << "0001";
    QTest::newRow("missing two") << "ho" << "hola" << "ho__" << "0011";
    QTest::newRow("empty") << "" << "si" << "__" << "11";
    QTest::newRow("extra letter") << "holas" << "hola" << "holas" << "00001";
    QTest::newRow("case only") << "HOLA" << "hola" << "hola" << "0000";
    QTest::newRow("wrong letter") << "hora" << "hola" << "hora" << "0010";
    QTest::newRow("blank differs") << "hola " << "hola!" << "hola " << "00001";
}

// Turns the '0'/'1' string into the vector<bool> that markedColumns returns, one entry per column.
void TestErrorBox::missingLetterIsUnderscore()
{
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QFETCH(QString, shown);
    QFETCH(QString, marks);
    Assistants assistants; // none loaded: the box only moves them
    TErrorBox box(assistants, nullptr);
    box.setContent(flashContent(QStringLiteral("q"), typed, expected));
    QCOMPARE(box.shownTyped(0), shown);
    std::vector<bool> want;
    for (QChar m : marks)
        want.push_back(m == QLatin1Char('1'));
    QCOMPARE(box.markedColumns(0), want);
}

// The question "hello" fills five grey columns with dark letters and never red ones. Typed "hla"
// against "hola" leaves column 3 with no typed letter, and that cell is drawn yellow with a red
// mark.
void TestErrorBox::questionRowIsGrey()
{
    Assistants assistants; // none loaded: the box only moves them
    TErrorBox box(assistants, nullptr);
    box.setContent(flashContent(QStringLiteral("hello"), QStringLiteral("hla"), QStringLiteral("hola")));
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const QImage img = drawn(box);
    for (int col = 0; col < 5; ++col) {
        const QRect cell = box.cellRect(box.questionY(), col);
        QVERIFY(isGrey(img.pixel(cell.left() + 2, cell.top() + 2)));
        QVERIFY(anyPixel(img, cell.adjusted(1, 1, -1, -1), isDark));
        QVERIFY(!anyPixel(img, cell.adjusted(1, 1, -1, -1), isReddish));
    }
    // The missing last letter is marked.
    const QRect miss = box.cellRect(75, 3);
    QVERIFY(isYellow(img.pixel(miss.left() + 2, miss.top() + 2)));
    QVERIFY(anyPixel(img, miss.adjusted(1, 1, -1, -1), isReddish));
    box.done(TErrorBox::Skip);
}

// Page 5 is Flash Cards and page 6 is Conjugation. Columns equal the longest text, with at least
// 15 for Conjugation. Width is columns*cell+54 but never below 325: for example 4*18+54=126 gives
// 325, and 30*18+54=594. Heights stay fixed at 302 and 422. The cell width falls from 18 as the
// columns grow: 17 at 33, 14 at 40, 13 at 45, 9 at 64.
void TestErrorBox::layoutRules_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("longest");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("cell");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    // Flash Cards: the longest of question, typed and expected.
    QTest::newRow("flash short") << 5 << 4 << 4 << 18 << 325 << 302;
    QTest::newRow("flash 30") << 5 << 30 << 30 << 18 << 30 * 18 + 54 << 302;
    QTest::newRow("flash 33") << 5 << 33 << 33 << 17 << 33 * 17 + 54 << 302;
    QTest::newRow("flash 40") << 5 << 40 << 40 << 14 << 40 * 14 + 54 << 302;
    QTest::newRow("flash 64") << 5 << 64 << 64 << 9 << 64 * 9 + 54 << 302;
    // Conjugation: at least 15 columns.
    QTest::newRow("conj short") << 6 << 6 << 15 << 18 << 325 << 422;
    QTest::newRow("conj 15") << 6 << 15 << 15 << 18 << 325 << 422;
    QTest::newRow("conj 20") << 6 << 20 << 20 << 18 << 20 * 18 + 54 << 422;
    QTest::newRow("conj 45") << 6 << 45 << 45 << 13 << 45 * 13 + 54 << 422;
}

// Each case is built three times with the long text in a different field. This checks that the
// layout takes the longest of all fields, not just one of them.
void TestErrorBox::layoutRules()
{
    QFETCH(int, page);
    QFETCH(int, longest);
    QFETCH(int, columns);
    QFETCH(int, cell);
    QFETCH(int, width);
    QFETCH(int, height);
    const QString text(longest, QLatin1Char('a'));
    // The longest text sits in a different place each time.
    for (int where = 0; where < 3; ++where) {
        // The base Flash texts "ab", "a" and "abc" are shorter than every `longest` value, so only
        // the inserted text decides the size.
        TErrorBox::Content c = page == 5 ? flashContent(QStringLiteral("ab"), QStringLiteral("a"), QStringLiteral("abc"))
                                         : conjContent();
        if (page == 5) {
            if (where == 0)
                c.question = text;
            else if (where == 1)
                c.typed[0] = text;
            else
                c.expected[0] = text;
        } else {
            if (where == 0)
                c.typed[4] = text;
            else if (where == 1)
                c.expected[8] = text;
            else
                c.typed[7] = text;
            // Rows 4 and 7 are marked judged. In the where==1 case the long text is in expected
            // row 8, which is not judged, and the column count still follows it.
            c.judged[4] = c.judged[7] = true;
        }
        Assistants assistants; // none loaded: the box only moves them
        TErrorBox box(assistants, nullptr);
        // Zero placement offsets before setContent.
        box.setPlacement(QPoint(0, 0), 0);
        box.setContent(c);
        QCOMPARE(box.columns(), columns);
        QCOMPARE(box.cellWidth(), cell);
        // Integer division rounds the row height down: a cell of 17 gives 25, and 18 gives 27.
        QCOMPARE(box.rowHeight(), cell * 3 / 2);
        QCOMPARE(box.formSize(), QSize(width, height));
    }
}

// For each question length the letter font size stays between 8 and 20 and never grows as the text
// gets longer. It is the largest size whose line height fits rowHeight(): one point more must
// overflow unless the size is already 20. At the 8-point floor the fit is not required.
void TestErrorBox::fontFitsTheRow()
{
    int previous = 99;
    for (int longest : {4, 33, 40, 50, 64}) {
        Assistants assistants; // none loaded: the box only moves them
        TErrorBox box(assistants, nullptr);
        box.setContent(flashContent(QString(longest, QLatin1Char('x')), QStringLiteral("a"), QStringLiteral("b")));
        const int size = box.letterFontSize();
        QVERIFY(size <= 20);
        QVERIFY(size >= 8);
        QVERIFY(size <= previous);
        previous = size;
        QFont f = box.letterFont();
        QCOMPARE(f.pointSize(), size);
        // Either the named family or the generic "serif" fallback is accepted, with the Serif
        // style hint in both cases.
        QVERIFY(f.family() == QStringLiteral("Times New Roman") || f.family() == QStringLiteral("serif"));
        QCOMPARE(f.styleHint(), QFont::Serif);
        if (size > 8)
            QVERIFY(QFontMetrics(f).height() <= box.rowHeight());
        if (size < 20) {
            f.setPointSize(size + 1);
            QVERIFY(QFontMetrics(f).height() > box.rowHeight());
        }
    }
}

// In both cases the box lands at the placement point plus (5, 82). The second setPlacement
// argument is added to the base height: 302+40 gives 342 for Flash Cards, while Conjugation with 0
// stays at 422.
void TestErrorBox::placement()
{
    Assistants assistants; // none loaded: the box only moves them
    TErrorBox box(assistants, nullptr);
    box.setPlacement(QPoint(100, 50), 40);
    box.setContent(flashContent(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")));
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QCOMPARE(box.pos(), QPoint(105, 132));
    QCOMPARE(box.size(), QSize(325, 342));
    box.done(TErrorBox::Skip);

    // The same box is reused. A new placement and new content take effect on the next show.
    TErrorBox::Content c = conjContent();
    c.typed[0] = QStringLiteral("hablo");
    c.judged[0] = true;
    box.setPlacement(QPoint(10, 20), 0);
    box.setContent(c);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QCOMPARE(box.pos(), QPoint(15, 102));
    QCOMPARE(box.size(), QSize(325, 422));
    // The three pairs fit above the bottom panel.
    QVERIFY(box.tabArea->height() >= 195 + 2 * box.rowHeight() + 5);
    QVERIFY(box.grpDefault->geometry().top() >= box.tabArea->geometry().bottom());
    box.done(TErrorBox::Skip);
}

// Result codes are 6 for Correct, 7 for Wrong and 2 for Skip. The Flash Cards page reads the same
// codes.
void TestErrorBox::buttonsGiveResults_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("result");
    QTest::newRow("correct") << "btnYes" << 6;
    QTest::newRow("wrong") << "btnNo" << 7;
    QTest::newRow("skip") << "btnSkip" << 2;
}

void TestErrorBox::buttonsGiveResults()
{
    QFETCH(QString, button);
    QFETCH(int, result);
    Assistants assistants; // none loaded: the box only moves them
    TErrorBox box(assistants, nullptr);
    box.setContent(flashContent(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")));
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // The buttons are found by object name, so these names must match the ones the dialog gives
    // its buttons.
    auto* b = box.findChild<QPushButton*>(button);
    QVERIFY(b);
    QTest::mouseClick(b, Qt::LeftButton);
    QVERIFY(!box.isVisible());
    QCOMPARE(box.result(), result);
}

// With no content set, both close() and Escape hide the box with result 2, the same as Skip. The
// second show reuses the same box.
void TestErrorBox::closingIsSkip()
{
    Assistants assistants; // none loaded: the box only moves them
    TErrorBox box(assistants, nullptr);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.close();
    QCOMPARE(box.result(), 2);
    box.show();
    QTest::keyClick(&box, Qt::Key_Escape);
    QVERIFY(!box.isVisible());
    QCOMPARE(box.result(), 2);
}

// `choice` 0, 1 and 2 select the radio and push button named in the same row. `result` is what
// pressing Return must return.
void TestErrorBox::defaultChoice_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("radio");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("result");
    QTest::newRow("correct") << 0 << "rbCorrect" << "btnYes" << 6;
    QTest::newRow("wrong") << 1 << "rbWrong" << "btnNo" << 7;
    QTest::newRow("skip") << 2 << "rbSkip" << "btnSkip" << 2;
}

void TestErrorBox::defaultChoice()
{
    QFETCH(int, choice);
    QFETCH(QString, radio);
    QFETCH(QString, button);
    QFETCH(int, result);
    Assistants assistants; // none loaded: the box only moves them
    TErrorBox box(assistants, nullptr);
    QCOMPARE(box.defaultButton(), 0); // factory value Correct
    QVERIFY(box.rbCorrect->isChecked());
    // setDefaultButton works before show and checks the matching radio at once.
    box.setDefaultButton(choice);
    QCOMPARE(box.defaultButton(), choice);
    QVERIFY(box.findChild<QRadioButton*>(radio)->isChecked());
    box.setContent(flashContent(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")));
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    auto* b = box.findChild<QPushButton*>(button);
    // After show the chosen button alone is the default and holds focus, so Return triggers it.
    QVERIFY(b->isDefault());
    QCOMPARE(box.focusWidget(), b);
    for (QPushButton* other : {box.btnYes, box.btnNo, box.btnSkip})
        if (other != b)
            QVERIFY(!other->isDefault());
    // Enter takes the chosen button.
    QTest::keyClick(&box, Qt::Key_Return);
    QVERIFY(!box.isVisible());
    QCOMPARE(box.result(), result);
}

// While the box is shown, clicking a radio at once moves the default flag and the focus to the
// matching button, and updates defaultButton().
void TestErrorBox::defaultFollowsRadioWhileShown()
{
    Assistants assistants; // none loaded: the box only moves them
    TErrorBox box(assistants, nullptr);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QVERIFY(box.btnYes->isDefault());
    box.rbSkip->click();
    QCOMPARE(box.defaultButton(), 2);
    QVERIFY(box.btnSkip->isDefault());
    QVERIFY(!box.btnYes->isDefault());
    QCOMPARE(box.focusWidget(), box.btnSkip);
    box.rbWrong->click();
    QCOMPARE(box.defaultButton(), 1);
    QVERIFY(box.btnNo->isDefault());
    box.done(2);
}

// The disable checkbox is cleared on every show, even if it was set beforehand. After the box
// closes, disableRequested() still reports the click until the next show clears it.
void TestErrorBox::disableUncheckedOnEveryShow()
{
    Assistants assistants; // none loaded: the box only moves them
    TErrorBox box(assistants, nullptr);
    box.cbDisable->setChecked(true);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QVERIFY(!box.cbDisable->isChecked());
    QVERIFY(!box.disableRequested());
    box.cbDisable->click();
    QTest::mouseClick(box.btnNo, Qt::LeftButton);
    QCOMPARE(box.result(), 7);
    QVERIFY(box.disableRequested());
    box.show();
    QVERIFY(!box.cbDisable->isChecked());
    QVERIFY(!box.disableRequested());
    box.done(2);
}

// The nominal tab lists row 8, the infinitive, before rows 6 and 7.
void TestErrorBox::conjugationTabs_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("row0");
    QTest::addColumn<int>("row1");
    QTest::addColumn<int>("row2");
    QTest::newRow("singular") << 0 << 0 << 1 << 2;
    QTest::newRow("plural") << 1 << 3 << 4 << 5;
    QTest::newRow("nominal") << 2 << 8 << 6 << 7;
}

// All three shown rows are typed as the upper case of their expected text and judged. Then the
// middle row is replaced by "xx", so it alone has wrong letters. Pairs sit 80 pixels apart at 35,
// 115 and 195 whichever tab is chosen.
void TestErrorBox::conjugationTabs()
{
    QFETCH(int, tab);
    QFETCH(int, row0);
    QFETCH(int, row1);
    QFETCH(int, row2);
    Assistants assistants; // none loaded: the box only moves them
    TErrorBox box(assistants, nullptr);
    TErrorBox::Content c = conjContent(tab);
    for (int r : {row0, row1, row2}) {
        c.typed[static_cast<size_t>(r)] = c.expected[static_cast<size_t>(r)].toUpper();
        c.judged[static_cast<size_t>(r)] = true;
    }
    c.typed[static_cast<size_t>(row1)] = QStringLiteral("xx");
    box.setContent(c);
    QCOMPARE(box.windowTitle(), QStringLiteral("Verb Conjugation"));
    QCOMPARE(box.TabControl1->count(), 3);
    QCOMPARE(box.TabControl1->tabText(2), QStringLiteral("Nominal Forms"));
    QCOMPARE(box.TabControl1->currentIndex(), tab);
    const auto pairs = box.pairs();
    QCOMPARE(pairs.size(), size_t(3));
    QCOMPARE(pairs[0].row, row0);
    QCOMPARE(pairs[1].row, row1);
    QCOMPARE(pairs[2].row, row2);
    QCOMPARE(pairs[0].y, 35);
    QCOMPARE(pairs[1].y, 115);
    QCOMPARE(pairs[2].y, 195);

    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const QImage img = drawn(box);
    // Upper-case answers only differ in case (except for accented letters).
    const QRect first = box.cellRect(35, 0);
    QVERIFY(isWhite(img.pixel(first.left() + 2, first.top() + 2)));
    // "xx" differs from every expected form in its first letter, so column 0 of the middle pair is
    // marked.
    const QRect wrong = box.cellRect(115, 0);
    QVERIFY(isYellow(img.pixel(wrong.left() + 2, wrong.top() + 2)));
    QVERIFY(anyPixel(img, wrong.adjusted(1, 1, -1, -1), isReddish));

    // Switching tabs draws the other rows.
    const int other = (tab + 1) % 3;
    box.TabControl1->setCurrentIndex(other);
    // Changing the tab rebuilds pairs(): tab 1 starts at row 3 and tab 2 at row 8.
    QCOMPARE(box.pairs()[0].row, other == 2 ? 8 : 3 * other);
    box.done(2);
}

// On the plural tab rows 3 and 5 are judged and row 4 is not. The middle pair must be drawn as one
// grey band covering both its rows. Row 5's typed text differs from its expected form at column 4,
// so that cell is yellow.
void TestErrorBox::emptyConjugationRowIsGreyBand()
{
    Assistants assistants; // none loaded: the box only moves them
    TErrorBox box(assistants, nullptr);
    TErrorBox::Content c = conjContent(1);
    c.typed[3] = QStringLiteral("hablamos");
    c.judged[3] = true;
    c.typed[5] = QStringLiteral("hablen");
    c.judged[5] = true;
    box.setContent(c);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const QImage img = drawn(box);
    // Row 4 (second pair) was left empty: a grey band, no letters, no marks.
    const int y = 115;
    // The band starts one pixel inside the left margin and the pair's top. Trimming 3 pixels from
    // the width and height keeps the samples off the border lines. Sampling every third pixel
    // keeps the check fast.
    const QRect band(TErrorBox::kMargin + 1, y + 1, box.columns() * box.cellWidth() - 3,
                     2 * box.rowHeight() + 5 - 3);
    for (int x = band.left(); x <= band.right(); x += 3)
        for (int yy = band.top(); yy <= band.bottom(); yy += 3)
            QVERIFY2(isGrey(img.pixel(x, yy)), qPrintable(QStringLiteral("%1,%2").arg(x).arg(yy)));
    // The judged rows around it are drawn as cells.
    const QRect ok = box.cellRect(35, 0);
    QVERIFY(isWhite(img.pixel(ok.left() + 2, ok.top() + 2)));
    const QRect bad = box.cellRect(195, 4);
    QVERIFY(isYellow(img.pixel(bad.left() + 2, bad.top() + 2)));
    box.done(2);
}

// Before setContent the title is "Corrections" and Help is disabled. setContent replaces the title
// with the content's caption and the tabs with its tab list.
void TestErrorBox::texts()
{
    Assistants assistants; // none loaded: the box only moves them
    TErrorBox box(assistants, nullptr);
    QCOMPARE(box.windowTitle(), QStringLiteral("Corrections"));
    QCOMPARE(box.btnHelp->text(), QStringLiteral("&Help"));
    QVERIFY(!box.btnHelp->isEnabled());
    QCOMPARE(box.btnYes->text(), QStringLiteral("&Correct"));
    QCOMPARE(box.btnYes->toolTip(), QStringLiteral("Answer is Correct and Close Window"));
    QCOMPARE(box.btnYes->statusTip(), QStringLiteral("Answer is Correct"));
    QCOMPARE(box.btnNo->text(), QStringLiteral("&Wrong"));
    QCOMPARE(box.btnSkip->text(), QStringLiteral("&Skip"));
    QCOMPARE(box.btnSkip->toolTip(), QStringLiteral("Skip This Card"));
    QCOMPARE(box.grpDefault->title(), QStringLiteral(" Default Button "));
    QCOMPARE(box.rbCorrect->toolTip(), QStringLiteral("Make Correct the Default Button"));
    QCOMPARE(box.rbWrong->toolTip(), QStringLiteral("Make Wrong the Default Button"));
    QCOMPARE(box.rbSkip->toolTip(), QStringLiteral("Make Skip the Default Button"));
    QCOMPARE(box.cbDisable->text(), QStringLiteral("Disable This Card  - This Side"));
    box.setContent(flashContent(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")));
    QCOMPARE(box.windowTitle(), QStringLiteral("Flash Card"));
    QCOMPARE(box.TabControl1->count(), 1);
    QCOMPARE(box.TabControl1->tabText(0), QStringLiteral("Flash Card"));
}

QL_GUI_TEST_MAIN(TestErrorBox)
#include "tst_errorbox.moc"
