#pragma once

#include <string>

#include "ui/wizard/CWizardPage.h"
#include "ui/wizard/FileOpenChooser.h"

class IMessageBox;
class QComboBox;
class QLineEdit;
class QPushButton;

// The wizard's list source page: the kind of list and its file. The file of a text
// list must open; the other kinds take their file as it is (ODBC needs none). What
// is confirmed at Next is remembered in the profile ("WizardDa").
class CWizardDataBaseFileDlg : public CWizardPage
{
  Q_OBJECT

public:
  CWizardDataBaseFileDlg(IMessageBox& messageBox, CFileOpenChooser chooseFile, QWidget* parent = nullptr);

  std::string m_DBFile;
  // The text of the chosen kind, as the profile keeps it.
  std::string m_DBTypeString;
  // The ListSourceKind selected at the last Next of this run (-1: none); only
  // meaningful once m_bNextPressed.
  int m_DBFileType = -1;
  bool m_bNextPressed = false;

protected:
  void OnInitDialog() override;
  void ReadControls() override;
  bool OnWizardNext() override;

private:
  void OnBrowse();
  void SelectKindByText();

  IMessageBox& m_MessageBox;
  CFileOpenChooser m_ChooseFile;
  QComboBox* m_pType = nullptr;
  QLineEdit* m_pFile = nullptr;
  QPushButton* m_pBrowse = nullptr;
};
