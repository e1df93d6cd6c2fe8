/*
 * Builds a QFont from the stored description. A height or weight of zero or less leaves Qt's
 * default.
 */
#include "ui/NormalFont.h"

#include "settings/CProgramValues.h"

QFont ToQFont(const CFontSpec& description)
{
  QFont font(QString::fromStdString(description.m_FaceName));
  font.setStyleHint(QFont::SansSerif);
  if (description.m_Height > 0)
    font.setPixelSize(description.m_Height * 5 / 6 + 1);
  // Windows weights run from 100 to 900, as Qt's do.
  if (description.m_Weight > 0)
    font.setWeight(static_cast<QFont::Weight>(description.m_Weight));
  return font;
}
