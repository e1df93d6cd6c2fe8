#pragma once

#include <QAbstractSpinBox>

// A field with up and down arrows whose text is free: the user may type anything
// (it is kept as typed), while the arrows and the arrow keys step the number at the
// start of the text, or 0 when there is none, within a range.
class CTextSpinBox : public QAbstractSpinBox
{
  Q_OBJECT

public:
  CTextSpinBox(int minimum, int maximum, QWidget* parent = nullptr);

  void SetText(const QString& text);
  void stepBy(int steps) override;
  QSize sizeHint() const override;

protected:
  StepEnabled stepEnabled() const override;
  QValidator::State validate(QString& input, int& pos) const override;
  void fixup(QString& input) const override;

private:
  int LeadingNumber() const;

  int m_Minimum;
  int m_Maximum;
};
