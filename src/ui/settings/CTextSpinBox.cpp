/*
 * Gives a spin box whose text is never checked or corrected: validate accepts any input and fixup
 * does nothing, so typed text stays as typed. The arrows' enabled state and stepBy both read the
 * number at the start of the text through LeadingNumber. stepBy then replaces the whole text with
 * the new number, clamped to the range.
 */
#include "ui/settings/CTextSpinBox.h"

#include <QLineEdit>
#include <algorithm>

CTextSpinBox::CTextSpinBox(int minimum, int maximum, QWidget* parent)
    : QAbstractSpinBox(parent), m_Minimum(minimum), m_Maximum(maximum)
{
  setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
  setKeyboardTracking(true);
}

void CTextSpinBox::SetText(const QString& text) { lineEdit()->setText(text); }

int CTextSpinBox::LeadingNumber() const
{
  const QString text = lineEdit()->text().trimmed();
  qsizetype end = 0;
  // Only ASCII digits count, since isDigit also accepts digits of other scripts. At most 9 are
  // read, so toInt stays within int. "12ab" gives 12, and "abc" or "" gives 0.
  while (end < text.size() && text[end].isDigit() && text[end].unicode() < 128 && end < 9)
    ++end;
  return end == 0 ? 0 : text.left(end).toInt();
}

void CTextSpinBox::stepBy(int steps)
{
  // Example: text "7 days", range 1 to 10, steps 5: clamp(12, 1, 10) gives 10, and " days" is
  // dropped.
  const int value = std::clamp(LeadingNumber() + steps, m_Minimum, m_Maximum);
  lineEdit()->setText(QString::number(value));
  lineEdit()->selectAll();
}

QAbstractSpinBox::StepEnabled CTextSpinBox::stepEnabled() const
{
  const int value = LeadingNumber();
  StepEnabled enabled = StepNone;
  if (value < m_Maximum)
    enabled |= StepUpEnabled;
  if (value > m_Minimum)
    enabled |= StepDownEnabled;
  return enabled;
}

QValidator::State CTextSpinBox::validate(QString&, int&) const { return QValidator::Acceptable; }

void CTextSpinBox::fixup(QString&) const {}

QSize CTextSpinBox::sizeHint() const
{
  // Room for the widest number of the range and the arrows.
  QSize hint = QAbstractSpinBox::sizeHint();
  // For maximum 100 this is three digits plus two, so the hint is at least the width of "00000"
  // plus 32 pixels.
  const int digits = QString::number(m_Maximum).size() + 2;
  hint.setWidth(std::max(hint.width(), fontMetrics().horizontalAdvance(QString(digits, QChar('0'))) + 32));
  return hint;
}
