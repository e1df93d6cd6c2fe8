#include "ui/wizard/CDataSourceSelectDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

CDataSourceSelectDlg::CDataSourceSelectDlg(const std::vector<std::string>& dataSources, QWidget* parent)
    : QDialog(parent)
{
  setWindowTitle(QStringLiteral("Select Data Source"));
  m_pSources = new QListWidget(this);
  m_pSources->setObjectName(QStringLiteral("Sources"));
  m_pSources->setSelectionMode(QAbstractItemView::SingleSelection);
  m_pSources->setMinimumSize(260, 150);
  for (const std::string& name : dataSources)
    m_pSources->addItem(QString::fromStdString(name));
  if (m_pSources->count() > 0)
    m_pSources->setCurrentRow(0);
  auto* pText =
      new QLabel(QStringLiteral("Select the ODBC &data source that holds your mailing list."), this);
  pText->setWordWrap(true);
  pText->setBuddy(m_pSources);
  m_pOk = new QPushButton(QStringLiteral("OK"), this);
  m_pOk->setDefault(true);
  m_pCancel = new QPushButton(QStringLiteral("Cancel"), this);
  connect(m_pOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(m_pCancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* pLeft = new QVBoxLayout;
  pLeft->addWidget(pText);
  pLeft->addWidget(m_pSources, 1);
  auto* pRight = new QVBoxLayout;
  pRight->addWidget(m_pOk);
  pRight->addWidget(m_pCancel);
  pRight->addStretch(1);
  auto* pLayout = new QHBoxLayout(this);
  pLayout->addLayout(pLeft, 1);
  pLayout->addLayout(pRight);
  setTabOrder(m_pSources, m_pOk);
  setTabOrder(m_pOk, m_pCancel);
  m_pSources->setFocus();
}

std::string CDataSourceSelectDlg::DoModal()
{
  if (exec() != QDialog::Accepted)
    return {};
  const QList<QListWidgetItem*> selected = m_pSources->selectedItems();
  return selected.isEmpty() ? std::string() : selected.front()->text().toStdString();
}
