/*
 * Measures the widgets of one shown window against the space the style and layout give them, and
 * reports each shortfall as a line of text. fitProblems is the entry point: it walks every
 * descendant visible to the window, skips child windows and anything inside a scroll area, hands
 * each widget to the one check for its type, then tests that widget with checkNotCut. Every check
 * appends to the same QStringList, and each line starts with the path from nameOf. offScreen is
 * separate and compares a window's frame with a screen rectangle. Sizes are read as they are now,
 * so the window must be laid out first.
 */
#pragma once
// Checks that a window shows what it holds: every visible label, button, check
// box, radio button, combo box item and group title fits the widget that shows
// it, no widget is cut by the widgets around it, no tool bar button is pushed
// into the overflow, and windows fit a small screen. Each check returns one
// line per problem, so that a failing test names the control.
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOption>
#include <QTableWidget>
#include <QHeaderView>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

namespace ql::test {

// The smallest screen the program is made for.
inline QRect smallScreen() { return QRect(0, 0, 1280, 800); }

// Builds a slash path from the window down to w, using the object name or, when that is empty, the
// class name; the recursion stops at a window. An unnamed QLabel in a group box named grpStats in
// a window named MainForm gives MainForm/grpStats/QLabel.
inline QString nameOf(const QWidget* w)
{
    QString name = w->objectName();
    if (name.isEmpty())
        name = QString::fromLatin1(w->metaObject()->className());
    if (const QWidget* p = w->parentWidget(); p && !w->isWindow())
        name = nameOf(p) + QLatin1Char('/') + name;
    return name;
}

// A caption as it is drawn: "&&" is an ampersand, a single '&' marks the shortcut.
inline QString shownText(QString s)
{
    // QChar(1) holds each literal ampersand while the single ones are removed, so "Save && &Quit"
    // ends as "Save & Quit".
    s.replace(QLatin1String("&&"), QString(QChar(1)));
    s.remove(QLatin1Char('&'));
    s.replace(QChar(1), QLatin1Char('&'));
    return s;
}

// True when w lives inside the scrolled area of a list, table or text box,
// where parts out of sight are expected.
inline bool insideScrollArea(const QWidget* w, const QWidget* top)
{
    // Starts at the parent, so a list or table itself is still checked and only what it contains
    // is skipped; the walk stops at top, so a scroll area at or above the window does not count.
    for (const QWidget* p = w->parentWidget(); p && p != top; p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(p))
            return true;
    return false;
}

// horizontalAdvance measures a single line, so the text is split on line feeds and the widest line
// wins; no word wrapping is done here.
inline int widestLine(const QFontMetrics& fm, const QString& text)
{
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

inline void checkLabel(const QLabel* label, QStringList& problems)
{
    // Labels showing a pixmap or no text have nothing to measure.
    if (label->text().isEmpty() || !label->pixmap().isNull())
        return;
    QString text = label->text();
    // Rich text is measured as the plain text QTextDocument makes of it, so markup tags add no
    // width.
    const bool rich = label->textFormat() == Qt::RichText ||
                      (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    if (rich) {
        QTextDocument doc;
        doc.setHtml(text);
        text = doc.toPlainText();
    }
    // Carriage returns become line feeds so that a CRLF pair counts as one line break, not two.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QFontMetrics fm(label->font());
    // Room for text is the contents width less the margin on both sides and the indent; a negative
    // indent, QLabel's default, takes nothing.
    const int extra = 2 * label->margin() + std::max(label->indent(), 0);
    const QRect r = label->contentsRect();
    const int width = r.width() - extra;
    // A wrapping label can break only between words, so each word must fit alone, and its full
    // height comes from heightForWidth at the current width. The return skips the single-line
    // checks below, which would measure the text unwrapped.
    if (label->wordWrap()) {
        for (const QString& word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
            if (fm.horizontalAdvance(word) > width)
                problems << QStringLiteral("%1: the word \"%2\" (%3 px) is wider than the label (%4 px)")
                                .arg(nameOf(label), word)
                                .arg(fm.horizontalAdvance(word))
                                .arg(width);
        const int needed = label->heightForWidth(label->width());
        if (needed > label->height())
            problems << QStringLiteral("%1: \"%2\" needs %3 px of height, the label has %4")
                            .arg(nameOf(label), text.simplified())
                            .arg(needed)
                            .arg(label->height());
        return;
    }
    const int advance = widestLine(fm, text);
    if (advance > width)
        problems << QStringLiteral("%1: \"%2\" needs %3 px, the label has %4")
                        .arg(nameOf(label), text.simplified())
                        .arg(advance)
                        .arg(width);
    // Height is one line plus the spacing of each further line: three lines with a line spacing of
    // 17 and a height of 15 need 2 × 17 + 15 = 49 px.
    const int lines = static_cast<int>(text.count(QLatin1Char('\n'))) + 1;
    const int height = fm.lineSpacing() * (lines - 1) + fm.height();
    // The margin comes off top and bottom here, as it came off left and right in extra.
    if (height > r.height() - 2 * label->margin())
        problems << QStringLiteral("%1: \"%2\" needs %3 px of height, the label has %4")
                        .arg(nameOf(label), text.simplified())
                        .arg(height)
                        .arg(r.height() - 2 * label->margin());
}

// The text of a push button, check box or radio button against the part of the
// widget the style draws its text in.
inline void checkButton(const QAbstractButton* b, QStyle::SubElement contents, QStringList& problems)
{
    // Empty shown text leaves nothing to fit; the style still gets the raw text with its
    // ampersands, as the button would draw it.
    const QString text = shownText(b->text());
    if (text.isEmpty())
        return;
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    opt.icon = b->icon();
    opt.iconSize = b->iconSize();
    // Default and flat buttons can get a different contents rectangle from the style, so the
    // option carries the same features the button is drawn with.
    if (auto* push = qobject_cast<const QPushButton*>(b)) {
        if (push->isDefault() || push->autoDefault())
            opt.features |= QStyleOptionButton::AutoDefaultButton;
        if (push->isFlat())
            opt.features |= QStyleOptionButton::Flat;
    }
    QRect r = b->style()->subElementRect(contents, &opt, b);
    // The contents rectangle includes the icon, so the icon's width plus 4 px is taken off the
    // left before the text is compared.
    if (!b->icon().isNull())
        r.setLeft(r.left() + b->iconSize().width() + 4);
    const QFontMetrics fm(b->font());
    const int advance = widestLine(fm, text);
    if (advance > r.width())
        problems << QStringLiteral("%1: \"%2\" needs %3 px, the button shows %4")
                        .arg(nameOf(b), text)
                        .arg(advance)
                        .arg(r.width());
    // Height is checked against the whole button, not the contents rectangle.
    if (fm.height() > b->height())
        problems << QStringLiteral("%1: \"%2\" needs %3 px of height, the button has %4")
                        .arg(nameOf(b), text)
                        .arg(fm.height())
                        .arg(b->height());
}

inline void checkToolButton(const QToolButton* b, QStringList& problems)
{
    // Icon-only buttons and buttons without text are skipped; the rest are compared by sizeHint,
    // which the style computes for icon and text together, rather than by measuring the text
    // alone.
    if (b->text().isEmpty() || b->toolButtonStyle() == Qt::ToolButtonIconOnly)
        return;
    const QSize hint = b->sizeHint();
    if (hint.width() > b->width() || QFontMetrics(b->font()).height() > b->height())
        problems << QStringLiteral("%1: \"%2\" needs %3 x %4 px, the button has %5 x %6")
                        .arg(nameOf(b), shownText(b->text()))
                        .arg(hint.width())
                        .arg(hint.height())
                        .arg(b->width())
                        .arg(b->height());
}

inline void checkComboBox(const QComboBox* box, QStringList& problems)
{
    QStyleOptionComboBox opt;
    opt.initFrom(box);
    opt.editable = box->isEditable();
    opt.frame = box->hasFrame();
    // The edit field is the part of the closed box the style leaves for the current text.
    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, box);
    // The closed box shows its current item; the list that opens is as wide as
    // its longest item.
    const QFontMetrics fm(box->font());
    const QString item = box->currentText();
    if (fm.horizontalAdvance(item) > field.width())
        problems << QStringLiteral("%1: \"%2\" needs %3 px, the box shows %4")
                        .arg(nameOf(box), item)
                        .arg(fm.horizontalAdvance(item))
                        .arg(field.width());
}

inline void checkGroupTitle(const QGroupBox* group, QStringList& problems)
{
    const QString title = shownText(group->title());
    // A title of spaces only has nothing to fit.
    if (title.trimmed().isEmpty())
        return;
    QStyleOptionGroupBox opt;
    opt.initFrom(group);
    opt.text = group->title();
    // With a check box among the sub-controls the style places the label after it, so the label's
    // left edge already allows for the box.
    opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    if (group->isCheckable())
        opt.subControls |= QStyle::SC_GroupBoxCheckBox;
    const QRect label =
        group->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, group);
    const QRect inside = group->rect();
    const int advance = QFontMetrics(group->font()).horizontalAdvance(title);
    // right() is width − 1, hence the + 1: in a 200 px group, a label starting at 8 with a 195 px
    // title ends at 203 and is reported.
    if (label.left() + advance > inside.right() + 1)
        problems << QStringLiteral("%1: title \"%2\" needs %3 px, the group has %4")
                        .arg(nameOf(group), title)
                        .arg(label.left() + advance)
                        .arg(inside.width());
}

// The cells of a table: every caption fits its column and row.
inline void checkTable(const QTableWidget* table, QStringList& problems)
{
    const QFontMetrics fm(table->font());
    // Each side of a cell keeps the focus frame margin plus one pixel: with a margin metric of 2,
    // an 80 px caption needs 80 + 2 × 3 = 86 px.
    const int margin = table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1;
    for (int row = 0; row < table->rowCount(); ++row)
        for (int col = 0; col < table->columnCount(); ++col) {
            const QTableWidgetItem* item = table->item(row, col);
            // Empty cells and cells without an item are skipped.
            if (!item || item->text().isEmpty())
                continue;
            const int need = fm.horizontalAdvance(item->text()) + 2 * margin;
            if (need > table->columnWidth(col))
                problems << QStringLiteral("%1: cell \"%2\" needs %3 px, the column has %4")
                                .arg(nameOf(table), item->text())
                                .arg(need)
                                .arg(table->columnWidth(col));
            if (fm.height() > table->rowHeight(row))
                problems << QStringLiteral("%1: cell \"%2\" needs %3 px of height, the row has %4")
                                .arg(nameOf(table), item->text())
                                .arg(fm.height())
                                .arg(table->rowHeight(row));
        }
    // The table shows all its rows and columns without scrolling.
    const QWidget* view = table->viewport();
    // The summed sizes are compared with the viewport, which leaves out headers and scroll bars,
    // so any excess here means the table would have to scroll.
    int width = 0, height = 0;
    for (int col = 0; col < table->columnCount(); ++col)
        width += table->columnWidth(col);
    for (int row = 0; row < table->rowCount(); ++row)
        height += table->rowHeight(row);
    if (width > view->width() || height > view->height())
        problems << QStringLiteral("%1: the cells need %2 x %3 px, the table shows %4 x %5")
                        .arg(nameOf(table))
                        .arg(width)
                        .arg(height)
                        .arg(view->width())
                        .arg(view->height());
}

// w lies within every widget around it, up to its window.
inline void checkNotCut(const QWidget* w, const QWidget* top, QStringList& problems)
{
    // Both rectangles are mapped into top's coordinates so that widgets at different depths
    // compare directly.
    const QRect mine(w->mapTo(top, QPoint(0, 0)), w->size());
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        const QRect theirs(p->mapTo(top, QPoint(0, 0)), p->size());
        // Only the first ancestor that cuts w is reported, one line per widget.
        if (!theirs.contains(mine)) {
            problems << QStringLiteral("%1 is cut by %2").arg(nameOf(w), nameOf(p));
            return;
        }
        // The containment test runs before this stop, so the window itself still has to contain w.
        if (p == top || p->isWindow())
            return;
    }
}

// Every action of a tool bar has its button on the bar, none in the overflow.
inline void checkToolBar(const QToolBar* bar, QStringList& problems)
{
    for (QAction* a : bar->actions()) {
        // Hidden actions and separators have no button to look for.
        if (!a->isVisible() || a->isSeparator())
            continue;
        const QWidget* w = bar->widgetForAction(a);
        QString text = a->text();
        // The button's text is used when there is a button, as that is what the bar shows.
        if (auto* button = qobject_cast<const QToolButton*>(w))
            text = button->text();
        // A missing or hidden widget, or one not wholly inside the bar, counts as moved to the
        // overflow.
        if (!w || !w->isVisible() || !bar->rect().contains(w->geometry()))
            problems << QStringLiteral("%1: \"%2\" is in the overflow").arg(nameOf(bar), shownText(text));
    }
    // Only direct children named qt_toolbar_ext_button are taken as the overflow button.
    for (const QToolButton* b : bar->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
        if (b->objectName() == QLatin1String("qt_toolbar_ext_button") && b->isVisible())
            problems << QStringLiteral("%1: the overflow button is shown").arg(nameOf(bar));
}

// Everything above, for one window as it is shown now.
inline QStringList fitProblems(QWidget* top)
{
    QStringList problems;
    // The layout's minimum size is compared with the window in each direction separately.
    if (top->layout() && top->layout()->minimumSize().width() > top->width())
        problems << QStringLiteral("%1: the layout needs %2 px of width, the window has %3")
                        .arg(nameOf(top))
                        .arg(top->layout()->minimumSize().width())
                        .arg(top->width());
    if (top->layout() && top->layout()->minimumSize().height() > top->height())
        problems << QStringLiteral("%1: the layout needs %2 px of height, the window has %3")
                        .arg(nameOf(top))
                        .arg(top->layout()->minimumSize().height())
                        .arg(top->height());
    // findChildren returns every descendant, not only direct children.
    for (QWidget* w : top->findChildren<QWidget*>()) {
        // Widgets hidden relative to top, separate windows and scroll area contents are left out.
        if (!w->isVisibleTo(top) || w->isWindow() || insideScrollArea(w, top))
            continue;
        // shown stays true only for the widget types checked below; other widgets, such as plain
        // containers, are not tested for being cut.
        bool shown = true;
        if (auto* label = qobject_cast<QLabel*>(w))
            checkLabel(label, problems);
        else if (auto* check = qobject_cast<QCheckBox*>(w))
            checkButton(check, QStyle::SE_CheckBoxContents, problems);
        else if (auto* radio = qobject_cast<QRadioButton*>(w))
            checkButton(radio, QStyle::SE_RadioButtonContents, problems);
        else if (auto* push = qobject_cast<QPushButton*>(w))
            checkButton(push, QStyle::SE_PushButtonContents, problems);
        else if (auto* tool = qobject_cast<QToolButton*>(w))
            checkToolButton(tool, problems);
        else if (auto* box = qobject_cast<QComboBox*>(w))
            checkComboBox(box, problems);
        else if (auto* group = qobject_cast<QGroupBox*>(w))
            checkGroupTitle(group, problems);
        else if (auto* table = qobject_cast<QTableWidget*>(w))
            checkTable(table, problems);
        else if (auto* bar = qobject_cast<QToolBar*>(w))
            checkToolBar(bar, problems);
        else
            shown = false;
        // The overflow button is left to checkToolBar, which reports it already.
        if (shown && w->objectName() != QLatin1String("qt_toolbar_ext_button"))
            checkNotCut(w, top, problems);
    }
    return problems;
}

// A window's frame on a small screen, with room for the title bar and borders
// that a window manager adds when the platform reports none.
inline QString offScreen(const QWidget* window, const QRect& screen = smallScreen())
{
    // When the frame equals the geometry the platform reports no decorations, so 4 px is added at
    // the sides and bottom and 30 px at the top: a 1276 × 770 window becomes 1284 × 804 and does
    // not fit 1280 × 800.
    QRect frame = window->frameGeometry();
    if (frame == window->geometry())
        frame.adjust(-4, -30, 4, 4);
    if (frame.width() > screen.width() || frame.height() > screen.height())
        return QStringLiteral("%1: the window with its frame is %2 x %3, the screen %4 x %5")
            .arg(nameOf(window))
            .arg(frame.width())
            .arg(frame.height())
            .arg(screen.width())
            .arg(screen.height());
    // An empty string means the window fits.
    return {};
}

} // namespace ql::test
