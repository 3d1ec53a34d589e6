// The assistants' characters: the description files and the animated figures.
//
// A figure is drawn with QPainter in a 100 x 100 box (feet at the bottom) from a
// Pose: a handful of numbers (lean, arm angles, eyes, mouth, ...). An animation
// is a short list of keyframed poses; the widget eases between them. Every
// action (show, hide, move, animation, gesture, thought) waits in one queue and
// reports its end through its callback, always from the event loop, except that
// stopAll() reports the running action before it returns. A widget destroyed
// with actions still queued reports nothing.
#include "speech/Characters.h"

#include "platform/FileIO.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QRandomGenerator>
#include <QScreen>
#include <QTimer>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <deque>
#include <optional>

namespace ql {

// ------------------------------------------------------------------ files

namespace {

constexpr size_t kMaxCharacterFile = 64 * 1024;

const QStringList& knownFigures()
{
    static const QStringList figures{"parrot", "wizard", "robot", "genie"};
    return figures;
}

} // namespace

bool readCharacterFile(const QString& path, CharacterInfo& out)
{
    std::string bytes;
    if (readWholeFile(QFile::encodeName(path).toStdString(), bytes, kMaxCharacterFile) != FileReadStatus::Ok)
        return false;
    const QString text = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    CharacterInfo info;
    info.file = QFileInfo(path).fileName();
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char(';')))
            continue;
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed().toLower();
        const QString value = line.mid(eq + 1).trimmed();
        bool ok = false;
        if (key == QLatin1String("name"))
            info.name = value;
        else if (key == QLatin1String("description"))
            info.description = value;
        else if (key == QLatin1String("extra"))
            info.extraData = value;
        else if (key == QLatin1String("figure"))
            info.figure = value.toLower();
        else if (key == QLatin1String("voice"))
            info.female = value.compare(QLatin1String("female"), Qt::CaseInsensitive) == 0;
        else if (key == QLatin1String("speed")) {
            const int v = value.toInt(&ok);
            if (ok && v > 0)
                info.ttsSpeed = v;
        } else if (key == QLatin1String("pitch")) {
            const int v = value.toInt(&ok);
            if (ok && v > 0)
                info.ttsPitch = v;
        } else if (key == QLatin1String("colour") || key == QLatin1String("color"))
            info.colour = value;
    }
    // Only figures we can draw make a character.
    if (info.name.isEmpty() || !knownFigures().contains(info.figure))
        return false;
    out = info;
    return true;
}

QStringList characterFiles(const QString& folder, int max)
{
    QStringList result;
    if (max <= 0 || folder.isEmpty())
        return result;
    const QDir dir(folder);
    const QStringList names =
        dir.entryList(QStringList{QStringLiteral("*.acs")}, QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString& name : names) {
        if (name.size() >= 59)
            continue;
        if (!name.endsWith(QLatin1String(".acs"), Qt::CaseInsensitive))
            continue;
        result << name;
        if (result.size() >= max)
            break;
    }
    return result;
}

QStringList wrapBalloon(const QString& text, int chars)
{
    chars = std::max(1, chars);
    QStringList lines;
    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    for (const QString& para : paragraphs) {
        const QStringList words = para.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QString line;
        for (QString word : words) {
            while (word.size() > chars) {
                // A word that cannot fit any line: fill the current line, then cut.
                if (!line.isEmpty()) {
                    lines << line;
                    line.clear();
                }
                lines << word.left(chars);
                word = word.mid(chars);
            }
            if (word.isEmpty())
                continue;
            if (line.isEmpty())
                line = word;
            else if (line.size() + 1 + word.size() <= chars)
                line += QLatin1Char(' ') + word;
            else {
                lines << line;
                line = word;
            }
        }
        if (!line.isEmpty())
            lines << line;
    }
    return lines;
}

// ------------------------------------------------------------------ poses

namespace {

double g_timeScale = 1.0;

int scaledMs(double ms)
{
    if (ms <= 0 || g_timeScale <= 0)
        return 0;
    return int(std::lround(ms * g_timeScale));
}

// One moment of a figure. Angles in degrees; lengths in units of the 100-unit box.
struct Pose {
    double lean = 0;      // whole body, clockwise, around the feet
    double bob = 0;       // whole body up
    double stretch = 1;   // vertical scale around the feet
    double headTilt = 0;  // clockwise
    double nod = 0;       // head down
    double armL = 0;      // screen-left arm: 0 hangs down, 90 points left, 180 up, < 0 across the body
    double armR = 0;      // screen-right arm: 90 points right
    double eyeOpen = 1;   // 0 closed, 1 open, up to 1.25 wide open
    double lookX = 0;     // -1 left .. 1 right
    double lookY = 0;     // -1 up .. 1 down
    double smile = 0.5;   // -1 sad .. 1 beaming
    double mouth = 0;     // 0 closed .. 1 wide open
    double brow = 0;      // -1 worried .. 1 raised
    double prop = 0;      // how much of the animation's prop shows
    double scale = 1;     // whole figure, around the feet (appear and vanish)
    double alpha = 1;
};

Pose mix(const Pose& a, const Pose& b, double t)
{
    auto m = [t](double x, double y) { return x + (y - x) * t; };
    Pose r;
    r.lean = m(a.lean, b.lean);
    r.bob = m(a.bob, b.bob);
    r.stretch = m(a.stretch, b.stretch);
    r.headTilt = m(a.headTilt, b.headTilt);
    r.nod = m(a.nod, b.nod);
    r.armL = m(a.armL, b.armL);
    r.armR = m(a.armR, b.armR);
    r.eyeOpen = m(a.eyeOpen, b.eyeOpen);
    r.lookX = m(a.lookX, b.lookX);
    r.lookY = m(a.lookY, b.lookY);
    r.smile = m(a.smile, b.smile);
    r.mouth = m(a.mouth, b.mouth);
    r.brow = m(a.brow, b.brow);
    r.prop = m(a.prop, b.prop);
    r.scale = m(a.scale, b.scale);
    r.alpha = m(a.alpha, b.alpha);
    return r;
}

enum class Prop { None, Book, Pencil, Magnifier, Gear, Question, Exclaim, Bulb, Stars, Hearts, Dots, Notes, Waves, Tear };

struct Key {
    double t;
    Pose p;
};

struct Animation {
    QString name;
    int ms = 1000;
    Prop prop = Prop::None;
    std::vector<Key> keys;
};

Pose poseAt(const std::vector<Key>& keys, double t)
{
    if (keys.empty())
        return Pose{};
    if (t <= keys.front().t)
        return keys.front().p;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].t) {
            const double span = keys[i].t - keys[i - 1].t;
            double u = span > 0 ? (t - keys[i - 1].t) / span : 1.0;
            u = u * u * (3 - 2 * u); // ease in and out
            return mix(keys[i - 1].p, keys[i].p, u);
        }
    }
    return keys.back().p;
}

const Pose R{};

// A pose held in the middle of an animation: in, hold, out.
std::vector<Key> held(const Pose& p, double in = 0.25, double out = 0.75)
{
    return {{0, R}, {in, p}, {out, p}, {1, R}};
}

const std::vector<Animation>& animations()
{
    static const std::vector<Animation> list = [] {
        std::vector<Animation> a;
        auto add = [&a](const char* name, int ms, Prop prop, std::vector<Key> keys) {
            a.push_back(Animation{QString::fromLatin1(name), ms, prop, std::move(keys)});
        };
        const Pose waveUp{.headTilt = -4, .armR = 155, .smile = 1, .brow = 0.3};
        const Pose waveDown{.headTilt = -4, .armR = 118, .smile = 1, .brow = 0.3};
        add("Greet", 1800, Prop::None,
            {{0, R},
             {0.18, waveUp},
             {0.32, waveDown},
             {0.46, waveUp},
             {0.72, Pose{.bob = -2, .nod = 4, .armL = -18, .armR = -18, .eyeOpen = 0.25, .smile = 1}},
             {1, R}});
        add("Wave", 1600, Prop::None,
            {{0, R}, {0.15, waveUp}, {0.3, waveDown}, {0.45, waveUp}, {0.6, waveDown}, {0.75, waveUp}, {1, R}});
        add("Blink", 450, Prop::None, {{0, R}, {0.4, Pose{.eyeOpen = 0}}, {0.6, Pose{.eyeOpen = 0}}, {1, R}});
        add("Explain", 1600, Prop::None,
            {{0, R},
             {0.25, Pose{.armL = 55, .armR = 55, .brow = 0.4}},
             {0.5, Pose{.headTilt = 4, .armL = 38, .armR = 72, .brow = 0.4}},
             {0.75, Pose{.headTilt = -3, .armL = 68, .armR = 42, .brow = 0.3}},
             {1, R}});
        const Pose pleasedUp{.bob = 4, .stretch = 1.04, .armL = 35, .armR = 35, .eyeOpen = 0.3, .smile = 1, .prop = 1};
        const Pose pleasedDown{.stretch = 0.97, .armL = 22, .armR = 22, .eyeOpen = 0.3, .smile = 1, .prop = 1};
        add("Pleased", 1400, Prop::Hearts, {{0, R}, {0.25, pleasedUp}, {0.5, pleasedDown}, {0.75, pleasedUp}, {1, R}});
        add("Announce", 1600, Prop::Exclaim,
            held(Pose{.headTilt = -3, .armR = 165, .lookY = -0.5, .smile = 0.8, .mouth = 0.4, .brow = 0.8, .prop = 1}, 0.3,
                 0.75));
        const Pose cheerUp{.bob = 5, .stretch = 1.05, .armL = 160, .armR = 160, .smile = 1, .mouth = 0.5, .brow = 0.6,
                           .prop = 1};
        const Pose cheerDown{.stretch = 0.96, .armL = 135, .armR = 135, .smile = 1, .mouth = 0.3, .brow = 0.6, .prop = 1};
        add("Congratulate", 2000, Prop::Stars,
            {{0, R}, {0.2, cheerUp}, {0.4, cheerDown}, {0.6, cheerUp}, {0.8, cheerDown}, {1, R}});
        add("Surprised", 1200, Prop::Exclaim,
            held(Pose{.bob = 3, .stretch = 1.07, .armL = 45, .armR = 45, .eyeOpen = 1.25, .smile = 0, .mouth = 0.8,
                      .brow = 1, .prop = 1},
                 0.2, 0.75));
        const Pose attnUp{.bob = 3, .armL = 155, .armR = 155, .smile = 0.8, .mouth = 0.5, .brow = 0.8, .prop = 1};
        const Pose attnDown{.armL = 120, .armR = 120, .smile = 0.8, .mouth = 0.2, .brow = 0.8, .prop = 1};
        add("GetAttention", 1800, Prop::Exclaim,
            {{0, R}, {0.15, attnUp}, {0.3, attnDown}, {0.45, attnUp}, {0.6, attnDown}, {0.75, attnUp}, {1, R}});
        const Pose scratchA{.headTilt = -12, .armR = 172, .lookY = -0.6, .smile = 0, .brow = 0.5, .prop = 1};
        const Pose scratchB{.headTilt = -12, .armR = 160, .lookY = -0.6, .smile = 0, .brow = 0.5, .prop = 1};
        add("Confused", 1800, Prop::Question,
            {{0, R}, {0.25, scratchA}, {0.4, scratchB}, {0.55, scratchA}, {0.7, scratchB}, {1, R}});
        const Pose noL{.headTilt = 10, .armL = -20, .armR = -20, .smile = -0.2, .brow = -0.2};
        const Pose noR{.headTilt = -10, .armL = -20, .armR = -20, .smile = -0.2, .brow = -0.2};
        add("Decline", 1400, Prop::None, {{0, R}, {0.2, noL}, {0.4, noR}, {0.6, noL}, {0.8, noR}, {1, R}});
        add("DontRecognize", 1600, Prop::Question,
            held(Pose{.headTilt = 8, .nod = 1, .armL = 70, .armR = 70, .smile = -0.1, .brow = 0.6, .prop = 1}, 0.3, 0.7));
        add("LookDownBlink", 1000, Prop::None,
            {{0, R},
             {0.3, Pose{.nod = 2, .lookY = 1}},
             {0.5, Pose{.nod = 2, .eyeOpen = 0, .lookY = 1}},
             {0.7, Pose{.nod = 2, .lookY = 1}},
             {1, R}});
        add("Sad", 2000, Prop::Tear,
            held(Pose{.bob = -2, .headTilt = 8, .nod = 3, .armL = -8, .armR = -8, .eyeOpen = 0.7, .lookY = 0.8,
                      .smile = -1, .brow = -1, .prop = 1},
                 0.3, 0.8));
        add("Suggest", 1600, Prop::Bulb,
            held(Pose{.armR = 160, .lookX = 0.4, .lookY = -0.6, .smile = 0.9, .brow = 0.8, .prop = 1}, 0.3, 0.75));
        add("Think", 1800, Prop::Dots,
            held(Pose{.headTilt = -8, .armR = -100, .lookX = 0.7, .lookY = -0.8, .smile = 0.2, .brow = 0.5, .prop = 1}));
        add("Uncertain", 1500, Prop::Question,
            {{0, R},
             {0.25, Pose{.headTilt = -8, .lookX = -0.8, .smile = 0, .brow = -0.4, .prop = 1}},
             {0.55, Pose{.headTilt = 6, .lookX = 0.8, .smile = 0, .brow = 0.4, .prop = 1}},
             {0.8, Pose{.headTilt = -4, .smile = 0.1, .prop = 0.6}},
             {1, R}});
        add("Idle1", 2200, Prop::None,
            {{0, R},
             {0.2, Pose{.lookX = -1}},
             {0.45, Pose{.lookX = -1}},
             {0.55, Pose{.lookX = 1}},
             {0.8, Pose{.lookX = 1}},
             {0.88, Pose{.eyeOpen = 0}},
             {1, R}});
        add("Idle2", 2200, Prop::None,
            held(Pose{.stretch = 1.05, .armL = 130, .armR = 130, .eyeOpen = 0.15, .smile = 0.3, .mouth = 0.7}, 0.35, 0.65));
        const Pose humA{.bob = 2, .headTilt = 6, .eyeOpen = 0.5, .smile = 0.9, .prop = 1};
        const Pose humB{.headTilt = -6, .eyeOpen = 0.5, .smile = 0.9, .prop = 1};
        add("Idle3", 2200, Prop::Notes, {{0, R}, {0.2, humA}, {0.4, humB}, {0.6, humA}, {0.8, humB}, {1, R}});
        add("Process", 2000, Prop::Gear,
            held(Pose{.armL = 20, .armR = 20, .lookX = 0.3, .lookY = -1, .smile = 0.3, .brow = 0.4, .prop = 1}, 0.2, 0.8));
        const Pose readL{.nod = 2, .armL = -30, .armR = -30, .lookX = -0.6, .lookY = 0.8, .prop = 1};
        const Pose readR{.nod = 2, .armL = -30, .armR = -30, .lookX = 0.6, .lookY = 0.8, .prop = 1};
        add("Read", 2200, Prop::Book, {{0, R}, {0.15, readL}, {0.45, readR}, {0.55, readL}, {0.85, readR}, {1, R}});
        add("Search", 2000, Prop::Magnifier,
            {{0, R},
             {0.2, Pose{.lean = 3, .armR = 80, .lookX = 0.8, .brow = 0.6, .prop = 1}},
             {0.5, Pose{.lean = -3, .armR = 60, .lookX = 0.2, .lookY = 0.5, .brow = 0.6, .prop = 1}},
             {0.8, Pose{.lean = 3, .armR = 80, .lookX = 0.8, .brow = 0.6, .prop = 1}},
             {1, R}});
        const Pose writeA{.nod = 2, .armR = -22, .lookX = 0.3, .lookY = 1, .prop = 1};
        const Pose writeB{.nod = 2, .armR = -34, .lookX = 0.3, .lookY = 1, .prop = 1};
        add("Write", 2000, Prop::Pencil, {{0, R}, {0.2, writeA}, {0.35, writeB}, {0.5, writeA}, {0.65, writeB}, {0.8, writeA}, {1, R}});
        add("GestureLeft", 1400, Prop::None,
            held(Pose{.lean = -4, .armL = 95, .lookX = -1, .smile = 0.7, .brow = 0.3}, 0.3, 0.75));
        add("GestureRight", 1400, Prop::None,
            held(Pose{.lean = 4, .armR = 95, .lookX = 1, .smile = 0.7, .brow = 0.3}, 0.3, 0.75));
        add("GestureUp", 1400, Prop::None,
            held(Pose{.headTilt = -4, .armR = 168, .lookY = -1, .smile = 0.7, .brow = 0.5}, 0.3, 0.75));
        add("GestureDown", 1400, Prop::None,
            held(Pose{.lean = 3, .nod = 2, .armR = 38, .lookX = 0.5, .lookY = 1, .smile = 0.6}, 0.3, 0.75));
        add("RestPose", 500, Prop::None, {{0, R}, {1, R}});
        const Pose nodDown{.nod = 3, .eyeOpen = 0.6, .smile = 0.9};
        add("Acknowledge", 1000, Prop::None, {{0, R}, {0.25, nodDown}, {0.5, R}, {0.75, nodDown}, {1, R}});
        add("Alert", 1000, Prop::Exclaim,
            held(Pose{.bob = 2, .stretch = 1.05, .eyeOpen = 1.2, .smile = 0.3, .brow = 1, .prop = 1}, 0.2, 0.75));
        add("Hearing_1", 1600, Prop::Waves,
            held(Pose{.headTilt = -10, .armL = 150, .lookX = -0.5, .brow = 0.4, .prop = 1}, 0.25, 0.75));
        add("LookLeft", 900, Prop::None, held(Pose{.headTilt = -3, .lookX = -1}, 0.3, 0.7));
        add("LookRight", 900, Prop::None, held(Pose{.headTilt = 3, .lookX = 1}, 0.3, 0.7));
        add("LookUp", 900, Prop::None, held(Pose{.lookY = -1, .brow = 0.4}, 0.3, 0.7));
        add("LookDown", 900, Prop::None, held(Pose{.nod = 2, .lookY = 1}, 0.3, 0.7));
        return a;
    }();
    return list;
}

const Animation* findAnimation(const QString& name)
{
    for (const Animation& a : animations())
        if (a.name.compare(name, Qt::CaseInsensitive) == 0)
            return &a;
    return nullptr;
}

// ------------------------------------------------------------------ drawing

struct Colours {
    QColor main, dark, light, line;
};

// Where things are, in the posed 100-unit box, for the props.
struct Anchors {
    QPointF headCentre{50, 34};
    double headRadius = 14;
    QPointF eyeL{45, 34};
    QPointF handL{30, 80};
    QPointF handR{70, 80};
    QPointF chest{50, 70};
};

QPen pen(const QColor& c, double w = 1.4)
{
    QPen p(c, w);
    p.setJoinStyle(Qt::RoundJoin);
    p.setCapStyle(Qt::RoundCap);
    return p;
}

void fill(QPainter& p, const QPainterPath& path, const QBrush& brush, const QColor& line, double w = 1.4)
{
    p.setPen(line.isValid() ? pen(line, w) : QPen(Qt::NoPen));
    p.setBrush(brush);
    p.drawPath(path);
}

QPainterPath ellipse(QPointF c, double rx, double ry)
{
    QPainterPath e;
    e.addEllipse(c, rx, ry);
    return e;
}

QPointF armEnd(QPointF shoulder, double length, double angle, bool left)
{
    const double r = qDegreesToRadians(angle);
    return shoulder + QPointF((left ? -1 : 1) * std::sin(r) * length, std::cos(r) * length);
}

// Draws `body` in a frame turned so that +y runs along the arm.
template <typename F> void withArm(QPainter& p, QPointF shoulder, double angle, bool left, F body)
{
    p.save();
    p.translate(shoulder);
    p.rotate(left ? angle : -angle);
    body();
    p.restore();
}

template <typename F> void withHead(QPainter& p, QPointF neck, const Pose& s, F body)
{
    p.save();
    p.translate(neck);
    p.rotate(s.headTilt);
    p.translate(0, s.nod);
    p.translate(-neck);
    body();
    p.restore();
}

QPointF headPoint(QPointF neck, const Pose& s, QPointF at)
{
    QTransform t;
    t.translate(neck.x(), neck.y());
    t.rotate(s.headTilt);
    t.translate(0, s.nod);
    t.translate(-neck.x(), -neck.y());
    return t.map(at);
}

// A round eye: white, iris following the look, lids for blinking and smiling.
void drawEye(QPainter& p, QPointF c, double rx, double ry, const Pose& s, const QColor& lid, const QColor& iris,
             double irisR, const QColor& line)
{
    const double open = std::clamp(s.eyeOpen, 0.0, 1.25);
    if (open < 0.45 && s.smile > 0.7) {
        // a happy, squeezed-shut eye
        QPainterPath arc;
        arc.moveTo(c.x() - rx * 0.9, c.y() + ry * 0.25);
        arc.quadTo(c.x(), c.y() - ry * 0.9, c.x() + rx * 0.9, c.y() + ry * 0.25);
        p.setPen(pen(line, std::max(1.1, rx * 0.3)));
        p.setBrush(Qt::NoBrush);
        p.drawPath(arc);
        return;
    }
    const double wide = std::max(1.0, open);
    const QPainterPath white = ellipse(c, rx * (0.9 + 0.1 * wide), ry * wide);
    fill(p, white, QColor(255, 255, 255), QColor());
    p.save();
    p.setClipPath(white);
    const QPointF ic = c + QPointF(s.lookX * rx * 0.38, s.lookY * ry * 0.3);
    p.setPen(Qt::NoPen);
    p.setBrush(iris);
    p.drawEllipse(ic, irisR, irisR);
    p.setBrush(QColor(20, 20, 28));
    p.drawEllipse(ic, irisR * 0.55, irisR * 0.55);
    p.setBrush(QColor(255, 255, 255));
    p.drawEllipse(ic + QPointF(-irisR * 0.35, -irisR * 0.4), irisR * 0.32, irisR * 0.32);
    const QRectF box = white.boundingRect();
    if (open < 1.0) {
        const double h = box.height() * (1.0 - open);
        p.setBrush(lid);
        p.drawRect(QRectF(box.left() - 1, box.top() - 1, box.width() + 2, h + 1));
        p.setPen(pen(line, 1.0));
        p.drawLine(QPointF(box.left(), box.top() + h), QPointF(box.right(), box.top() + h));
        p.setPen(Qt::NoPen);
    }
    if (s.smile > 0.55) {
        // Cheeks push up from below: happy eyes.
        const double h = box.height() * (s.smile - 0.55) * 0.55;
        p.setBrush(lid);
        p.drawEllipse(QPointF(c.x(), box.bottom() + box.height() * 0.5 - h), rx * 1.3, box.height() * 0.5);
    }
    p.restore();
    p.setPen(pen(line, 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(white);
}

// A brow over an eye; `inner` tells which end is towards the nose.
void drawBrow(QPainter& p, QPointF c, double width, double brow, bool leftEye, const QColor& colour, double thick)
{
    const double raise = std::max(brow, 0.0) * 2.6;
    const double worry = std::max(-brow, 0.0);
    const double outerY = c.y() - raise + worry * 1.2;
    const double innerY = c.y() - raise - worry * 2.4;
    const double outerX = c.x() + (leftEye ? -width / 2 : width / 2);
    const double innerX = c.x() + (leftEye ? width / 2 : -width / 2);
    QPainterPath b;
    b.moveTo(outerX, outerY);
    b.quadTo(c.x(), std::min(outerY, innerY) - 1.6, innerX, innerY);
    p.setPen(pen(colour, thick));
    p.setBrush(Qt::NoBrush);
    p.drawPath(b);
}

// A face's mouth: a curve, or an open mouth while speaking or surprised.
void drawMouth(QPainter& p, QPointF c, double width, const Pose& s, const QColor& line)
{
    const double open = std::clamp(s.mouth, 0.0, 1.0);
    if (open > 0.08) {
        const double w = width * (0.55 + 0.2 * std::max(0.0, s.smile)) * (1.0 - 0.25 * open);
        const double h = width * 0.55 * open;
        QPainterPath m;
        m.moveTo(c.x() - w / 2, c.y());
        m.cubicTo(c.x() - w / 2, c.y() + h * 1.2, c.x() + w / 2, c.y() + h * 1.2, c.x() + w / 2, c.y());
        m.cubicTo(c.x() + w / 3, c.y() - h * 0.35 + s.smile * 0.4, c.x() - w / 3, c.y() - h * 0.35 + s.smile * 0.4,
                  c.x() - w / 2, c.y());
        fill(p, m, QColor(110, 30, 45), line, 1.0);
        p.save();
        p.setClipPath(m);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(232, 110, 120));
        p.drawEllipse(QPointF(c.x(), c.y() + h * 0.95), w * 0.32, h * 0.45);
        p.restore();
    } else {
        QPainterPath m;
        m.moveTo(c.x() - width / 2, c.y() - s.smile * 0.8);
        m.quadTo(c.x(), c.y() + s.smile * width * 0.45, c.x() + width / 2, c.y() - s.smile * 0.8);
        p.setPen(pen(line, 1.3));
        p.setBrush(Qt::NoBrush);
        p.drawPath(m);
    }
}

QPainterPath star(QPointF c, double r, double inner = 0.45, int points = 5, double turn = 0)
{
    QPainterPath s;
    for (int i = 0; i < points * 2; ++i) {
        const double a = turn - M_PI / 2 + i * M_PI / points;
        const double rr = (i % 2) ? r * inner : r;
        const QPointF pt = c + QPointF(std::cos(a) * rr, std::sin(a) * rr);
        if (i == 0)
            s.moveTo(pt);
        else
            s.lineTo(pt);
    }
    s.closeSubpath();
    return s;
}

// ---- the parrot: a bright, round bird with a curly crest

void drawParrot(QPainter& p, const Pose& s, const Colours& c, double phase, Anchors& a)
{
    const QColor line = c.line;
    const QColor belly(255, 214, 92);
    const QColor crest(236, 78, 62);
    const QColor beak(255, 176, 46);
    const QColor face(255, 250, 238);
    const QColor feet(150, 150, 160);

    // tail feathers behind the body
    for (int i = -1; i <= 1; ++i) {
        p.save();
        p.translate(50, 82);
        p.rotate(i * 16);
        const QColor tc = i == 0 ? crest : c.dark;
        fill(p, ellipse(QPointF(0, 9), 4.2, 9.5), tc, line);
        p.restore();
    }
    // feet
    for (double x : {43.0, 57.0}) {
        QPainterPath foot;
        foot.addRoundedRect(QRectF(x - 5, 92, 10, 5), 2.5, 2.5);
        fill(p, foot, feet, line, 1.1);
    }
    // body and belly
    fill(p, ellipse(QPointF(50, 68), 21, 26), c.main, line);
    fill(p, ellipse(QPointF(50, 73), 13.5, 18), belly, QColor());
    p.setPen(pen(QColor(230, 180, 60), 0.9));
    for (int i = 0; i < 3; ++i) {
        const double y = 66 + i * 7;
        p.drawArc(QRectF(44, y - 2, 5, 4), 200 * 16, 140 * 16);
        p.drawArc(QRectF(51, y - 2, 5, 4), 200 * 16, 140 * 16);
    }

    // wings
    const QPointF shL(31, 58), shR(69, 58);
    const double wing = 28;
    auto drawWing = [&](bool left) {
        QPainterPath w;
        w.moveTo(0, -5);
        w.cubicTo(10, -3, 9, 18, 2, 29);
        w.quadTo(0, 31.5, -2, 29);
        w.cubicTo(-9, 18, -10, -3, 0, -5);
        fill(p, w, c.main, line);
        p.save();
        p.setClipPath(w);
        p.setPen(Qt::NoPen);
        p.setBrush(c.dark);
        p.drawRect(QRectF(-12, 16, 24, 20));
        p.setBrush(crest);
        p.drawRect(QRectF(-12, 23, 24, 12));
        p.restore();
        p.setPen(pen(line, 0.9));
        p.drawLine(QPointF(left ? 2 : -2, 6), QPointF(0, 22));
        p.setBrush(Qt::NoBrush);
        p.setPen(pen(line, 1.4));
        p.drawPath(w);
    };
    withArm(p, shL, s.armL, true, [&] { drawWing(true); });
    withArm(p, shR, s.armR, false, [&] { drawWing(false); });
    a.handL = armEnd(shL, wing, s.armL, true);
    a.handR = armEnd(shR, wing, s.armR, false);
    a.chest = QPointF(50, 70);

    const QPointF neck(50, 50);
    withHead(p, neck, s, [&] {
        // crest feathers, lifted by the brows
        for (int i = -1; i <= 1; ++i) {
            p.save();
            p.translate(50 + i * 3, 17);
            p.rotate(i * 28 - 4 - s.brow * 8 * (i == 0 ? 0.5 : 1.0));
            QPainterPath f;
            f.moveTo(0, 2);
            f.cubicTo(-4, -3, -3, -10, 2, -13 - s.brow * 2);
            f.cubicTo(3, -8, 4, -3, 0, 2);
            fill(p, f, i == 0 ? crest : QColor(255, 140, 60), line, 1.1);
            p.restore();
        }
        fill(p, ellipse(QPointF(50, 34), 19.5, 18), c.main, line);
        // face patch
        QPainterPath patch = ellipse(QPointF(43.5, 33), 8.5, 8.8).united(ellipse(QPointF(56.5, 33), 8.5, 8.8));
        fill(p, patch, face, QColor());
        // cheeks
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 120, 130, 110 + int(60 * std::max(0.0, s.smile))));
        p.drawEllipse(QPointF(37, 41), 4, 2.6);
        p.drawEllipse(QPointF(63, 41), 4, 2.6);
        drawEye(p, QPointF(44, 32), 5.2, 6.0, s, face, QColor(70, 110, 190), 3.4, line);
        drawEye(p, QPointF(56, 32), 5.2, 6.0, s, face, QColor(70, 110, 190), 3.4, line);
        drawBrow(p, QPointF(43.5, 23.5), 7, s.brow, true, c.dark, 1.6);
        drawBrow(p, QPointF(56.5, 23.5), 7, s.brow, false, c.dark, 1.6);
        // beak: the lower half drops to speak
        const double open = std::clamp(s.mouth, 0.0, 1.0);
        if (open > 0.05)
            fill(p, ellipse(QPointF(50, 43.5 + open * 2.5), 4.2, 1 + open * 3.6), QColor(120, 34, 48), QColor());
        QPainterPath lower;
        lower.moveTo(46, 43 + open * 4.5);
        lower.quadTo(50, 48.5 + open * 5.5, 54, 43 + open * 4.5);
        lower.quadTo(50, 44.5 + open * 4.5, 46, 43 + open * 4.5);
        fill(p, lower, beak.darker(125), line, 1.1);
        QPainterPath upper;
        upper.moveTo(44.5, 38.5);
        upper.cubicTo(45, 34.5, 55, 34.5, 55.5, 38.5);
        upper.cubicTo(55.5, 43, 53, 46.5, 50, 48);
        upper.cubicTo(47, 46.5, 44.5, 43, 44.5, 38.5);
        fill(p, upper, beak, line, 1.2);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 235, 170));
        p.drawEllipse(QPointF(48, 38.5), 2, 1.1);
        p.setBrush(line);
        p.drawEllipse(QPointF(48, 40.2), 0.6, 0.45);
        p.drawEllipse(QPointF(52, 40.2), 0.6, 0.45);
    });
    a.headCentre = headPoint(neck, s, QPointF(50, 34));
    a.headRadius = 19;
    a.eyeL = headPoint(neck, s, QPointF(44, 35));
    (void)phase;
}

// ---- the wizard: a cheerful scholar in a green robe with a wand

void drawWizard(QPainter& p, const Pose& s, const Colours& c, double phase, Anchors& a)
{
    const QColor line = c.line;
    const QColor skin(246, 208, 172);
    const QColor gold(232, 184, 62);
    const QColor beard(244, 244, 248);
    const QColor hat = c.main.darker(118);

    // shoes
    for (double x : {41.0, 59.0})
        fill(p, ellipse(QPointF(x, 96.5), 6, 2.8), QColor(110, 70, 40), line, 1.1);
    // robe
    QPainterPath robe;
    robe.moveTo(39, 47);
    robe.cubicTo(31, 60, 25, 84, 21, 95);
    robe.quadTo(50, 99.5, 79, 95);
    robe.cubicTo(75, 84, 69, 60, 61, 47);
    robe.closeSubpath();
    fill(p, robe, c.main, line);
    p.save();
    p.setClipPath(robe);
    QPainterPath hem;
    hem.moveTo(15, 92);
    hem.quadTo(50, 96.5, 85, 92);
    p.setPen(pen(gold, 3.2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(hem);
    // a seam down the front and a few embroidered stars
    p.setPen(pen(c.main.darker(135), 1.1));
    p.drawLine(QPointF(50, 66), QPointF(50, 95));
    p.setPen(Qt::NoPen);
    p.setBrush(gold);
    p.drawPath(star(QPointF(38, 82), 2.6));
    p.drawPath(star(QPointF(62, 76), 2.2));
    p.drawPath(star(QPointF(57, 88), 1.8));
    // a crescent
    QPainterPath moon = ellipse(QPointF(41, 71), 3.4, 3.4).subtracted(ellipse(QPointF(42.6, 70), 3, 3));
    p.drawPath(moon);
    p.restore();

    const QPointF shL(39, 52), shR(61, 52);
    const double armLen = 24;
    auto sleeve = [&](bool wand) {
        if (wand) {
            p.setPen(pen(QColor(120, 78, 42), 1.8));
            p.drawLine(QPointF(0, 22), QPointF(0, 37));
            p.setPen(pen(line, 0.8));
            p.setBrush(gold.lighter(115));
            p.drawPath(star(QPointF(0, 38.5), 3.2, 0.45, 5, M_PI));
        }
        fill(p, ellipse(QPointF(0, 23.5), 3.8, 3.8), skin, line, 1.1);
        QPainterPath sl;
        sl.moveTo(-4, -3);
        sl.lineTo(4, -3);
        sl.cubicTo(6, 6, 8, 14, 8.5, 20);
        sl.quadTo(0, 23.5, -8.5, 20);
        sl.cubicTo(-8, 14, -6, 6, -4, -3);
        fill(p, sl, c.main.lighter(108), line);
        p.setPen(pen(gold, 1.8));
        p.setBrush(Qt::NoBrush);
        QPainterPath cuff;
        cuff.moveTo(-8, 18.6);
        cuff.quadTo(0, 21.8, 8, 18.6);
        p.drawPath(cuff);
    };
    withArm(p, shL, s.armL, true, [&] { sleeve(false); });
    withArm(p, shR, s.armR, false, [&] { sleeve(true); });
    a.handL = armEnd(shL, armLen, s.armL, true);
    a.handR = armEnd(shR, armLen, s.armR, false);
    a.chest = QPointF(50, 70);

    const QPointF neck(50, 48);
    withHead(p, neck, s, [&] {
        // ears and face
        fill(p, ellipse(QPointF(37.5, 37), 2.6, 3.4), skin, line, 1.1);
        fill(p, ellipse(QPointF(62.5, 37), 2.6, 3.4), skin, line, 1.1);
        fill(p, ellipse(QPointF(50, 36), 12.5, 12.5), skin, line);
        // beard
        QPainterPath b;
        b.moveTo(38.5, 38);
        b.cubicTo(37.5, 52, 44, 62, 50, 67);
        b.cubicTo(56, 62, 62.5, 52, 61.5, 38);
        b.cubicTo(57, 44, 43, 44, 38.5, 38);
        fill(p, b, beard, QColor(170, 170, 185), 1.2);
        p.setPen(pen(QColor(200, 200, 212), 0.8));
        p.drawLine(QPointF(45, 52), QPointF(47, 59));
        p.drawLine(QPointF(55, 52), QPointF(53, 59));
        // mouth in the beard, then the moustache
        drawMouth(p, QPointF(50, 48.5), 6.5, s, QColor(120, 70, 60));
        for (int side : {-1, 1}) {
            QPainterPath m;
            m.moveTo(50, 44.2);
            m.cubicTo(50 + side * 3, 42.5, 50 + side * 7.5, 43.5, 50 + side * 8.5, 46.5);
            m.cubicTo(50 + side * 6, 46, 50 + side * 3, 46.5, 50, 45.6);
            fill(p, m, beard, QColor(170, 170, 185), 1.0);
        }
        fill(p, ellipse(QPointF(50, 41.2), 2.5, 2.1), skin.darker(112), line, 1.0);
        // eyes behind round spectacles
        for (double x : {45.2, 54.8}) {
            const double open = std::clamp(s.eyeOpen, 0.0, 1.25);
            const QPointF e(x + s.lookX * 1.1, 36 + s.lookY * 0.9);
            p.setPen(Qt::NoPen);
            if (open > 0.15) {
                p.setBrush(QColor(40, 40, 60));
                p.drawEllipse(e, 1.7, 2.1 * open);
                p.setBrush(Qt::white);
                p.drawEllipse(e + QPointF(-0.5, -0.7 * open), 0.55, 0.55);
            } else if (s.smile > 0.7) {
                QPainterPath arc;
                arc.moveTo(x - 1.9, 36.8);
                arc.quadTo(x, 34.2, x + 1.9, 36.8);
                p.setPen(pen(QColor(40, 40, 60), 1.1));
                p.setBrush(Qt::NoBrush);
                p.drawPath(arc);
            } else {
                p.setPen(pen(QColor(40, 40, 60), 1.1));
                p.drawLine(QPointF(x - 1.8, 36.3), QPointF(x + 1.8, 36.3));
            }
            if (s.smile > 0.6) {
                p.setPen(pen(skin.darker(130), 0.8));
                p.setBrush(Qt::NoBrush);
                p.drawArc(QRectF(x - 2.2, 37.2, 4.4, 2.4), 200 * 16, 140 * 16);
            }
            p.setPen(pen(gold.darker(120), 1.1));
            p.setBrush(QColor(255, 255, 255, 55));
            p.drawEllipse(QPointF(x, 36), 3.9, 3.9);
        }
        p.setPen(pen(gold.darker(120), 1.0));
        p.drawLine(QPointF(49, 35.5), QPointF(51, 35.5));
        drawBrow(p, QPointF(45, 30.5), 6.5, s.brow, true, QColor(225, 225, 232), 2.2);
        drawBrow(p, QPointF(55, 30.5), 6.5, s.brow, false, QColor(225, 225, 232), 2.2);
        // hat
        QPainterPath cone;
        cone.moveTo(36.5, 27);
        cone.cubicTo(40, 15, 46, 7, 61, 1.5);
        cone.cubicTo(57, 9, 58, 18, 63.5, 27);
        cone.closeSubpath();
        fill(p, cone, hat, line);
        p.save();
        p.setClipPath(cone);
        p.setPen(Qt::NoPen);
        p.setBrush(gold);
        p.drawRect(QRectF(30, 22, 40, 4));
        p.restore();
        p.setPen(Qt::NoPen);
        p.setBrush(gold.lighter(110));
        p.drawPath(star(QPointF(50.5, 14.5), 3.2, 0.45, 5, 0.2));
        fill(p, ellipse(QPointF(50, 27.5), 19, 4.2), hat.darker(108), line);
    });
    a.headCentre = headPoint(neck, s, QPointF(50, 32));
    a.headRadius = 15;
    a.eyeL = headPoint(neck, s, QPointF(45, 39));
    (void)phase;
}

// ---- the robot: rounded, shiny, a screen for a face

void drawRobot(QPainter& p, const Pose& s, const Colours& c, double phase, Anchors& a)
{
    const QColor line(70, 78, 92);
    const QColor metal(214, 221, 230);
    const QColor metalDark(160, 170, 182);
    const QColor glow(120, 240, 255);
    const QColor screen(30, 44, 60);

    // tracks
    QPainterPath track;
    track.addRoundedRect(QRectF(30, 87, 40, 11), 5.5, 5.5);
    fill(p, track, QColor(72, 78, 88), line);
    for (double x : {37.0, 50.0, 63.0}) {
        fill(p, ellipse(QPointF(x, 92.5), 3.2, 3.2), metalDark, line, 0.9);
        p.setPen(pen(line, 0.8));
        const double r = phase * 2.0 + x;
        p.drawLine(QPointF(x, 92.5), QPointF(x + std::cos(r) * 2.6, 92.5 + std::sin(r) * 2.6));
    }
    // arms behind the body at the shoulders
    const QPointF shL(31, 60), shR(69, 60);
    const double armLen = 22;
    auto arm = [&] {
        QPainterPath tube;
        tube.addRoundedRect(QRectF(-2.6, 0, 5.2, 18), 2.6, 2.6);
        fill(p, tube, metalDark, line, 1.1);
        p.setPen(pen(line, 0.7));
        for (double y : {5.0, 9.0, 13.0})
            p.drawLine(QPointF(-2.6, y), QPointF(2.6, y));
        QPainterPath claw = ellipse(QPointF(0, 22), 4.6, 4.6).subtracted(ellipse(QPointF(0, 25.5), 2.2, 2.6));
        fill(p, claw, c.main, line, 1.1);
        fill(p, ellipse(QPointF(0, 0), 4, 4), metal, line, 1.1);
    };
    // arms hang behind the body, but cross in front of it
    if (s.armL >= 0)
        withArm(p, shL, s.armL, true, arm);
    if (s.armR >= 0)
        withArm(p, shR, s.armR, false, arm);
    a.handL = armEnd(shL, armLen, s.armL, true);
    a.handR = armEnd(shR, armLen, s.armR, false);
    a.chest = QPointF(50, 70);
    // body
    QPainterPath body;
    body.addRoundedRect(QRectF(31, 53, 38, 36), 9, 9);
    QLinearGradient shine(31, 0, 69, 0);
    shine.setColorAt(0, metal.lighter(106));
    shine.setColorAt(0.6, metal);
    shine.setColorAt(1, metalDark);
    fill(p, body, shine, line);
    QPainterPath panel;
    panel.addRoundedRect(QRectF(38.5, 61, 23, 17), 3.5, 3.5);
    fill(p, panel, c.main, line, 1.1);
    const QColor lamps[3] = {QColor(255, 236, 120), QColor(140, 255, 170), QColor(255, 255, 255)};
    for (int i = 0; i < 3; ++i) {
        const bool on = (int(phase * 1.5) + i) % 3 != 0 || s.prop > 0.5;
        p.setPen(pen(line, 0.7));
        p.setBrush(on ? lamps[i] : c.main.darker(140));
        p.drawEllipse(QPointF(44 + i * 6, 67), 2, 2);
    }
    p.setPen(pen(c.main.darker(150), 1.0));
    p.drawLine(QPointF(43, 73.5), QPointF(57, 73.5));
    if (s.armL < 0)
        withArm(p, shL, s.armL, true, arm);
    if (s.armR < 0)
        withArm(p, shR, s.armR, false, arm);
    // neck
    fill(p, [] { QPainterPath n; n.addRect(QRectF(45, 47, 10, 7)); return n; }(), metalDark, line, 1.1);

    const QPointF neck(50, 50);
    withHead(p, neck, s, [&] {
        // antenna
        p.setPen(pen(line, 1.6));
        p.drawLine(QPointF(50, 14), QPointF(50, 6.5));
        const double pulse = 0.5 + 0.5 * std::sin(phase * 3.0);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 200, 120, int(70 + 70 * pulse)));
        p.drawEllipse(QPointF(50, 5), 4.6, 4.6);
        fill(p, ellipse(QPointF(50, 5), 2.9, 2.9), c.main.lighter(115), line, 1.0);
        // ear bolts
        for (double x : {26.5, 73.5})
            fill(p, ellipse(QPointF(x, 31), 3.6, 5), c.main, line, 1.1);
        // head and screen
        QPainterPath head;
        head.addRoundedRect(QRectF(27.5, 14, 45, 35), 10, 10);
        QLinearGradient hs(0, 14, 0, 49);
        hs.setColorAt(0, metal.lighter(108));
        hs.setColorAt(1, metalDark);
        fill(p, head, hs, line);
        QPainterPath scr;
        scr.addRoundedRect(QRectF(32.5, 19, 35, 25), 7, 7);
        fill(p, scr, screen, line, 1.1);
        p.save();
        p.setClipPath(scr);
        // eyes: glowing rounded bars that squash to blink
        const double open = std::clamp(s.eyeOpen, 0.0, 1.25);
        for (double x : {43.0, 57.0}) {
            const QPointF e(x + s.lookX * 2.4, 28.5 + s.lookY * 1.8);
            const double h = std::max(1.0, 8.0 * open);
            QPainterPath eye;
            eye.addRoundedRect(QRectF(e.x() - 3.2, e.y() - h / 2, 6.4, h), 3.2, std::min(3.2, h / 2));
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(glow.red(), glow.green(), glow.blue(), 60));
            p.drawEllipse(e, 5.5, std::max(2.0, h / 2 + 2));
            p.setBrush(glow);
            p.drawPath(eye);
            if (s.smile > 0.6 && open > 0.3) {
                p.setBrush(screen);
                p.drawEllipse(QPointF(e.x(), e.y() + h * 0.75), 4.5, h * 0.45 * (s.smile - 0.4));
            }
        }
        drawBrow(p, QPointF(43, 22.5), 6, s.brow, true, glow, 1.3);
        drawBrow(p, QPointF(57, 22.5), 6, s.brow, false, glow, 1.3);
        // mouth
        const double mo = std::clamp(s.mouth, 0.0, 1.0);
        if (mo > 0.08) {
            QPainterPath m;
            m.addRoundedRect(QRectF(45, 36.5 - mo * 1.5, 10, 1.5 + mo * 5), 2, 2);
            p.setBrush(glow);
            p.drawPath(m);
        } else {
            QPainterPath m;
            m.moveTo(44, 37.5 - s.smile);
            m.quadTo(50, 37.5 + s.smile * 4.5, 56, 37.5 - s.smile);
            p.setPen(pen(glow, 1.5));
            p.setBrush(Qt::NoBrush);
            p.drawPath(m);
        }
        // a gloss on the glass
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 28));
        p.drawEllipse(QPointF(38, 21), 8, 4);
        p.restore();
        // cheeks
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 130, 120, 90 + int(60 * std::max(0.0, s.smile))));
        p.drawEllipse(QPointF(30.8, 40), 1.6, 1.2);
        p.drawEllipse(QPointF(69.2, 40), 1.6, 1.2);
    });
    a.headCentre = headPoint(neck, s, QPointF(50, 30));
    a.headRadius = 20;
    a.eyeL = headPoint(neck, s, QPointF(43, 33));
}

// ---- the genie: rises from a golden lamp on a swirl of smoke

void drawGenie(QPainter& p, const Pose& s, const Colours& c, double phase, Anchors& a)
{
    const QColor line = c.line;
    const QColor skin = c.main.lighter(165);
    const QColor gold(236, 186, 60);
    const QColor vest(38, 132, 140);
    const QColor hair(58, 36, 78);

    // lamp
    QPainterPath lamp;
    lamp.moveTo(34, 91);
    lamp.cubicTo(36, 84, 64, 84, 66, 89);
    lamp.cubicTo(70, 88, 76, 85, 81, 81);
    lamp.cubicTo(80, 86, 74, 93, 62, 95);
    lamp.lineTo(38, 95);
    lamp.cubicTo(35, 94.5, 33.5, 93, 34, 91);
    QLinearGradient lg(0, 84, 0, 96);
    lg.setColorAt(0, gold.lighter(125));
    lg.setColorAt(1, gold.darker(125));
    fill(p, lamp, lg, QColor(150, 100, 20));
    QPainterPath handle;
    handle.moveTo(35, 88.5);
    handle.cubicTo(27, 84, 26, 94, 34.5, 93);
    p.setPen(pen(QColor(150, 100, 20), 2.0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(handle);
    p.setPen(pen(gold.lighter(115), 1.0));
    p.drawPath(handle);
    QPainterPath foot;
    foot.addRoundedRect(QRectF(42, 94.5, 16, 3.5), 1.5, 1.5);
    fill(p, foot, gold.darker(115), QColor(150, 100, 20), 1.0);

    // smoke tail from the lamp up to the waist
    const double sway = std::sin(phase * 2.2) * 1.5;
    QPainterPath tail;
    tail.moveTo(41, 63);
    tail.cubicTo(37 + sway, 72, 40, 81, 50, 84);
    tail.cubicTo(54, 85, 58, 86, 62, 87);
    tail.cubicTo(58, 83, 56 - sway, 80, 57, 75);
    tail.cubicTo(58, 70, 60, 67, 59, 63);
    tail.closeSubpath();
    QLinearGradient tg(0, 63, 0, 87);
    tg.setColorAt(0, c.main.lighter(125));
    tg.setColorAt(1, c.main.lighter(170));
    fill(p, tail, tg, line);
    p.setPen(pen(c.main.lighter(180), 1.1));
    p.setBrush(Qt::NoBrush);
    QPainterPath swirl;
    swirl.moveTo(45, 67);
    swirl.cubicTo(41 + sway, 74, 49, 79, 53, 78);
    p.drawPath(swirl);

    // arms behind the shoulders
    const QPointF shL(36, 49), shR(64, 49);
    const double armLen = 21;
    auto arm = [&] {
        QPainterPath ar;
        ar.moveTo(-3.6, 0);
        ar.cubicTo(-3.4, 8, -2.6, 14, -2.3, 19);
        ar.lineTo(2.3, 19);
        ar.cubicTo(2.6, 14, 3.4, 8, 3.6, 0);
        ar.closeSubpath();
        fill(p, ar, skin, line, 1.1);
        QPainterPath band;
        band.addRoundedRect(QRectF(-3, 14, 6, 2.8), 1, 1);
        fill(p, band, gold, gold.darker(140), 0.8);
        fill(p, ellipse(QPointF(0, 21), 3.5, 3.7), skin, line, 1.1);
    };
    if (s.armL >= 0)
        withArm(p, shL, s.armL, true, arm);
    if (s.armR >= 0)
        withArm(p, shR, s.armR, false, arm);
    a.handL = armEnd(shL, armLen, s.armL, true);
    a.handR = armEnd(shR, armLen, s.armR, false);
    a.chest = QPointF(50, 60);

    // torso with an open vest and a sash
    QPainterPath torso;
    torso.moveTo(35, 46.5);
    torso.quadTo(50, 42.5, 65, 46.5);
    torso.quadTo(66.5, 56, 59, 64);
    torso.lineTo(41, 64);
    torso.quadTo(33.5, 56, 35, 46.5);
    fill(p, torso, skin, line);
    for (int side : {-1, 1}) {
        QPainterPath v;
        v.moveTo(50 + side * 15, 46.5);
        v.quadTo(50 + side * 8, 45.2, 50 + side * 5.5, 47);
        v.lineTo(50 + side * 3, 63.5);
        v.lineTo(50 + side * 9, 64);
        v.quadTo(50 + side * 16.5, 56, 50 + side * 15, 46.5);
        fill(p, v, vest, line, 1.1);
        p.setPen(pen(gold, 1.1));
        p.drawLine(QPointF(50 + side * 5.5, 47.5), QPointF(50 + side * 3.2, 62.5));
    }
    QPainterPath sash;
    sash.moveTo(40.5, 61);
    sash.quadTo(50, 63, 59.5, 61);
    sash.lineTo(59, 66);
    sash.quadTo(50, 68, 41, 66);
    sash.closeSubpath();
    fill(p, sash, gold, gold.darker(150), 1.0);
    fill(p, ellipse(QPointF(50, 64.5), 2, 2), QColor(220, 60, 90), gold.darker(150), 0.8);
    if (s.armL < 0)
        withArm(p, shL, s.armL, true, arm);
    if (s.armR < 0)
        withArm(p, shR, s.armR, false, arm);

    const QPointF neck(50, 45);
    withHead(p, neck, s, [&] {
        // top knot
        QPainterPath knot;
        knot.moveTo(47, 19);
        knot.cubicTo(44, 12, 40, 8, 32, 6 + std::sin(phase * 1.7) * 1.2);
        knot.cubicTo(38, 12, 41, 15, 44, 21);
        knot.closeSubpath();
        fill(p, knot, hair, line, 1.1);
        fill(p, ellipse(QPointF(50, 18.5), 5.2, 4.6), hair, line, 1.1);
        QPainterPath band;
        band.addRoundedRect(QRectF(46.5, 20.2, 7, 2.8), 1.2, 1.2);
        fill(p, band, gold, gold.darker(140), 0.8);
        // pointed ears with gold rings
        for (int side : {-1, 1}) {
            QPainterPath e;
            e.moveTo(50 + side * 11, 29.5);
            e.quadTo(50 + side * 17, 27, 50 + side * 16.5, 30);
            e.quadTo(50 + side * 15, 35.5, 50 + side * 11, 36);
            e.closeSubpath();
            fill(p, e, skin, line, 1.1);
            p.setPen(pen(gold, 1.1));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QPointF(50 + side * 13.6, 38.6), 1.5, 1.9);
        }
        fill(p, ellipse(QPointF(50, 32), 12.2, 12.6), skin, line);
        // hair cap
        QPainterPath cap;
        cap.moveTo(37.9, 30);
        cap.cubicTo(38, 19, 62, 19, 62.1, 30);
        cap.cubicTo(58, 24.5, 54, 26.5, 50, 24.5);
        cap.cubicTo(46, 26.5, 42, 24.5, 37.9, 30);
        fill(p, cap, hair, line, 1.1);
        // face
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 120, 150, 90 + int(60 * std::max(0.0, s.smile))));
        p.drawEllipse(QPointF(42, 37), 2.4, 1.5);
        p.drawEllipse(QPointF(58, 37), 2.4, 1.5);
        drawEye(p, QPointF(45.3, 32), 2.9, 3.4, s, skin, QColor(60, 150, 110), 2.1, line);
        drawEye(p, QPointF(54.7, 32), 2.9, 3.4, s, skin, QColor(60, 150, 110), 2.1, line);
        p.setPen(pen(line, 1.0));
        p.drawLine(QPointF(42.2, 30.2), QPointF(41.2, 29.2));
        p.drawLine(QPointF(57.8, 30.2), QPointF(58.8, 29.2));
        drawBrow(p, QPointF(45.3, 27.2), 5, s.brow, true, hair, 1.3);
        drawBrow(p, QPointF(54.7, 27.2), 5, s.brow, false, hair, 1.3);
        p.setPen(pen(skin.darker(135), 1.0));
        p.drawLine(QPointF(50, 34.5), QPointF(50.8, 36.2));
        drawMouth(p, QPointF(50, 39.6), 6.2, s, QColor(140, 60, 80));
    });
    a.headCentre = headPoint(neck, s, QPointF(50, 30));
    a.headRadius = 14;
    a.eyeL = headPoint(neck, s, QPointF(45.3, 35));
}

// ---- props

void drawProp(QPainter& p, Prop prop, double amount, const Anchors& a, double phase)
{
    if (prop == Prop::None || amount <= 0.01)
        return;
    const double k = std::clamp(amount, 0.0, 1.0);
    const QColor ink(50, 50, 70);
    const QPointF above = a.headCentre + QPointF(a.headRadius * 0.9 + 5, -a.headRadius - 3);
    p.save();
    p.setOpacity(p.opacity() * k);
    auto grow = [&](QPointF at) {
        p.translate(at);
        p.scale(0.5 + 0.5 * k, 0.5 + 0.5 * k);
    };
    switch (prop) {
    case Prop::Question: {
        grow(above);
        QPainterPath q;
        q.moveTo(-3.2, -4.5);
        q.cubicTo(-3.2, -10, 5, -10, 5, -4.5);
        q.cubicTo(5, -1, 0.5, -0.5, 0.5, 3);
        p.setPen(pen(QColor(255, 255, 255), 5));
        p.setBrush(Qt::NoBrush);
        p.drawPath(q);
        p.setPen(pen(QColor(60, 110, 220), 2.6));
        p.drawPath(q);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(60, 110, 220));
        p.drawEllipse(QPointF(0.5, 7.5), 1.6, 1.6);
        break;
    }
    case Prop::Exclaim: {
        grow(above);
        p.setPen(pen(QColor(255, 255, 255), 5.4));
        p.drawLine(QPointF(0, -9), QPointF(0, 2.5));
        p.setPen(pen(QColor(226, 60, 60), 3));
        p.drawLine(QPointF(0, -9), QPointF(0, 2.5));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(226, 60, 60));
        p.drawEllipse(QPointF(0, 7), 1.8, 1.8);
        break;
    }
    case Prop::Bulb: {
        grow(a.headCentre + QPointF(a.headRadius * 0.5, -a.headRadius - 11));
        p.setPen(pen(QColor(255, 210, 60, 180), 1.2));
        for (int i = 0; i < 7; ++i) {
            const double ang = -M_PI + i * M_PI / 6;
            p.drawLine(QPointF(std::cos(ang) * 8, std::sin(ang) * 8 - 1), QPointF(std::cos(ang) * 10.5, std::sin(ang) * 10.5 - 1));
        }
        fill(p, ellipse(QPointF(0, -1), 5.6, 5.8), QColor(255, 236, 110), QColor(190, 140, 20), 1.1);
        QPainterPath base;
        base.addRoundedRect(QRectF(-2.6, 4.2, 5.2, 3.8), 1, 1);
        fill(p, base, QColor(170, 176, 186), ink, 0.9);
        break;
    }
    case Prop::Gear: {
        grow(above + QPointF(-2, 0));
        auto gear = [&](QPointF c, double r, double turn) {
            QPainterPath g;
            for (int i = 0; i < 8; ++i) {
                p.save();
                QTransform t;
                t.translate(c.x(), c.y());
                t.rotateRadians(turn + i * M_PI / 4);
                QPainterPath tooth;
                tooth.addRect(QRectF(-1.3, -r - 2, 2.6, 3));
                g = g.united(t.map(tooth));
                p.restore();
            }
            g = g.united(ellipse(c, r, r)).subtracted(ellipse(c, r * 0.4, r * 0.4));
            fill(p, g, QColor(150, 160, 175), ink, 0.9);
        };
        gear(QPointF(0, 0), 5, phase * 2);
        gear(QPointF(8.2, -5.5), 3.4, -phase * 3 + 0.3);
        break;
    }
    case Prop::Stars: {
        const QPointF spots[] = {{12, 30}, {88, 26}, {8, 60}, {92, 56}, {22, 8}, {78, 6}};
        for (int i = 0; i < 6; ++i) {
            const double tw = 0.6 + 0.4 * std::sin(phase * 6 + i * 1.3);
            p.setPen(pen(QColor(200, 140, 20), 0.8));
            p.setBrush(i % 2 ? QColor(255, 215, 70) : QColor(255, 150, 200));
            p.drawPath(star(spots[i], 4.2 * tw * k, 0.45, 5, phase + i));
        }
        break;
    }
    case Prop::Hearts: {
        for (int i = 0; i < 2; ++i) {
            const double rise = std::fmod(phase * 0.8 + i * 0.5, 1.0);
            const QPointF c = above + QPointF(i * 7 - 2, 4 - rise * 10);
            QPainterPath h;
            h.moveTo(c + QPointF(0, 3));
            h.cubicTo(c + QPointF(-6, -1.5), c + QPointF(-2.5, -6), c + QPointF(0, -2.5));
            h.cubicTo(c + QPointF(2.5, -6), c + QPointF(6, -1.5), c + QPointF(0, 3));
            fill(p, h, QColor(240, 80, 110), QColor(160, 40, 60), 0.8);
        }
        break;
    }
    case Prop::Dots: {
        const QPointF start = a.headCentre + QPointF(a.headRadius * 0.8, -a.headRadius * 0.7);
        for (int i = 0; i < 3; ++i) {
            const double on = std::fmod(phase * 1.5, 3.0) >= i ? 1.0 : 0.35;
            p.setPen(pen(ink, 0.8));
            p.setBrush(QColor(255, 255, 255, int(255 * on)));
            p.drawEllipse(start + QPointF(3 + i * 4, -3 - i * 4), 1.3 + i * 0.7, 1.3 + i * 0.7);
        }
        break;
    }
    case Prop::Notes: {
        for (int i = 0; i < 2; ++i) {
            const double rise = std::fmod(phase * 0.7 + i * 0.5, 1.0);
            const QPointF c = above + QPointF(i * 8 - 3, 6 - rise * 12);
            p.setPen(pen(QColor(90, 70, 160), 1.2));
            p.drawLine(c + QPointF(2, 0), c + QPointF(2, -8));
            p.drawLine(c + QPointF(2, -8), c + QPointF(5, -6.5));
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(90, 70, 160));
            p.drawEllipse(c, 2.3, 1.7);
        }
        break;
    }
    case Prop::Waves: {
        const QPointF ear = a.headCentre - QPointF(a.headRadius + 3, 0);
        p.setPen(pen(QColor(80, 140, 220), 1.2));
        p.setBrush(Qt::NoBrush);
        for (int i = 0; i < 3; ++i) {
            const double r = 3 + i * 3 + std::fmod(phase * 4, 3.0);
            p.drawArc(QRectF(ear.x() - r, ear.y() - r, 2 * r, 2 * r), 135 * 16, 90 * 16);
        }
        break;
    }
    case Prop::Tear: {
        const double fall = std::fmod(phase * 0.9, 1.0);
        const QPointF c = a.eyeL + QPointF(-1, 2 + fall * 7);
        QPainterPath t;
        t.moveTo(c + QPointF(0, -3.2));
        t.cubicTo(c + QPointF(2.4, 0), c + QPointF(2, 2.2), c + QPointF(0, 2.2));
        t.cubicTo(c + QPointF(-2, 2.2), c + QPointF(-2.4, 0), c + QPointF(0, -3.2));
        fill(p, t, QColor(120, 190, 255), QColor(50, 110, 190), 0.7);
        break;
    }
    case Prop::Book: {
        grow(QPointF(50, a.chest.y() + 4));
        QPainterPath cover;
        cover.moveTo(-14, -5);
        cover.quadTo(0, -1, 14, -5);
        cover.lineTo(14, 7);
        cover.quadTo(0, 11, -14, 7);
        cover.closeSubpath();
        fill(p, cover, QColor(170, 60, 50), ink, 1.0);
        for (int side : {-1, 1}) {
            QPainterPath pg;
            pg.moveTo(0, -1.5);
            pg.quadTo(side * 6, -5.5, side * 12.5, -4);
            pg.lineTo(side * 12.5, 5.5);
            pg.quadTo(side * 6, 4.5, 0, 8.5);
            pg.closeSubpath();
            fill(p, pg, QColor(255, 252, 240), ink, 0.8);
            p.setPen(pen(QColor(160, 160, 180), 0.6));
            for (int l = 0; l < 3; ++l)
                p.drawLine(QPointF(side * 3, 0.8 + l * 2.2), QPointF(side * 10.5, -0.8 + l * 2.2));
        }
        break;
    }
    case Prop::Pencil: {
        QPainterPath paper;
        paper.addRect(QRectF(a.chest.x() - 4, a.chest.y() + 2, 18, 13));
        fill(p, paper, QColor(255, 253, 245), ink, 0.8);
        p.setPen(pen(QColor(150, 150, 200), 0.6));
        const double written = std::fmod(phase * 0.6, 1.0);
        for (int l = 0; l < 3; ++l)
            p.drawLine(QPointF(a.chest.x() - 2, a.chest.y() + 5.5 + l * 3),
                       QPointF(a.chest.x() - 2 + 14 * (l == 2 ? written : 1.0), a.chest.y() + 5.5 + l * 3));
        p.translate(a.handR);
        p.rotate(35);
        QPainterPath pencil;
        pencil.addRect(QRectF(-1.4, -11, 2.8, 10));
        fill(p, pencil, QColor(255, 200, 50), ink, 0.8);
        QPainterPath tip;
        tip.moveTo(-1.4, -1);
        tip.lineTo(1.4, -1);
        tip.lineTo(0, 2.5);
        tip.closeSubpath();
        fill(p, tip, QColor(240, 210, 170), ink, 0.8);
        break;
    }
    case Prop::Magnifier: {
        const QPointF lens = a.handR + QPointF(2, -9);
        p.setPen(pen(QColor(110, 70, 40), 2.4));
        p.drawLine(a.handR + QPointF(0, 1), lens + QPointF(-1.5, 5));
        p.setPen(pen(ink, 1.6));
        p.setBrush(QColor(190, 230, 255, 140));
        p.drawEllipse(lens, 6, 6);
        p.setPen(pen(QColor(255, 255, 255, 200), 1.0));
        p.drawArc(QRectF(lens.x() - 4, lens.y() - 4, 8, 8), 100 * 16, 60 * 16);
        break;
    }
    case Prop::None:
        break;
    }
    p.restore();
}

QColor parseColour(const CharacterInfo& info)
{
    const QColor c = QColor::fromString(info.colour);
    if (c.isValid())
        return c;
    if (info.figure == QLatin1String("wizard"))
        return QColor(47, 125, 91);
    if (info.figure == QLatin1String("robot"))
        return QColor(232, 122, 47);
    if (info.figure == QLatin1String("genie"))
        return QColor(142, 92, 201);
    return QColor(47, 143, 216);
}

constexpr double kFigureFill = 0.84; // of the box; the rest is room for arms, hops and props

void drawFigure(QPainter& p, const CharacterInfo& info, const QColor& main, const QRectF& box, const Pose& s, Prop prop,
                double phase, bool shadow)
{
    Colours c;
    c.main = main;
    c.dark = main.darker(135);
    c.light = main.lighter(140);
    c.line = main.darker(300);
    if (c.line.value() > 90)
        c.line = QColor(45, 45, 60);

    // The figure fills most of its box; the rest is room for raised arms, hops
    // and the props.
    const double unit = std::min(box.width(), box.height()) / 100.0 * kFigureFill;
    p.save();
    p.translate(box.center().x() - 50 * unit, box.bottom() - 100 * unit);
    p.scale(unit, unit);
    p.translate(50, 99 - s.bob);
    p.rotate(s.lean);
    p.scale(s.scale, s.scale * s.stretch);
    p.translate(-50, -99);
    p.setOpacity(std::clamp(s.alpha, 0.0, 1.0));
    if (shadow) {
        // a soft shadow on the ground
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 40));
        p.drawEllipse(QPointF(50, 97.5 + s.bob), 22, 2.6);
    }

    Anchors a;
    if (info.figure == QLatin1String("wizard"))
        drawWizard(p, s, c, phase, a);
    else if (info.figure == QLatin1String("robot"))
        drawRobot(p, s, c, phase, a);
    else if (info.figure == QLatin1String("genie"))
        drawGenie(p, s, c, phase, a);
    else
        drawParrot(p, s, c, phase, a);
    drawProp(p, prop, s.prop, a, phase);
    p.restore();
}

// ---- balloons

QPainterPath speechBalloon(const QRectF& r, QPointF tip, bool below)
{
    QPainterPath body;
    body.addRoundedRect(r, 9, 9);
    const double x = std::clamp(tip.x(), r.left() + 14, r.right() - 14);
    const double edge = below ? r.top() + 1 : r.bottom() - 1;
    QPainterPath tail;
    tail.moveTo(x - 8, edge);
    tail.quadTo(x - 2, (edge + tip.y()) / 2, tip.x(), tip.y());
    tail.quadTo(x + 1, (edge + tip.y()) / 2, x + 5, edge);
    tail.closeSubpath();
    return body.united(tail);
}

QPainterPath thoughtBalloon(const QRectF& r)
{
    // round puffs along the edge of an inner box
    const double bump = 11;
    const QRectF inner = r.adjusted(bump, bump, -bump, -bump);
    QPainterPath cloud;
    cloud.addRect(inner.adjusted(-bump * 0.5, -bump * 0.5, bump * 0.5, bump * 0.5));
    const int nx = std::max(1, int(std::lround(inner.width() / (bump * 1.5))));
    const int ny = std::max(1, int(std::lround(inner.height() / (bump * 1.5))));
    for (int i = 0; i <= nx; ++i) {
        const double x = inner.left() + inner.width() * i / nx;
        cloud = cloud.united(ellipse(QPointF(x, inner.top()), bump, bump));
        cloud = cloud.united(ellipse(QPointF(x, inner.bottom()), bump, bump));
    }
    for (int j = 1; j < ny; ++j) {
        const double y = inner.top() + inner.height() * j / ny;
        cloud = cloud.united(ellipse(QPointF(inner.left(), y), bump, bump));
        cloud = cloud.united(ellipse(QPointF(inner.right(), y), bump, bump));
    }
    return cloud.simplified();
}

constexpr int kBalloonPad = 10;
constexpr int kBalloonTail = 16;
constexpr int kBalloonMaxLines = 6;
constexpr int kFrameMs = 33;

} // namespace

// ------------------------------------------------------------------ the widget

struct CharacterWidget::Impl {
    enum class Kind { Show, Hide, Move, Anim, Gesture, Think };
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
        std::vector<Key> keys;
        Prop prop = Prop::None;
        QPoint from;
        int nominalMs = 0;
    };
    enum class Balloon { None, Speech, Thought };

    CharacterWidget* q = nullptr;
    QColor colour;
    QSize size{128, 128};
    QPoint figurePos;
    int charsPerLine = 30;

    std::optional<Action> current;
    std::deque<Action> pending;
    QTimer endTimer;    // the end of the running action
    QTimer frameTimer;  // repaints while anything moves
    QTimer speechTimer; // the end of the speech
    QTimer blinkTimer;  // an idle blink now and then
    QElapsedTimer actionClock;
    QElapsedTimer clock; // drives mouths, props and wings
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
    // `frame` and both painted and used for the shape.
    bool shaped = false;
    QImage frame;
    bool frameDirty = true;
    QSize maskedSize;

    bool pressed = false;
    bool dragging = false;
    QPoint pressGlobal;
    QPoint pressFigure;

    Pose rest() const { return Pose{}; }

    double phase() const { return clock.elapsed() / 1000.0; }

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
                s = poseAt(current->keys, t);
                break;
            case Kind::Move: {
                // on the way: lean into the move, bounce and flap
                const double dir = current->target.x() >= current->from.x() ? 1 : -1;
                const double ramp = std::min({1.0, t * 6, (1 - t) * 6});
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
            const double b = (clock.elapsed() - blinkStart) / 220.0;
            if (b >= 0 && b <= 1)
                s.eyeOpen *= std::abs(1 - 2 * b);
        }
        if (speaking) {
            // a chattering mouth: open and close at a syllable's pace
            const double ms = clock.elapsed();
            const double syll = 0.5 + 0.5 * std::sin(ms / 55.0) * std::sin(ms / 137.0 + 1.0);
            s.mouth = std::max(s.mouth, 0.15 + 0.75 * std::abs(syll));
        }
        return s;
    }

    Prop prop() const { return current ? current->prop : Prop::None; }

    bool animating() const
    {
        return current.has_value() || speaking || balloon == Balloon::Thought || blinkStart >= 0;
    }

    void ensureFrames()
    {
        if (!frameTimer.isActive())
            frameTimer.start();
    }

    // ---- geometry

    void relayout()
    {
        const QRect fig(figurePos, size);
        QRect win = fig;
        balloonRect = QRect();
        balloonBelow = false;
        balloonLines.clear();
        if (balloon != Balloon::None) {
            balloonLines = wrapBalloon(balloonTextNow, charsPerLine);
            if (balloonLines.isEmpty())
                balloonLines << QString();
            const QFontMetrics fm(balloonFont());
            int textW = 0;
            for (const QString& l : std::as_const(balloonLines))
                textW = std::max(textW, fm.horizontalAdvance(l));
            const int shown = std::min<int>(kBalloonMaxLines, int(balloonLines.size()));
            const int extra = balloon == Balloon::Thought ? 8 : 0;
            const int bw = std::max(60, textW + 2 * kBalloonPad + 2 * extra);
            const int bh = shown * fm.lineSpacing() + 2 * kBalloonPad - 2 + 2 * extra;
            QRect avail;
            if (QScreen* scr = QGuiApplication::screenAt(fig.center()) ? QGuiApplication::screenAt(fig.center())
                                                                         : QGuiApplication::primaryScreen())
                avail = scr->availableGeometry();
            int bx = fig.center().x() - bw / 2;
            if (avail.isValid() && bw <= avail.width())
                bx = std::clamp(bx, avail.left(), avail.right() + 1 - bw);
            // the figure's head starts a little below the top of its box
            const int headTop = fig.bottom() - int(std::min(size.width(), size.height()) * kFigureFill * 0.93);
            int by = headTop - kBalloonTail - bh;
            if (avail.isValid() && by < avail.top()) {
                balloonBelow = true;
                by = fig.bottom() + 1 + kBalloonTail;
            }
            const QRect b(bx, by, bw, bh);
            const QPoint tip = balloonBelow ? QPoint(fig.center().x(), fig.bottom() - 4)
                                            : QPoint(fig.center().x(), headTop + 2);
            win = win.united(b.adjusted(-2, -2, 2, 2));
            balloonRect = b.translated(-win.topLeft());
            tailTip = tip - win.topLeft();
        }
        figureOffset = fig.topLeft() - win.topLeft();
        if (q->geometry() != win)
            q->setGeometry(win);
        refresh();
    }

    QFont balloonFont() const
    {
        QFont f = q->font();
        f.setPixelSize(13);
        return f;
    }

    void setBalloon(Balloon kind, const QString& text)
    {
        balloon = kind;
        balloonTextNow = kind == Balloon::None ? QString() : text;
        relayout();
        if (kind != Balloon::None)
            ensureFrames();
    }

    // ---- actions

    void enqueue(Action a)
    {
        pending.push_back(std::move(a));
        if (!current)
            startNext();
    }

    void startNext()
    {
        if (current || pending.empty())
            return;
        current = std::move(pending.front());
        pending.pop_front();
        Action& a = *current;
        a.nominalMs = 0;
        switch (a.kind) {
        case Kind::Show: {
            const bool wasVisible = q->isVisible();
            q->show();
            if (!a.fast && !wasVisible && a.durationMs > 0) {
                a.nominalMs = a.durationMs;
                a.keys = {{0, Pose{.scale = 0.2, .alpha = 0}}, {0.6, Pose{.stretch = 1.06, .scale = 1.04}}, {1, rest()}};
                a.prop = Prop::Stars;
                a.keys[1].p.prop = 1;
            }
            break;
        }
        case Kind::Hide:
            if (!a.fast && q->isVisible()) {
                a.nominalMs = 500;
                a.keys = {{0, rest()}, {0.35, Pose{.stretch = 1.05, .scale = 1.05}}, {1, Pose{.scale = 0.15, .alpha = 0}}};
            } else {
                q->hide();
            }
            break;
        case Kind::Move:
            a.from = figurePos;
            if (a.speed <= 0 || a.target == a.from) {
                setFigurePos(a.target);
            } else {
                const double dist = std::hypot(double(a.target.x() - a.from.x()), double(a.target.y() - a.from.y()));
                a.nominalMs = int(std::ceil(dist * 1000.0 / a.speed));
            }
            break;
        case Kind::Anim:
            a.anim = findAnimation(a.name);
            if (a.anim) {
                a.nominalMs = a.anim->ms;
                a.keys = a.anim->keys;
                a.prop = a.anim->prop;
            }
            break;
        case Kind::Gesture: {
            a.nominalMs = 1400;
            const QPointF centre = QPointF(figurePos) + QPointF(size.width() / 2.0, size.height() * 0.55);
            const QPointF d = QPointF(a.target) - centre;
            Pose g;
            g.smile = 0.7;
            g.brow = 0.3;
            const double len = std::hypot(d.x(), d.y());
            if (len > 1) {
                g.lookX = std::clamp(d.x() / len, -1.0, 1.0);
                g.lookY = std::clamp(d.y() / len, -1.0, 1.0);
            }
            if (d.x() >= 0) {
                g.armR = std::clamp(qRadiansToDegrees(std::atan2(d.x(), d.y())), 20.0, 175.0);
                g.lean = 3;
            } else {
                g.armL = std::clamp(qRadiansToDegrees(std::atan2(-d.x(), d.y())), 20.0, 175.0);
                g.lean = -3;
            }
            a.keys = held(g, 0.3, 0.75);
            break;
        }
        case Kind::Think: {
            a.nominalMs = std::max(0, a.durationMs);
            const Pose tp{.headTilt = -6, .armR = -100, .lookX = 0.6, .lookY = -0.8, .smile = 0.3, .brow = 0.4};
            const double ramp = a.nominalMs > 0 ? std::min(0.2, 300.0 / a.nominalMs) : 0.2;
            a.keys = held(tp, ramp, 1 - ramp);
            setBalloon(Balloon::Thought, a.text);
            break;
        }
        }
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
        Action a = std::move(*current);
        current.reset();
        endTimer.stop();
        settle(a, false);
        refresh();
        QPointer<CharacterWidget> alive(q);
        if (a.done)
            a.done();
        if (!alive)
            return;
        startNext();
    }

    void tick()
    {
        if (current && current->kind == Kind::Move && current->nominalMs > 0) {
            const double t = progress();
            const QPoint p = current->from + (current->target - current->from) * t;
            if (p != figurePos)
                setFigurePos(p);
        }
        if (blinkStart >= 0 && clock.elapsed() - blinkStart > 220)
            blinkStart = -1;
        refresh(); // also pages a long balloon along with the speech
        if (!animating())
            frameTimer.stop();
    }

    void refresh()
    {
        frameDirty = true;
        if (shaped && q->isVisible())
            reshape();
        q->update();
    }

    void renderFrame()
    {
        const qreal dpr = q->devicePixelRatioF();
        const QSize px = (QSizeF(q->size()) * dpr).toSize();
        if (frame.size() != px)
            frame = QImage(px, QImage::Format_ARGB32_Premultiplied);
        frame.setDevicePixelRatio(dpr);
        frame.fill(Qt::transparent);
        QPainter p(&frame);
        paint(p);
        frameDirty = false;
    }

    // The window's shape: every pixel drawn solidly enough.
    void reshape()
    {
        renderFrame();
        const qreal dpr = frame.devicePixelRatio();
        const int w = q->width(), h = q->height();
        QList<QRect> rects;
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
        if (region.isEmpty())
            region = QRegion(0, 0, 1, 1);
        q->setMask(region);
        maskedSize = q->size();
    }

    void paint(QPainter& p)
    {
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        drawFigure(p, q->info(), colour, QRectF(QPointF(figureOffset), QSizeF(size)), pose(), prop(), phase(), !shaped);
        if (balloon == Balloon::None || !balloonRect.isValid())
            return;
        const QRectF r = QRectF(balloonRect).adjusted(0.5, 0.5, -0.5, -0.5);
        const QColor paper(255, 253, 236);
        const QColor edge(70, 70, 80);
        p.setPen(pen(edge, 1.3));
        p.setBrush(paper);
        int inset = 0;
        if (balloon == Balloon::Speech) {
            p.drawPath(speechBalloon(r, QPointF(tailTip), balloonBelow));
        } else {
            inset = 8;
            p.drawPath(thoughtBalloon(r));
            // little bubbles down to the head
            const QPointF from(std::clamp<double>(tailTip.x() - 18, r.left() + 20, r.right() - 20),
                               balloonBelow ? r.top() : r.bottom());
            const QPointF to(tailTip.x() - 5, tailTip.y());
            for (int i = 0; i < 3; ++i) {
                const double t = 0.25 + i * 0.3;
                const double rad = 4.5 - i * 1.3;
                p.drawEllipse(from + (to - from) * t, rad, rad);
            }
        }
        p.setFont(balloonFont());
        p.setPen(QColor(25, 25, 35));
        const QFontMetrics fm(p.font());
        const int first = shownPage() * kBalloonMaxLines;
        const int last = std::min<int>(int(balloonLines.size()), first + kBalloonMaxLines);
        int y = balloonRect.top() + kBalloonPad + inset + fm.ascent() - 1;
        for (int i = first; i < last; ++i) {
            p.drawText(QPoint(balloonRect.left() + kBalloonPad + inset, y), balloonLines.at(i));
            y += fm.lineSpacing();
        }
    }

    int shownPage() const
    {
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
    d->colour = parseColour(info);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setWindowTitle(info.name);
    d->clock.start();
    d->shaped = QGuiApplication::platformName() == QLatin1String("xcb");

    d->endTimer.setSingleShot(true);
    connect(&d->endTimer, &QTimer::timeout, this, [this] { d->finishCurrent(); });
    d->frameTimer.setInterval(kFrameMs);
    connect(&d->frameTimer, &QTimer::timeout, this, [this] { d->tick(); });
    d->speechTimer.setSingleShot(true);
    connect(&d->speechTimer, &QTimer::timeout, this, [this] { stopSpeaking(); });
    d->blinkTimer.setSingleShot(false);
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
    setCommands({});
    d->relayout();
}

CharacterWidget::~CharacterWidget()
{
    // Queued actions are dropped without their callbacks.
    d->pending.clear();
    d->current.reset();
}

QSize CharacterWidget::characterSize() const
{
    return d->size;
}

void CharacterWidget::setCharacterSize(QSize size)
{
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

void CharacterWidget::setTimeScale(double scale)
{
    g_timeScale = std::max(0.0, scale);
}

double CharacterWidget::timeScale()
{
    return g_timeScale;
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
        connect(act, &QAction::triggered, this, [this, rank = i + 1] { emit commandChosen(rank); });
    }
    if (!captions.isEmpty())
        d->menu->addSeparator();
    QAction* hideAct = d->menu->addAction(QStringLiteral("Hide"));
    connect(hideAct, &QAction::triggered, this, [this] {
        stopSpeaking();
        hide();
        emit hiddenByUser();
    });
}

void CharacterWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    if (d->shaped) {
        if (d->maskedSize != size()) {
            // shown from outside: shape the window on the next turn of the loop
            QTimer::singleShot(0, this, [this] { d->refresh(); });
        }
        if (d->frameDirty || d->frame.isNull())
            d->renderFrame();
        p.drawImage(QPoint(0, 0), d->frame);
        return;
    }
    p.fillRect(rect(), Qt::transparent);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    d->paint(p);
}

void CharacterWidget::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) {
        d->pressed = true;
        d->dragging = false;
        d->pressGlobal = e->globalPosition().toPoint();
        d->pressFigure = d->figurePos;
    }
    e->accept();
}

void CharacterWidget::mouseMoveEvent(QMouseEvent* e)
{
    if (!d->pressed || !(e->buttons() & Qt::LeftButton))
        return;
    const QPoint delta = e->globalPosition().toPoint() - d->pressGlobal;
    if (!d->dragging && delta.manhattanLength() < QApplication::startDragDistance())
        return;
    if (!d->dragging) {
        d->dragging = true;
        // The user takes over: a running walk ends where it is.
        if (d->current && d->current->kind == Impl::Kind::Move) {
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
            emit draggedTo(d->figurePos);
        }
    }
    e->accept();
}

void CharacterWidget::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) {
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

const QStringList& knownAnimations()
{
    static const QStringList names = [] {
        QStringList n;
        for (const Animation& a : animations())
            n << a.name;
        return n;
    }();
    return names;
}

} // namespace ql
