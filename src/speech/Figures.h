#pragma once
// Drawing the characters with QPainter: the four figures (parrot, wizard, robot,
// genie) in any pose, the props of their animations, and their balloons.
#include "speech/Placement.h"
#include "speech/Poses.h"

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;

namespace ql {

// The main colour of a figure: `colour` (#rrggbb) when it is one, otherwise the
// figure's own.
QColor figureColour(const QString& figure, const QString& colour);

// Draws `figure` ("parrot", "wizard", "robot" or "genie"; anything else is the
// parrot) in pose `s`, standing on the bottom of `box` in its middle, with as much
// of `prop` as the pose shows. `phase` (seconds) drives wings, smoke and props;
// `shadow` adds a soft shadow on the ground.
void drawFigure(QPainter& p, const QString& figure, const QColor& main, const QRectF& box, const Pose& s, Prop prop,
                double phase, bool shadow);

// A speech balloon in `r` with its tail out to `tip`: from the balloon's bottom,
// or from its top when the balloon is `below` the figure.
void drawSpeechBalloon(QPainter& p, const QRectF& r, QPointF tip, bool below);
// A thought cloud in `r` with little bubbles out to `head`.
void drawThoughtBalloon(QPainter& p, const QRectF& r, QPointF head, bool below);

} // namespace ql
