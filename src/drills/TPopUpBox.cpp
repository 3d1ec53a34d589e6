/*
 * Builds the small PopUp window with fixed pixel geometry: two read-only card boxes with their
 * captions, hidden Tense and Person captions, a column of five buttons on the left, the disable
 * box and the re-enable button, and a single-shot 100 ms timer. Every control is a public member,
 * so the owning page wires and fills them. arrangeButtons switches between the automatic mode and
 * the other mode by moving, relabelling and enabling the same five buttons, and then resets the
 * tab order to match. The close and hide events only forward to the onClose and onHide callbacks.
 */
#include "drills/TPopUpBox.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace ql {

namespace {

// Every left-column button has the same x position (11) and the same 70x22 size, so only `top`
// differs. arrangeButtons later moves Skip and Pause by changing that top.
QPushButton* leftButton(QWidget* parent, const char* name, const QString& text, const QString& hint, int top)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    b->setAutoDefault(false);
    b->setGeometry(11, top, 70, 22);
    return b;
}

// The box is read-only and takes no focus, so the user can't edit the card text and Tab moves only
// between buttons and the check box.
QLineEdit* cardBox(QWidget* parent, const char* name, int left, int top, const QString& hint)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    // 63 characters: conjugated forms are longer than what a card side types in.
    e->setMaxLength(63);
    e->setToolTip(hint);
    e->setGeometry(left, top, 269, 24);
    e->setStyleSheet(QStringLiteral("QLineEdit { background: #fff9c4; font-size: 12pt; }"));
    return e;
}

// The height is fixed at 16 pixels. The width defaults to 180 and is narrowed to 160 for the
// right-aligned Tense and Person captions.
QLabel* label(QWidget* parent, const char* name, const QString& text, int left, int top, int width = 180)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(left, top, width, 16);
    return l;
}

} // namespace

// The window is a top-level, always-on-top window with a fixed size. The title hints keep only the
// title bar and the close box.
TPopUpBox::TPopUpBox(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("PopUpBox"));
    setWindowTitle(QStringLiteral("PopUp Flash Cards"));
    setFixedSize(371, 152);

    labUpSide1 = label(this, "labUpSide1", QStringLiteral("Front Side of Card"), 91, 8);
    EngWord = cardBox(this, "EngWord", 91, 25, QStringLiteral("Read Only -- Front Side of Card"));
    labUpSide2 = label(this, "labUpSide2", QStringLiteral("Reverse Side of Card"), 92, 62);
    SpnWord = cardBox(this, "SpnWord", 92, 79, QStringLiteral("Read Only -- Reverse Side of Card"));
    labTense = label(this, "labTense", QStringLiteral("Tense"), 200, 8, 160);
    labPerson = label(this, "labPerson", QStringLiteral("Person"), 200, 62, 160);
    labTense->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    labPerson->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Both captions start hidden, so a new window shows plain card sides until the owner reveals
    // them.
    labTense->hide();
    labPerson->hide();

    btnWrong = leftButton(this, "btnWrong", QStringLiteral("&Wrong"), QStringLiteral("Answer is Incorrect"), 7);
    btnSkip = leftButton(this, "btnSkip", QStringLiteral("&Skip"), QStringLiteral("Skip This Card"), 36);
    btnShow = leftButton(this, "btnShow", QStringLiteral("S&how"), QStringLiteral("Show Both Sides of Card"), 65);
    btnPause = leftButton(this, "btnPause", QStringLiteral("&Pause"),
                          QStringLiteral("Temporarily Stop This Activity"), 94);
    btnStop = leftButton(this, "btnStop", QStringLiteral("S&top"), QStringLiteral("Stop Using This Activity"), 123);

    PopUpDisableCkBox = new QCheckBox(QStringLiteral("Disable This Card"), this);
    PopUpDisableCkBox->setObjectName(QStringLiteral("PopUpDisableCkBox"));
    PopUpDisableCkBox->setToolTip(QStringLiteral("Stop Using Card Temporarily"));
    PopUpDisableCkBox->setGeometry(92, 107, 150, 20);
    labThisSide = label(this, "labThisSide", QStringLiteral("This Side Only"), 110, 127, 120);
    btnReEnableUp = new QPushButton(QStringLiteral("ReEnable Cards"), this);
    btnReEnableUp->setObjectName(QStringLiteral("btnReEnableUp"));
    btnReEnableUp->setToolTip(QStringLiteral("ReEnable Cards For This Side"));
    btnReEnableUp->setAutoDefault(false);
    btnReEnableUp->setGeometry(251, 123, 110, 22);

    PopUpTimer = new QTimer(this);
    PopUpTimer->setObjectName(QStringLiteral("PopUpTimer"));
    // Single-shot with a 100 ms interval. Each firing has to be restarted by whoever starts the
    // timer.
    PopUpTimer->setSingleShot(true);
    PopUpTimer->setInterval(100);

    // The constructor starts in the automatic tab order. arrangeButtons is not called here, so
    // captions and enabled states stay at their constructed values until the owner calls it.
    setTabOrderFor(true);
    FormCreate();
}

// Qt::Window makes this a top-level widget, so the move is in screen coordinates.
void TPopUpBox::FormCreate() { move(20, 120); }

// In both modes the tab chain runs top to bottom by the buttons' y positions. In automatic mode
// that is Wrong 7, Skip 36, Show 65, Pause 94, Stop 123. In the other mode it is Wrong 7, Pause
// 36, Show 65, Skip 94, Stop 123.
void TPopUpBox::setTabOrderFor(bool automatic)
{
    if (automatic) {
        setTabOrder(btnWrong, btnSkip);
        setTabOrder(btnSkip, btnShow);
        setTabOrder(btnShow, btnPause);
        setTabOrder(btnPause, btnStop);
    } else {
        setTabOrder(btnWrong, btnPause);
        setTabOrder(btnPause, btnShow);
        setTabOrder(btnShow, btnSkip);
        setTabOrder(btnSkip, btnStop);
    }
}

// Skip and Pause trade the 36 and 94 slots. In the other mode Pause reads "&Correct" and Show
// reads "C&heck". Wrong, Pause and Show are enabled exactly when `automatic` is true.
void TPopUpBox::arrangeButtons(bool automatic)
{
    btnWrong->setEnabled(automatic);
    btnPause->setEnabled(automatic);
    btnShow->setEnabled(automatic);
    btnSkip->move(11, automatic ? 36 : 94);
    btnPause->move(11, automatic ? 94 : 36);
    btnPause->setText(automatic ? QStringLiteral("&Pause") : QStringLiteral("&Correct"));
    btnShow->setText(automatic ? QStringLiteral("S&how") : QStringLiteral("C&heck"));
    btnPause->setToolTip(automatic ? QStringLiteral("Temporarily Stop This Activity")
                                   : QStringLiteral("Answer is Correct"));
    setTabOrderFor(automatic);
}

// The close is always accepted after the callback, so the callback can't veto it.
void TPopUpBox::closeEvent(QCloseEvent* event)
{
    if (onClose)
        onClose();
    event->accept();
}

// Only hides the program itself asks for run onHide. Hides the window system reports as
// spontaneous skip the callback.
void TPopUpBox::hideEvent(QHideEvent* event)
{
    if (onHide && !event->spontaneous())
        onHide();
    QWidget::hideEvent(event);
}

} // namespace ql
