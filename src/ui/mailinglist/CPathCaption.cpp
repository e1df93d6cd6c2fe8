/*
 * Keeps the full path and sets the label's text to ElidePath's fit for the current width, redoing
 * it on every SetPath and every resize, while the full path stays the tool tip. The size hints ask
 * for the whole path's width but allow zero, so a layout may squeeze the caption.
 */
#include "ui/mailinglist/CPathCaption.h"

#include <algorithm>

#include "ui/mailinglist/PathElision.h"

CPathCaption::CPathCaption(QWidget* pParent) : QLabel(pParent)
{
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  setTextFormat(Qt::PlainText);
  setIndent(4);
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void CPathCaption::SetPath(const QString& path)
{
  m_Path = path;
  setToolTip(path);
  ShowPath();
}

QSize CPathCaption::minimumSizeHint() const { return QSize(0, QLabel::minimumSizeHint().height()); }

QSize CPathCaption::sizeHint() const
{
  const int frame = 2 * frameWidth() + 2 * margin() + indent();
  return QSize(fontMetrics().horizontalAdvance(m_Path) + frame, QLabel::sizeHint().height());
}

void CPathCaption::resizeEvent(QResizeEvent* pEvent)
{
  QLabel::resizeEvent(pEvent);
  ShowPath();
}

void CPathCaption::ShowPath()
{
  // A label narrower than its margins and indent would give a negative room; it is clamped to 0.
  const int room = contentsRect().width() - 2 * margin() - indent();
  setText(ElidePath(m_Path, fontMetrics(), std::max(room, 0)));
}
