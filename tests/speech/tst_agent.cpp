// The two assistants over the character server: loading, the state table,
// speaking cards, the popup commands, placing, notifications and error boxes.
// Runs silently and a hundred times faster than real time.
#include "data/Lang.h"
#include "platform/Audio.h"
#include "speech/Assistants.h"
#include "speech/Voice.h"
#include "speech/AgentServer.h"
#include "speech/Characters.h"
#include "support/ScriptedDialogs.h"
#include "support/TimeScale.h"
#include "support/TestMain.h"

#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>

using namespace ql;
using namespace ql::test;

namespace {

// The body of every error box outside group 1. It is compared whole, so any change to its wording
// or line breaks fails errorBoxes and languageWithoutVoice.
const QString kSpeakError = QStringLiteral("There Was an Error Speaking.\n\nSee Trouble Shoot tips in the\nHelp menu.");

// Writes one character file for the server to load. The QVERIFY only returns from this helper, so
// a failed open is recorded as a failure but initTestCase goes on writing the other files.
void writeFile(const QString& path, const QByteArray& text)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
}

QString u8(const char* s)
{
    return QString::fromUtf8(s);
}

} // namespace

// Waits until every queued request has completed and its notifications have
// been delivered.
#define SETTLE()                                                                                                       \
    do {                                                                                                               \
        settle();                                                                                                      \
        if (QTest::currentTestFailed())                                                                                \
            return;                                                                                                    \
    } while (0)

// Fixture that is also the assistants' host. Assistants asks it for each side's language, the main
// window frame and the stretch, so a test steers speaking and placing by changing sides_,
// mainRect_ or stretch_. AssistantHost is a private base, so only code inside this class can
// convert this to it.
class TestAgent : public QObject, private AssistantHost {
    Q_OBJECT

    QTemporaryDir chars_;
    // Recreated in init and destroyed in cleanup after the assistants; its messages list records
    // each box that would have been shown.
    std::unique_ptr<ScriptedDialogs> dialogs_;
    // Language of each assistant's side as returned by assistantLanguage; init resets it because
    // some rows change it.
    int sides_[2] = {Spanish, English};
    // Request ids in the order requestComplete reported them, duplicates included, which
    // requestIdsGrow relies on.
    QList<long> completed_;
    // Counts tourStopRequested emissions since init.
    int tourStops_ = 0;
    // Main window frame handed to the assistants; the first figure is placed at left + width - 306
    // = 100 + 640 - 306 = 434.
    QRect mainRect_{100, 50, 640, 480};
    // Returned as mainStretch and added to y when showing at a point, so AgentShow at y 30 lands
    // at 30 + 49 = 79.
    int stretch_ = 49;

    std::unique_ptr<Assistants> assistants_;
    // Kept so requestCompleteAfterTheSpeech can swap in its own recorder and then put the plain
    // one back.
    QMetaObject::Connection completedConnection_;

    // AssistantHost
    int assistantLanguage(int a) const override { return sides_[a]; }
    QRect mainWindowFrame() const override { return mainRect_; }
    int mainStretch() const override { return stretch_; }

    Assistants& assistants() { return *assistants_; }
    AgentServer* server() { return assistants_->server(); }
    AssistantSlot& slot(int a) { return assistants_->slot(a); }
    // The figure widget the server holds for the assistant's character id; meaningful only while
    // that assistant is loaded.
    CharacterWidget* widget(int a) { return server()->widget(slot(a).characterId); }

    // Pumps the event loop until three polls in a row find no incomplete request, so a
    // notification that queues more work still gets that work run. A QVERIFY2 here returns only
    // from settle, which is why tests call SETTLE, which also leaves the test.
    void settle()
    {
        QElapsedTimer clock;
        clock.start();
        int quiet = 0; // rounds in a row with nothing left to do
        while (quiet < 3) {
            QTest::qWait(2); // notifications, and whatever they queue
            // Any poll that still sees work resets the count to zero.
            quiet = server()->queue().incompleteCount() == 0 ? quiet + 1 : 0;
            // Gives up after ten seconds of wall time; with time scaled by 0.01, every speech here
            // should end long before that.
            QVERIFY2(clock.elapsed() < 10000, "requests still running");
        }
    }

    // Loads Peedy on side 0 and Merlin on side 1 and stores the returned state in each slot; 4 is
    // the state of a loaded character that is not shown.
    void loadBoth()
    {
        slot(0).state = assistants().AgentLoad(0, QStringLiteral("Peedy.acs"));
        slot(1).state = assistants().AgentLoad(1, QStringLiteral("Merlin.acs"));
        QCOMPARE(slot(0).state, 4);
        QCOMPARE(slot(1).state, 4);
    }

    // Triggers the popup entry whose text matches exactly, as a user click would. Captions follow
    // the side's language, so side 0 uses the Spanish ones. Returns false if the widget has no
    // menu or no such entry.
    bool triggerMenu(int a, const QString& caption)
    {
        auto* menu = widget(a)->findChild<QMenu*>(QStringLiteral("characterMenu"));
        if (!menu)
            return false;
        const auto actions = menu->actions();
        for (QAction* act : actions)
            if (act->text() == caption) {
                act->trigger();
                return true;
            }
        return false;
    }

    // Speech tests need the voice backend with both Spanish and English; without them they skip
    // instead of failing.
    static bool voiceReady()
    {
        return Voice::instance().available() && Voice::instance().hasLanguage(Spanish) &&
               Voice::instance().hasLanguage(English);
    }

private slots:
    // Runs once for the whole class: writes four character files into a temporary directory, then
    // silences audio and speeds up time.
    void initTestCase()
    {
        QVERIFY(chars_.isValid());
        // Peedy has description, extra data and voice settings; Merlin only voice settings; Genie
        // a female voice; Broken a figure that unknownCharacterFails expects cannot be drawn.
        writeFile(chars_.filePath("Peedy.acs"), "name=Peedy\ndescription=A parrot.\nextra=Hello! I am Peedy.^\n"
                                                "figure=parrot\nvoice=male\nspeed=150\npitch=130\n");
        writeFile(chars_.filePath("Merlin.acs"), "name=Merlin\nfigure=wizard\nvoice=male\nspeed=150\npitch=70\n");
        writeFile(chars_.filePath("Genie.acs"), "name=Genie\nfigure=genie\nvoice=female\n");
        writeFile(chars_.filePath("Broken.acs"), "name=Broken\nfigure=unicorn\n");
        // No sound device is needed; silentWithoutSoundDevice checks that speech still takes time
        // and reports its end.
        Audio::setSilent(true);
        // Timers run at a hundredth of real time, which is why settle can poll every 2 ms.
        ql::test::scaleTime(0.01);
    }

    // Each test starts with fresh assistants, an empty box record and the default sides and
    // stretch.
    void init()
    {
        dialogs_ = std::make_unique<ScriptedDialogs>();
        completed_.clear();
        tourStops_ = 0;
        sides_[0] = Spanish;
        sides_[1] = English;
        stretch_ = 49;
        // The conversion to the private base happens here, inside the class, where it is allowed.
        assistants_ = std::make_unique<Assistants>(static_cast<const AssistantHost*>(this));
        connect(assistants_.get(), &Assistants::tourStopRequested, this, [this] { ++tourStops_; });
        // Connected before AgentInit and before any load so no completion is missed.
        completedConnection_ =
            connect(assistants_.get(), &Assistants::requestComplete, this, [this](long id) { completed_.append(id); });
        // Points the server at the temporary directory holding the character files.
        QVERIFY(assistants().AgentInit(chars_.path()));
        QVERIFY(assistants().available());
    }

    // Shutdown must drop the server; the short wait lets events queued by shutdown and destruction
    // run while the scripted dialogs still exist.
    void cleanup()
    {
        assistants().AgentShutdown();
        QVERIFY(!assistants().server());
        assistants_.reset();
        QTest::qWait(5);
        dialogs_.reset();
    }

    // ------------------------------------------------------------ loading

    void loadGivesDefaultsAndCommands()
    {
        // Loading fills name, file, speed and pitch, gives each character three command ids right
        // after its own id, sets the side language on the character and builds a popup menu per
        // assistant.
        loadBoth();
        QVERIFY(assistants().AgentsUsable());
        const AssistantSlot& s0 = slot(0);
        const AssistantSlot& s1 = slot(1);
        QCOMPARE(s0.name, QStringLiteral("Peedy"));
        QCOMPARE(s0.file, QStringLiteral("Peedy.acs"));
        QCOMPARE(s1.name, QStringLiteral("Merlin"));
        // The slot keeps its own speed and pitch, not the file's: Peedy's file gives 150 and 130
        // and the slot holds 67 and 130, Merlin's gives 150 and 70 and the slot holds 156 and 50.
        QCOMPARE(s0.speed, 67);
        QCOMPARE(s0.pitch, 130);
        QCOMPARE(s1.speed, 156);
        QCOMPARE(s1.pitch, 50);
        // the three commands follow the character id; ids leave room for them
        for (int a = 0; a < 2; ++a)
            for (int i = 0; i < 3; ++i)
                QCOMPARE(slot(a).commands[static_cast<size_t>(i)], slot(a).characterId + i + 1);
        // Command ids take id+1 to id+3, so the next character id must be at least four further
        // on.
        QVERIFY(s1.characterId >= s0.characterId + 4);
        // the side language is set on the character at load
        int lid = 0;
        QVERIFY(server()->getLanguageID(s0.characterId, &lid));
        // 0x0C0A is modern Spanish and 0x0409 US English, as the windowsLanguageIds rows list.
        QCOMPARE(lid, 0x0C0A);
        QVERIFY(server()->getLanguageID(s1.characterId, &lid));
        QCOMPARE(lid, 0x0409);
        // later requests wait behind the load
        QVERIFY(s0.lastRequest > 0);
        SETTLE();
        QVERIFY(completed_.contains(s0.lastRequest));
        // the popup menus
        auto* menu = widget(0)->findChild<QMenu*>(QStringLiteral("characterMenu"));
        QVERIFY(menu);
        QStringList captions;
        for (QAction* act : menu->actions())
            if (!act->isSeparator())
                captions << act->text();
        // Separators are skipped; the three commands appear in the side's language, followed by
        // Hide, which is English on both sides.
        QCOMPARE(captions, (QStringList{"Repetir", "Despacio", "Rapido", "Hide"}));
        captions.clear();
        for (QAction* act : widget(1)->findChild<QMenu*>(QStringLiteral("characterMenu"))->actions())
            if (!act->isSeparator())
                captions << act->text();
        QCOMPARE(captions, (QStringList{"Repeat", "Slower", "Faster", "Hide"}));
    }

    // A file that does not exist, a file whose figure cannot be drawn, and an empty name.
    void unknownCharacterFails_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("missing") << "Nobody.acs";
        QTest::newRow("no drawable figure") << "Broken.acs";
        QTest::newRow("empty name") << "";
    }
    // A failed load returns 0, leaves the character id and state at 0, and makes the pair
    // unusable.
    void unknownCharacterFails()
    {
        QFETCH(QString, file);
        QCOMPARE(assistants().AgentLoad(0, file), 0);
        QCOMPARE(slot(0).characterId, 0L);
        QCOMPARE(slot(0).state, 0);
        QVERIFY(!assistants().AgentsUsable());
        // every operation finds no character and does nothing
        assistants().AgentSpeak(0, -1, "hola");
        assistants().SpeakCard(0, Spanish, 1, "hola", "", false, false);
        assistants().AgentShow(0, 10, 10, true);
        QCOMPARE(slot(0).state, 0);
        QVERIFY(dialogs_->messages.isEmpty());
    }

    // Lookup ignores case in both the name and the extension, and the slot gets the name from the
    // file.
    void fileNameCaseDoesNotMatter()
    {
        QCOMPARE(assistants().AgentLoad(0, QStringLiteral("peedy.ACS")), 4);
        QCOMPARE(slot(0).name, QStringLiteral("Peedy"));
    }

    // A character already loaded on one side cannot be loaded on the other; the second side stays
    // at state 0.
    void sameCharacterTwiceFails()
    {
        QCOMPARE(assistants().AgentLoad(0, QStringLiteral("Genie.acs")), 4);
        QCOMPARE(assistants().AgentLoad(1, QStringLiteral("Genie.acs")), 0);
        QCOMPARE(slot(1).state, 0);
    }

    // After shutdown every call is a no-op without error boxes. The server is started again at the
    // end so cleanup's shutdown has one to drop.
    void noServerNoSpeech()
    {
        assistants().AgentShutdown();
        QVERIFY(!assistants().available());
        QCOMPARE(assistants().AgentLoad(0, QStringLiteral("Peedy.acs")), 0);
        assistants().AgentSpeak(0, -1, "hola");
        assistants().AgentsHideAll();
        assistants().AgentsRestore();
        assistants().AgentsToMainWindow();
        assistants().SpeakCard(1, English, 2, "cat", "", false, true);
        QVERIFY(dialogs_->messages.isEmpty());
        QVERIFY(assistants().AgentInit(chars_.path())); // for cleanup()
    }

    // Rows map language ids to languages; both Spanish ids give Spanish, and Japanese and zero
    // give -1.
    void windowsLanguageIds_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("lang");
        QTest::newRow("en-US") << 0x0409 << int(English);
        QTest::newRow("en-GB") << 0x0809 << int(English);
        QTest::newRow("fr-FR") << 0x040C << int(French);
        QTest::newRow("de-DE") << 0x0407 << int(German);
        QTest::newRow("it-IT") << 0x0410 << int(Italian);
        QTest::newRow("es modern") << 0x0C0A << int(Spanish);
        QTest::newRow("es traditional") << 0x040A << int(Spanish);
        QTest::newRow("ja-JP") << 0x0411 << -1;
        QTest::newRow("none") << 0 << -1;
    }
    void windowsLanguageIds()
    {
        QFETCH(int, id);
        QFETCH(int, lang);
        QCOMPARE(langOfWindowsId(id), lang);
    }

    // The speaker mode follows the character's language and voice. A mode id is matched regardless
    // of letter case and read back in upper case; an unknown mode is refused and the previous one
    // kept.
    void speakerModes()
    {
        if (!voiceReady())
            QSKIP("no espeak-ng voices");
        loadBoth();
        const long id = slot(0).characterId; // Peedy speaks with a male voice
        QString mode;
        QVERIFY(server()->getTTSModeID(id, &mode));
        QCOMPARE(mode, u8("{2CE326E1-A935-11D1-B17B-0020AFED142E}")); // Spanish male
        QVERIFY(server()->setLanguageID(id, 0x0409));
        QVERIFY(server()->getTTSModeID(id, &mode));
        QCOMPARE(mode, speakerModeId(2)); // the first American male
        QVERIFY(server()->setTTSModeID(id, u8("{0879a4e0-a92c-11d1-b17b-0020afed142e}")));
        QVERIFY(server()->getTTSModeID(id, &mode));
        QCOMPARE(mode, u8("{0879A4E0-A92C-11D1-B17B-0020AFED142E}"));
        QVERIFY(!server()->setTTSModeID(id, u8("{00000000-0000-0000-0000-000000000000}")));
        QVERIFY(server()->getTTSModeID(id, &mode));
        QCOMPARE(mode, u8("{0879A4E0-A92C-11D1-B17B-0020AFED142E}")); // unchanged
        QCOMPARE(speakerRowOfMode(mode), 10);
        // a language without a voice has no speaker
        server()->setLanguageFilter([](int lang) { return lang != German; });
        QVERIFY(server()->setLanguageID(id, 0x0407));
        QVERIFY(server()->getTTSModeID(id, &mode));
        QVERIFY(mode.isEmpty());
        QVERIFY(!server()->setLanguageID(id, 0x0411));
    }

    // Description, extra data, speed and pitch come straight from Peedy's file; the size set is
    // the size read back.
    void characterProperties()
    {
        loadBoth();
        const long id = slot(0).characterId;
        QString text;
        QVERIFY(server()->getDescription(id, &text));
        QCOMPARE(text, u8("A parrot."));
        QVERIFY(server()->getExtraData(id, &text));
        QCOMPARE(text, u8("Hello! I am Peedy.^"));
        int n = 0;
        QVERIFY(server()->getTTSSpeed(id, &n));
        QCOMPARE(n, 150);
        QVERIFY(server()->getTTSPitch(id, &n));
        QCOMPARE(n, 130);
        QVERIFY(server()->setSize(id, QSize(64, 80)));
        QSize size;
        QVERIFY(server()->getSize(id, &size));
        QCOMPARE(size, QSize(64, 80));
        // id + 1 is the first command id, so no character property exists for it.
        QVERIFY(!server()->getName(id + 1, &text)); // a command id is no character
    }

    // ------------------------------------------------------------ states

    void stateTable_data()
    {
        // Each row lists space-separated steps run on assistant 0 with a settle after each, and
        // the expected final state: 0 unloaded, 4 loaded and hidden, 6 hidden by the program, 7
        // shown. After a user Hide, restore leaves it at 4, while show or speakCard bring it back
        // to 7.
        QTest::addColumn<QString>("steps");
        QTest::addColumn<int>("state");
        QTest::newRow("load") << "load" << 4;
        QTest::newRow("show") << "load show" << 7;
        QTest::newRow("show fast at a place") << "load showAt" << 7;
        QTest::newRow("speak card") << "load speakCard" << 7;
        QTest::newRow("hide all") << "load show hideAll" << 6;
        QTest::newRow("hide all, restore") << "load show hideAll restore" << 7;
        QTest::newRow("hide all, speak card") << "load show hideAll speakCard" << 7;
        QTest::newRow("hide all while hidden") << "load hideAll" << 4;
        QTest::newRow("restore while hidden") << "load restore" << 4;
        QTest::newRow("user hides") << "load show userHide" << 4;
        QTest::newRow("user hides, restore") << "load show userHide restore" << 4;
        QTest::newRow("user hides, hide all, restore") << "load show userHide hideAll restore" << 4;
        QTest::newRow("user hides, speak card") << "load show userHide speakCard" << 7;
        QTest::newRow("user hides, show") << "load show userHide show" << 7;
        QTest::newRow("unload shown") << "load show unload" << 0;
        QTest::newRow("unload hidden") << "load unload" << 0;
        QTest::newRow("reload") << "load show unload load" << 4;
    }
    void stateTable()
    {
        QFETCH(QString, steps);
        QFETCH(int, state);
        // Only rows that speak need a voice; the rest run everywhere.
        if (steps.contains("speakCard") && !voiceReady())
            QSKIP("no espeak-ng voices");
        for (const QString& step : steps.split(' ')) {
            if (step == "load") {
                loadBoth();
            } else if (step == "show") {
                assistants().AgentShow(0, -1, -1, false);
            } else if (step == "showAt") {
                assistants().AgentShow(0, 20, 30, true);
            } else if (step == "speakCard") {
                assistants().SpeakCard(0, Spanish, 1, "hola", "", false, false);
            } else if (step == "hideAll") {
                assistants().AgentsHideAll();
            } else if (step == "restore") {
                assistants().AgentsRestore();
            } else if (step == "userHide") {
                QVERIFY(triggerMenu(0, QStringLiteral("Hide")));
            } else if (step == "unload") {
                assistants().AgentUnload(0, false);
            } else {
                QFAIL(qPrintable("unknown step " + step));
            }
            SETTLE();
        }
        QCOMPARE(slot(0).state, state);
        // A loaded widget is visible exactly when the state is 7; an unloaded one must have its
        // character id cleared.
        if (state != 0)
            QCOMPARE(widget(0)->isVisible(), state == 7);
        else
            QCOMPARE(slot(0).characterId, 0L);
        // Steps only touch assistant 0, so assistant 1 must still be loaded and hidden.
        QCOMPARE(slot(1).state, 4); // the other one stays where it was
    }

    // AgentsHideAll sets both states to 6 at once, before the widgets are hidden; AgentsRestore
    // sets 7 at once and the widgets show after settling.
    void hideAllAndRestoreBothAssistants()
    {
        loadBoth();
        assistants().AgentShow(0, -1, -1, false);
        assistants().AgentShow(1, -1, -1, false);
        SETTLE();
        assistants().AgentsHideAll();
        QCOMPARE(slot(0).state, 6);
        QCOMPARE(slot(1).state, 6);
        SETTLE();
        QVERIFY(!widget(0)->isVisible());
        QVERIFY(!widget(1)->isVisible());
        assistants().AgentsRestore();
        QCOMPARE(slot(0).state, 7);
        QCOMPARE(slot(1).state, 7);
        SETTLE();
        QVERIFY(widget(0)->isVisible());
        QVERIFY(widget(1)->isVisible());
        QCOMPARE(tourStops_, 2);
    }

    // AgentHide leaves the state at 7 until the server reports the hide, then it becomes 6.
    void hideKeepsTheState()
    {
        loadBoth();
        assistants().AgentShow(1, -1, -1, false);
        assistants().AgentHide(1, true);
        QCOMPARE(slot(1).state, 7); // until the server tells it is hidden
        SETTLE();
        QVERIFY(!widget(1)->isVisible());
        QCOMPARE(slot(1).state, 6); // hidden by the program: still wanted
    }

    // ------------------------------------------------------------ placing

    void placing()
    {
        // Showing at (20, 30) gives position (20, 79) with stretch 49. Beside a dialog at (300,
        // 900) the first figure goes to x 672, y 300 - h + 12, the second 100 further right. On
        // the main window with stretch 120 the first goes to (434, 259 - h), the second 122
        // further right at 556.
        loadBoth();
        assistants().AgentShow(0, 20, 30, false);
        assistants().AgentShow(1, -1, -1, false);
        SETTLE();
        QPoint p;
        QVERIFY(server()->getPosition(slot(0).characterId, &p));
        QCOMPARE(p, QPoint(20, 30 + stretch_));
        QSize size;
        QVERIFY(server()->getSize(slot(0).characterId, &size));
        const int h = size.height();
        QVERIFY(h > 0);

        assistants().AgentsBesideDialog(300, 900);
        SETTLE();
        QVERIFY(server()->getPosition(slot(0).characterId, &p));
        QCOMPARE(p, QPoint(900 - 228, 300 - h + 12));
        QVERIFY(server()->getPosition(slot(1).characterId, &p));
        QCOMPARE(p, QPoint(900 - 228 + 100, 300 - h + 12));

        // The stretch is read at placing time, so changing it here moves the next placement down.
        stretch_ = 120;
        assistants().AgentsToMainWindow();
        SETTLE();
        QVERIFY(server()->getPosition(slot(0).characterId, &p));
        QCOMPARE(p, QPoint(100 + 640 - 306, 50 + 120 + 89 - h));
        QVERIFY(server()->getPosition(slot(1).characterId, &p));
        QCOMPARE(p, QPoint(100 + 640 - 306 + 122, 50 + 120 + 89 - h));
        QCOMPARE(tourStops_, 2);
    }

    // AgentsToMainWindow sets the target rect at once: (434, 50 + 49 + 89 - 128) = (434, 60).
    // Stopping before arrival leaves the figure at (20, 79), moves the rect to where it stopped
    // and sets displaced.
    void stoppedWayLeavesTheAssistantWhereItStopped()
    {
        loadBoth();
        assistants().AgentShow(0, 20, 30, true);
        SETTLE();
        assistants().AgentsToMainWindow(); // on its way...
        QCOMPARE(assistants().figureRect(0).topLeft(), QPoint(100 + 640 - 306, 50 + 49 + 89 - 128));
        assistants().stop(0); // ...and stopped before it got there
        SETTLE();
        QPoint p;
        QVERIFY(server()->getPosition(slot(0).characterId, &p));
        QCOMPARE(p, QPoint(20, 30 + stretch_));
        QCOMPARE(assistants().figureRect(0).topLeft(), p);
        QVERIFY(slot(0).displaced);
    }

    // Setting AgentWanted by hand makes the assistant look hidden for a dialog; a stop right after
    // AgentsRestore must not cancel the showing or the move to (434, 60).
    void stopRightAfterShowingKeepsItShown()
    {
        loadBoth();
        slot(0).state |= AgentWanted; // hidden for a dialog
        assistants().AgentsRestore(); // shown where it belongs...
        assistants().stop(0);         // ...and told to stop talking at once
        SETTLE();
        QVERIFY(widget(0)->isVisible());
        QCOMPARE(slot(0).state, 7);
        QCOMPARE(widget(0)->characterPos(), QPoint(100 + 640 - 306, 50 + 49 + 89 - 128));
    }

    // Assistant 1 is never shown, so neither placing call may move it.
    void placingSkipsHiddenAssistants()
    {
        loadBoth();
        assistants().AgentShow(0, 20, 30, true);
        SETTLE();
        QPoint before1;
        QVERIFY(server()->getPosition(slot(1).characterId, &before1));
        assistants().AgentsBesideDialog(300, 900);
        assistants().AgentsToMainWindow();
        SETTLE();
        QPoint p;
        QVERIFY(server()->getPosition(slot(1).characterId, &p));
        QCOMPARE(p, before1);
    }

    // Only a drag reported by the widget sets movedByUser, and only once the event loop delivers
    // it; program moves never set it.
    void userDragSetsTheFlag()
    {
        loadBoth();
        assistants().AgentShow(0, -1, -1, false);
        SETTLE();
        QVERIFY(!slot(0).movedByUser);
        assistants().AgentsToMainWindow(); // program moves do not count
        SETTLE();
        QVERIFY(!slot(0).movedByUser);
        emit widget(0)->draggedTo(QPoint(5, 6));
        QVERIFY(!slot(0).movedByUser); // told from the event loop
        QTRY_VERIFY(slot(0).movedByUser);
    }

    // ------------------------------------------------------------ speaking

    void speakText_data()
    {
        QTest::addColumn<int>("assistant");
        QTest::addColumn<QByteArray>("text"); // code page 1252
        QTest::addColumn<QString>("tagged");
        QTest::newRow("empty repeats") << 0 << QByteArray("") << u8("\\lst\\");
        QTest::newRow("empty repeats (1)") << 1 << QByteArray("") << u8("\\lst\\");
        QTest::newRow("plain") << 1 << QByteArray("the cat") << u8("\\spd=156\\\\pit=50\\the cat");
        QTest::newRow("accents") << 0 << QByteArray("ma\xF1" "ana") << u8("\\spd=67\\\\pit=130\\ma\u00f1ana");
        QTest::newRow("usted") << 0 << QByteArray("  ud habla") << u8("\\spd=67\\\\pit=130\\usted habla");
        QTest::newRow("ud without blanks") << 0 << QByteArray("ud habla") << u8("\\spd=67\\\\pit=130\\ud habla");
        QTest::newRow("map nosotros") << 0 << QByteArray("\\map=\"nst hablamos\"=\"nst hablamos\"\\")
                                      << u8("\\spd=67\\\\pit=130\\\\map=\"nosotros hablamos\"=\"nst hablamos\"\\");
    }
    // speakQueued is emitted inside AgentSpeak with character id, request id and tagged text; that
    // request id is also lastSpeakRequest and the slot's lastRequest.
    void speakText()
    {
        QFETCH(int, assistant);
        QFETCH(QByteArray, text);
        QFETCH(QString, tagged);
        if (!voiceReady())
            QSKIP("no espeak-ng voices");
        loadBoth();
        QSignalSpy queued(server(), &AgentServer::speakQueued);
        assistants().AgentSpeak(assistant, -1, std::string_view(text.constData(), size_t(text.size())));
        QCOMPARE(queued.size(), 1);
        QCOMPARE(queued.at(0).at(0).toLongLong(), slot(assistant).characterId);
        QCOMPARE(queued.at(0).at(2).toString(), tagged);
        QCOMPARE(queued.at(0).at(1).toLongLong(), assistants().lastSpeakRequest());
        QCOMPARE(slot(assistant).lastRequest, assistants().lastSpeakRequest());
        QVERIFY(dialogs_->messages.isEmpty());
        SETTLE();
    }

    // An explicit language is set on the character without marking the side language. The first
    // speech in the side language sets it and the flag; after that a language changed behind its
    // back is left alone.
    void sideLanguageIsSetOnce()
    {
        if (!voiceReady())
            QSKIP("no espeak-ng voices");
        loadBoth();
        const long id = slot(1).characterId;
        int lid = 0;
        assistants().AgentSpeak(1, Spanish, "hola");
        QVERIFY(!slot(1).sideLanguageSet);
        QVERIFY(server()->getLanguageID(id, &lid));
        QCOMPARE(lid, 0x0C0A);
        assistants().AgentSpeak(1, -1, "hello");
        QVERIFY(slot(1).sideLanguageSet);
        QVERIFY(server()->getLanguageID(id, &lid));
        QCOMPARE(lid, 0x0409);
        // with the flag set the language is not asked again
        server()->setLanguageID(id, 0x040C);
        assistants().AgentSpeak(1, -1, "bonjour");
        QVERIFY(server()->getLanguageID(id, &lid));
        QCOMPARE(lid, 0x040C);
        SETTLE();
    }

    // Empty text repeats the previous statement: the second start has the same spoken text and the
    // same value in the fifth argument.
    void repeatSaysTheLastStatementAgain()
    {
        if (!voiceReady())
            QSKIP("no espeak-ng voices");
        loadBoth();
        QSignalSpy started(server(), &AgentServer::speechStarted);
        assistants().AgentSpeak(0, -1, "buenos d\xED" "as");
        assistants().AgentSpeak(0, -1, "");
        SETTLE();
        QCOMPARE(started.size(), 2);
        QCOMPARE(started.at(1).at(2).toString(), started.at(0).at(2).toString());
        QCOMPARE(started.at(1).at(2).toString(), u8("buenos d\u00edas"));
        QCOMPARE(started.at(1).at(4).toInt(), started.at(0).at(4).toInt()); // the same sound
    }

    // The voice always says the word. voiceOnly shows "voz sólo" in the balloon even when there is
    // a note; a note alone is shown as note, a 47-dash line, then the word, all carried in a \map
    // tag.
    void speakCard_data()
    {
        QTest::addColumn<QByteArray>("note");
        QTest::addColumn<bool>("voiceOnly");
        QTest::addColumn<QString>("tagged");
        QTest::addColumn<QString>("shown");
        const QString line(47, QLatin1Char('-'));
        QTest::newRow("plain") << QByteArray() << false << u8("\\spd=67\\\\pit=130\\gato") << u8("gato");
        QTest::newRow("voice only") << QByteArray() << true
                                    << u8("\\spd=67\\\\pit=130\\\\map=\"gato\"=\"voz s\u00f3lo\"\\")
                                    << u8("voz s\u00f3lo");
        QTest::newRow("voice only wins over the note") << QByteArray("el animal") << true
                                                       << u8("\\spd=67\\\\pit=130\\\\map=\"gato\"=\"voz s\u00f3lo\"\\")
                                                       << u8("voz s\u00f3lo");
        QTest::newRow("note") << QByteArray("el animal") << false
                              << u8("\\spd=67\\\\pit=130\\\\map=\"gato\"=\"el animal ") + line + u8(" gato\"\\")
                              << u8("el animal ") + line + u8(" gato");
    }
    // The balloon is read from both server and widget when speech starts; it must match the shown
    // text and be empty after the speech. SpeakCard also shows the assistant and places it on the
    // main window.
    void speakCard()
    {
        QFETCH(QByteArray, note);
        QFETCH(bool, voiceOnly);
        QFETCH(QString, tagged);
        QFETCH(QString, shown);
        if (!voiceReady())
            QSKIP("no espeak-ng voices");
        loadBoth();
        QSignalSpy queued(server(), &AgentServer::speakQueued);
        QStringList balloons, widgetBalloons;
        QObject context;
        connect(server(), &AgentServer::speechStarted, &context, [&](long id, long, const QString&, const QString&, int) {
            balloons << server()->balloonText(id);
            widgetBalloons << server()->widget(id)->balloonText();
        });
        QSignalSpy started(server(), &AgentServer::speechStarted);
        assistants().SpeakCard(0, Spanish, 1, "gato", std::string_view(note.constData(), size_t(note.size())), voiceOnly,
                               false);
        QCOMPARE(slot(0).state, 7); // shown to speak
        QCOMPARE(queued.size(), 1);
        QCOMPARE(queued.at(0).at(2).toString(), tagged);
        SETTLE();
        QCOMPARE(started.size(), 1);
        QCOMPARE(started.at(0).at(2).toString(), u8("gato")); // what the voice says
        QCOMPARE(started.at(0).at(3).toString(), shown);
        QCOMPARE(balloons, QStringList{shown});
        QCOMPARE(widgetBalloons, QStringList{shown});
        QVERIFY(server()->balloonText(slot(0).characterId).isEmpty()); // gone with the speech
        QVERIFY(widget(0)->isVisible());
        // and placed on the main window
        QSize size;
        server()->getSize(slot(0).characterId, &size);
        QPoint p;
        server()->getPosition(slot(0).characterId, &p);
        QCOMPARE(p, QPoint(100 + 640 - 306, 50 + stretch_ + 89 - size.height()));
    }

    void speakCardRepeats_data()
    {
        QTest::addColumn<int>("times");
        QTest::addColumn<int>("speaks");
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("once") << 1 << 1;
        QTest::newRow("three times") << 3 << 3;
    }
    void speakCardRepeats()
    {
        QFETCH(int, times);
        QFETCH(int, speaks);
        if (!voiceReady())
            QSKIP("no espeak-ng voices");
        loadBoth();
        QSignalSpy queued(server(), &AgentServer::speakQueued);
        QSignalSpy started(server(), &AgentServer::speechStarted);
        assistants().SpeakCard(1, English, times, "the dog", "", false, false);
        QCOMPARE(queued.size(), speaks);
        for (int i = 1; i < speaks; ++i)
            QCOMPARE(queued.at(i).at(2).toString(), u8("\\lst\\"));
        SETTLE();
        QCOMPARE(started.size(), speaks);
        for (int i = 0; i < speaks; ++i)
            QCOMPARE(started.at(i).at(2).toString(), u8("the dog"));
        QCOMPARE(slot(1).state, speaks > 0 ? 7 : 4);
    }

    // Assistant 0's card must not start until assistant 1's earlier request has completed, which
    // the handler checks at the moment assistant 0 starts.
    void speakCardWaitsForTheOtherAssistant()
    {
        if (!voiceReady())
            QSKIP("no espeak-ng voices");
        loadBoth();
        assistants().AgentShow(1, -1, -1, false);
        assistants().AgentSpeak(1, -1, "the other one speaks first, and for a while");
        const long first = slot(1).lastRequest;
        bool otherDone = false;
        QObject context;
        connect(server(), &AgentServer::speechStarted, &context, [&](long id, long, const QString&, const QString&, int) {
            if (id == slot(0).characterId)
                otherDone = server()->queue().isComplete(first);
        });
        QSignalSpy started(server(), &AgentServer::speechStarted);
        assistants().SpeakCard(0, Spanish, 1, "perro", "", false, false);
        SETTLE();
        QCOMPARE(started.size(), 2);
        QVERIFY(otherDone);
    }

    // A card with the last flag set drops this assistant's queued speech that has not started, so
    // "otra" is never said; the long sentence's request still reports completion.
    void speakCardInterruptsItsOwnSpeech()
    {
        if (!voiceReady())
            QSKIP("no espeak-ng voices");
        loadBoth();
        assistants().AgentShow(0, -1, -1, false);
        SETTLE();
        QSignalSpy started(server(), &AgentServer::speechStarted);
        assistants().AgentSpeak(0, -1, "una frase larga que nadie va a o\xEDr entera");
        const long first = slot(0).lastRequest;
        assistants().AgentSpeak(0, -1, "otra");
        assistants().SpeakCard(0, Spanish, 1, "gato", "", false, true);
        SETTLE();
        // "otra" was dropped before it started
        QStringList said;
        for (const auto& args : started)
            said << args.at(2).toString();
        QVERIFY(!said.contains(u8("otra")));
        QCOMPARE(said.last(), u8("gato"));
        QVERIFY(completed_.contains(first));
    }

    // Completion comes from the event loop after the speech and its balloon have ended, never
    // inside AgentSpeak. The recorder is swapped to look at the widget at completion time, then
    // the plain one is restored.
    void requestCompleteAfterTheSpeech()
    {
        if (!voiceReady())
            QSKIP("no espeak-ng voices");
        loadBoth();
        assistants().AgentShow(0, -1, -1, false);
        SETTLE();
        completed_.clear();
        bool speaking = false;
        disconnect(completedConnection_);
        const auto watching = connect(assistants_.get(), &Assistants::requestComplete, this, [&](long id) {
            if (id == assistants().lastSpeakRequest())
                speaking = widget(0)->isSpeaking() || !server()->balloonText(slot(0).characterId).isEmpty();
            completed_.append(id);
        });
        QSignalSpy started(server(), &AgentServer::speechStarted);
        assistants().AgentSpeak(0, -1, "hola amigo");
        const long id = assistants().lastSpeakRequest();
        QVERIFY(id > 0);
        QVERIFY(!completed_.contains(id)); // never inside the call
        QTRY_VERIFY(completed_.contains(id));
        QCOMPARE(started.size(), 1);
        QVERIFY(started.at(0).at(4).toInt() > 0);
        QVERIFY(!speaking);
        disconnect(watching);
        completedConnection_ =
            connect(assistants_.get(), &Assistants::requestComplete, this, [this](long id) { completed_.append(id); });
    }

    // Request ids keep growing across both assistants, and no request reports completion twice.
    void requestIdsGrow()
    {
        loadBoth();
        const long load1 = slot(1).lastRequest;
        assistants().AgentShow(0, -1, -1, false);
        const long show0 = slot(0).lastRequest;
        assistants().AgentShow(1, 10, 10, false);
        QVERIFY(show0 > load1);
        QVERIFY(slot(1).lastRequest > show0);
        SETTLE();
        QList<long> sorted = completed_;
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(completed_.size(), int(std::unique(sorted.begin(), sorted.end()) - sorted.begin()));
    }

    // ------------------------------------------------------------ notifications

    void popupSpeed_data()
    {
        // Each Slower or Despacio subtracts 25 and each Faster or Rapido adds 25, but a step out
        // of range is refused: 81 goes to 56 while 56 and 75 stay, 225 goes to 250 while 250 and
        // 226 stay.
        QTest::addColumn<int>("assistant");
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QList<int>>("speeds");
        QTest::newRow("slower x5 from 156") << 1 << 156 << "Slower" << QList<int>{131, 106, 81, 56, 56};
        QTest::newRow("despacio from 100") << 0 << 100 << "Despacio" << QList<int>{75, 75};
        QTest::newRow("faster from 225") << 1 << 225 << "Faster" << QList<int>{250, 250};
        QTest::newRow("faster from 226") << 1 << 226 << "Faster" << QList<int>{226};
        QTest::newRow("rapido from 67") << 0 << 67 << "Rapido" << QList<int>{92, 117};
    }
    // Each command is applied from the event loop; the extra wait checks it is applied only once.
    // The other side keeps its load speed, 67 or 156.
    void popupSpeed()
    {
        QFETCH(int, assistant);
        QFETCH(int, start);
        QFETCH(QString, command);
        QFETCH(QList<int>, speeds);
        loadBoth();
        slot(assistant).speed = start;
        for (int expected : speeds) {
            QVERIFY(triggerMenu(assistant, command));
            QTRY_COMPARE(slot(assistant).speed, expected);
            QTest::qWait(5);
            QCOMPARE(slot(assistant).speed, expected);
        }
        QCOMPARE(slot(1 - assistant).speed, assistant == 0 ? 156 : 67);
    }

    // The new speed shows up in the tags of the next text queued, here spd=131.
    void slowerAppliesFromTheNextText()
    {
        if (!voiceReady())
            QSKIP("no espeak-ng voices");
        loadBoth();
        QVERIFY(triggerMenu(1, QStringLiteral("Slower")));
        QTRY_COMPARE(slot(1).speed, 131);
        QSignalSpy queued(server(), &AgentServer::speakQueued);
        assistants().AgentSpeak(1, -1, "cat");
        QCOMPARE(queued.at(0).at(2).toString(), u8("\\spd=131\\\\pit=50\\cat"));
        SETTLE();
    }

    void repeatCommandAndDoubleClick_data()
    {
        QTest::addColumn<bool>("doubleClick");
        QTest::newRow("popup Repeat") << false;
        QTest::newRow("double-click") << true;
    }
    void repeatCommandAndDoubleClick()
    {
        QFETCH(bool, doubleClick);
        if (!voiceReady())
            QSKIP("no espeak-ng voices");
        loadBoth();
        assistants().AgentSpeak(1, -1, "hello");
        SETTLE();
        QSignalSpy queued(server(), &AgentServer::speakQueued);
        if (doubleClick)
            emit widget(1)->doubleClicked();
        else
            QVERIFY(triggerMenu(1, QStringLiteral("Repeat")));
        QCOMPARE(queued.size(), 0); // from the event loop
        QTRY_COMPARE(queued.size(), 1);
        QCOMPARE(queued.at(0).at(0).toLongLong(), slot(1).characterId);
        QCOMPARE(queued.at(0).at(2).toString(), u8("\\lst\\"));
        SETTLE();
    }

    // A user Hide cuts the speech and drops queued text: the last request completes and nothing
    // stays incomplete. Afterwards dialog hiding, restoring and placing leave it hidden; only
    // SpeakCard shows it again.
    void userHideStopsTheSpeech()
    {
        if (!voiceReady())
            QSKIP("no espeak-ng voices");
        loadBoth();
        assistants().AgentShow(0, -1, -1, false);
        SETTLE();
        assistants().AgentSpeak(0, -1, "una frase bastante larga para cortarla");
        assistants().AgentSpeak(0, -1, "y otra m\xE1s");
        const long last = slot(0).lastRequest;
        QVERIFY(triggerMenu(0, QStringLiteral("Hide")));
        QTRY_COMPARE(slot(0).state, 4);
        QTRY_VERIFY(completed_.contains(last));
        QCOMPARE(server()->queue().incompleteCount(), size_t(0));
        // a dialog closing does not bring it back; SpeakCard does
        assistants().AgentsHideAll();
        assistants().AgentsRestore();
        assistants().AgentsToMainWindow();
        SETTLE();
        QCOMPARE(slot(0).state, 4);
        QVERIFY(!widget(0)->isVisible());
        assistants().SpeakCard(0, Spanish, 1, "gato", "", false, false);
        SETTLE();
        QCOMPARE(slot(0).state, 7);
        QVERIFY(widget(0)->isVisible());
    }

    // ------------------------------------------------------------ errors

    void errorBoxes_data()
    {
        // The caption pads the group to two digits and the number to five, so 2 and 3003 give
        // "02-03003". Group 1 shows the termination remedies, the others the speaking error; every
        // box has the Stop icon and an OK button.
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("terminationText");
        QTest::newRow("1") << 1 << 7 << "Error No: 01-00007" << true;
        QTest::newRow("2/3003") << 2 << 3003 << "Error No: 02-03003" << false;
        QTest::newRow("3/3004") << 3 << 3004 << "Error No: 03-03004" << false;
    }
    void errorBoxes()
    {
        QFETCH(int, group);
        QFETCH(int, number);
        QFETCH(QString, caption);
        QFETCH(bool, terminationText);
        assistants().ShowErrorNo(group, number);
        QCOMPARE(dialogs_->messages.size(), 1);
        const ShownMessage& m = dialogs_->messages.first();
        QCOMPARE(m.caption, caption);
        QCOMPARE(m.icon, MsgIcon::Stop);
        QCOMPARE(m.buttons, MsgButtons::Ok);
        if (terminationText) {
            QVERIFY(m.text.startsWith("Abnormal Program Termination.\nTry the remedies listed below:\n\nRemedy #1.\n"));
            QVERIFY(m.text.endsWith("Remedy #4.\nInstall the program on a different\ncomputer from the original "
                                    "source\nfiles. Then start the program."));
        } else {
            QCOMPARE(m.text, kSpeakError);
        }
    }

    // A hook set with setErrorBox receives group and number in place of a box.
    void errorBoxHookReplacesTheBox()
    {
        QList<QPair<int, int>> shown;
        assistants().setErrorBox([&](int g, int n) { shown.append({g, n}); });
        assistants().ShowErrorNo(3, 3001);
        QCOMPARE(shown, (QList<QPair<int, int>>{{3, 3001}}));
        QVERIFY(dialogs_->messages.isEmpty());
    }

    // With French filtered out, speaking French explicitly, by card or by side gives 03-03004 and
    // queues nothing; wide text on a French character gives 03-03001. An unknown language code
    // gives 03-03002 and an unknown side language 02-03003, yet both still speak.
    void languageWithoutVoice_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("captions");
        QTest::newRow("explicit language") << "speak" << QStringList{"Error No: 03-03004"};
        QTest::newRow("speak card") << "card" << QStringList{"Error No: 03-03004"};
        QTest::newRow("side language") << "side" << QStringList{"Error No: 03-03004"};
        QTest::newRow("wide") << "wide" << QStringList{"Error No: 03-03001"};
        QTest::newRow("unknown language code") << "badLang" << QStringList{"Error No: 03-03002"};
        QTest::newRow("unknown side language") << "badSide" << QStringList{"Error No: 02-03003"};
    }
    void languageWithoutVoice()
    {
        QFETCH(QString, how);
        QFETCH(QStringList, captions);
        if (!voiceReady())
            QSKIP("no espeak-ng voices");
        loadBoth();
        server()->setLanguageFilter([](int lang) { return lang != French; });
        const long before = assistants().lastSpeakRequest();
        if (how == "speak") {
            assistants().AgentSpeak(0, French, "bonjour");
        } else if (how == "card") {
            assistants().SpeakCard(0, French, 1, "chat", "", false, false);
        } else if (how == "side") {
            sides_[1] = French;
            assistants().AgentSpeak(1, -1, "bonjour");
        } else if (how == "wide") {
            server()->setLanguageID(slot(1).characterId, 0x040C);
            assistants().AgentSpeakWide(1, u8("Je suis un magicien, et voici une description assez longue."));
        } else if (how == "badLang") {
            assistants().AgentSpeak(0, 9, "hola"); // refused, spoken in the language set before
        } else if (how == "badSide") {
            sides_[0] = 12;
            assistants().AgentSpeak(0, -1, "hola");
        }
        QStringList shown;
        for (const ShownMessage& m : dialogs_->messages) {
            shown << m.caption;
            QCOMPARE(m.text, kSpeakError);
        }
        QCOMPARE(shown, captions);
        if (how.startsWith("bad"))
            QVERIFY(assistants().lastSpeakRequest() > before);
        else
            QCOMPARE(assistants().lastSpeakRequest(), before);
        SETTLE();
    }

    // speechStarted is emitted inside AgentSpeak, but the request is not complete until the scaled
    // speech time has passed.
    void silentWithoutSoundDevice()
    {
        // The test runs with the audio layer silent: the speech still takes its
        // time and reports its end.
        if (!voiceReady())
            QSKIP("no espeak-ng voices");
        loadBoth();
        QSignalSpy started(server(), &AgentServer::speechStarted);
        assistants().AgentSpeak(1, -1, "one two three");
        const long id = assistants().lastSpeakRequest();
        QCOMPARE(started.size(), 1);
        QVERIFY(!server()->queue().isComplete(id));
        QTRY_VERIFY(completed_.contains(id));
    }
};

QL_GUI_TEST_MAIN(TestAgent)
#include "tst_agent.moc"
