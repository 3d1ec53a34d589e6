// The assistants' characters as the windows see them: the shipped descriptions,
// and the character window's actions, balloons, menu, mouse and drawing.
#include "speech/Characters.h"
#include "support/TestMain.h"
#include "support/TimeScale.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QSet>
#include <QTest>

using namespace ql;

namespace {

// QFINDTESTDATA looks for the file under content/chars, two directories up. It yields an empty
// string when the file is not found, which shippedCharacters checks first so that a missing file
// fails by name and not inside readCharacterFile.
QString shippedFile(const QString& name)
{
    return QFINDTESTDATA(QStringLiteral("../../content/chars/") + name);
}

// Returns false if the file cannot be opened for writing, or if fewer bytes were written than
// given, so a QVERIFY around it stops the test before a half-written file is read.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    return f.write(bytes) == bytes.size();
}

// Builds a description in memory, with no file behind it. Only file, name, figure and colour are
// set and every other field keeps its default, so widget tests do not depend on the shipped files.
CharacterInfo testCharacter(const QString& figure = QStringLiteral("parrot"))
{
    CharacterInfo info;
    info.file = QStringLiteral("Test.acs");
    info.name = QStringLiteral("Test");
    info.figure = figure;
    info.colour = QStringLiteral("#3366cc");
    return info;
}

// The sample a character offers: up to '^', the end, or 80 characters.
QString sampleOf(const QString& extra)
{
    // For example "Hola^rest" gives "Hola", which is 4 characters. Text with no '^' and 100
    // characters gives its first 80, and a '^' at index 90 also gives 80.
    int end = extra.indexOf(QLatin1Char('^'));
    if (end < 0)
        end = extra.size();
    return extra.left(std::min(end, 80));
}

// Lets queued callbacks run without waiting for any real time.
void settle()
{
    // Runs several passes rather than one, so events posted while an earlier pass is being handled
    // are delivered too.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// Converts to ARGB32 first so qAlpha reads a real alpha channel whatever format the grab came in.
// Pixels of alpha 129 or more count, so half-transparent edges mostly do not.
int opaquePixels(const QImage& img)
{
    int n = 0;
    const QImage argb = img.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(argb.pixel(x, y)) > 128)
                ++n;
    return n;
}

// Looks the menu up by its object name, so it returns null if the widget names it otherwise.
// menuAction uses the result without a check.
QMenu* menuOf(CharacterWidget& w)
{
    return w.findChild<QMenu*>(QStringLiteral("characterMenu"));
}

// Returns the first action whose text matches exactly. Separators have no text, so they never
// match, and an unknown caption gives null.
QAction* menuAction(CharacterWidget& w, const QString& text)
{
    for (QAction* a : menuOf(w)->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

// Records where a window was painted, in screen coordinates.
class PaintRecorder : public QObject {
public:
    // Filters paints from the moment it is built. Paints that come before, such as the first
    // showing of the window, are not counted.
    explicit PaintRecorder(QWidget* w) : w_(w) { w->installEventFilter(this); }
    // The union of every region painted on the watched window, in global coordinates, so it can be
    // compared with the character's mask placed at its geometry.
    QRegion painted;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == w_ && e->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(e)->region().translated(w_->mapToGlobal(QPoint(0, 0)));
        // Returning false lets the paint go on to the widget, so recording never changes what is
        // drawn.
        return false;
    }

private:
    QWidget* w_;
};

} // namespace

// The slots come in four groups: reading character files, queued actions and their callbacks,
// balloons and window geometry, and menu, mouse and drawing.
class TestCharacters : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void shippedCharacters_data();
    void shippedCharacters();
    void descriptionForTheWindows();
    void characterFilesForTheWindows();

    void knownAnimationsCoverTheProgram();
    void everyAnimationCompletesOnce_data();
    void everyAnimationCompletesOnce();
    void unknownAnimationCompletesAtOnce();
    void actionsRunInOrder();
    void gestureAtCompletesOnce();
    void stopAllCompletesRunningDropsPending();
    void stopAllWhenIdle();
    void callbackMayQueueMore();

    void moveEndsAtTarget_data();
    void moveEndsAtTarget();
    void showAndHide_data();
    void showAndHide();
    void hideWhenHiddenCompletes();
    void shapedLeavesNothingBehind_data();
    void shapedLeavesNothingBehind();

    void speakingShowsBalloon();
    void speakingEndsAfterDuration();
    void thinkShowsThoughtAndCompletes();
    void characterSize();

    void popupMenuHide();
    void commandChosenRanks_data();
    void commandChosenRanks();
    void doubleClickSignal();
    void dragMovesCharacter();

    void figuresDraw_data();
    void figuresDraw();
};

void TestCharacters::initTestCase()
{
    // A factor of 0.001 runs every animation and duration at a thousandth of its length. The
    // comparison checks that CharacterWidget reads the same factor the test support sets.
    ql::test::scaleTime(0.001);
    QCOMPARE(CharacterWidget::timeScale(), 0.001);
}

void TestCharacters::init()
{
    // Reset before each test, because several tests switch to 1.0 or 0.25 and do not switch back.
    ql::test::scaleTime(0.001);
}

// ------------------------------------------------------------------ files

void TestCharacters::shippedCharacters_data()
{
    // Each shipped file must give back its own file name, display name and figure.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("figure");
    QTest::newRow("Peedy") << "Peedy.acs" << "Peedy" << "parrot";
    QTest::newRow("Merlin") << "Merlin.acs" << "Merlin" << "wizard";
    QTest::newRow("Robby") << "Robby.acs" << "Robby" << "robot";
    QTest::newRow("Genie") << "Genie.acs" << "Genie" << "genie";
}

void TestCharacters::shippedCharacters()
{
    QFETCH(QString, file);
    QFETCH(QString, name);
    QFETCH(QString, figure);
    const QString path = shippedFile(file);
    // An empty path means QFINDTESTDATA did not find the file, and the message names which one.
    QVERIFY2(!path.isEmpty(), qPrintable(file));
    CharacterInfo info;
    QVERIFY(readCharacterFile(path, info));
    QCOMPARE(info.file, file);
    QCOMPARE(info.name, name);
    QCOMPARE(info.figure, figure);
    // "Description" speaks only descriptions longer than 87 characters.
    QVERIFY2(info.description.size() > 87, qPrintable(info.description));
    // "Test Voice" speaks a sample of 17 to 77 characters ended by '^'.
    QVERIFY(info.extraData.contains(QLatin1Char('^')));
    // Because extraData holds a '^', the sample ends at the first '^' unless that '^' lies past
    // index 80. A sample capped at 80 then fails the 77 bound.
    const QString sample = sampleOf(info.extraData);
    QVERIFY2(sample.size() >= 17 && sample.size() <= 77, qPrintable(sample));
    QVERIFY(info.ttsSpeed >= 100 && info.ttsSpeed <= 160);
    QVERIFY(info.ttsPitch >= 50 && info.ttsPitch <= 250);
    // QColor::fromString rejects a colour text it cannot parse, so a bad colour key fails here
    // rather than when drawing.
    QVERIFY(QColor::fromString(info.colour).isValid());
}

// The windows get every key of the file, non-ASCII text included.
void TestCharacters::descriptionForTheWindows()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromUtf8("Se\xc3\xb1or.acs"));
    // The figure is written as "Genie" and expected as "genie", so the reader lowercases it.
    // voice=female is expected to set the female flag.
    QVERIFY(writeFile(path, "name=Se\xc3\xb1or\ndescription=Un loro\nextra=\xc2\xa1Hola!^\nfigure=Genie\n"
                            "voice=female\nspeed=120\npitch=90\ncolour=#abcdef\n"));
    CharacterInfo info;
    QVERIFY(readCharacterFile(path, info));
    // info.file is compared with the base name alone, not the full temporary path.
    QCOMPARE(info.file, QString::fromUtf8("Se\xc3\xb1or.acs"));
    QCOMPARE(info.name, QString::fromUtf8("Se\xc3\xb1or"));
    QCOMPARE(info.description, QStringLiteral("Un loro"));
    QCOMPARE(info.extraData, QString::fromUtf8("\xc2\xa1Hola!^"));
    QCOMPARE(info.figure, QStringLiteral("genie"));
    QVERIFY(info.female);
    QCOMPARE(info.ttsSpeed, 120);
    QCOMPARE(info.ttsPitch, 90);
    QCOMPARE(info.colour, QStringLiteral("#abcdef"));

    // A failed read must leave the target as it was, so a caller can keep its earlier values.
    CharacterInfo untouched;
    untouched.name = QStringLiteral("untouched");
    QVERIFY(!readCharacterFile(dir.filePath(QStringLiteral("missing.acs")), untouched));
    QCOMPARE(untouched.name, QStringLiteral("untouched"));
}

void TestCharacters::characterFilesForTheWindows()
{
    QTemporaryDir dir;
    // Both files hold the same text, so the name alone decides which one is listed.
    for (const QString& name : {QString::fromUtf8("Se\xc3\xb1or.acs"), QStringLiteral("notes.txt")})
        QVERIFY(writeFile(dir.filePath(name), "name=X\nfigure=robot\n"));
    QCOMPARE(characterFiles(dir.path()), QStringList{QString::fromUtf8("Se\xc3\xb1or.acs")});
    // With a second argument of 0 the list is empty, and an empty directory path gives no files
    // either.
    QCOMPARE(characterFiles(dir.path(), 0), QStringList());
    QVERIFY(characterFiles(QString()).isEmpty());
}

// ------------------------------------------------------------------ actions

void TestCharacters::knownAnimationsCoverTheProgram()
{
    const QStringList needed{"Greet",     "Wave",         "Blink",       "Explain",       "Pleased",      "Announce",
                             "Congratulate", "Surprised", "GetAttention", "Confused",     "Decline",      "DontRecognize",
                             "LookDownBlink", "Sad",      "Suggest",     "Think",         "Uncertain",    "Idle1",
                             "Idle2",     "Idle3",        "Process",     "Read",          "Search",       "Write",
                             "GestureLeft", "GestureRight", "GestureUp", "GestureDown"};
    for (const QString& n : needed)
        QVERIFY2(knownAnimations().contains(n), qPrintable(n));
    // Building a set and comparing sizes shows the list has no duplicate names.
    QCOMPARE(QSet<QString>(knownAnimations().begin(), knownAnimations().end()).size(), knownAnimations().size());
}

void TestCharacters::everyAnimationCompletesOnce_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("figure");
    // Figures are dealt out in turn, so each figure draws some of the animations. For example, the
    // sixth name (index 5) gets index 5 % 4 = 1, the wizard.
    const QStringList figures{"parrot", "wizard", "robot", "genie"};
    int i = 0;
    for (const QString& n : knownAnimations())
        QTest::newRow(qPrintable(n)) << n << figures.at(i++ % figures.size());
    // A name that differs only in case must still complete exactly once.
    QTest::newRow("lower case") << "greet" << "parrot";
}

void TestCharacters::everyAnimationCompletesOnce()
{
    QFETCH(QString, name);
    QFETCH(QString, figure);
    CharacterWidget w(testCharacter(figure));
    w.showCharacter(true, {});
    int done = 0;
    w.playAnimation(name, [&] { ++done; });
    QCOMPARE(done, 0); // never from inside the call
    QVERIFY(w.isBusy());
    QTRY_COMPARE(done, 1);
    QVERIFY(!w.isBusy());
    // The extra wait catches a second report of the same action.
    QTest::qWait(20);
    QCOMPARE(done, 1);
}

void TestCharacters::unknownAnimationCompletesAtOnce()
{
    ql::test::scaleTime(1.0); // real time: only an empty action ends at once
    CharacterWidget w(testCharacter());
    int done = 0;
    w.playAnimation(QStringLiteral("NoSuchAnimation"), [&] { ++done; });
    QCOMPARE(done, 0);
    settle();
    QCOMPARE(done, 1);
    QVERIFY(!w.isBusy());
    // An empty name also ends without waiting any real time, yet still through the event loop.
    w.playAnimation(QString(), [&] { ++done; });
    settle();
    QCOMPARE(done, 2);
}

void TestCharacters::actionsRunInOrder()
{
    CharacterWidget w(testCharacter(QStringLiteral("robot")));
    QStringList order;
    w.showCharacter(false, [&] { order << "show"; });
    w.playAnimation(QStringLiteral("Wave"), [&] { order << "wave"; });
    w.moveCharacter(QPoint(40, 50), 500, [&] { order << "move"; });
    w.think(QStringLiteral("Hmm"), 800, [&] { order << "think"; });
    w.playAnimation(QStringLiteral("Nonsense"), [&] { order << "nonsense"; });
    w.hideCharacter(false, [&] { order << "hide"; });
    QTRY_COMPARE(order.size(), 6);
    QCOMPARE(order, (QStringList{"show", "wave", "move", "think", "nonsense", "hide"}));
    QVERIFY(!w.isVisible());
}

void TestCharacters::gestureAtCompletesOnce()
{
    CharacterWidget w(testCharacter(QStringLiteral("wizard")));
    // With the figure at (200, 200) and 128 x 128 in size, the points lie up-left, to the right,
    // below, and at (264, 264), the figure's exact middle. Each must still report exactly once.
    w.moveCharacter(QPoint(200, 200), 0, {});
    int done = 0;
    for (const QPoint& at : {QPoint(0, 0), QPoint(1000, 260), QPoint(260, 1000), QPoint(264, 264)})
        w.gestureAt(at, [&] { ++done; });
    QTRY_COMPARE(done, 4);
    QTest::qWait(20);
    QCOMPARE(done, 4);
}

void TestCharacters::stopAllCompletesRunningDropsPending()
{
    ql::test::scaleTime(1.0); // nothing ends by itself during the test
    CharacterWidget w(testCharacter());
    // The show must finish first, so that Congratulate is the running action and the three after
    // it are pending.
    w.showCharacter(true, {});
    settle();
    int running = 0, pending = 0;
    w.playAnimation(QStringLiteral("Congratulate"), [&] { ++running; });
    w.playAnimation(QStringLiteral("Wave"), [&] { ++pending; });
    w.think(QStringLiteral("Pending thought"), 5000, [&] { ++pending; });
    w.moveCharacter(QPoint(300, 300), 10, [&] { ++pending; });
    // Speech is not queued behind Congratulate: isSpeaking is true at once while the animation
    // still runs.
    w.startSpeaking(QStringLiteral("Hola"), 10000);
    QVERIFY(w.isSpeaking());
    QCOMPARE(running, 0);

    // stopAll reports the running action at once and drops the pending ones without calling them.
    // It also ends speech and clears the balloon.
    w.stopAll();
    QCOMPARE(running, 1); // reported before stopAll returns
    QVERIFY(!w.isBusy());
    QVERIFY(!w.isSpeaking());
    QVERIFY(w.balloonText().isEmpty());
    QTest::qWait(50);
    QCOMPARE(running, 1);
    QCOMPARE(pending, 0);
    QVERIFY(w.isVisible());
    QCOMPARE(w.characterPos(), QPoint(0, 0)); // the dropped move never ran
}

void TestCharacters::stopAllWhenIdle()
{
    CharacterWidget w(testCharacter());
    // stopAll when nothing is queued changes nothing and leaves the widget free to take new
    // actions.
    w.stopAll();
    QVERIFY(!w.isBusy());
    int done = 0;
    w.playAnimation(QStringLiteral("Blink"), [&] { ++done; });
    QTRY_COMPARE(done, 1);
    w.stopAll(); // nothing runs any more: no second report
    settle();
    QCOMPARE(done, 1);
}

void TestCharacters::callbackMayQueueMore()
{
    // In real time Wave cannot end by itself, so its callback can only run from stopAll.
    ql::test::scaleTime(1.0);
    CharacterWidget w(testCharacter(QStringLiteral("genie")));
    int second = 0;
    w.playAnimation(QStringLiteral("Wave"), [&] {
        ql::test::scaleTime(0.001);
        w.playAnimation(QStringLiteral("Blink"), [&] { ++second; });
    });
    w.stopAll(); // the stopped action's callback queues a new one: it runs
    // isBusy right after stopAll shows that the Blink queued from inside the callback was kept,
    // not dropped with the pending actions.
    QVERIFY(w.isBusy());
    QTRY_COMPARE(second, 1);
}

void TestCharacters::moveEndsAtTarget_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<int>("speed");
    // A speed of 0, and a negative speed, both jump straight to the target. "stay" moves to where
    // the figure already is, and it must still report completion.
    QTest::newRow("jump") << QPoint(10, 10) << QPoint(400, 300) << 0;
    QTest::newRow("walk") << QPoint(10, 10) << QPoint(400, 300) << 1000;
    QTest::newRow("slow") << QPoint(300, 200) << QPoint(20, 250) << 50;
    QTest::newRow("stay") << QPoint(120, 80) << QPoint(120, 80) << 1000;
    QTest::newRow("negative speed jumps") << QPoint(0, 0) << QPoint(50, 60) << -5;
}

void TestCharacters::moveEndsAtTarget()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(int, speed);
    CharacterWidget w(testCharacter());
    // A speed of 0 places the figure at the start point before the move under test.
    w.moveCharacter(from, 0, {});
    int done = 0;
    w.moveCharacter(to, speed, [&] { ++done; });
    QTRY_COMPARE(done, 1);
    QCOMPARE(w.characterPos(), to);
    QCOMPARE(w.pos(), to); // no balloon: the window is the figure
    // With no balloon the window is exactly the figure's size.
    QCOMPARE(w.size(), w.characterSize());
}

void TestCharacters::showAndHide_data()
{
    QTest::addColumn<bool>("fast");
    QTest::newRow("fast") << true;
    QTest::newRow("animated") << false;
}

void TestCharacters::showAndHide()
{
    QFETCH(bool, fast);
    CharacterWidget w(testCharacter(QStringLiteral("wizard")));
    QVERIFY(!w.isVisible());
    int shown = 0, hidden = 0;
    // The callback checks that the window is already visible when the show reports, not only some
    // time after.
    w.showCharacter(fast, [&] {
        ++shown;
        QVERIFY(w.isVisible());
    });
    QTRY_COMPARE(shown, 1);
    QVERIFY(w.isVisible());
    w.hideCharacter(fast, [&] {
        ++hidden;
        QVERIFY(!w.isVisible());
    });
    QTRY_COMPARE(hidden, 1);
    QVERIFY(!w.isVisible());
    QTest::qWait(20);
    QCOMPARE(shown, 1);
    QCOMPARE(hidden, 1);
}

void TestCharacters::hideWhenHiddenCompletes()
{
    CharacterWidget w(testCharacter());
    int done = 0;
    w.hideCharacter(false, [&] { ++done; });
    // Hiding a window that was never shown still reports.
    QTRY_COMPARE(done, 1);
    QVERIFY(!w.isVisible());
    w.showCharacter(true, [&] { ++done; });
    // The second show finds the window already on screen and still reports, so done reaches 3.
    w.showCharacter(false, [&] { ++done; }); // already on screen
    QTRY_COMPARE(done, 3);
    QVERIFY(w.isVisible());
}

// Without a compositing manager the window is cut to the figure, and what the
// character uncovers in our windows below is repainted before its move or hide
// returns, so no copy of it stays on the screen.
void TestCharacters::shapedLeavesNothingBehind_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("jump") << QStringLiteral("jump");
    QTest::newRow("balloon ends") << QStringLiteral("balloon");
    QTest::newRow("hide") << QStringLiteral("hide");
}

void TestCharacters::shapedLeavesNothingBehind()
{
    QFETCH(QString, how);
    QWidget below;
    below.setGeometry(0, 0, 700, 600);
    below.show();
    // Waiting until the window below is exposed lets it receive paint events at all.
    QVERIFY(QTest::qWaitForWindowExposed(&below));
    CharacterWidget w(testCharacter());
    // Forces the shaped mode so the test does not depend on whether a compositing manager is
    // running.
    w.setShaped(true);
    QVERIFY(w.isShaped());
    w.moveCharacter(QPoint(100, 300), 0, {});
    w.showCharacter(true, {});
    settle();
    QVERIFY(w.isVisible());
    if (how == QLatin1String("balloon")) {
        // A duration of 0 keeps the balloon up until stopSpeaking, which makes the window larger
        // so that ending the balloon shrinks it.
        w.startSpeaking(QStringLiteral("Hello! I am Peedy, and I love to learn new words."), 0);
        settle();
    }
    // The mask is in widget coordinates. Moving it by the window's top-left puts it in the same
    // global coordinates as PaintRecorder's region.
    const QRegion before = w.mask().translated(w.geometry().topLeft());
    QVERIFY(!before.isEmpty());
    QVERIFY(before.rectCount() > 1); // the figure's shape, not its box

    // Built only now, so only the paints caused by the step under test are counted.
    PaintRecorder recorder(&below);
    QRegion after;
    if (how == QLatin1String("jump")) {
        // (A walk is a jump from frame to frame.)
        w.moveCharacter(QPoint(400, 250), 0, {});
        after = w.mask().translated(w.geometry().topLeft());
    } else if (how == QLatin1String("balloon")) {
        w.stopSpeaking();
        after = w.mask().translated(w.geometry().topLeft());
    } else {
        // After hiding, `after` stays empty, so every pixel the figure covered counts as
        // uncovered.
        w.hideCharacter(true, {});
        QVERIFY(!w.isVisible());
    }
    const QRegion uncovered = before - after;
    QVERIFY(!uncovered.isEmpty());
    // No wait separates the step from this check, so each uncovered pixel must have been repainted
    // inside the call itself, not by a paint queued for later.
    QCOMPARE(uncovered - recorder.painted, QRegion());
}

void TestCharacters::speakingShowsBalloon()
{
    CharacterWidget w(testCharacter());
    w.moveCharacter(QPoint(300, 400), 0, {});
    settle();
    const QRect before = w.geometry();
    const QString text = QStringLiteral("Hello! I am Peedy, and I love to learn new words.");
    w.startSpeaking(text, 0); // no duration: until stopSpeaking()
    QVERIFY(w.isSpeaking());
    QCOMPARE(w.balloonText(), text);
    // The window grows upward around the figure, which stays where it was.
    QCOMPARE(w.characterPos(), QPoint(300, 400));
    QVERIFY(w.geometry().top() < before.top());
    // The window's bottom edge stays put and its top moves up, so the balloon is added above the
    // figure.
    QCOMPARE(w.geometry().bottom(), before.bottom());
    QVERIFY(w.geometry().contains(before));
    QCOMPARE(w.characterSize(), QSize(128, 128));
    const int twoLines = w.height();
    // Fewer characters per line re-lays the open balloon at once into more lines, making the
    // window taller.
    w.setCharsPerLine(10); // narrower balloon: more lines
    QVERIFY(w.height() > twoLines);
    // With a duration of 0 the balloon stays up even after time passes.
    QTest::qWait(20);
    QVERIFY(w.isSpeaking());
    w.stopSpeaking();
    QVERIFY(!w.isSpeaking());
    QVERIFY(w.balloonText().isEmpty());
    // Ending speech restores the geometry exactly, position included.
    QCOMPARE(w.geometry(), before);
}

void TestCharacters::speakingEndsAfterDuration()
{
    CharacterWidget w(testCharacter(QStringLiteral("robot")));
    // At the 0.001 factor set by init, 1500 ms lasts about 1.5 ms.
    w.startSpeaking(QStringLiteral("Uno, dos, tres."), 1500);
    QVERIFY(w.isSpeaking());
    QTRY_VERIFY(!w.isSpeaking());
    QVERIFY(w.balloonText().isEmpty());
    // Once the balloon goes, the window shrinks back to the figure alone.
    QCOMPARE(w.size(), w.characterSize());
}

void TestCharacters::thinkShowsThoughtAndCompletes()
{
    // In real time a 60 000 ms thought cannot end during the checks that follow.
    ql::test::scaleTime(1.0);
    CharacterWidget w(testCharacter(QStringLiteral("genie")));
    int done = 0;
    w.think(QStringLiteral("What was that word?"), 60000, [&] { ++done; });
    QCOMPARE(w.balloonText(), QStringLiteral("What was that word?"));
    QVERIFY(w.height() > w.characterSize().height());
    // A thought shows a balloon but does not count as speaking.
    QVERIFY(!w.isSpeaking());
    // Fast time again, so that the second thought's 1000 ms ends within QTRY's wait.
    ql::test::scaleTime(0.001);
    w.stopAll();
    QCOMPARE(done, 1);
    QVERIFY(w.balloonText().isEmpty());

    w.think(QStringLiteral("Short thought"), 1000, [&] { ++done; });
    QTRY_COMPARE(done, 2);
    QVERIFY(w.balloonText().isEmpty());
}

void TestCharacters::characterSize()
{
    CharacterWidget w(testCharacter());
    // A new widget starts with a 128 x 128 figure.
    QCOMPARE(w.characterSize(), QSize(128, 128));
    w.moveCharacter(QPoint(50, 300), 0, {});
    // Resizing the figure also resizes the window, and the figure's position is kept.
    w.setCharacterSize(QSize(96, 96));
    QCOMPARE(w.characterSize(), QSize(96, 96));
    QCOMPARE(w.size(), QSize(96, 96));
    QCOMPARE(w.characterPos(), QPoint(50, 300));
    w.startSpeaking(QStringLiteral("Bigger window, same figure"), 0);
    // A balloon enlarges the window but not the figure.
    QCOMPARE(w.characterSize(), QSize(96, 96));
    w.stopSpeaking();
}

// ------------------------------------------------------------------ menu and mouse

void TestCharacters::popupMenuHide()
{
    CharacterWidget w(testCharacter());
    w.setCommands({QStringLiteral("Repeat"), QStringLiteral("Slower"), QStringLiteral("Faster")});
    w.showCharacter(true, {});
    settle();
    QVERIFY(w.isVisible());

    QMenu* menu = menuOf(w);
    QVERIFY(menu);
    QStringList texts;
    for (QAction* a : menu->actions())
        texts << (a->isSeparator() ? QStringLiteral("--") : a->text());
    // The commands come first in the order given, then a separator, then Hide.
    QCOMPARE(texts, (QStringList{"Repeat", "Slower", "Faster", "--", "Hide"}));

    QContextMenuEvent ev(QContextMenuEvent::Mouse, QPoint(60, 60), w.mapToGlobal(QPoint(60, 60)));
    QApplication::sendEvent(&w, &ev);
    // QTRY, because the menu may become visible only after events are processed.
    QTRY_VERIFY(menu->isVisible());

    QSignalSpy hidden(&w, &CharacterWidget::hiddenByUser);
    QSignalSpy chosen(&w, &CharacterWidget::commandChosen);
    // Hide emits hiddenByUser rather than commandChosen, and it hides the window before the checks
    // below.
    menuAction(w, QStringLiteral("Hide"))->trigger();
    // The menu is still open after triggering an action by hand, so it is closed here.
    menu->close();
    QCOMPARE(hidden.count(), 1);
    QCOMPARE(chosen.count(), 0);
    QVERIFY(!w.isVisible());
}

void TestCharacters::commandChosenRanks_data()
{
    // Ranks count from 1 in the order setCommands was given the captions.
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("rank");
    QTest::newRow("Repetir") << "Repetir" << 1;
    QTest::newRow("Despacio") << "Despacio" << 2;
    QTest::newRow("Rapido") << "Rapido" << 3;
}

void TestCharacters::commandChosenRanks()
{
    QFETCH(QString, caption);
    QFETCH(int, rank);
    CharacterWidget w(testCharacter());
    w.setCommands({QStringLiteral("One"), QStringLiteral("Two")});
    // Three commands, a separator and Hide make 5 actions, so nothing is left of the first call's
    // two commands.
    w.setCommands({QStringLiteral("Repetir"), QStringLiteral("Despacio"), QStringLiteral("Rapido")}); // replaces
    QCOMPARE(menuOf(w)->actions().size(), 5);
    QSignalSpy chosen(&w, &CharacterWidget::commandChosen);
    QSignalSpy hidden(&w, &CharacterWidget::hiddenByUser);
    QAction* act = menuAction(w, caption);
    QVERIFY(act);
    act->trigger();
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.at(0).at(0).toInt(), rank);
    QCOMPARE(hidden.count(), 0);
}

void TestCharacters::doubleClickSignal()
{
    CharacterWidget w(testCharacter(QStringLiteral("robot")));
    w.showCharacter(true, {});
    settle();
    QSignalSpy spy(&w, &CharacterWidget::doubleClicked);
    // Only a left double-click emits doubleClicked. The right-button double-click below leaves the
    // count at 1.
    QTest::mouseDClick(&w, Qt::LeftButton, Qt::NoModifier, QPoint(64, 64));
    QCOMPARE(spy.count(), 1);
    QTest::mouseDClick(&w, Qt::RightButton, Qt::NoModifier, QPoint(64, 64));
    QCOMPARE(spy.count(), 1);
}

void TestCharacters::dragMovesCharacter()
{
    CharacterWidget w(testCharacter(QStringLiteral("genie")));
    w.moveCharacter(QPoint(100, 100), 0, {});
    w.showCharacter(true, {});
    settle();
    QSignalSpy dragged(&w, &CharacterWidget::draggedTo);

    // Sends the event straight to the widget, with the local and global positions given apart, so
    // the test decides both without moving the real cursor.
    auto send = [&](QEvent::Type type, QPoint local, QPoint global, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent ev(type, QPointF(local), QPointF(global), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(&w, &ev);
    };
    const QPoint grab(60, 70);
    const QPoint start = w.mapToGlobal(grab);
    send(QEvent::MouseButtonPress, grab, start, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, grab + QPoint(20, 5), start + QPoint(20, 5), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseMove, grab + QPoint(80, -30), start + QPoint(80, -30), Qt::NoButton, Qt::LeftButton);
    // Two moves yet one signal: the drag reports once, with the final place (100 + 80, 100 - 30) =
    // (180, 70).
    send(QEvent::MouseButtonRelease, grab, start + QPoint(80, -30), Qt::LeftButton, Qt::NoButton);
    QCOMPARE(dragged.count(), 1);
    QCOMPARE(dragged.at(0).at(0).toPoint(), QPoint(180, 70));
    QCOMPARE(w.characterPos(), QPoint(180, 70));
    QCOMPARE(w.pos(), QPoint(180, 70));

    // A click without moving is no drag; neither is a right-button move.
    send(QEvent::MouseButtonPress, grab, w.mapToGlobal(grab), Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, grab, w.mapToGlobal(grab), Qt::LeftButton, Qt::NoButton);
    send(QEvent::MouseButtonPress, grab, w.mapToGlobal(grab), Qt::RightButton, Qt::RightButton);
    send(QEvent::MouseMove, grab + QPoint(50, 50), w.mapToGlobal(grab) + QPoint(50, 50), Qt::NoButton,
         Qt::RightButton);
    send(QEvent::MouseButtonRelease, grab, w.mapToGlobal(grab) + QPoint(50, 50), Qt::RightButton, Qt::NoButton);
    QCOMPARE(dragged.count(), 1);
    QCOMPARE(w.characterPos(), QPoint(180, 70));
}

// ------------------------------------------------------------------ drawing

void TestCharacters::figuresDraw_data()
{
    QTest::addColumn<QString>("file");
    for (const char* f : {"Peedy.acs", "Merlin.acs", "Robby.acs", "Genie.acs"})
        QTest::newRow(f) << QString::fromLatin1(f);
}

void TestCharacters::figuresDraw()
{
    QFETCH(QString, file);
    CharacterInfo info;
    QVERIFY(readCharacterFile(shippedFile(file), info));
    CharacterWidget w(info);
    const QImage idle = w.grab().toImage();
    // For a 128 x 128 window the area is 16384, so the opaque count must lie between 2730 and
    // 12288.
    const int area = w.width() * w.height();
    const int solid = opaquePixels(idle);
    // The figure covers a good part of its box, and the box's corners stay clear.
    QVERIFY2(solid > area / 6 && solid < area * 3 / 4, qPrintable(QString::number(solid)));
    // Pixel (1, 1), near the top-left corner, must be fully transparent.
    QCOMPARE(qAlpha(idle.convertToFormat(QImage::Format_ARGB32).pixel(1, 1)), 0);

    // Mid-animation and with a balloon something else is drawn, and the balloon
    // adds to the picture.
    ql::test::scaleTime(0.25);
    w.playAnimation(QStringLiteral("Congratulate"), {});
    QTest::qWait(100);
    QVERIFY(w.grab().toImage() != idle);
    // stopAll returns the figure to its idle drawing before the balloon picture is taken.
    w.stopAll();
    w.startSpeaking(QStringLiteral("Buenos dias"), 0);
    const QImage speaking = w.grab().toImage();
    QVERIFY(speaking.height() > idle.height());
    // The balloon adds opaque pixels beyond those of the idle figure.
    QVERIFY(opaquePixels(speaking) > solid);
    w.stopSpeaking();
}

QL_GUI_TEST_MAIN(TestCharacters)
#include "tst_characters.moc"
