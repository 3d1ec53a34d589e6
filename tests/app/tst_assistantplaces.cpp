// Where the assistants stand on the real windows: on every page of the main
// window and beside every dialog they go to, neither they nor their balloons
// cover a control the user can use, and both stay on the screen.
#include "drills/PopUpPage.h"
#include "drills/TPopUpBox.h"
#include "platform/Audio.h"
#include "puzzles/PuzzlesPage.h"
#include "puzzles/TCrissCrossBox.h"
#include "speech/AgentServer.h"
#include "speech/Characters.h"
#include "support/Fixtures.h"
#include "support/TestMain.h"
#include "support/TimeScale.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>

using namespace ql;
using namespace ql::test;

namespace {

// The cards that Session::start writes to CardList/SpnEngCards.qlc, so a card list is open once
// the Administrator has logged in.
const std::vector<std::pair<std::string, std::string>> kCards = {
    {"el libro", "the book"}, {"la casa", "the house"}, {"hablar", "to speak"}, {"comer", "to eat"}};

// A line of the longest kind the drills say: a note, a rule and the card.
const QString kLongBalloon = QStringLiteral(
    "masculine noun, used in the plural ----------------------------------------------- el libro de la casa");

// Sets up what every test here needs: cards and two character files on disk, a logged-in main
// window, and both assistant slots loaded. A new Session is made in init for each test function
// and data row, and dropped in cleanup.
struct Session : FormSession {
    // Returns false at the first step that fails: a character file that cannot be opened, a form
    // that has not started after activation, or assistants that are not usable after loading. The
    // files must exist before FormActivate and the AgentLoad calls, which are given only the file
    // names written here.
    bool start()
    {
        writeCards(folder.path(QStringLiteral("CardList/SpnEngCards.qlc")), kCards);
        // The folder is made first because QFile does not create missing folders.
        QDir().mkpath(folder.path(QStringLiteral("Chars")));
        for (auto [file, text] : {std::pair{"Chars/Peedy.acs", "name=Peedy\nfigure=parrot\nvoice=male\n"},
                                  std::pair{"Chars/Merlin.acs", "name=Merlin\nfigure=wizard\nvoice=male\n"}}) {
            QFile f(folder.path(QLatin1String(file)));
            if (!f.open(QIODevice::WriteOnly))
                return false;
            // The number of bytes written is not checked; only a failure to open ends start.
            f.write(text);
        }
        // The login answer is queued before FormActivate so that the login dialog it brings up is
        // answered as Administrator.
        queueLogin(dialogs, QStringLiteral("Administrator"));
        form->show();
        form->FormActivate();
        if (!form->started())
            return false;
        Assistants& a = form->assistants();
        // The result of each load is stored as that slot's state.
        a.slot(0).state = a.AgentLoad(0, QStringLiteral("Peedy.acs"));
        a.slot(1).state = a.AgentLoad(1, QStringLiteral("Merlin.acs"));
        // The session only counts as started if both slots loaded.
        return a.AgentsUsable();
    }
    Assistants& assistants() { return form->assistants(); }
    // Maps an assistant index (0 or 1 here) to its CharacterWidget through the slot's characterId;
    // checkClear tests the result for null.
    CharacterWidget* widget(int a) { return assistants().server()->widget(assistants().slot(a).characterId); }
};

// What a user can click or type into, found here independently of the program.
bool isControl(const QWidget* w)
{
    // A widget counts as a control when it is one of these classes or derives from one, because
    // qobject_cast follows the class hierarchy; QPushButton, QCheckBox, QListView and QTableView
    // all match. Labels, frames and plain containers do not.
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QAbstractSlider*>(w) || qobject_cast<const QAbstractItemView*>(w) ||
           qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
           qobject_cast<const QTabBar*>(w) || qobject_cast<const QMenuBar*>(w);
}

// A control as a failure message names it (object name and class), with its area in global screen
// coordinates so that it can be compared with the assistants' rectangles.
struct Control {
    QString name;
    QRect rect;
};

// findChildren searches the whole tree, and the window() test leaves out widgets that belong to
// separate child windows. isVisible is false for widgets on a hidden tab page, so only the current
// page's controls are kept. Each rectangle is mapped to global coordinates from the widget's
// top-left corner.
QList<Control> controlsOf(const QWidget* window)
{
    QList<Control> out;
    const auto children = window->findChildren<QWidget*>();
    for (const QWidget* w : children)
        if (w->window() == window && w->isVisible() && w->isEnabled() && isControl(w))
            out.append({QStringLiteral("%1 (%2)").arg(w->objectName(), QLatin1String(w->metaObject()->className())),
                        QRect(w->mapToGlobal(QPoint(0, 0)), w->size())});
    return out;
}

// Formats a rectangle for failure messages, e.g. QRect(10, 20, 300, 40) gives "10,20 300x40".
QString text(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

class TestAssistantPlaces : public QObject {
    Q_OBJECT

    std::unique_ptr<Session> s_;

    // Both assistants on the screen, the moves done.
    void settle()
    {
        // Waits up to 20 seconds for the agent server to have no incomplete requests, so that
        // queued shows and moves have finished; with time scaled to 0.01 it is usually much
        // shorter.
        QTRY_VERIFY_WITH_TIMEOUT(s_->assistants().server()->queue().incompleteCount() == 0, 20000);
        // Handles the events posted by the last request before any geometry is read.
        QApplication::processEvents();
    }

    void activate(QWidget* window)
    {
        window->raise();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
    }

    // Neither assistant nor the room kept for its balloon, nor a balloon that
    // shows, covers a control of the active window; all of it is on the screen.
    void checkClear(QWidget* window, const QString& where)
    {
        // (Showing a window activates it here; the assistants' do not count.)
        activate(window);
        // The active window is read back instead of trusting the argument, so the comparison fails
        // if an assistant's window has become active.
        QWidget* active = QApplication::activeWindow();
        QCOMPARE(active, window);
        const QList<Control> controls = controlsOf(active);
        // An empty list would let every overlap check pass with nothing tested.
        QVERIFY2(!controls.isEmpty(), qPrintable(where));
        // The available geometry leaves out task bars and docks.
        const QRect screen = active->screen()->availableGeometry();
        for (int a = 0; a < 2; ++a) {
            CharacterWidget* w = s_->widget(a);
            QVERIFY2(w && w->isVisible(), qPrintable(where));
            const QRect figure(w->characterPos(), w->characterSize());
            const QRect room = s_->assistants().balloonRoomRect(a);
            // The drawn widget and the placement code must agree on where the figure is.
            QCOMPARE(figure, s_->assistants().figureRect(a));
            // A long line is spoken only to measure the balloon it makes; speaking stops as soon
            // as the geometry has been read.
            w->startSpeaking(kLongBalloon, 0);
            const QRect balloon = w->balloonGeometry();
            w->stopSpeaking();
            QVERIFY2(!balloon.isEmpty(), qPrintable(where));
            QVERIFY2(room.contains(balloon), qPrintable(where + QStringLiteral(": balloon %1 outside its room %2")
                                                                .arg(text(balloon), text(room))));
            // The figure and the balloon's reserved room, not the measured balloon, are tested
            // against the screen and against every control; the balloon has already been shown to
            // lie inside its room.
            for (const auto& [what, r] : {std::pair{QStringLiteral("figure"), figure},
                                          std::pair{QStringLiteral("balloon"), room}}) {
                QVERIFY2(screen.contains(r), qPrintable(QStringLiteral("%1: assistant %2's %3 %4 leaves the screen %5")
                                                            .arg(where)
                                                            .arg(a)
                                                            .arg(what, text(r), text(screen))));
                // A single overlapping pixel fails the test, but QRect rectangles that only lie
                // edge to edge do not intersect, so an assistant may stand right next to a
                // control.
                for (const Control& c : controls)
                    QVERIFY2(!r.intersects(c.rect),
                             qPrintable(QStringLiteral("%1: assistant %2's %3 %4 covers %5 at %6")
                                            .arg(where)
                                            .arg(a)
                                            .arg(what, text(r), c.name, text(c.rect))));
            }
        }
    }

private slots:
    void initTestCase()
    {
        // Sound is silenced and time is scaled to a hundredth for the whole run, before any
        // Session exists.
        Audio::setSilent(true);
        scaleTime(0.01);
    }

    void init()
    {
        s_ = std::make_unique<Session>();
        QVERIFY(s_->start());
    }

    void cleanup() { s_.reset(); }

    void firstShowingIsInPlace()
    {
        // Shown for the first time, a character appears where it belongs, not
        // in the corner of the screen.
        activate(s_->form.get());
        Assistants& a = s_->assistants();
        // Both are shown with -1 coordinates, so the program chooses where they stand; unlike the
        // other tests, no move to the main window is requested.
        a.AgentShow(0, -1, -1, true);
        a.AgentShow(1, -1, -1, true);
        settle();
        QCOMPARE(a.slot(0).state, 7);
        QCOMPARE(a.slot(1).state, 7);
        checkClear(s_->form.get(), QStringLiteral("first showing"));
    }

    void pagesOfTheMainWindow_data()
    {
        QTest::addColumn<int>("page");
        // Data functions run before init, so a separate probe Session supplies the tab texts used
        // as row names; it is destroyed when the function returns.
        Session probe; // the tabs as the window has them
        for (int i = 0; i < probe.form->PageControl1->count(); ++i)
            QTest::newRow(qPrintable(probe.form->PageControl1->tabText(i))) << i;
    }
    void pagesOfTheMainWindow()
    {
        QFETCH(int, page);
        Assistants& a = s_->assistants();
        // The page is chosen before the assistants are placed, so AgentsToMainWindow has to plan
        // around that page's controls.
        s_->form->PageControl1->setCurrentIndex(page);
        activate(s_->form.get());
        a.AgentShow(0, -1, -1, true);
        a.AgentShow(1, -1, -1, true);
        a.AgentsToMainWindow();
        settle();
        checkClear(s_->form.get(), s_->form->PageControl1->tabText(page));
    }

    // Placed on one page, they step clear of the next page's controls when the
    // user turns to it.
    void turningPages_data() { pagesOfTheMainWindow_data(); }
    void turningPages()
    {
        QFETCH(int, page);
        Assistants& a = s_->assistants();
        // The assistants are first placed on another page: the conjugation page for the flash card
        // row, and the flash card page for every other row.
        const int first = page == int(PageFC) ? int(PageCJ) : int(PageFC);
        s_->form->PageControl1->setCurrentIndex(first);
        activate(s_->form.get());
        a.AgentShow(0, -1, -1, true);
        a.AgentShow(1, -1, -1, true);
        a.AgentsToMainWindow();
        settle();
        // Only the page changes here; settle waits for whatever the page change itself queues.
        s_->form->PageControl1->setCurrentIndex(page);
        settle();
        checkClear(s_->form.get(), s_->form->PageControl1->tabText(page));
    }

    void widerMainWindow()
    {
        Assistants& a = s_->assistants();
        const QRect screen = s_->form->screen()->availableGeometry();
        // Full available width and seven eighths of the height: on a 1920x1080 area the window
        // becomes 1920x945.
        s_->form->setGeometry(screen.adjusted(0, 0, 0, -screen.height() / 8));
        activate(s_->form.get());
        a.AgentShow(0, -1, -1, true);
        a.AgentShow(1, -1, -1, true);
        a.AgentsToMainWindow();
        settle();
        checkClear(s_->form.get(), QStringLiteral("wide window"));
    }

    // The windows the assistants stand beside, as the program shows them.
    void besideDialogs_data()
    {
        QTest::addColumn<QString>("dialog");
        // Rows name dialogs by object name; the last two are fetched through their pages rather
        // than found by findChild.
        for (const char* name : {"UserBox", "LangBox", "FolderBox", "SoundsBox", "SetBox", "ErrorBox", "MatchBox",
                                 "CrissCrossBox", "PopUpBox"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void besideDialogs()
    {
        QFETCH(QString, dialog);
        Assistants& a = s_->assistants();
        activate(s_->form.get());
        a.AgentShow(0, -1, -1, true);
        a.AgentShow(1, -1, -1, true);
        a.AgentsToMainWindow();
        settle();
        // findChild searches recursively by name and type and gives null when nothing matches; for
        // the two rows below the result is replaced.
        QWidget* box = s_->form->findChild<QDialog*>(dialog);
        if (dialog == QLatin1String("CrissCrossBox"))
            box = s_->form->Puzzles->crissCrossBox();
        else if (dialog == QLatin1String("PopUpBox"))
            box = s_->form->PopUp->PopUpBox;
        // A dialog that cannot be found fails here instead of crashing later.
        QVERIFY(box);
        box->show();
        activate(box);
        // Called once the dialog is active, so the placement is made with the dialog on screen.
        a.AgentsBesideDialog(box); // as every dialog does when it comes up
        settle();
        checkClear(box, dialog);
        // Hidden again before cleanup destroys the Session.
        box->hide();
    }
};

QL_GUI_TEST_MAIN(TestAssistantPlaces)
#include "tst_assistantplaces.moc"
