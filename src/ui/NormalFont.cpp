#include "ui/NormalFont.h"

#include "app/CRavenqulApp.h"

QFont ToQFont(const CFontSpec& spec)
{
  QFont font(QString::fromStdString(spec.m_FaceName));
  font.setStyleHint(QFont::SansSerif);
  if (spec.m_Height > 0)
    font.setPixelSize(spec.m_Height * 5 / 6 + 1);
  // Windows weights run from 100 to 900, as Qt's do.
  if (spec.m_Weight > 0)
    font.setWeight(static_cast<QFont::Weight>(spec.m_Weight));
  return font;
}
