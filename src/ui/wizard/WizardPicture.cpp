#include "ui/wizard/WizardPicture.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int WIDTH = 150;
constexpr int HEIGHT = 185;

// One small palette for all four pictures: a pale backdrop, dark outlines, white
// paper, one warm accent and one cool fill.
const QColor BACKDROP(0xdd, 0xe6, 0xf0);
const QColor BACKDROP_BAND(0xc8, 0xd6, 0xe6);
const QColor INK(0x2b, 0x3a, 0x55);
const QColor PAPER(0xff, 0xff, 0xff);
const QColor ACCENT(0xe0, 0x8a, 0x1e);
const QColor COOL(0x7f, 0xa7, 0xd0);
const QColor FAINT(0xb5, 0xc3, 0xd3);

QPen Outline(qreal width = 2.0) { return QPen(INK, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

void DrawBackdrop(QPainter& p)
{
  p.fillRect(0, 0, WIDTH, HEIGHT, BACKDROP);
  // A quiet band at the foot ties the four pictures together.
  p.fillRect(0, HEIGHT - 34, WIDTH, 34, BACKDROP_BAND);
  p.setPen(QPen(INK, 1));
  p.drawLine(0, HEIGHT - 34, WIDTH, HEIGHT - 34);
}

// A sheet of paper with a folded corner.
void DrawSheet(QPainter& p, const QRectF& r)
{
  const qreal fold = 14;
  QPainterPath sheet;
  sheet.moveTo(r.topLeft());
  sheet.lineTo(r.right() - fold, r.top());
  sheet.lineTo(r.right(), r.top() + fold);
  sheet.lineTo(r.bottomRight());
  sheet.lineTo(r.bottomLeft());
  sheet.closeSubpath();
  p.setPen(Outline());
  p.setBrush(PAPER);
  p.drawPath(sheet);
  QPainterPath corner;
  corner.moveTo(r.right() - fold, r.top());
  corner.lineTo(r.right() - fold, r.top() + fold);
  corner.lineTo(r.right(), r.top() + fold);
  p.setBrush(FAINT);
  p.drawPath(corner);
}

// Lines of text on a sheet; every third one shorter, as a paragraph ends.
void DrawTextLines(QPainter& p, qreal left, qreal top, qreal width, int count, const QColor& color = FAINT)
{
  p.setPen(QPen(color, 3, Qt::SolidLine, Qt::RoundCap));
  for (int i = 0; i < count; ++i) {
    const qreal y = top + i * 10;
    p.drawLine(QPointF(left, y), QPointF(left + (i % 3 == 2 ? width * 0.6 : width), y));
  }
}

void DrawEnvelope(QPainter& p, const QRectF& r)
{
  p.setPen(Outline());
  p.setBrush(PAPER);
  p.drawRect(r);
  QPainterPath flap;
  flap.moveTo(r.topLeft());
  flap.lineTo(r.center().x(), r.top() + r.height() * 0.55);
  flap.lineTo(r.topRight());
  p.setBrush(Qt::NoBrush);
  p.drawPath(flap);
}

void DrawBadge(QPainter& p, const QPointF& center, qreal radius)
{
  p.setPen(Outline());
  p.setBrush(ACCENT);
  p.drawEllipse(center, radius, radius);
}

// Message format: a plain letter and an HTML page beside it.
void DrawFormat(QPainter& p)
{
  DrawSheet(p, QRectF(14, 22, 74, 96));
  DrawTextLines(p, 24, 44, 52, 7);
  DrawSheet(p, QRectF(60, 48, 76, 98));
  p.setPen(Outline());
  p.setBrush(COOL);
  p.drawRect(QRectF(70, 62, 54, 20));
  DrawTextLines(p, 70, 94, 54, 4);
  // The tag brackets of an HTML page.
  p.setPen(QPen(ACCENT, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPolyline(QPolygonF({QPointF(80, 125), QPointF(72, 133), QPointF(80, 141)}));
  p.drawPolyline(QPolygonF({QPointF(114, 125), QPointF(122, 133), QPointF(114, 141)}));
  p.drawLine(QPointF(102, 124), QPointF(92, 142));
}

// List source: a database drum and a table of rows.
void DrawList(QPainter& p)
{
  const QRectF drum(16, 26, 62, 86);
  const qreal cap = 14;
  p.setPen(Outline());
  p.setBrush(COOL);
  QPainterPath body;
  body.moveTo(drum.left(), drum.top() + cap / 2);
  body.lineTo(drum.left(), drum.bottom() - cap / 2);
  body.arcTo(QRectF(drum.left(), drum.bottom() - cap, drum.width(), cap), 180, 180);
  body.lineTo(drum.right(), drum.top() + cap / 2);
  p.drawPath(body);
  p.setBrush(Qt::NoBrush);
  for (int ring = 1; ring <= 2; ++ring) {
    const qreal y = drum.top() + ring * (drum.height() - cap) / 3;
    p.drawArc(QRectF(drum.left(), y, drum.width(), cap), 180 * 16, 180 * 16);
  }
  p.setBrush(PAPER);
  p.drawEllipse(QRectF(drum.left(), drum.top(), drum.width(), cap));

  const QRectF table(56, 74, 80, 72);
  p.setPen(Outline());
  p.setBrush(PAPER);
  p.drawRect(table);
  p.setBrush(ACCENT);
  p.drawRect(QRectF(table.left(), table.top(), table.width(), 14));
  p.setPen(QPen(INK, 1.5));
  for (int row = 1; row <= 3; ++row) {
    const qreal y = table.top() + 14 + row * 14.5;
    p.drawLine(QPointF(table.left(), y), QPointF(table.right(), y));
  }
  p.drawLine(QPointF(table.left() + 30, table.top()), QPointF(table.left() + 30, table.bottom()));
}

// E-mail field: a card of fields, one of them chosen, and the address sign.
void DrawField(QPainter& p)
{
  const QRectF card(18, 24, 100, 118);
  p.setPen(Outline());
  p.setBrush(PAPER);
  p.drawRoundedRect(card, 6, 6);
  for (int row = 0; row < 5; ++row) {
    const QRectF line(card.left() + 10, card.top() + 14 + row * 20, card.width() - 20, 12);
    if (row == 2) {
      p.setPen(Outline(1.5));
      p.setBrush(COOL);
      p.drawRect(line.adjusted(-4, -3, 4, 3));
    }
    DrawTextLines(p, line.left() + 2, line.center().y(), row == 2 ? 60 : 44 + (row % 2) * 14, 1,
                  row == 2 ? INK : FAINT);
  }
  DrawBadge(p, QPointF(112, 118), 22);
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(28);
  font.setBold(true);
  p.setFont(font);
  p.setPen(PAPER);
  p.drawText(QRectF(90, 96, 44, 44), Qt::AlignCenter, QStringLiteral("@"));
}

// Finish: the letter in its envelope, with a tick.
void DrawFinish(QPainter& p)
{
  DrawSheet(p, QRectF(34, 20, 70, 70));
  DrawTextLines(p, 44, 40, 44, 4);
  DrawEnvelope(p, QRectF(16, 62, 106, 70));
  DrawBadge(p, QPointF(112, 124), 22);
  p.setPen(QPen(PAPER, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPolyline(QPolygonF({QPointF(101, 124), QPointF(109, 133), QPointF(124, 114)}));
}

}  // namespace

QPixmap WizardPicture(int bitmapId)
{
  QPixmap picture(WIDTH, HEIGHT);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  DrawBackdrop(p);
  switch (bitmapId) {
  case IDB_WIZARD_FORMAT:
    DrawFormat(p);
    break;
  case IDB_WIZARD_LIST:
    DrawList(p);
    break;
  case IDB_WIZARD_FIELD:
    DrawField(p);
    break;
  default:
    DrawFinish(p);
    break;
  }
  return picture;
}
