#pragma once

#include <QDialog>
#include <string>
#include <vector>

class QListWidget;
class QPushButton;

// "Select Data Source": the ODBC data source that holds a new project's list.
class CDataSourceSelectDlg : public QDialog
{
  Q_OBJECT

public:
  CDataSourceSelectDlg(const std::vector<std::string>& dataSources, QWidget* parent = nullptr);

  // The chosen data source; "" when the user chose none or cancelled.
  std::string DoModal();

  QListWidget* Sources() const { return m_pSources; }
  QPushButton* OkButton() const { return m_pOk; }

private:
  QListWidget* m_pSources = nullptr;
  QPushButton* m_pOk = nullptr;
  QPushButton* m_pCancel = nullptr;
};
