/*
 * Each icon starts from the same transparent 16 by 16 pixmap and is painted on every call, which
 * returns a fresh QIcon. Nothing is cached between calls. Coordinates are in pixels of that
 * pixmap.
 */
#include "ui/Icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace icons {

namespace {

QPixmap blank()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

} // namespace

QIcon magnifier()
{
    QPixmap pixmap = blank();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Handle first, so the lens rim covers its end.
    painter.setPen(QPen(QColor(90, 60, 30), 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(10.0, 10.0), QPointF(14.5, 14.5));
    painter.setPen(QPen(QColor(40, 40, 40), 1.6));
    painter.setBrush(QColor(200, 228, 250));
    // The lens is centred at 6.5,6.5 with radius 5, so it spans 1.5 to 11.5 and its rim covers the
    // handle's start at 10,10.
    painter.drawEllipse(QPointF(6.5, 6.5), 5.0, 5.0);
    painter.setPen(QPen(Qt::white, 1.2, Qt::SolidLine, Qt::RoundCap));
    // Angles are in sixteenths of a degree. The highlight runs counter-clockwise from 100 to 170
    // degrees, in the lens's upper left.
    painter.drawArc(QRectF(3.5, 3.5, 6.0, 6.0), 100 * 16, 70 * 16);
    return QIcon(pixmap);
}

QIcon document()
{
    QPixmap pixmap = blank();
    QPainter painter(&pixmap);
    // The sheet with its top-right corner folded.
    QPainterPath sheet;
    sheet.moveTo(2.5, 0.5);
    sheet.lineTo(10.5, 0.5);
    sheet.lineTo(13.5, 3.5);
    sheet.lineTo(13.5, 15.5);
    sheet.lineTo(2.5, 15.5);
    sheet.closeSubpath();
    painter.setPen(QPen(QColor(70, 70, 70), 1));
    painter.setBrush(Qt::white);
    painter.drawPath(sheet);
    // These two strokes from the cut corner draw the folded flap's edges over the filled sheet.
    painter.drawLine(QPointF(10.5, 0.5), QPointF(10.5, 3.5));
    painter.drawLine(QPointF(10.5, 3.5), QPointF(13.5, 3.5));
    painter.setPen(QPen(QColor(60, 90, 160), 1));
    for (int y = 6; y <= 13; y += 2)
        painter.drawLine(4, y, y == 13 ? 8 : 11, y);
    return QIcon(pixmap);
}

} // namespace icons
