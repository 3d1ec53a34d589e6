// Drawing the characters. A figure is drawn in a 100 x 100 box (feet at the
// bottom) from a Pose; the helpers below turn the painter so that a head or an
// arm can be drawn upright, and record where the head and hands ended up so that
// the props find them.
#include "speech/Figures.h"

#include <QPainter>
#include <QPainterPath>
#include <QTransform>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace ql {

namespace {

// The paper fill and edge colour that both kinds of balloon use, so speech and thought balloons
// look alike.
const QColor kBalloonPaper(255, 253, 236);
const QColor kBalloonEdge(70, 70, 80);

// Shades that drawFigure derives from one main colour before it calls a figure function; each
// figure reads only the shades it needs and may add fixed colours of its own.
struct Colours {
    QColor main, dark, light, line;
};

// Where things are, in the posed 100-unit box, for the props.
struct Anchors {
    // Default positions in the 100-unit box. Each of the four figure functions overwrites all six
    // after drawing, in the same painter frame that drawProp later uses, so props follow the drawn
    // figure's bob, lean, scale and head tilt.
    QPointF headCentre{50, 34};
    double headRadius = 14;
    QPointF eyeL{45, 34};
    QPointF handL{30, 80};
    QPointF handR{70, 80};
    QPointF chest{50, 70};
};

// Round joins and caps keep thick outlines soft at path corners and line ends; the width is in box
// units and grows with the painter's scale.
QPen pen(const QColor& c, double w = 1.4)
{
    QPen p(c, w);
    p.setJoinStyle(Qt::RoundJoin);
    p.setCapStyle(Qt::RoundCap);
    return p;
}

// An invalid QColor() as `line` means no outline at all, which is how patches such as the belly or
// face are laid over an outlined shape.
void fill(QPainter& p, const QPainterPath& path, const QBrush& brush, const QColor& line, double w = 1.4)
{
    p.setPen(line.isValid() ? pen(line, w) : QPen(Qt::NoPen));
    p.setBrush(brush);
    p.drawPath(path);
}

// Returned as a path rather than drawn directly, so callers can unite or subtract shapes (the
// crescent, the claw, the face patch).
QPainterPath ellipse(QPointF c, double rx, double ry)
{
    QPainterPath e;
    e.addEllipse(c, rx, ry);
    return e;
}

// The point `length` along a limb from `shoulder` at `angle` degrees: 0 hangs straight down (+y),
// and positive swings outward, the left limb to -x and the right to +x. It matches withArm's
// rotation, so a hand drawn at (0, length) in the limb frame lands here. Example: left shoulder
// (31,58), length 28, angle 90 gives (3,58).
QPointF armEnd(QPointF shoulder, double length, double angle, bool left)
{
    const double r = qDegreesToRadians(angle);
    return shoulder + QPointF((left ? -1 : 1) * std::sin(r) * length, std::cos(r) * length);
}

// Draws `body` in a frame turned so that +y runs along the arm.
template <typename F> void withArm(QPainter& p, QPointF shoulder, double angle, bool left, F body)
{
    // In the limb frame the origin is the shoulder and +y runs along the limb; Qt's rotate(angle)
    // takes (0,1) to (-sin, cos), and rotate(-angle) to (sin, cos), which is what armEnd computes.
    // save/restore keep the rotation from reaching later drawing.
    p.save();
    p.translate(shoulder);
    p.rotate(left ? angle : -angle);
    body();
    p.restore();
}

template <typename F> void withHead(QPainter& p, QPointF neck, const Pose& s, F body)
{
    // Rotates about the neck by headTilt degrees, then shifts by nod along the tilted vertical,
    // then moves back, so the body draws the head in ordinary box coordinates and it swings around
    // the neck.
    p.save();
    p.translate(neck);
    p.rotate(s.headTilt);
    p.translate(0, s.nod);
    p.translate(-neck);
    body();
    p.restore();
}

// The same transform as withHead, in the same order, applied to a single point so the anchors sit
// where the head was drawn; a change to one of the two must be made to the other.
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
    // Values above 1 widen the eye for surprise, up to 1.25; below 1 the lid closes.
    const double open = std::clamp(s.eyeOpen, 0.0, 1.25);
    // Nearly closed while smiling strongly gives a curved, squeezed-shut arc; it returns early, so
    // no white, iris or lid is drawn.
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
    // A blink never shrinks the white below its normal size; the lid covers it instead. Example:
    // open 0.5 keeps radii rx and ry, while open 1.25 gives rx*1.025 and ry*1.25.
    const double wide = std::max(1.0, open);
    const QPainterPath white = ellipse(c, rx * (0.9 + 0.1 * wide), ry * wide);
    fill(p, white, QColor(255, 255, 255), QColor());
    p.save();
    // Clipping to the white keeps the iris, lid and cheek inside the eye when the iris looks far
    // to one side.
    p.setClipPath(white);
    // The look moves the iris by up to 0.38 rx across and 0.3 ry down or up per unit of lookX and
    // lookY.
    const QPointF ic = c + QPointF(s.lookX * rx * 0.38, s.lookY * ry * 0.3);
    p.setPen(Qt::NoPen);
    p.setBrush(iris);
    p.drawEllipse(ic, irisR, irisR);
    p.setBrush(QColor(20, 20, 28));
    p.drawEllipse(ic, irisR * 0.55, irisR * 0.55);
    p.setBrush(QColor(255, 255, 255));
    p.drawEllipse(ic + QPointF(-irisR * 0.35, -irisR * 0.4), irisR * 0.32, irisR * 0.32);
    const QRectF box = white.boundingRect();
    // The lid covers the top (1 - open) of the white's bounding box, so open 0.3 hides 70%; the
    // extra unit on each side lets it overrun the antialiased edge, and the clip still keeps it
    // inside the eye.
    if (open < 1.0) {
        const double h = box.height() * (1.0 - open);
        p.setBrush(lid);
        p.drawRect(QRectF(box.left() - 1, box.top() - 1, box.width() + 2, h + 1));
        p.setPen(pen(line, 1.0));
        p.drawLine(QPointF(box.left(), box.top() + h), QPointF(box.right(), box.top() + h));
        p.setPen(Qt::NoPen);
    }
    // A lid-coloured ellipse rises from below as the smile grows: its top sits h above the eye's
    // bottom. Example: smile 1 gives h = 0.45 * 0.55 ≈ 0.25 of the eye's height.
    if (s.smile > 0.55) {
        // Cheeks push up from below: happy eyes.
        const double h = box.height() * (s.smile - 0.55) * 0.55;
        p.setBrush(lid);
        p.drawEllipse(QPointF(c.x(), box.bottom() + box.height() * 0.5 - h), rx * 1.3, box.height() * 0.5);
    }
    // The clip ends before the outline is stroked, so the outline lies over the lid and cheek
    // edges.
    p.restore();
    p.setPen(pen(line, 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(white);
}

// A brow over an eye; `inner` tells which end is towards the nose.
void drawBrow(QPainter& p, QPointF c, double width, double brow, bool leftEye, const QColor& colour, double thick)
{
    // Positive brow lifts both ends by 2.6 per unit. Negative brow (worry) lowers the outer end by
    // 1.2 and raises the inner end by 2.4 per unit, so brow -1 puts the outer end at c.y + 1.2 and
    // the inner end at c.y - 2.4.
    const double raise = std::max(brow, 0.0) * 2.6;
    const double worry = std::max(-brow, 0.0);
    const double outerY = c.y() - raise + worry * 1.2;
    const double innerY = c.y() - raise - worry * 2.4;
    // The nose side is +x for the left eye (drawn at the smaller x) and -x for the right eye.
    const double outerX = c.x() + (leftEye ? -width / 2 : width / 2);
    const double innerX = c.x() + (leftEye ? width / 2 : -width / 2);
    QPainterPath b;
    b.moveTo(outerX, outerY);
    // The control point sits 1.6 above the higher end, so the brow arches upward whatever its
    // tilt.
    b.quadTo(c.x(), std::min(outerY, innerY) - 1.6, innerX, innerY);
    p.setPen(pen(colour, thick));
    p.setBrush(Qt::NoBrush);
    p.drawPath(b);
}

// A face's mouth: a curve, or an open mouth while speaking or surprised.
void drawMouth(QPainter& p, QPointF c, double width, const Pose& s, const QColor& line)
{
    // At 0.08 or less the mouth is drawn as a closed line; above it, as a filled opening.
    const double open = std::clamp(s.mouth, 0.0, 1.0);
    if (open > 0.08) {
        // The opening narrows as it opens and widens with a positive smile. Example: width 6.5,
        // smile 0, open 1 gives w ≈ 2.68 and h ≈ 3.58.
        const double w = width * (0.55 + 0.2 * std::max(0.0, s.smile)) * (1.0 - 0.25 * open);
        const double h = width * 0.55 * open;
        QPainterPath m;
        m.moveTo(c.x() - w / 2, c.y());
        // The lower lip dips to 1.2 h and the upper lip comes back above the centre line; a
        // positive smile lowers the upper lip a little.
        m.cubicTo(c.x() - w / 2, c.y() + h * 1.2, c.x() + w / 2, c.y() + h * 1.2, c.x() + w / 2, c.y());
        m.cubicTo(c.x() + w / 3, c.y() - h * 0.35 + s.smile * 0.4, c.x() - w / 3, c.y() - h * 0.35 + s.smile * 0.4,
                  c.x() - w / 2, c.y());
        fill(p, m, QColor(110, 30, 45), line, 1.0);
        // The tongue is clipped to the opening so only its top shows.
        p.save();
        p.setClipPath(m);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(232, 110, 120));
        p.drawEllipse(QPointF(c.x(), c.y() + h * 0.95), w * 0.32, h * 0.45);
        p.restore();
    } else {
        // Both ends rise by smile * 0.8 and the middle drops by smile * width * 0.45; a negative
        // smile reverses both and frowns.
        QPainterPath m;
        m.moveTo(c.x() - width / 2, c.y() - s.smile * 0.8);
        m.quadTo(c.x(), c.y() + s.smile * width * 0.45, c.x() + width / 2, c.y() - s.smile * 0.8);
        p.setPen(pen(line, 1.3));
        p.setBrush(Qt::NoBrush);
        p.drawPath(m);
    }
}

// Vertices alternate between radius r and r * inner, points * 2 in all, with the first at the top
// (-π/2) plus `turn` radians. A turn of π puts a point straight down.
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
    // Parts are painted back to front (tail, feet, body, wings, head), so each later shape covers
    // the edges of earlier ones.
    const QColor line = c.line;
    const QColor belly(255, 214, 92);
    const QColor crest(236, 78, 62);
    const QColor beak(255, 176, 46);
    const QColor face(255, 250, 238);
    const QColor feet(150, 150, 160);

    // tail feathers behind the body
    for (int i = -1; i <= 1; ++i) {
        // Three tail feathers fan out 16° apart around (50,82); the middle one takes the crest
        // colour.
        p.save();
        p.translate(50, 82);
        p.rotate(i * 16);
        const QColor tc = i == 0 ? crest : c.dark;
        fill(p, ellipse(QPointF(0, 9), 4.2, 9.5), tc, line);
        p.restore();
    }
    // feet
    for (double x : {43.0, 57.0}) {
        // Each foot is a rounded bar near the bottom of the box, under the body.
        QPainterPath foot;
        foot.addRoundedRect(QRectF(x - 5, 92, 10, 5), 2.5, 2.5);
        fill(p, foot, feet, line, 1.1);
    }
    // body and belly
    fill(p, ellipse(QPointF(50, 68), 21, 26), c.main, line);
    // The belly has no outline, so it reads as a patch on the body.
    fill(p, ellipse(QPointF(50, 73), 13.5, 18), belly, QColor());
    p.setPen(pen(QColor(230, 180, 60), 0.9));
    // drawArc angles are in sixteenths of a degree: each small scallop starts at 200° and spans
    // 140°.
    for (int i = 0; i < 3; ++i) {
        const double y = 66 + i * 7;
        p.drawArc(QRectF(44, y - 2, 5, 4), 200 * 16, 140 * 16);
        p.drawArc(QRectF(51, y - 2, 5, 4), 200 * 16, 140 * 16);
    }

    // wings
    const QPointF shL(31, 58), shR(69, 58);
    // This length, not the wing path, fixes the hand anchors; it sits near the wing tip, which
    // reaches about y 29 to 31 in the wing frame.
    const double wing = 28;
    // Drawn in the withArm frame: it runs from just above the shoulder (y -5) down to the tip.
    auto drawWing = [&](bool left) {
        QPainterPath w;
        w.moveTo(0, -5);
        w.cubicTo(10, -3, 9, 18, 2, 29);
        w.quadTo(0, 31.5, -2, 29);
        w.cubicTo(-9, 18, -10, -3, 0, -5);
        fill(p, w, c.main, line);
        // The dark and crest bands are painted only inside the wing shape, and the outline is
        // stroked again afterwards so the bands don't cover the wing's edge.
        p.save();
        p.setClipPath(w);
        p.setPen(Qt::NoPen);
        p.setBrush(c.dark);
        p.drawRect(QRectF(-12, 16, 24, 20));
        p.setBrush(crest);
        p.drawRect(QRectF(-12, 23, 24, 12));
        p.restore();
        p.setPen(pen(line, 0.9));
        // The quill line leans toward the body on each side, mirrored by `left`.
        p.drawLine(QPointF(left ? 2 : -2, 6), QPointF(0, 22));
        p.setBrush(Qt::NoBrush);
        p.setPen(pen(line, 1.4));
        p.drawPath(w);
    };
    // The wings come after the body, so they always overlap it.
    withArm(p, shL, s.armL, true, [&] { drawWing(true); });
    withArm(p, shR, s.armR, false, [&] { drawWing(false); });
    // Hands are where props such as the pencil and magnifier attach.
    a.handL = armEnd(shL, wing, s.armL, true);
    a.handR = armEnd(shR, wing, s.armR, false);
    a.chest = QPointF(50, 70);

    // The head's pivot for tilt and nod.
    const QPointF neck(50, 50);
    withHead(p, neck, s, [&] {
        // crest feathers, lifted by the brows
        for (int i = -1; i <= 1; ++i) {
            // Crest feathers pivot at the top of the head and turn with the brows. Example: brow 1
            // turns the left feather to -40° and the middle one to -8°, and each tip rises by a
            // further 2 units.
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
        // The head is painted after the crest, so the feather bases hide under it.
        fill(p, ellipse(QPointF(50, 34), 19.5, 18), c.main, line);
        // face patch
        QPainterPath patch = ellipse(QPointF(43.5, 33), 8.5, 8.8).united(ellipse(QPointF(56.5, 33), 8.5, 8.8));
        // The two overlapping circles are united into one patch, so no seam shows between the
        // eyes.
        fill(p, patch, face, QColor());
        // cheeks
        p.setPen(Qt::NoPen);
        // Cheek alpha runs from 110 up to 170 at smile 1; a negative smile adds nothing.
        p.setBrush(QColor(255, 120, 130, 110 + int(60 * std::max(0.0, s.smile))));
        p.drawEllipse(QPointF(37, 41), 4, 2.6);
        p.drawEllipse(QPointF(63, 41), 4, 2.6);
        // The face colour is passed as the lid colour, so lids and smiling cheeks blend into the
        // patch.
        drawEye(p, QPointF(44, 32), 5.2, 6.0, s, face, QColor(70, 110, 190), 3.4, line);
        drawEye(p, QPointF(56, 32), 5.2, 6.0, s, face, QColor(70, 110, 190), 3.4, line);
        drawBrow(p, QPointF(43.5, 23.5), 7, s.brow, true, c.dark, 1.6);
        drawBrow(p, QPointF(56.5, 23.5), 7, s.brow, false, c.dark, 1.6);
        // beak: the lower half drops to speak
        const double open = std::clamp(s.mouth, 0.0, 1.0);
        // The dark opening shows only above 0.05, and it grows and drops with the mouth value.
        if (open > 0.05)
            fill(p, ellipse(QPointF(50, 43.5 + open * 2.5), 4.2, 1 + open * 3.6), QColor(120, 34, 48), QColor());
        // The lower beak is painted before the upper one, which overlaps it; its ends drop by open
        // * 4.5 and its middle by open * 5.5.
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
    // Anchors pass through headPoint so props follow the tilted head; eyeL is set a few units
    // below the eye's centre, where a tear starts.
    a.headCentre = headPoint(neck, s, QPointF(50, 34));
    a.headRadius = 19;
    a.eyeL = headPoint(neck, s, QPointF(44, 35));
    (void)phase;
}

// ---- the wizard: a cheerful scholar in a green robe with a wand

void drawWizard(QPainter& p, const Pose& s, const Colours& c, double phase, Anchors& a)
{
    // The wizard's colours: the robe and sleeves use the main colour, and the hat is a darker
    // shade of it.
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
    // The robe flares from the shoulders to a curved hem at the bottom of the box.
    robe.moveTo(39, 47);
    robe.cubicTo(31, 60, 25, 84, 21, 95);
    robe.quadTo(50, 99.5, 79, 95);
    robe.cubicTo(75, 84, 69, 60, 61, 47);
    robe.closeSubpath();
    fill(p, robe, c.main, line);
    // While clipped to the robe, the hem band, seam, stars and crescent can be drawn wider than
    // the robe and are still cut to its shape.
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
    // The crescent is a circle minus a slightly offset smaller circle.
    p.drawPath(moon);
    p.restore();

    const QPointF shL(39, 52), shR(61, 52);
    // Matches the hand circle drawn at y 23.5 in the sleeve frame.
    const double armLen = 24;
    // The wand is drawn first, so the hand and sleeve overlap its base; only the right arm gets
    // one.
    auto sleeve = [&](bool wand) {
        if (wand) {
            p.setPen(pen(QColor(120, 78, 42), 1.8));
            p.drawLine(QPointF(0, 22), QPointF(0, 37));
            p.setPen(pen(line, 0.8));
            p.setBrush(gold.lighter(115));
            // A turn of π points one tip of the star along the wand, away from the hand.
            p.drawPath(star(QPointF(0, 38.5), 3.2, 0.45, 5, M_PI));
        }
        // The hand is drawn before the sleeve, so the cuff covers the wrist.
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
    // The arms come after the robe and before the head, so the beard can fall over the shoulders.
    withArm(p, shL, s.armL, true, [&] { sleeve(false); });
    withArm(p, shR, s.armR, false, [&] { sleeve(true); });
    a.handL = armEnd(shL, armLen, s.armL, true);
    a.handR = armEnd(shR, armLen, s.armR, false);
    a.chest = QPointF(50, 70);

    // The head pivots at the top of the robe.
    const QPointF neck(50, 48);
    withHead(p, neck, s, [&] {
        // ears and face
        fill(p, ellipse(QPointF(37.5, 37), 2.6, 3.4), skin, line, 1.1);
        fill(p, ellipse(QPointF(62.5, 37), 2.6, 3.4), skin, line, 1.1);
        fill(p, ellipse(QPointF(50, 36), 12.5, 12.5), skin, line);
        // beard
        QPainterPath b;
        // The beard hangs from the cheeks down to a point at y 67, over the robe.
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
        // The two halves of the moustache are mirror images, side -1 and +1 around x 50.
        for (int side : {-1, 1}) {
            QPainterPath m;
            m.moveTo(50, 44.2);
            m.cubicTo(50 + side * 3, 42.5, 50 + side * 7.5, 43.5, 50 + side * 8.5, 46.5);
            m.cubicTo(50 + side * 6, 46, 50 + side * 3, 46.5, 50, 45.6);
            fill(p, m, beard, QColor(170, 170, 185), 1.0);
        }
        // The nose is drawn over the moustache's middle.
        fill(p, ellipse(QPointF(50, 41.2), 2.5, 2.1), skin.darker(112), line, 1.0);
        // eyes behind round spectacles
        for (double x : {45.2, 54.8}) {
            // The wizard draws small dot eyes of his own instead of drawEye; they are small enough
            // to sit inside the spectacle rims.
            const double open = std::clamp(s.eyeOpen, 0.0, 1.25);
            const QPointF e(x + s.lookX * 1.1, 36 + s.lookY * 0.9);
            p.setPen(Qt::NoPen);
            // Above 0.15 the dot's height scales with openness. Otherwise a strong smile (above
            // 0.7) gives a squeeze arc, and anything else a flat closed line.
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
            // A crease under each eye appears once the smile passes 0.6.
            if (s.smile > 0.6) {
                p.setPen(pen(skin.darker(130), 0.8));
                p.setBrush(Qt::NoBrush);
                p.drawArc(QRectF(x - 2.2, 37.2, 4.4, 2.4), 200 * 16, 140 * 16);
            }
            // The rims are drawn last with a faint translucent fill, so the eyes show through the
            // glass.
            p.setPen(pen(gold.darker(120), 1.1));
            p.setBrush(QColor(255, 255, 255, 55));
            p.drawEllipse(QPointF(x, 36), 3.9, 3.9);
        }
        // The bridge joins the two rims.
        p.setPen(pen(gold.darker(120), 1.0));
        p.drawLine(QPointF(49, 35.5), QPointF(51, 35.5));
        // Pale brows sit above the rims.
        drawBrow(p, QPointF(45, 30.5), 6.5, s.brow, true, QColor(225, 225, 232), 2.2);
        drawBrow(p, QPointF(55, 30.5), 6.5, s.brow, false, QColor(225, 225, 232), 2.2);
        // hat
        QPainterPath cone;
        // The cone leans to one side, with its tip near the top of the box.
        cone.moveTo(36.5, 27);
        cone.cubicTo(40, 15, 46, 7, 61, 1.5);
        cone.cubicTo(57, 9, 58, 18, 63.5, 27);
        cone.closeSubpath();
        fill(p, cone, hat, line);
        // The gold band is clipped to the cone, so the rectangle takes the cone's slope.
        p.save();
        p.setClipPath(cone);
        p.setPen(Qt::NoPen);
        p.setBrush(gold);
        p.drawRect(QRectF(30, 22, 40, 4));
        p.restore();
        p.setPen(Qt::NoPen);
        p.setBrush(gold.lighter(110));
        // The star is turned 0.2 radians, so it sits a little askew.
        p.drawPath(star(QPointF(50.5, 14.5), 3.2, 0.45, 5, 0.2));
        // The brim comes after the cone and covers its base.
        fill(p, ellipse(QPointF(50, 27.5), 19, 4.2), hat.darker(108), line);
    });
    // The centre and radius given to props cover the face and hat together.
    a.headCentre = headPoint(neck, s, QPointF(50, 32));
    a.headRadius = 15;
    a.eyeL = headPoint(neck, s, QPointF(45, 39));
    (void)phase;
}

// ---- the robot: rounded, shiny, a screen for a face

void drawRobot(QPainter& p, const Pose& s, const Colours& c, double phase, Anchors& a)
{
    // The robot uses its own fixed outline and metal colours; the main colour tints only the
    // accents (claws, panel, ear bolts, antenna tip).
    const QColor line(70, 78, 92);
    const QColor metal(214, 221, 230);
    const QColor metalDark(160, 170, 182);
    const QColor glow(120, 240, 255);
    const QColor screen(30, 44, 60);

    // tracks
    QPainterPath track;
    // The tracks sit at the bottom of the box, like the other figures' feet.
    track.addRoundedRect(QRectF(30, 87, 40, 11), 5.5, 5.5);
    fill(p, track, QColor(72, 78, 88), line);
    // Each wheel's spoke angle is phase * 2 radians plus the wheel's x, so the three wheels start
    // at different angles and turn together as phase advances.
    for (double x : {37.0, 50.0, 63.0}) {
        fill(p, ellipse(QPointF(x, 92.5), 3.2, 3.2), metalDark, line, 0.9);
        p.setPen(pen(line, 0.8));
        const double r = phase * 2.0 + x;
        p.drawLine(QPointF(x, 92.5), QPointF(x + std::cos(r) * 2.6, 92.5 + std::sin(r) * 2.6));
    }
    // arms behind the body at the shoulders
    const QPointF shL(31, 60), shR(69, 60);
    // Matches the claw centre at y 22 in the arm frame.
    const double armLen = 22;
    // One lambda serves both arms; withArm's mirrored rotation places it on the left or right.
    auto arm = [&] {
        QPainterPath tube;
        tube.addRoundedRect(QRectF(-2.6, 0, 5.2, 18), 2.6, 2.6);
        fill(p, tube, metalDark, line, 1.1);
        p.setPen(pen(line, 0.7));
        for (double y : {5.0, 9.0, 13.0})
            p.drawLine(QPointF(-2.6, y), QPointF(2.6, y));
        // Subtracting a lower ellipse from the claw circle opens a notch at its bottom.
        QPainterPath claw = ellipse(QPointF(0, 22), 4.6, 4.6).subtracted(ellipse(QPointF(0, 25.5), 2.2, 2.6));
        fill(p, claw, c.main, line, 1.1);
        // The shoulder joint comes last, so it covers the top of the tube.
        fill(p, ellipse(QPointF(0, 0), 4, 4), metal, line, 1.1);
    };
    // arms hang behind the body, but cross in front of it
    if (s.armL >= 0)
        withArm(p, shL, s.armL, true, arm);
    // At zero or positive angles an arm swings outward and is painted before the body, so the body
    // covers its shoulder end.
    if (s.armR >= 0)
        withArm(p, shR, s.armR, false, arm);
    a.handL = armEnd(shL, armLen, s.armL, true);
    a.handR = armEnd(shR, armLen, s.armR, false);
    a.chest = QPointF(50, 70);
    // body
    QPainterPath body;
    // The gradient runs across the body from x 31 to x 69 (its y is ignored): light on the left,
    // darker on the right.
    body.addRoundedRect(QRectF(31, 53, 38, 36), 9, 9);
    QLinearGradient shine(31, 0, 69, 0);
    shine.setColorAt(0, metal.lighter(106));
    shine.setColorAt(0.6, metal);
    shine.setColorAt(1, metalDark);
    fill(p, body, shine, line);
    QPainterPath panel;
    panel.addRoundedRect(QRectF(38.5, 61, 23, 17), 3.5, 3.5);
    fill(p, panel, c.main, line, 1.1);
    // Three lamps on the chest panel.
    const QColor lamps[3] = {QColor(255, 236, 120), QColor(140, 255, 170), QColor(255, 255, 255)};
    for (int i = 0; i < 3; ++i) {
        // One lamp is off at a time, and the dark one moves on each time int(phase * 1.5) steps.
        // Example: phase 0 darkens lamp 0, and phase 0.7 (int 1) darkens lamp 2. While a prop
        // shows at more than half strength, all three are lit.
        const bool on = (int(phase * 1.5) + i) % 3 != 0 || s.prop > 0.5;
        p.setPen(pen(line, 0.7));
        p.setBrush(on ? lamps[i] : c.main.darker(140));
        p.drawEllipse(QPointF(44 + i * 6, 67), 2, 2);
    }
    p.setPen(pen(c.main.darker(150), 1.0));
    p.drawLine(QPointF(43, 73.5), QPointF(57, 73.5));
    // Negative angles swing an arm inward, across the body, so these are painted after the body
    // and lie in front of it.
    if (s.armL < 0)
        withArm(p, shL, s.armL, true, arm);
    if (s.armR < 0)
        withArm(p, shR, s.armR, false, arm);
    // neck
    fill(p, [] { QPainterPath n; n.addRect(QRectF(45, 47, 10, 7)); return n; }(), metalDark, line, 1.1);

    // The head pivots at the neck block.
    const QPointF neck(50, 50);
    withHead(p, neck, s, [&] {
        // antenna
        p.setPen(pen(line, 1.6));
        // The antenna stands on top of the head and moves with it.
        p.drawLine(QPointF(50, 14), QPointF(50, 6.5));
        // The pulse runs from 0 to 1, so the halo's alpha runs from 70 to 140.
        const double pulse = 0.5 + 0.5 * std::sin(phase * 3.0);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 200, 120, int(70 + 70 * pulse)));
        p.drawEllipse(QPointF(50, 5), 4.6, 4.6);
        // The solid bulb is drawn over its halo.
        fill(p, ellipse(QPointF(50, 5), 2.9, 2.9), c.main.lighter(115), line, 1.0);
        // ear bolts
        for (double x : {26.5, 73.5})
            fill(p, ellipse(QPointF(x, 31), 3.6, 5), c.main, line, 1.1);
        // head and screen
        QPainterPath head;
        // The head block is wider than the body.
        head.addRoundedRect(QRectF(27.5, 14, 45, 35), 10, 10);
        // A vertical gradient, lighter at the top of the head.
        QLinearGradient hs(0, 14, 0, 49);
        hs.setColorAt(0, metal.lighter(108));
        hs.setColorAt(1, metalDark);
        fill(p, head, hs, line);
        QPainterPath scr;
        scr.addRoundedRect(QRectF(32.5, 19, 35, 25), 7, 7);
        // A dark screen on which the face glows.
        fill(p, scr, screen, line, 1.1);
        p.save();
        // Until the restore, the eyes, brows, mouth and gloss are clipped to the screen, so wide
        // looks or a big halo never spill onto the metal.
        p.setClipPath(scr);
        // eyes: glowing rounded bars that squash to blink
        const double open = std::clamp(s.eyeOpen, 0.0, 1.25);
        // Two eyes, to the left and right of the screen's middle.
        for (double x : {43.0, 57.0}) {
            // The look moves the eyes up to 2.4 across and 1.8 up or down per unit.
            const QPointF e(x + s.lookX * 2.4, 28.5 + s.lookY * 1.8);
            // The bar is 8 tall at open 1 and never less than 1, so a closed eye leaves a thin
            // glowing line; the corner radius is capped at h/2 so the rounded rectangle stays
            // valid.
            const double h = std::max(1.0, 8.0 * open);
            QPainterPath eye;
            eye.addRoundedRect(QRectF(e.x() - 3.2, e.y() - h / 2, 6.4, h), 3.2, std::min(3.2, h / 2));
            p.setPen(Qt::NoPen);
            // A faint, larger ellipse behind each bar gives the glow.
            p.setBrush(QColor(glow.red(), glow.green(), glow.blue(), 60));
            p.drawEllipse(e, 5.5, std::max(2.0, h / 2 + 2));
            p.setBrush(glow);
            p.drawPath(eye);
            // A screen-coloured ellipse cuts into the bar's lower edge and leaves a smiling arc.
            // Example: smile 1 makes its vertical radius 0.27 h.
            if (s.smile > 0.6 && open > 0.3) {
                p.setBrush(screen);
                p.drawEllipse(QPointF(e.x(), e.y() + h * 0.75), 4.5, h * 0.45 * (s.smile - 0.4));
            }
        }
        // Brows are drawn in the glow colour, like the rest of the face on the screen.
        drawBrow(p, QPointF(43, 22.5), 6, s.brow, true, glow, 1.3);
        drawBrow(p, QPointF(57, 22.5), 6, s.brow, false, glow, 1.3);
        // mouth
        const double mo = std::clamp(s.mouth, 0.0, 1.0);
        // The open mouth is a glowing bar whose top rises by 1.5 * mo and whose height grows by 5
        // * mo: at mo 1 it spans y 35 to 41.5.
        if (mo > 0.08) {
            QPainterPath m;
            m.addRoundedRect(QRectF(45, 36.5 - mo * 1.5, 10, 1.5 + mo * 5), 2, 2);
            p.setBrush(glow);
            p.drawPath(m);
        } else {
            // The closed mouth is a glowing curve whose ends rise by the smile and whose middle
            // drops by 4.5 times the smile.
            QPainterPath m;
            m.moveTo(44, 37.5 - s.smile);
            m.quadTo(50, 37.5 + s.smile * 4.5, 56, 37.5 - s.smile);
            p.setPen(pen(glow, 1.5));
            p.setBrush(Qt::NoBrush);
            p.drawPath(m);
        }
        // a gloss on the glass
        p.setPen(Qt::NoPen);
        // A faint white ellipse gives a gloss on the glass.
        p.setBrush(QColor(255, 255, 255, 28));
        p.drawEllipse(QPointF(38, 21), 8, 4);
        // The cheeks fall outside the clip, on the metal beside the screen.
        p.restore();
        // cheeks
        p.setPen(Qt::NoPen);
        // Cheek alpha runs from 90 up to 150 at smile 1.
        p.setBrush(QColor(255, 130, 120, 90 + int(60 * std::max(0.0, s.smile))));
        p.drawEllipse(QPointF(30.8, 40), 1.6, 1.2);
        p.drawEllipse(QPointF(69.2, 40), 1.6, 1.2);
    });
    // The anchors centre on the screen.
    a.headCentre = headPoint(neck, s, QPointF(50, 30));
    a.headRadius = 20;
    a.eyeL = headPoint(neck, s, QPointF(43, 33));
}

// ---- the genie: rises from a golden lamp on a swirl of smoke

void drawGenie(QPainter& p, const Pose& s, const Colours& c, double phase, Anchors& a)
{
    // The genie's colours: skin is a much lighter tint of the main colour, and the smoke tail is
    // painted in tints of it.
    const QColor line = c.line;
    const QColor skin = c.main.lighter(165);
    const QColor gold(236, 186, 60);
    const QColor vest(38, 132, 140);
    const QColor hair(58, 36, 78);

    // lamp
    QPainterPath lamp;
    // The lamp body ends in a spout that rises to the right.
    lamp.moveTo(34, 91);
    lamp.cubicTo(36, 84, 64, 84, 66, 89);
    lamp.cubicTo(70, 88, 76, 85, 81, 81);
    lamp.cubicTo(80, 86, 74, 93, 62, 95);
    lamp.lineTo(38, 95);
    lamp.cubicTo(35, 94.5, 33.5, 93, 34, 91);
    // The gradient shades the lamp from light at the top to dark at the bottom.
    QLinearGradient lg(0, 84, 0, 96);
    lg.setColorAt(0, gold.lighter(125));
    lg.setColorAt(1, gold.darker(125));
    fill(p, lamp, lg, QColor(150, 100, 20));
    // The handle is stroked twice, thick and dark and then thin and light, so it gets a highlight
    // along its middle.
    QPainterPath handle;
    handle.moveTo(35, 88.5);
    handle.cubicTo(27, 84, 26, 94, 34.5, 93);
    p.setPen(pen(QColor(150, 100, 20), 2.0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(handle);
    p.setPen(pen(gold.lighter(115), 1.0));
    p.drawPath(handle);
    QPainterPath foot;
    // The lamp's foot sits at the very bottom of the box.
    foot.addRoundedRect(QRectF(42, 94.5, 16, 3.5), 1.5, 1.5);
    fill(p, foot, gold.darker(115), QColor(150, 100, 20), 1.0);

    // smoke tail from the lamp up to the waist
    const double sway = std::sin(phase * 2.2) * 1.5;
    // The two sides' control points move in opposite directions with sway, so the smoke tail
    // pinches and swells as phase advances.
    QPainterPath tail;
    tail.moveTo(41, 63);
    tail.cubicTo(37 + sway, 72, 40, 81, 50, 84);
    tail.cubicTo(54, 85, 58, 86, 62, 87);
    tail.cubicTo(58, 83, 56 - sway, 80, 57, 75);
    tail.cubicTo(58, 70, 60, 67, 59, 63);
    tail.closeSubpath();
    // The smoke lightens toward the lamp.
    QLinearGradient tg(0, 63, 0, 87);
    tg.setColorAt(0, c.main.lighter(125));
    tg.setColorAt(1, c.main.lighter(170));
    fill(p, tail, tg, line);
    p.setPen(pen(c.main.lighter(180), 1.1));
    p.setBrush(Qt::NoBrush);
    // An unfilled curl inside the tail that moves with the same sway.
    QPainterPath swirl;
    swirl.moveTo(45, 67);
    swirl.cubicTo(41 + sway, 74, 49, 79, 53, 78);
    p.drawPath(swirl);

    // arms behind the shoulders
    const QPointF shL(36, 49), shR(64, 49);
    // Matches the hand circle at y 21 in the arm frame.
    const double armLen = 21;
    // A tapering arm with a gold band above the hand.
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
    // As with the robot, arms at zero or positive angles were painted behind the torso just above,
    // and arms at negative angles are painted after it at the end of this block.
    a.handL = armEnd(shL, armLen, s.armL, true);
    a.handR = armEnd(shR, armLen, s.armR, false);
    // The chest anchor sits higher than on the other figures because the torso ends at y 64 on top
    // of the smoke.
    a.chest = QPointF(50, 60);

    // torso with an open vest and a sash
    QPainterPath torso;
    // The torso spans from the shoulders down to the top of the smoke tail.
    torso.moveTo(35, 46.5);
    torso.quadTo(50, 42.5, 65, 46.5);
    torso.quadTo(66.5, 56, 59, 64);
    torso.lineTo(41, 64);
    torso.quadTo(33.5, 56, 35, 46.5);
    fill(p, torso, skin, line);
    for (int side : {-1, 1}) {
        QPainterPath v;
        // Each half of the vest is the mirror image of the other (side -1 and +1); the gold line
        // trims its front edge.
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
    // The sash covers the join between torso and smoke.
    sash.moveTo(40.5, 61);
    sash.quadTo(50, 63, 59.5, 61);
    sash.lineTo(59, 66);
    sash.quadTo(50, 68, 41, 66);
    sash.closeSubpath();
    fill(p, sash, gold, gold.darker(150), 1.0);
    // A jewel sits in the middle of the sash.
    fill(p, ellipse(QPointF(50, 64.5), 2, 2), QColor(220, 60, 90), gold.darker(150), 0.8);
    if (s.armL < 0)
        withArm(p, shL, s.armL, true, arm);
    if (s.armR < 0)
        withArm(p, shR, s.armR, false, arm);

    // The head pivots on top of the torso.
    const QPointF neck(50, 45);
    withHead(p, neck, s, [&] {
        // top knot
        QPainterPath knot;
        // The hair knot's tip sways up and down by 1.2 with phase, out of step with the smoke.
        knot.moveTo(47, 19);
        knot.cubicTo(44, 12, 40, 8, 32, 6 + std::sin(phase * 1.7) * 1.2);
        knot.cubicTo(38, 12, 41, 15, 44, 21);
        knot.closeSubpath();
        fill(p, knot, hair, line, 1.1);
        // The bun and its gold band are drawn over the knot's base.
        fill(p, ellipse(QPointF(50, 18.5), 5.2, 4.6), hair, line, 1.1);
        QPainterPath band;
        band.addRoundedRect(QRectF(46.5, 20.2, 7, 2.8), 1.2, 1.2);
        fill(p, band, gold, gold.darker(140), 0.8);
        // pointed ears with gold rings
        for (int side : {-1, 1}) {
            // The pointed ears are drawn before the face circle, which hides their base; each ear
            // has a gold ring below it.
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
        // The face circle.
        fill(p, ellipse(QPointF(50, 32), 12.2, 12.6), skin, line);
        // hair cap
        QPainterPath cap;
        // The hair cap dips to a point in the middle of the forehead.
        cap.moveTo(37.9, 30);
        cap.cubicTo(38, 19, 62, 19, 62.1, 30);
        cap.cubicTo(58, 24.5, 54, 26.5, 50, 24.5);
        cap.cubicTo(46, 26.5, 42, 24.5, 37.9, 30);
        fill(p, cap, hair, line, 1.1);
        // face
        p.setPen(Qt::NoPen);
        // Cheek alpha runs from 90 up to 150 at smile 1.
        p.setBrush(QColor(255, 120, 150, 90 + int(60 * std::max(0.0, s.smile))));
        p.drawEllipse(QPointF(42, 37), 2.4, 1.5);
        p.drawEllipse(QPointF(58, 37), 2.4, 1.5);
        // Skin is passed as the lid colour, so blinking lids and smiling cheeks match the face.
        drawEye(p, QPointF(45.3, 32), 2.9, 3.4, s, skin, QColor(60, 150, 110), 2.1, line);
        drawEye(p, QPointF(54.7, 32), 2.9, 3.4, s, skin, QColor(60, 150, 110), 2.1, line);
        p.setPen(pen(line, 1.0));
        // A short lash line sits at the outer corner of each eye.
        p.drawLine(QPointF(42.2, 30.2), QPointF(41.2, 29.2));
        p.drawLine(QPointF(57.8, 30.2), QPointF(58.8, 29.2));
        drawBrow(p, QPointF(45.3, 27.2), 5, s.brow, true, hair, 1.3);
        drawBrow(p, QPointF(54.7, 27.2), 5, s.brow, false, hair, 1.3);
        // A small stroke for the nose.
        p.setPen(pen(skin.darker(135), 1.0));
        p.drawLine(QPointF(50, 34.5), QPointF(50.8, 36.2));
        // The mouth sits low in the face.
        drawMouth(p, QPointF(50, 39.6), 6.2, s, QColor(140, 60, 80));
    });
    // eyeL is set a few units below the eye's centre, where a tear starts.
    a.headCentre = headPoint(neck, s, QPointF(50, 30));
    a.headRadius = 14;
    a.eyeL = headPoint(neck, s, QPointF(45.3, 35));
}

// ---- props

void drawProp(QPainter& p, Prop prop, double amount, const Anchors& a, double phase)
{
    // An absent or almost invisible prop draws nothing, and no painter state changes.
    if (prop == Prop::None || amount <= 0.01)
        return;
    // The strength k fades the prop and grows it.
    const double k = std::clamp(amount, 0.0, 1.0);
    const QColor ink(50, 50, 70);
    // A spot up and to the right of the head. Example: the parrot's centre (50,34) and radius 19
    // give (72.1, 12).
    const QPointF above = a.headCentre + QPointF(a.headRadius * 0.9 + 5, -a.headRadius - 3);
    p.save();
    // This multiplies with the figure's alpha set in drawFigure, so a fading figure fades its prop
    // too.
    p.setOpacity(p.opacity() * k);
    // Moves the origin to the anchor and scales from half size at k 0 to full size at k 1 (k 0.5
    // gives 0.75). Props that skip grow draw in box coordinates at their anchors and only fade.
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
        // A wide white stroke under the coloured one outlines the mark against any background.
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
        // The bulb sits just above the head, a little right of its centre.
        grow(a.headCentre + QPointF(a.headRadius * 0.5, -a.headRadius - 11));
        p.setPen(pen(QColor(255, 210, 60, 180), 1.2));
        // Seven rays from -π to 0 in steps of π/6 cover the upper half, since -y points up.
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
        // Eight teeth are rotated about c by turn plus i·45° and united with the body circle, then
        // the hub hole is subtracted.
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
        // The small gear turns the other way and 1.5 times as fast.
        gear(QPointF(0, 0), 5, phase * 2);
        gear(QPointF(8.2, -5.5), 3.4, -phase * 3 + 0.3);
        break;
    }
    case Prop::Stars: {
        // The stars sit at fixed spots around the box rather than at the anchors; each twinkles
        // between 0.2 and 1.0 of its size, times k.
        const QPointF spots[] = {{12, 30}, {88, 26}, {8, 60}, {92, 56}, {22, 8}, {78, 6}};
        for (int i = 0; i < 6; ++i) {
            const double tw = 0.6 + 0.4 * std::sin(phase * 6 + i * 1.3);
            p.setPen(pen(QColor(200, 140, 20), 0.8));
            // Colours alternate between odd and even stars, and each star also spins with phase.
            p.setBrush(i % 2 ? QColor(255, 215, 70) : QColor(255, 150, 200));
            p.drawPath(star(spots[i], 4.2 * tw * k, 0.45, 5, phase + i));
        }
        break;
    }
    case Prop::Hearts: {
        for (int i = 0; i < 2; ++i) {
            // A sawtooth from 0 to 1 that repeats every 1.25 units of phase: a heart rises 10
            // units and then starts again. The two hearts are half a cycle apart.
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
            // fmod(phase * 1.5, 3) sweeps from 0 to 3. Dot 0 is always lit, and dots 1 and 2 light
            // once it passes 1 and 2; unlit dots show at 0.35 alpha. Example: 1.4 lights dots 0
            // and 1.
            const double on = std::fmod(phase * 1.5, 3.0) >= i ? 1.0 : 0.35;
            p.setPen(pen(ink, 0.8));
            p.setBrush(QColor(255, 255, 255, int(255 * on)));
            // The dots grow and climb up to the right, away from the head.
            p.drawEllipse(start + QPointF(3 + i * 4, -3 - i * 4), 1.3 + i * 0.7, 1.3 + i * 0.7);
        }
        break;
    }
    case Prop::Notes: {
        for (int i = 0; i < 2; ++i) {
            const double rise = std::fmod(phase * 0.7 + i * 0.5, 1.0);
            // Two notes rise 12 units per cycle, half a cycle apart, like the hearts.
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
        // The point just left of the head's edge. The arcs span 135° to 225°, the side facing away
        // from the head; radius 3 + 3i plus a part that grows from 0 to 3 and then snaps back.
        // With rings 3 apart, the waves appear to spread outward without end.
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
        // The tear falls 7 units below the eye anchor each cycle, then starts over.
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
        // The open book is held at chest height, centred on the figure.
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
        // A sheet to the right of the chest. The first two lines are full, and the third grows
        // from 0 to 14 units as `written` cycles.
        paper.addRect(QRectF(a.chest.x() - 4, a.chest.y() + 2, 18, 13));
        fill(p, paper, QColor(255, 253, 245), ink, 0.8);
        p.setPen(pen(QColor(150, 150, 200), 0.6));
        const double written = std::fmod(phase * 0.6, 1.0);
        for (int l = 0; l < 3; ++l)
            p.drawLine(QPointF(a.chest.x() - 2, a.chest.y() + 5.5 + l * 3),
                       QPointF(a.chest.x() - 2 + 14 * (l == 2 ? written : 1.0), a.chest.y() + 5.5 + l * 3));
        // The pencil starts at the right hand, tilted 35°; this transform stays until the restore
        // at the end.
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
        // The lens sits above and to the right of the right hand, with the handle running from the
        // hand to the rim.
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
    // Undoes the prop's opacity and its grow or pencil transform.
    p.restore();
}

} // namespace

// A colour string that parses as a colour wins; otherwise each figure has its own default, and any
// other figure name gets the parrot's, as drawFigure draws the parrot for such names.
QColor figureColour(const QString& figure, const QString& colour)
{
    const QColor c = QColor::fromString(colour);
    if (c.isValid())
        return c;
    if (figure == QLatin1String("wizard"))
        return QColor(47, 125, 91);
    if (figure == QLatin1String("robot"))
        return QColor(232, 122, 47);
    if (figure == QLatin1String("genie"))
        return QColor(142, 92, 201);
    return QColor(47, 143, 216);
}

void drawFigure(QPainter& p, const QString& figure, const QColor& main, const QRectF& box, const Pose& s, Prop prop,
                double phase, bool shadow)
{
    // The shades are built once per drawing and passed to the figure function.
    Colours c;
    c.main = main;
    c.dark = main.darker(135);
    c.light = main.lighter(140);
    // darker(300) divides the HSV value by three, which gives a deep outline in the main colour's
    // hue.
    c.line = main.darker(300);
    if (c.line.value() > 90)
        c.line = QColor(45, 45, 60);

    // The figure fills most of its box; the rest is room for raised arms, hops
    // and the props.
    const double unit = std::min(box.width(), box.height()) / 100.0 * kFigureFill;
    // Qt applies these steps to figure coordinates from the last one back. Scale and stretch, lean
    // and bob all act about the foot point (50,99), so the feet stay where they are while the
    // figure squashes or leans. The box transform then scales the 100-unit box by `unit`, centres
    // it across `box` and stands it on the box's bottom.
    p.save();
    p.translate(box.center().x() - 50 * unit, box.bottom() - 100 * unit);
    p.scale(unit, unit);
    p.translate(50, 99 - s.bob);
    p.rotate(s.lean);
    p.scale(s.scale, s.scale * s.stretch);
    p.translate(-50, -99);
    // The alpha covers the shadow, the figure and its prop.
    p.setOpacity(std::clamp(s.alpha, 0.0, 1.0));
    if (shadow) {
        // a soft shadow on the ground
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 40));
        // Adding bob here cancels the bob of the translate above, so the shadow stays on the
        // ground while the figure hops.
        p.drawEllipse(QPointF(50, 97.5 + s.bob), 22, 2.6);
    }

    // Filled by the figure function, then read by drawProp, which draws in the same transform and
    // on top of the figure.
    Anchors a;
    // Figure names are compared exactly; an unknown name draws the parrot.
    if (figure == QLatin1String("wizard"))
        drawWizard(p, s, c, phase, a);
    else if (figure == QLatin1String("robot"))
        drawRobot(p, s, c, phase, a);
    else if (figure == QLatin1String("genie"))
        drawGenie(p, s, c, phase, a);
    else
        drawParrot(p, s, c, phase, a);
    drawProp(p, prop, s.prop, a, phase);
    p.restore();
}

// ---- balloons

namespace {

// The tail's base is kept 14 units inside the balloon's sides, clear of the corners with radius 9,
// while its tip reaches `tip` exactly. The base starts 1 unit inside the top edge (balloon below
// the character) or the bottom edge, so the union overlaps and leaves no seam.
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
    // United into one path, so the stroke outlines balloon and tail as a single shape.
    return body.united(tail);
}

QPainterPath thoughtBalloon(const QRectF& r)
{
    // round puffs along the edge of an inner box
    const double bump = 11;
    // Inset by a puff radius, so puffs centred on the inner box's edges reach the edges of r.
    const QRectF inner = r.adjusted(bump, bump, -bump, -bump);
    QPainterPath cloud;
    // A core half a puff larger than the inner box fills the middle, so no holes open between the
    // puffs.
    cloud.addRect(inner.adjusted(-bump * 0.5, -bump * 0.5, bump * 0.5, bump * 0.5));
    // Puffs are spaced about 1.5 radii apart, with at least one interval. Example: an inner width
    // of 100 gives lround(6.06) = 6 intervals, so 7 puffs along the top and 7 along the bottom.
    const int nx = std::max(1, int(std::lround(inner.width() / (bump * 1.5))));
    const int ny = std::max(1, int(std::lround(inner.height() / (bump * 1.5))));
    for (int i = 0; i <= nx; ++i) {
        const double x = inner.left() + inner.width() * i / nx;
        cloud = cloud.united(ellipse(QPointF(x, inner.top()), bump, bump));
        cloud = cloud.united(ellipse(QPointF(x, inner.bottom()), bump, bump));
    }
    // The side puffs skip j = 0 and j = ny, because the loop above already put puffs on the
    // corners.
    for (int j = 1; j < ny; ++j) {
        const double y = inner.top() + inner.height() * j / ny;
        cloud = cloud.united(ellipse(QPointF(inner.left(), y), bump, bump));
        cloud = cloud.united(ellipse(QPointF(inner.right(), y), bump, bump));
    }
    // simplified merges the overlapping pieces, so the pen strokes only the cloud's outer edge.
    return cloud.simplified();
}

} // namespace

// The same pen and brush as the thought balloon.
void drawSpeechBalloon(QPainter& p, const QRectF& r, QPointF tip, bool below)
{
    p.setPen(pen(kBalloonEdge, 1.3));
    p.setBrush(kBalloonPaper);
    p.drawPath(speechBalloon(r, tip, below));
}

void drawThoughtBalloon(QPainter& p, const QRectF& r, QPointF head, bool below)
{
    p.setPen(pen(kBalloonEdge, 1.3));
    p.setBrush(kBalloonPaper);
    p.drawPath(thoughtBalloon(r));
    // little bubbles down to the head
    const QPointF from(std::clamp<double>(head.x() - 18, r.left() + 20, r.right() - 20), below ? r.top() : r.bottom());
    const QPointF to(head.x() - 5, head.y());
    for (int i = 0; i < 3; ++i) {
        const double t = 0.25 + i * 0.3;
        const double rad = 4.5 - i * 1.3;
        p.drawEllipse(from + (to - from) * t, rad, rad);
    }
}

} // namespace ql
