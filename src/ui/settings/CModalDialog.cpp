/*
 * Base of the settings dialogs: a titled modal window with only a title and a close box, OK and
 * Cancel buttons, and a Tab order that also picks the first focus. OK closes only when the
 * subclass's OnOK agrees. SetTabOrder must come after AddButtons when the buttons are in the list.
 */
#include "ui/settings/CModalDialog.h"

#include <QBoxLayout>
#include <QFontMetrics>
#include <QPushButton>

#include "platform/IMessageBox.h"

CModalDialog::CModalDialog(const QString& caption, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
  setWindowTitle(caption);
  setModal(true);
}

// Accepted maps to IDOK; any other result (reject from Cancel, Esc or the close box) maps to
// IDCANCEL.
int CModalDialog::DoModal() { return exec() == QDialog::Accepted ? IDOK : IDCANCEL; }

void CModalDialog::AddButtons(QBoxLayout* layout, const QString& okText, const QString& cancelText)
{
  m_pOkButton = new QPushButton(okText, this);
  m_pOkButton->setObjectName("ok");
  m_pOkButton->setDefault(true);
  m_pCancelButton = new QPushButton(cancelText, this);
  m_pCancelButton->setObjectName("cancel");
  // The order stays OK, Cancel whatever the desktop's button order is.
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  row->addWidget(m_pOkButton);
  row->addWidget(m_pCancelButton);
  layout->addLayout(row);
  // accept runs only when OnOK returns true; on false the dialog stays open.
  connect(m_pOkButton, &QPushButton::clicked, this, [this] {
    if (OnOK())
      accept();
  });
  connect(m_pCancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void CModalDialog::SetTabOrder(std::initializer_list<QWidget*> widgets)
{
  // The list is kept for showEvent; Tab is chained pair by pair, so each widget leads to the next
  // one.
  m_TabOrder = widgets;
  QWidget* previous = nullptr;
  for (QWidget* widget : widgets) {
    if (previous != nullptr)
      QWidget::setTabOrder(previous, widget);
    previous = widget;
  }
}

void CModalDialog::showEvent(QShowEvent* event)
{
  QDialog::showEvent(event);
  // If no listed widget is enabled, the focus stays where Qt put it.
  for (QWidget* widget : m_TabOrder) {
    if (widget->isEnabled()) {
      widget->setFocus(Qt::TabFocusReason);
      break;
    }
  }
}

int CModalDialog::CharsWide(const QWidget* widget, int chars)
{
  // For example, 20 characters at an average width of 7 pixels give 140.
  return QFontMetrics(widget->font()).averageCharWidth() * chars;
}
