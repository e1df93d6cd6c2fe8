/*
 * Opens the data-source dialog over the stored parent and reports whether a source was picked.
 */
#include "ui/wizard/CQtOdbcSourceChooser.h"

#include "ui/wizard/CDataSourceSelectDlg.h"

bool CQtOdbcSourceChooser::ChooseDataSource(const std::vector<std::string>& dataSources, std::string& chosen)
{
  CDataSourceSelectDlg dialog(dataSources, m_pParent);
  const std::string name = dialog.DoModal();
  // After Cancel or an empty choice, chosen is left untouched and the result is false.
  if (name.empty())
    return false;
  chosen = name;
  return true;
}
