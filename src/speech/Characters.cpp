// The assistants' characters: the description files as the windows see them, and
// the character window.
//
// Every action (show, hide, move, animation, gesture, thought) waits in one
// queue and reports its end through its callback, always from the event loop,
// except that stopAll() reports the running action before it returns. A widget
// destroyed with actions still queued reports nothing. While anything moves, the
// widget eases the figure from pose to pose and repaints it frame by frame.
#include "speech/Characters.h"

#include "platform/Random.h"
#include "speech/Balloon.h"
#include "speech/CharacterFile.h"
#include "speech/Figures.h"
#include "speech/Placement.h"
#include "speech/Poses.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetrics>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRandomGenerator>
#include <QScreen>
#include <QTimer>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <optional>

#ifdef QUILLORY_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace ql {

// ------------------------------------------------------------------ files

bool readCharacterFile(const QString& path, CharacterInfo& out)
{
    // Converts the path with the local file-name encoding, reads it through the std::filesystem
    // version, then copies each field into the Qt struct. `out` is assigned only when the read
    // succeeds.
    CharacterFile file;
    if (!readCharacterFile(QFile::encodeName(path).toStdString(), file))
        return false;
    CharacterInfo info;
    // decodeName undoes encodeName for the file name; the text fields are UTF-8 and use
    // fromStdString.
    info.file = QFile::decodeName(QByteArray::fromStdString(file.file));
    info.name = QString::fromStdString(file.name);
    info.description = QString::fromStdString(file.description);
    info.extraData = QString::fromStdString(file.extraData);
    info.figure = QString::fromStdString(file.figure);
    info.female = file.female;
    info.ttsSpeed = file.ttsSpeed;
    info.ttsPitch = file.ttsPitch;
    info.colour = QString::fromStdString(file.colour);
    out = info;
    return true;
}

QStringList characterFiles(const QString& folder, int max)
{
    QStringList result;
    // Same filters, order and limit as the std::filesystem version; only the encodings change.
    for (const std::string& name : characterFiles(QFile::encodeName(folder).toStdString(), max))
        result << QFile::decodeName(QByteArray::fromStdString(name));
    return result;
}

const QStringList& knownAnimations()
{
    // Built once on the first call, in the order of the animations() table.
    static const QStringList names = [] {
        QStringList n;
        for (const Animation& a : animations())
            n << QString::fromStdString(a.name);
        return n;
    }();
    return names;
}

namespace {

const Animation* findAnimation(const QString& name)
{
    // Compared ignoring case; the first match wins. Null for an unknown name, which startNext runs
    // as an action of zero length.
    for (const Animation& a : animations())
        if (QString::fromStdString(a.name).compare(name, Qt::CaseInsensitive) == 0)
            return &a;
    return nullptr;
}

QStringList wrapLines(const QString& text, int chars)
{
    QStringList lines;
    // toStdString gives UTF-8, which wrapBalloon expects.
    for (const std::string& line : wrapBalloon(text.toStdString(), chars))
        lines << QString::fromStdString(line);
    return lines;
}

QRect toRect(const Box& b)
{
    return QRect(b.x, b.y, b.width, b.height);
}

Box toBox(const QRect& r)
{
    return Box{r.x(), r.y(), r.width(), r.height()};
}

// The usable part of the screen a figure stands on.
QRect screenAround(const QRect& figure)
{
    // The screen under the figure's centre, else the primary one. With no screen at all the result
    // is an empty rect.
    QScreen* screen = QGuiApplication::screenAt(figure.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

int scaledMs(double ms)
{
    const double scale = ql::clock().timeScale();
    // Zero or negative input gives 0, which QTimer fires on the next turn of the event loop. For
    // example, 700 ms at a time scale of 0.5 gives 350.
    if (ms <= 0 || scale <= 0)
        return 0;
    return int(std::lround(ms * scale));
}

// Whether a compositing manager draws the screen, which translucent windows
// need: on X11 it holds the "_NET_WM_CM_S<screen>" selection. Elsewhere
// (Wayland, or no screen at all) windows are drawn as they are.
bool screenComposited()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return true;
#ifdef QUILLORY_HAVE_XCB
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    // Without a connection the screen counts as not composited, so the window gets shaped.
    if (!c)
        return false;
    int number = 0;
    // Each X screen is checked in turn, numbered from 0; an owner on any one of them is enough.
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(c)); it.rem; xcb_screen_next(&it), ++number) {
        const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(number);
        xcb_intern_atom_reply_t* atom =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, uint16_t(name.size()), name.constData()), nullptr);
        const xcb_atom_t selection = atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE);
        // xcb replies are malloc'd by the library and released with free().
        free(atom);
        if (selection == XCB_ATOM_NONE)
            continue; // nobody ever took it
        xcb_get_selection_owner_reply_t* owner =
            xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr);
        const bool held = owner && owner->owner != XCB_WINDOW_NONE;
        free(owner);
        if (held)
            return true;
    }
#endif
    return false;
}

constexpr int kBalloonPad = 10;
// Longer balloon texts are split into pages of this many lines, shown in turn by shownPage().
constexpr int kBalloonMaxLines = 6;
constexpr int kThoughtInset = 8; // the cloud's puffs take room from the text
// About 30 frames a second for frameTimer.
constexpr int kFrameMs = 33;

} // namespace

// ------------------------------------------------------------------ the widget

struct CharacterWidget::Impl {
    enum class Kind { Show, Hide, Move, Anim, Gesture, Think };
    // An action's fields above "while running" come from the public calls; the rest are filled in
    // by startNext().
    struct Action {
        Kind kind = Kind::Anim;
        bool fast = false;
        QPoint target;
        int speed = 0;
        QString name;
        QString text;
        int durationMs = 0;
        std::function<void()> done;
        // while running
        const Animation* anim = nullptr;
        std::vector<PoseKey> keys;
        Prop prop = Prop::None;
        QPoint from;
        // Length before time scaling. 0 ends the action on the next turn of the loop.
        int nominalMs = 0;
    };
    enum class Balloon { None, Speech, Thought };

    CharacterWidget* q = nullptr;
    QColor colour;
    QSize size{128, 128};
    QPoint figurePos;
    int charsPerLine = 30;

    std::optional<Action> current;
    // `current` is the one running action; `pending` holds the rest in call order.
    std::deque<Action> pending;
    QTimer endTimer;    // the end of the running action
    QTimer frameTimer;  // repaints while anything moves
    QTimer speechTimer; // the end of the speech
    QTimer blinkTimer;  // an idle blink now and then
    QElapsedTimer actionClock;
    QElapsedTimer clock; // drives mouths, props and wings
    // -1 when no blink is running, otherwise the `clock` time at which it began.
    qint64 blinkStart = -1;

    bool speaking = false;
    QElapsedTimer speechClock;
    int speechMs = 0;

    Balloon balloon = Balloon::None;
    QString balloonTextNow;
    QStringList balloonLines;
    QRect balloonRect; // in widget coordinates
    QPoint tailTip;
    bool balloonBelow = false;
    QPoint figureOffset; // figure's top-left in widget coordinates

    QMenu* menu = nullptr;
    QStringList commands;

    // Without a compositing manager an X11 window shows no translucency, so
    // there the window is shaped to what is drawn. Each frame is drawn once into
    // `frame` and both painted and used for the shape. Nothing then repaints
    // what the character uncovers before the windows below get round to it, so
    // it repaints our own windows there itself, or copies of it would stay
    // behind as it moves.
    bool shaped = false;
    QImage frame;
    bool frameDirty = true;
    // The size the mask was made for; paintEvent compares it with the widget size to notice a
    // resize that reshape did not make.
    QSize maskedSize;
    QRegion shownRegion; // on the screen, where the shape last was
    bool shapeFixed = false; // a test chose

    void setShaped(bool on)
    {
        // Turning shaping off drops the mask and forgotten screen region; either way refresh()
        // redraws in the new mode.
        if (on == shaped)
            return;
        shaped = on;
        if (!shaped) {
            q->clearMask();
            maskedSize = QSize();
            shownRegion = QRegion();
        }
        refresh();
    }

    bool pressed = false;
    bool dragging = false;
    QPoint pressGlobal;
    QPoint pressFigure;

    Pose rest() const { return Pose{}; }

    double phase() const { return clock.elapsed() / 1000.0; }

    // The running action's fraction done, 0 to 1, against its scaled length. With nominal 1400 ms,
    // scale 1 and 700 ms elapsed, it is 0.5. No action, or a zero length, gives 1.
    double progress() const
    {
        if (!current)
            return 1.0;
        const int total = scaledMs(current->nominalMs);
        if (total <= 0)
            return 1.0;
        return std::clamp(double(actionClock.elapsed()) / total, 0.0, 1.0);
    }

    Pose pose() const
    {
        Pose s;
        const double t = progress();
        if (current) {
            switch (current->kind) {
            case Kind::Anim:
            case Kind::Gesture:
            case Kind::Think:
            case Kind::Show:
            case Kind::Hide:
                // Every kind except Move interpolates its keyframes; a move with no keys gives the
                // default pose.
                s = poseAt(current->keys, t);
                break;
            case Kind::Move: {
                // on the way: lean into the move, bounce and flap
                const double dir = current->target.x() >= current->from.x() ? 1 : -1;
                // Rises over the first sixth and falls over the last: t = 0.05 gives 0.3, t = 0.5
                // gives 1.
                const double ramp = std::min({1.0, t * 6, (1 - t) * 6});
                // At 14 radians a second, one flap takes about 0.45 s.
                const double w = phase() * 14;
                s.lean = 7 * dir * ramp;
                s.bob = (2.5 + 1.5 * std::sin(w)) * ramp;
                s.armL = (40 + 22 * std::sin(w)) * ramp;
                s.armR = (40 + 22 * std::sin(w)) * ramp;
                s.lookX = dir * ramp;
                break;
            }
            }
        }
        if (blinkStart >= 0) {
            // A 220 ms blink: the factor |1 − 2b| closes the eyes fully at 110 ms and reopens them
            // by 220.
            const double b = (clock.elapsed() - blinkStart) / 220.0;
            if (b >= 0 && b <= 1)
                s.eyeOpen *= std::abs(1 - 2 * b);
        }
        if (speaking) {
            // a chattering mouth: open and close at a syllable's pace
            const double ms = clock.elapsed();
            // Two sines of different periods make an uneven rhythm. syll stays within 0 to 1, so
            // the mouth opens between 0.15 and 0.9, and std::max keeps a wider mouth from the
            // pose.
            const double syll = 0.5 + 0.5 * std::sin(ms / 55.0) * std::sin(ms / 137.0 + 1.0);
            s.mouth = std::max(s.mouth, 0.15 + 0.75 * std::abs(syll));
        }
        return s;
    }

    Prop prop() const { return current ? current->prop : Prop::None; }

    bool animating() const
    {
        // Frames are needed while any of these hold; tick() stops frameTimer once none do.
        return current.has_value() || speaking || balloon == Balloon::Thought || blinkStart >= 0;
    }

    void ensureFrames()
    {
        // Starting only when idle avoids restarting the interval on every call.
        if (!frameTimer.isActive())
            frameTimer.start();
    }

    // ---- geometry

    void relayout()
    {
        // The window starts as the figure's rect. With a balloon it grows to cover the balloon
        // plus a 2-pixel margin, and balloonRect and tailTip are kept in widget coordinates.
        const QRect fig(figurePos, size);
        QRect win = fig;
        balloonRect = QRect();
        balloonBelow = false;
        balloonLines.clear();
        if (balloon != Balloon::None) {
            balloonLines = wrapLines(balloonTextNow, charsPerLine);
            // An empty text still gets one blank line, so the balloon has a height.
            if (balloonLines.isEmpty())
                balloonLines << QString();
            const QFontMetrics fm(balloonFont());
            int textW = 0;
            for (const QString& l : std::as_const(balloonLines))
                textW = std::max(textW, fm.horizontalAdvance(l));
            // Sized for at most kBalloonMaxLines lines; the rest are paged by shownPage().
            const int shown = std::min<int>(kBalloonMaxLines, int(balloonLines.size()));
            const int extra = balloon == Balloon::Thought ? kThoughtInset : 0;
            // At least 60 pixels wide. Text 200 pixels wide gives 220 for speech and 236 for a
            // thought.
            const int bw = std::max(60, textW + 2 * kBalloonPad + 2 * extra);
            const int bh = shown * fm.lineSpacing() + 2 * kBalloonPad - 2 + 2 * extra;
            // The side is the one the room kept for any balloon takes, so that
            // this balloon stays inside that room.
            const Box screen = toBox(screenAround(fig));
            const QSize room = q->balloonRoom();
            const BalloonSide side =
                ql::placeBalloon(toBox(fig), Extent{room.width(), room.height()}, BalloonSide::Above, screen).side;
            const BalloonPlace place = ql::placeBalloon(toBox(fig), Extent{bw, bh}, side, screen);
            const QRect b = toRect(place.box);
            balloonBelow = place.side == BalloonSide::Below;
            const QPoint tip(place.tip.x, place.tip.y);
            win = win.united(b.adjusted(-2, -2, 2, 2));
            balloonRect = b.translated(-win.topLeft());
            tailTip = tip - win.topLeft();
        }
        figureOffset = fig.topLeft() - win.topLeft();
        if (shaped && q->isVisible()) {
            reshape(win); // drawn first, then moved
            return;
        }
        // setGeometry only on a change, which avoids needless move and resize events.
        if (q->geometry() != win)
            q->setGeometry(win);
        refresh();
    }

    QFont balloonFont() const
    {
        QFont f = q->font();
        // One fixed pixel size serves relayout, balloonRoom and paint, so the measured and drawn
        // widths agree.
        f.setPixelSize(13);
        return f;
    }

    void setBalloon(Balloon kind, const QString& text)
    {
        balloon = kind;
        // Clearing the balloon also clears its text, which balloonText() reports.
        balloonTextNow = kind == Balloon::None ? QString() : text;
        relayout();
        if (kind != Balloon::None)
            ensureFrames();
    }

    // ---- actions

    void enqueue(Action a)
    {
        pending.push_back(std::move(a));
        // An idle widget starts the action at once; otherwise finishCurrent() starts it later.
        if (!current)
            startNext();
    }

    void startNext()
    {
        // Guards against a second start while one runs, e.g. when a callback enqueues from inside
        // finishCurrent().
        if (current || pending.empty())
            return;
        current = std::move(pending.front());
        pending.pop_front();
        Action& a = *current;
        // Kinds that set no length here end on the next turn of the loop through
        // endTimer.start(0): a fast or already-visible show, an unknown animation, a zero-speed
        // move.
        a.nominalMs = 0;
        switch (a.kind) {
        case Kind::Show: {
            const bool wasVisible = q->isVisible();
            // Shaping is decided afresh on each first show, unless a test fixed it with
            // setShaped().
            if (!wasVisible && !shapeFixed)
                setShaped(!screenComposited());
            q->show();
            // Above the windows opened since, also where no window manager
            // keeps it there.
            q->raise();
            // Grows in only when it was hidden and not fast; showCharacter passes 700 ms. It
            // starts at 0.2 scale, fully transparent, overshoots to 1.04 at 60%, then settles at
            // rest.
            if (!a.fast && !wasVisible && a.durationMs > 0) {
                a.nominalMs = a.durationMs;
                a.keys = {{0, Pose{.scale = 0.2, .alpha = 0}}, {0.6, Pose{.stretch = 1.06, .scale = 1.04}}, {1, rest()}};
                a.prop = Prop::Stars;
                a.keys[1].p.prop = 1;
            }
            break;
        }
        case Kind::Hide:
            // A visible, non-fast hide shrinks and fades for 500 ms and settle() then hides the
            // window; otherwise it hides at once.
            if (!a.fast && q->isVisible()) {
                a.nominalMs = 500;
                a.keys = {{0, rest()}, {0.35, Pose{.stretch = 1.05, .scale = 1.05}}, {1, Pose{.scale = 0.15, .alpha = 0}}};
            } else {
                q->hide();
            }
            break;
        case Kind::Move:
            a.from = figurePos;
            if (q->isVisible())
                q->raise(); // it may be going to stand beside a dialog opened since
            // A zero speed or the same spot jumps straight to the target.
            if (a.speed <= 0 || a.target == a.from) {
                setFigurePos(a.target);
            } else {
                const double dist = std::hypot(double(a.target.x() - a.from.x()), double(a.target.y() - a.from.y()));
                // Speed is in pixels per second: 300 pixels at 150 gives 2000 ms.
                a.nominalMs = int(std::ceil(dist * 1000.0 / a.speed));
            }
            break;
        case Kind::Anim:
            // An unknown name leaves no keys and no length, so the action ends at once and still
            // calls its callback.
            a.anim = findAnimation(a.name);
            if (a.anim) {
                a.nominalMs = a.anim->ms;
                a.keys = a.anim->keys;
                a.prop = a.anim->prop;
            }
            break;
        case Kind::Gesture: {
            a.nominalMs = 1400;
            // The point the gesture aims from: the figure's horizontal middle, 55% of the way
            // down.
            const QPointF centre = QPointF(figurePos) + QPointF(size.width() / 2.0, size.height() * 0.55);
            const QPointF d = QPointF(a.target) - centre;
            Pose g;
            g.smile = 0.7;
            g.brow = 0.3;
            const double len = std::hypot(d.x(), d.y());
            // Eyes turn along the unit vector to the target; a target within a pixel leaves them
            // ahead.
            if (len > 1) {
                g.lookX = std::clamp(d.x() / len, -1.0, 1.0);
                g.lookY = std::clamp(d.y() / len, -1.0, 1.0);
            }
            if (d.x() >= 0) {
                // The angle is measured from straight down toward the target: directly right gives
                // 90°, straight up gives 180°, clamped to 175°.
                g.armR = std::clamp(qRadiansToDegrees(std::atan2(d.x(), d.y())), 20.0, 175.0);
                g.lean = 3;
            } else {
                g.armL = std::clamp(qRadiansToDegrees(std::atan2(-d.x(), d.y())), 20.0, 175.0);
                g.lean = -3;
            }
            a.keys = heldPose(g, 0.3, 0.75);
            break;
        }
        case Kind::Think: {
            // The ramp is 300 ms worth of the length, capped at 0.2: 3000 ms gives 0.1 and 1000 ms
            // gives 0.2.
            a.nominalMs = std::max(0, a.durationMs);
            const Pose tp{.headTilt = -6, .armR = -100, .lookX = 0.6, .lookY = -0.8, .smile = 0.3, .brow = 0.4};
            const double ramp = a.nominalMs > 0 ? std::min(0.2, 300.0 / a.nominalMs) : 0.2;
            a.keys = heldPose(tp, ramp, 1 - ramp);
            // The thought balloon appears at the start; settle() takes it down.
            setBalloon(Balloon::Thought, a.text);
            break;
        }
        }
        // The clock restarts here so progress() counts from this action's start.
        actionClock.start();
        endTimer.start(scaledMs(a.nominalMs));
        ensureFrames();
        refresh();
    }

    void setFigurePos(QPoint p)
    {
        figurePos = p;
        relayout();
    }

    // Applies the action's end state; `stopped` when cut short by stopAll().
    void settle(Action& a, bool stopped)
    {
        // A finished move snaps to the exact target, since the last frame may stop short; a
        // stopped one stays where it is. A thought is cleared only if its balloon is still up, so
        // a speech that replaced it stays.
        switch (a.kind) {
        case Kind::Show:
            break;
        case Kind::Hide:
            q->hide();
            break;
        case Kind::Move:
            if (!stopped)
                setFigurePos(a.target);
            break;
        case Kind::Think:
            if (balloon == Balloon::Thought)
                setBalloon(Balloon::None, QString());
            break;
        case Kind::Anim:
        case Kind::Gesture:
            break;
        }
    }

    void finishCurrent()
    {
        if (!current)
            return;
        // `current` is cleared before the callback, so an action queued there starts right away
        // and the startNext() below returns at its guard.
        Action a = std::move(*current);
        current.reset();
        endTimer.stop();
        settle(a, false);
        refresh();
        // The callback may destroy the widget; after that, `d` must not be touched.
        QPointer<CharacterWidget> alive(q);
        if (a.done)
            a.done();
        if (!alive)
            return;
        startNext();
    }

    void tick()
    {
        bool moved = false;
        // Each frame places a move along the straight line by progress: from (0,0) to (100,0) at t
        // = 0.25 gives (25,0).
        if (current && current->kind == Kind::Move && current->nominalMs > 0) {
            const double t = progress();
            const QPoint p = current->from + (current->target - current->from) * t;
            if (p != figurePos) {
                setFigurePos(p);
                moved = true;
            }
        }
        if (blinkStart >= 0 && clock.elapsed() - blinkStart > 220)
            blinkStart = -1;
        // setFigurePos() already refreshed through relayout(), so only a frame without movement
        // needs this.
        if (!moved)
            refresh(); // also pages a long balloon along with the speech
        if (!animating())
            frameTimer.stop();
    }

    void refresh()
    {
        // A shaped, visible window redraws its frame and mask at once; otherwise Qt paints later.
        frameDirty = true;
        if (shaped && q->isVisible())
            reshape(q->geometry());
        else
            q->update();
    }

    void renderFrame(QSize size)
    {
        const qreal dpr = q->devicePixelRatioF();
        // The image is in device pixels: 128×128 at a ratio of 1.5 gives 192×192. It is reused
        // while the size holds.
        const QSize px = (QSizeF(size) * dpr).toSize();
        if (frame.size() != px)
            frame = QImage(px, QImage::Format_ARGB32_Premultiplied);
        frame.setDevicePixelRatio(dpr);
        frame.fill(Qt::transparent);
        QPainter p(&frame);
        paint(p);
        frameDirty = false;
    }

    // Puts the window at `win` (screen coordinates), shaped to every pixel of
    // the new frame drawn solidly enough. Everything is drawn before the
    // window moves; then it moves, our windows below repaint what it no longer
    // covers, and it shows the new frame, all before this returns.
    void reshape(const QRect& win)
    {
        renderFrame(win.size());
        const qreal dpr = frame.devicePixelRatio();
        const int w = win.width(), h = win.height();
        QList<QRect> rects;
        // Each logical row samples the device row at y·dpr. Pixels with alpha above 64 count as
        // solid, and each run of them becomes a one-pixel-high rect. x runs to w inclusive so that
        // a run touching the right edge is closed.
        for (int y = 0; y < h; ++y) {
            const int sy = std::min(frame.height() - 1, int(y * dpr));
            const QRgb* line = reinterpret_cast<const QRgb*>(frame.constScanLine(sy));
            int start = -1;
            for (int x = 0; x <= w; ++x) {
                const bool solid = x < w && qAlpha(line[std::min(frame.width() - 1, int(x * dpr))]) > 64;
                if (solid && start < 0)
                    start = x;
                else if (!solid && start >= 0) {
                    rects << QRect(start, y, x - start, 1);
                    start = -1;
                }
            }
        }
        QRegion region;
        region.setRects(rects.constData(), int(rects.size()));
        // A fully transparent frame still gets a one-pixel mask.
        if (region.isEmpty())
            region = QRegion(0, 0, 1, 1);
        if (q->geometry() != win)
            q->setGeometry(win);
        q->setMask(region);
        maskedSize = win.size();
        const QRegion shown = region.translated(win.topLeft());
        // The old shape minus the new one is the screen area this window just uncovered.
        repaintUncovered(shownRegion - shown);
        shownRegion = shown;
        // Painting now shows the new frame before this returns, as the steps above require.
        q->repaint();
    }

    // Our windows below `left` (screen coordinates) repaint it now.
    void repaintUncovered(const QRegion& left)
    {
        if (left.isEmpty())
            return;
        const auto windows = QApplication::topLevelWidgets();
        for (QWidget* w : windows) {
            // Only our own visible top-level windows that overlap the uncovered area; the part is
            // moved into each window's coordinates.
            if (w == q || !w->isVisible() || !left.intersects(w->geometry()))
                continue;
            const QRegion part = (left & w->geometry()).translated(-w->geometry().topLeft());
            w->repaint(part);
        }
    }

    void paint(QPainter& p)
    {
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        drawFigure(p, q->info().figure, colour, QRectF(QPointF(figureOffset), QSizeF(size)), pose(), prop(), phase(), !shaped);
        if (balloon == Balloon::None || !balloonRect.isValid())
            return;
        const QRectF r = QRectF(balloonRect).adjusted(0.5, 0.5, -0.5, -0.5);
        int inset = 0;
        if (balloon == Balloon::Speech) {
            drawSpeechBalloon(p, r, QPointF(tailTip), balloonBelow);
        } else {
            inset = kThoughtInset;
            drawThoughtBalloon(p, r, QPointF(tailTip), balloonBelow);
        }
        p.setFont(balloonFont());
        p.setPen(QColor(25, 25, 35));
        const QFontMetrics fm(p.font());
        const int first = shownPage() * kBalloonMaxLines;
        const int last = std::min<int>(int(balloonLines.size()), first + kBalloonMaxLines);
        // The first baseline sits below the padding, the thought inset and the font's ascent.
        int y = balloonRect.top() + kBalloonPad + inset + fm.ascent() - 1;
        for (int i = first; i < last; ++i) {
            p.drawText(QPoint(balloonRect.left() + kBalloonPad + inset, y), balloonLines.at(i));
            y += fm.lineSpacing();
        }
    }

    int shownPage() const
    {
        // Pages round up: 14 lines make 3. Only a speech balloon pages, and only while speaking.
        // For example, with 3 pages, 6000 ms and 2500 ms elapsed, t ≈ 0.42 gives page 1; with no
        // duration it stays on page 0.
        const int pages = (int(balloonLines.size()) + kBalloonMaxLines - 1) / kBalloonMaxLines;
        if (pages <= 1 || balloon != Balloon::Speech || !speaking)
            return 0;
        double t = 0;
        const int total = scaledMs(speechMs);
        if (total > 0)
            t = double(speechClock.elapsed()) / total;
        return std::clamp(int(t * pages), 0, pages - 1);
    }
};

CharacterWidget::CharacterWidget(const CharacterInfo& info, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      d(std::make_unique<Impl>()), info_(info)
{
    d->q = this;
    d->colour = figureColour(info.figure, info.colour);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setWindowTitle(info.name);
    d->clock.start();
    // The first guess; startNext() checks again on each first show unless a test fixed it.
    d->shaped = !screenComposited();

    d->endTimer.setSingleShot(true);
    connect(&d->endTimer, &QTimer::timeout, this, [this] { d->finishCurrent(); });
    d->frameTimer.setInterval(kFrameMs);
    connect(&d->frameTimer, &QTimer::timeout, this, [this] { d->tick(); });
    d->speechTimer.setSingleShot(true);
    connect(&d->speechTimer, &QTimer::timeout, this, [this] { stopSpeaking(); });
    d->blinkTimer.setSingleShot(false);
    // Chosen once per widget: 3000 to 5999 ms between blinks.
    d->blinkTimer.setInterval(3000 + QRandomGenerator::global()->bounded(3000));
    connect(&d->blinkTimer, &QTimer::timeout, this, [this] {
        // a cosmetic blink now and then in real time; it changes nothing else
        if (!isVisible() || d->current)
            return;
        d->blinkStart = d->clock.elapsed();
        d->ensureFrames();
    });
    d->blinkTimer.start();

    d->menu = new QMenu(this);
    d->menu->setObjectName(QStringLiteral("characterMenu"));
    // Builds the menu with only "Hide" until captions are given.
    setCommands({});
    // Gives the window its first geometry around the figure.
    d->relayout();
}

CharacterWidget::~CharacterWidget()
{
    // Queued actions are dropped without their callbacks.
    d->pending.clear();
    // The running action is dropped without settle() or its callback.
    d->current.reset();
}

QSize CharacterWidget::characterSize() const
{
    return d->size;
}

void CharacterWidget::setCharacterSize(QSize size)
{
    // Each side is kept within 16 to 1024: (2000, 10) becomes (1024, 16).
    d->size = size.expandedTo(QSize(16, 16)).boundedTo(QSize(1024, 1024));
    d->relayout();
}

QPoint CharacterWidget::characterPos() const
{
    return d->figurePos;
}

bool CharacterWidget::isSpeaking() const
{
    return d->speaking;
}

bool CharacterWidget::isBusy() const
{
    return d->current.has_value() || !d->pending.empty();
}

QString CharacterWidget::balloonText() const
{
    return d->balloonTextNow;
}

QRect CharacterWidget::balloonGeometry() const
{
    if (d->balloon == Impl::Balloon::None || !d->balloonRect.isValid())
        return QRect();
    // balloonRect is in widget coordinates; this returns screen coordinates.
    return d->balloonRect.translated(geometry().topLeft());
}

QSize CharacterWidget::balloonRoom() const
{
    const QFontMetrics fm(d->balloonFont());
    // Room for a full line of `n`s and a full page of lines, with padding, at least 60 wide.
    // relayout() uses it so every balloon takes the same side.
    const int textW = fm.horizontalAdvance(QString(d->charsPerLine, QLatin1Char('n')));
    return QSize(std::max(60, textW + 2 * kBalloonPad), kBalloonMaxLines * fm.lineSpacing() + 2 * kBalloonPad - 2);
}

void CharacterWidget::setShaped(bool on)
{
    // Fixes the choice, so later shows no longer test the compositor.
    d->shapeFixed = true;
    d->setShaped(on);
}

bool CharacterWidget::isShaped() const
{
    return d->shaped;
}

double CharacterWidget::timeScale()
{
    return ql::clock().timeScale();
}

void CharacterWidget::showCharacter(bool fast, std::function<void()> done)
{
    Impl::Action a;
    a.kind = Impl::Kind::Show;
    a.fast = fast;
    a.durationMs = 700;
    a.done = std::move(done);
    d->enqueue(std::move(a));
}

void CharacterWidget::hideCharacter(bool fast, std::function<void()> done)
{
    Impl::Action a;
    a.kind = Impl::Kind::Hide;
    a.fast = fast;
    a.done = std::move(done);
    d->enqueue(std::move(a));
}

void CharacterWidget::moveCharacter(QPoint to, int speed, std::function<void()> done)
{
    Impl::Action a;
    a.kind = Impl::Kind::Move;
    a.target = to;
    a.speed = speed;
    a.done = std::move(done);
    d->enqueue(std::move(a));
}

bool CharacterWidget::placeAt(QPoint to)
{
    // Refuses while any action runs or waits, so it cannot fight a queued move.
    if (isBusy())
        return false;
    d->setFigurePos(to);
    return true;
}

void CharacterWidget::playAnimation(const QString& name, std::function<void()> done)
{
    Impl::Action a;
    a.kind = Impl::Kind::Anim;
    a.name = name;
    a.done = std::move(done);
    d->enqueue(std::move(a));
}

void CharacterWidget::gestureAt(QPoint screen, std::function<void()> done)
{
    Impl::Action a;
    a.kind = Impl::Kind::Gesture;
    a.target = screen;
    a.done = std::move(done);
    d->enqueue(std::move(a));
}

void CharacterWidget::startSpeaking(const QString& text, int durationMs)
{
    // Runs outside the queue; it replaces any balloon, a thought included, and a second call
    // restarts the clock and paging.
    d->speaking = true;
    d->speechMs = std::max(0, durationMs);
    d->speechClock.start();
    d->setBalloon(Impl::Balloon::Speech, text);
    d->speechTimer.stop();
    // Without a duration the balloon stays until stopSpeaking().
    if (durationMs > 0)
        d->speechTimer.start(scaledMs(durationMs));
    d->ensureFrames();
}

void CharacterWidget::stopSpeaking()
{
    d->speechTimer.stop();
    // setBalloon() already redrew when a speech balloon was up; this also redraws the closed
    // mouth.
    const bool was = d->speaking;
    d->speaking = false;
    if (d->balloon == Impl::Balloon::Speech)
        d->setBalloon(Impl::Balloon::None, QString());
    if (was)
        d->refresh();
}

void CharacterWidget::think(const QString& text, int durationMs, std::function<void()> done)
{
    Impl::Action a;
    a.kind = Impl::Kind::Think;
    a.text = text;
    a.durationMs = durationMs;
    a.done = std::move(done);
    d->enqueue(std::move(a));
}

void CharacterWidget::stopAll()
{
    // Waiting actions are dropped without callbacks; the running one settles as stopped, so a move
    // stays where it is.
    d->pending.clear();
    stopSpeaking();
    if (!d->current)
        return;
    Impl::Action a = std::move(*d->current);
    d->current.reset();
    d->endTimer.stop();
    d->settle(a, true);
    d->refresh();
    // Reported before returning; whatever the callback queues runs afterwards.
    QPointer<CharacterWidget> alive(this);
    if (a.done)
        a.done();
    if (alive)
        d->startNext();
}

void CharacterWidget::setCharsPerLine(int n)
{
    // Kept within 8 to 200 characters; the layout changes only when a balloon is showing.
    d->charsPerLine = std::clamp(n, 8, 200);
    if (d->balloon != Impl::Balloon::None)
        d->relayout();
}

void CharacterWidget::setCommands(const QStringList& captions)
{
    d->commands = captions;
    d->menu->clear();
    for (int i = 0; i < captions.size(); ++i) {
        QAction* act = d->menu->addAction(captions.at(i));
        // Ranks count from 1 in caption order.
        connect(act, &QAction::triggered, this, [this, rank = i + 1] { emit commandChosen(rank); });
    }
    if (!captions.isEmpty())
        d->menu->addSeparator();
    QAction* hideAct = d->menu->addAction(QStringLiteral("Hide"));
    connect(hideAct, &QAction::triggered, this, [this] {
        stopSpeaking();
        // Hides at once, outside the action queue.
        hide();
        emit hiddenByUser();
    });
}

void CharacterWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Source mode writes transparency too, instead of blending over old contents.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    if (d->shaped) {
        if (d->maskedSize != size()) {
            // shown from outside: shape the window on the next turn of the loop
            QTimer::singleShot(0, this, [this] { d->refresh(); });
        }
        // Repaints that reshape() did not start reuse the current frame.
        if (d->frameDirty || d->frame.isNull())
            d->renderFrame(size());
        p.drawImage(QPoint(0, 0), d->frame);
        return;
    }
    p.fillRect(rect(), Qt::transparent);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    d->paint(p);
}

void CharacterWidget::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    // Cleared first, so a later reshape does not repaint this area again.
    const QRegion left = d->shownRegion;
    d->shownRegion = QRegion();
    d->repaintUncovered(left);
}

void CharacterWidget::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) {
        d->pressed = true;
        d->dragging = false;
        d->pressGlobal = e->globalPosition().toPoint();
        // The figure's position at the press; a drag offsets from it.
        d->pressFigure = d->figurePos;
    }
    e->accept();
}

void CharacterWidget::mouseMoveEvent(QMouseEvent* e)
{
    if (!d->pressed || !(e->buttons() & Qt::LeftButton))
        return;
    const QPoint delta = e->globalPosition().toPoint() - d->pressGlobal;
    // A press turns into a drag only after the platform's drag distance, measured as a Manhattan
    // length.
    if (!d->dragging && delta.manhattanLength() < QApplication::startDragDistance())
        return;
    if (!d->dragging) {
        d->dragging = true;
        // The user takes over: a running walk ends where it is.
        if (d->current && d->current->kind == Impl::Kind::Move) {
            // Aiming the move at its current spot keeps settle() from jumping to the old target;
            // its callback still runs.
            d->current->target = d->figurePos;
            d->finishCurrent();
        }
    }
    d->setFigurePos(d->pressFigure + delta);
    e->accept();
}

void CharacterWidget::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && d->pressed) {
        d->pressed = false;
        if (d->dragging) {
            d->dragging = false;
            // Reported only after a real drag, not after a plain click.
            emit draggedTo(d->figurePos);
        }
    }
    e->accept();
}

void CharacterWidget::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) {
        // A double click ends any press, so a following move does not drag.
        d->pressed = false;
        d->dragging = false;
        emit doubleClicked();
    }
    e->accept();
}

void CharacterWidget::contextMenuEvent(QContextMenuEvent* e)
{
    d->menu->popup(e->globalPos());
    e->accept();
}

} // namespace ql
