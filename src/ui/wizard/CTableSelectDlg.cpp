/*
 * Shows the caller's table names in a single-choice list with one OK button and reports the chosen
 * position through m_Selected. The constructor builds the controls once. DoModal refills the list
 * from m_TableNames on each call, and OnOK or reject then end the modal loop.
 */
#include "ui/wizard/CTableSelectDlg.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>

#include "platform/IMessageBox.h"
#include "ui/wizard/ListDialogLayout.h"

CTableSelectDlg::CTableSelectDlg(QWidget* parent) : QDialog(parent)
{
  setWindowTitle(QStringLiteral("Select Table"));
  m_pTables = new QListWidget(this);
  m_pTables->setObjectName(QStringLiteral("Tables"));
  m_pOk = new QPushButton(QStringLiteral("OK"), this);
  m_pOk->setDefault(true);
  connect(m_pOk, &QPushButton::clicked, this, &CTableSelectDlg::OnOK);
  LayOutListDialog(
      *this, new QLabel(QStringLiteral("Select the specific table or query from within the current database."), this),
      m_pTables, {m_pOk});
}

int CTableSelectDlg::DoModal()
{
  // In the caller's order, never sorted: a position is the caller's index.
  const int count = std::clamp(m_TableCount, 0, std::min(MAX_TABLES, static_cast<int>(m_TableNames.size())));
  m_pTables->clear();
  for (int i = 0; i < count; ++i)
    m_pTables->addItem(QString::fromStdString(m_TableNames[static_cast<std::size_t>(i)]));
  if (count > 0)
    m_pTables->setCurrentRow(0);
  m_pTables->setFocus();
  return exec();
}

void CTableSelectDlg::OnOK()
{
  const QList<QListWidgetItem*> selected = m_pTables->selectedItems();
  m_Selected = selected.isEmpty() ? -1 : m_pTables->row(selected.front());
  done(IDOK);
}

void CTableSelectDlg::reject() { done(IDCANCEL); }
