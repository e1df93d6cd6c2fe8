#include "ui/sentitems/StatusImages.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// Drawn in the program's plain style: one round-capped stroke on a clear ground, at
// the list's size and at twice that size for high-density screens.
template <typename Draw>
QIcon DrawImage(Draw draw)
{
  QIcon icon;
  for (const int scale : {1, 2}) {
    QPixmap pixmap(STATUS_IMAGE_SIZE * scale);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    draw(painter);
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

QPen Stroke(const QColor& color) { return QPen(color, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

}  // namespace

QIcon SentImage()
{
  return DrawImage([](QPainter& painter) {
    QPainterPath tick;
    tick.moveTo(3.0, 8.0);
    tick.lineTo(6.5, 11.5);
    tick.lineTo(13.0, 3.5);
    painter.setPen(Stroke(QColor(0x2E, 0x8B, 0x3A)));
    painter.drawPath(tick);
  });
}

QIcon NotSentImage()
{
  return DrawImage([](QPainter& painter) {
    painter.setPen(Stroke(QColor(0xC6, 0x28, 0x28)));
    painter.drawLine(QPointF(4.0, 3.5), QPointF(12.0, 11.5));
    painter.drawLine(QPointF(12.0, 3.5), QPointF(4.0, 11.5));
  });
}
