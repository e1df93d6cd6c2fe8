/*
 * Lists the given ODBC data source names and returns the one chosen, using the shared list-dialog
 * layout. DoModal runs the dialog with exec and reads the selection only after OK.
 */
#include "ui/wizard/CDataSourceSelectDlg.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "ui/wizard/ListDialogLayout.h"

CDataSourceSelectDlg::CDataSourceSelectDlg(const std::vector<std::string>& dataSources, QWidget* parent)
    : QDialog(parent)
{
  setWindowTitle(QStringLiteral("Select Data Source"));
  m_pSources = new QListWidget(this);
  m_pSources->setObjectName(QStringLiteral("Sources"));
  for (const std::string& name : dataSources)
    m_pSources->addItem(QString::fromStdString(name));
  // The first source starts selected, so OK alone picks it. An empty list leaves nothing selected.
  if (m_pSources->count() > 0)
    m_pSources->setCurrentRow(0);
  m_pOk = new QPushButton(QStringLiteral("OK"), this);
  m_pOk->setDefault(true);
  m_pCancel = new QPushButton(QStringLiteral("Cancel"), this);
  connect(m_pOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(m_pCancel, &QPushButton::clicked, this, &QDialog::reject);
  LayOutListDialog(*this,
                   new QLabel(QStringLiteral("Select the ODBC &data source that holds your mailing list."), this),
                   m_pSources, {m_pOk, m_pCancel});
  // Focus starts in the list, so the arrow keys move through the sources at once.
  m_pSources->setFocus();
}

std::string CDataSourceSelectDlg::DoModal()
{
  if (exec() != QDialog::Accepted)
    return {};
  const QList<QListWidgetItem*> selected = m_pSources->selectedItems();
  // No selection, as with an empty list, gives "", the same result as Cancel.
  return selected.isEmpty() ? std::string() : selected.front()->text().toStdString();
}
