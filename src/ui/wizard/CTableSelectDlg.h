#pragma once

#include <QDialog>
#include <string>
#include <vector>

class QListWidget;
class QPushButton;

// "Select Table": one table or query of a database that offers several. The caller
// fills the names (and their statements, which the dialog does not use), presets
// m_Selected and reads m_Selected afterwards whatever DoModal returns: OK takes the
// selected position (-1 when none), Esc and the close box leave the preset.
class CTableSelectDlg : public QDialog
{
  Q_OBJECT

public:
  // At most this many tables and queries together.
  static constexpr int MAX_TABLES = 600;

  explicit CTableSelectDlg(QWidget* parent = nullptr);

  // IDOK or IDCANCEL.
  int DoModal();

  int m_Selected = -1;
  std::vector<std::string> m_TableNames;
  std::vector<std::string> m_TableSQL;
  int m_TableCount = 0;

  QListWidget* Tables() const { return m_pTables; }
  QPushButton* OkButton() const { return m_pOk; }

protected:
  void reject() override;

private:
  void OnOK();

  QListWidget* m_pTables = nullptr;
  QPushButton* m_pOk = nullptr;
};
