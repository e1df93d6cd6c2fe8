#pragma once

#include "project/newproject/INewProjectWizard.h"
#include "ui/wizard/CQtOdbcSourceChooser.h"
#include "ui/wizard/CQtTableChooser.h"
#include "ui/wizard/CWizardDataBaseFileDlg.h"
#include "ui/wizard/CWizardFinishDlg.h"
#include "ui/wizard/CWizardMessageFileDlg.h"
#include "ui/wizard/CWizardSelectEmailFieldDlg.h"

class IMessageBox;

// The new-project wizard in windows: its four pages, made once per run (each reads
// what the profile remembers of the last run), and the table and data-source
// dialogs of the list set-up.
class CQtNewProjectWizard : public INewProjectWizard
{
public:
  CQtNewProjectWizard(IMessageBox& messageBox, CFileOpenChooser chooseFile, QWidget* parent);

  int ShowMessageFormatPage(int& messageType) override;
  int ShowListSourcePage(std::string& path, int& kind) override;
  int ShowEmailFieldPage(const std::vector<std::string>& fieldNames, std::string& fieldName) override;
  int ShowFinishPage() override;
  ITableChooser& TableChooser() override { return m_TableChooser; }
  IOdbcSourceChooser& DataSourceChooser() override { return m_SourceChooser; }

  CWizardMessageFileDlg& MessageFormatPage() { return m_MessageFormatPage; }
  CWizardDataBaseFileDlg& ListSourcePage() { return m_ListSourcePage; }
  CWizardSelectEmailFieldDlg& EmailFieldPage() { return m_EmailFieldPage; }
  CWizardFinishDlg& FinishPage() { return m_FinishPage; }

private:
  CWizardMessageFileDlg m_MessageFormatPage;
  CWizardDataBaseFileDlg m_ListSourcePage;
  CWizardSelectEmailFieldDlg m_EmailFieldPage;
  CWizardFinishDlg m_FinishPage;
  // The set-up's dialogs open over the list source page.
  CQtTableChooser m_TableChooser{&m_ListSourcePage};
  CQtOdbcSourceChooser m_SourceChooser{&m_ListSourcePage};
};
