/*
 * Runs each wizard page as its own modal dialog. Every Show method calls the page's DoModal,
 * copies the page's fields into the out parameters, and returns DoModal's result unchanged. The
 * email page is the only one given input: its field names are set before it opens.
 */
#include "ui/wizard/CQtNewProjectWizard.h"

CQtNewProjectWizard::CQtNewProjectWizard(IMessageBox& messageBox, CFileOpenChooser chooseFile, QWidget* parent)
    : m_MessageFormatPage(parent),
      m_ListSourcePage(messageBox, std::move(chooseFile), parent),
      m_EmailFieldPage(messageBox, parent),
      m_FinishPage(parent)
{
}

int CQtNewProjectWizard::ShowMessageFormatPage(int& messageType)
{
  const int result = m_MessageFormatPage.DoModal();
  // The value is copied even after Cancel; the returned result tells the caller whether to use it.
  messageType = m_MessageFormatPage.m_MessageType;
  return result;
}

int CQtNewProjectWizard::ShowListSourcePage(std::string& path, int& kind)
{
  const int result = m_ListSourcePage.DoModal();
  path = m_ListSourcePage.m_DBFile;
  kind = m_ListSourcePage.m_DBFileType;
  return result;
}

int CQtNewProjectWizard::ShowEmailFieldPage(const std::vector<std::string>& fieldNames, std::string& fieldName)
{
  m_EmailFieldPage.m_FieldNames = fieldNames;
  const int result = m_EmailFieldPage.DoModal();
  fieldName = m_EmailFieldPage.m_FieldString;
  return result;
}

int CQtNewProjectWizard::ShowFinishPage() { return m_FinishPage.DoModal(); }
