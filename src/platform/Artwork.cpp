/*
 * Draws the program's pictures into transparent pixmaps with QPainter. The logo is drawn in a
 * 100-unit square that is scaled to the requested size. The banner is drawn twice to give its text
 * a shadow.
 */
#include "platform/Artwork.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace ql {

QPixmap quilloryLogo(int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // With size 64, s is 0.64, so the front card's right edge at 86 lands near 55 pixels.
    const qreal s = size / 100.0;
    p.scale(s, s);

    // Back card, tilted.
    p.save();
    // Rotates the back card about its own centre; save and restore keep the tilt off the later
    // shapes.
    p.translate(50, 55);
    p.rotate(-12);
    p.setPen(QPen(QColor(90, 70, 40), 1.5));
    p.setBrush(QColor(255, 236, 160));
    p.drawRoundedRect(QRectF(-34, -22, 68, 44), 5, 5);
    p.restore();
    // Front card.
    p.setPen(QPen(QColor(40, 60, 110), 1.5));
    p.setBrush(QColor(250, 250, 245));
    p.drawRoundedRect(QRectF(18, 42, 68, 44), 5, 5);
    p.setPen(QPen(QColor(120, 140, 190), 1.2));
    // Three ruled lines, at y 56, 66 and 76, all inside the front card (42 to 86).
    for (int y = 56; y <= 76; y += 10)
        p.drawLine(QPointF(26, y), QPointF(78, y));
    // The quill.
    QPainterPath feather;
    // Two cubic curves go from the nib at (30,70) to the tip at (92,6) and back, which closes the
    // feather's shape.
    feather.moveTo(30, 70);
    feather.cubicTo(40, 40, 70, 12, 92, 6);
    feather.cubicTo(80, 26, 60, 50, 30, 70);
    QLinearGradient g(30, 70, 92, 6);
    g.setColorAt(0, QColor(34, 34, 125));
    g.setColorAt(1, QColor(110, 150, 230));
    p.setPen(QPen(QColor(20, 20, 80), 1.2));
    p.setBrush(g);
    p.drawPath(feather);
    p.setPen(QPen(QColor(20, 20, 80), 1.6));
    p.drawLine(QPointF(30, 70), QPointF(24, 80));
    return pm;
}

QPixmap titleBanner(const QString& title, int width, int height)
{
    QPixmap pm(width, height);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont f(QStringLiteral("DejaVu Serif"));
    // The text is 60% of the height in integer pixels, so a height of 50 gives 30.
    f.setPixelSize(height * 6 / 10);
    f.setBold(true);
    f.setItalic(true);
    p.setFont(f);
    p.setPen(QColor(200, 200, 220));
    // The light copy, offset by 2 pixels, must come first so that the dark text covers it.
    p.drawText(QRect(2, 2, width, height), Qt::AlignCenter, title);
    p.setPen(QColor(34, 34, 125));
    p.drawText(QRect(0, 0, width, height), Qt::AlignCenter, title);
    return pm;
}

} // namespace ql
