/*
 * Paints the four row pictures once, at construction, into transparent pixmaps of WIDTH by HEIGHT
 * logical pixels at the given device pixel ratio, and wraps each in an icon. IndexFor maps a
 * record's selection and result to one of them. All drawing uses logical coordinates, so the same
 * shapes come out at any ratio.
 */
#include "ui/mailinglist/CRowImages.h"

#include <QPainter>
#include <QPainterPath>

#include "project/SendResult.h"

namespace {

const QColor OUTLINE(0x4a, 0x55, 0x63);
const QColor PAPER(0xff, 0xfd, 0xf4);
const QColor SENT_GREEN(0x1f, 0x9d, 0x3a);
const QColor FAILED_RED(0xd3, 0x2f, 0x2f);

QPixmap EmptyImage(qreal ratio)
{
  // At ratio 2 the pixmap is 32 by 30 device pixels; setDevicePixelRatio makes painters and
  // layouts still treat it as 16 by 15.
  QPixmap image(qRound(CRowImages::WIDTH * ratio), qRound(CRowImages::HEIGHT * ratio));
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::transparent);
  return image;
}

// A letter seen from the front: the body and the fold lines of its flap.
void DrawEnvelope(QPainter& painter)
{
  // The half-pixel offsets put the 1-pixel outline on pixel centres, so it stays sharp at ratio 1.
  const QRectF body(1.5, 3.5, 13, 9);
  painter.setPen(QPen(OUTLINE, 1.0));
  painter.setBrush(PAPER);
  painter.drawRect(body);
  QPainterPath flap;
  flap.moveTo(body.topLeft());
  flap.lineTo(body.center().x(), body.top() + 5);
  flap.lineTo(body.topRight());
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(flap);
}

// A round badge at the lower right, over the envelope, that carries the result.
void DrawBadge(QPainter& painter, const QColor& colour)
{
  painter.setPen(QPen(Qt::white, 1.0));
  painter.setBrush(colour);
  // Centred at (11.5, 10.5) with radius 4, the badge spans x 7.5 to 15.5 and y 6.5 to 14.5, inside
  // the 16 by 15 picture.
  painter.drawEllipse(QPointF(11.5, 10.5), 4.0, 4.0);
}

void DrawTick(QPainter& painter)
{
  DrawBadge(painter, SENT_GREEN);
  painter.setPen(QPen(Qt::white, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  QPainterPath tick;
  tick.moveTo(9.6, 10.6);
  tick.lineTo(11.0, 12.0);
  tick.lineTo(13.6, 9.0);
  painter.drawPath(tick);
}

void DrawCross(QPainter& painter)
{
  DrawBadge(painter, FAILED_RED);
  painter.setPen(QPen(Qt::white, 1.5, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(QPointF(10.0, 9.0), QPointF(13.0, 12.0));
  painter.drawLine(QPointF(13.0, 9.0), QPointF(10.0, 12.0));
}

}  // namespace

CRowImages::CRowImages(qreal devicePixelRatio)
{
  for (int index = 0; index < RI_COUNT; ++index) {
    QPixmap image = EmptyImage(devicePixelRatio);
    // The not-selected picture stays fully transparent, so the row keeps the picture's space but
    // shows nothing there.
    if (index != RI_NOT_SELECTED) {
      QPainter painter(&image);
      painter.setRenderHint(QPainter::Antialiasing);
      DrawEnvelope(painter);
      if (index == RI_SENT)
        DrawTick(painter);
      else if (index == RI_FAILED)
        DrawCross(painter);
    }
    m_Images[static_cast<std::size_t>(index)] = image;
    QIcon& icon = m_Icons[static_cast<std::size_t>(index)];
    icon.addPixmap(image, QIcon::Normal);
    icon.addPixmap(image, QIcon::Selected);
  }
}

int CRowImages::IndexFor(int selected, int result)
{
  // Selection comes before result: an unselected record shows nothing even with a result, e.g. (0,
  // SR_SENT) gives RI_NOT_SELECTED.
  if (selected == 0)
    return RI_NOT_SELECTED;
  if (result == SR_NONE)
    return RI_SELECTED;
  return result == SR_SENT ? RI_SENT : RI_FAILED;
}
