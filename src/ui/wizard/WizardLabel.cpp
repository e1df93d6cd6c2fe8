/*
 * Makes a wrapping plain-text label for a wizard page, owned by the given parent.
 */
#include "ui/wizard/WizardLabel.h"

#include <QLabel>

QLabel* WizardLabel(const char* text, QWidget* parent)
{
  auto* pLabel = new QLabel(QString::fromUtf8(text), parent);
  pLabel->setTextFormat(Qt::PlainText);
  pLabel->setWordWrap(true);
  return pLabel;
}
