/*
 * Shows the names in a modal table-select dialog over the parent widget and returns the index the
 * dialog reports.
 */
#include "ui/wizard/CQtTableChooser.h"

#include "ui/wizard/CTableSelectDlg.h"

int CQtTableChooser::ChooseTable(const std::vector<std::string>& names, int selected)
{
  CTableSelectDlg dialog(m_pParent);
  dialog.m_TableNames = names;
  dialog.m_TableCount = static_cast<int>(names.size());
  dialog.m_Selected = selected;
  // Closed without OK, the preset stands.
  dialog.DoModal();
  // Returns -1 when OK is pressed with no row selected.
  return dialog.m_Selected;
}
