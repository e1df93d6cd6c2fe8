/*
 * Holds a project's state (records, list source, message, files and options) and passes changes to
 * the registered views. The constructor creates an options object and an empty mailing list and
 * gives the sent items the document's message box. DeleteContents, which the destructor also runs,
 * closes the list and clears the per-project state. The setters store list, login and table
 * choices directly, while SaveOptions turns a failed settings save into an error for the caller to
 * show.
 */
#include "project/CRavenqulDoc.h"

#include <algorithm>

#include "lists/CMailingList.h"
#include "project/IDocumentFrame.h"
#include "project/IProjectView.h"
#include "project/RecordStatus.h"
#include "settings/COptionsDlg.h"
#include "settings/ProfileStore.h"

CRavenqulDoc::CRavenqulDoc(IMessageBox& messageBox)
    : m_MessageBox(messageBox),
      m_pOptions(std::make_unique<COptionsDlg>()),
      m_pMailingList(std::make_unique<CMailingList>()),
      m_SentItems(m_MessageBox)
{
}

CRavenqulDoc::~CRavenqulDoc() { DeleteContents(); }

void CRavenqulDoc::AddView(IProjectView& view)
{
  // A view already registered is not added again, so each broadcast reaches it once.
  if (std::find(m_Views.begin(), m_Views.end(), &view) == m_Views.end())
    m_Views.push_back(&view);
}

void CRavenqulDoc::RemoveView(IProjectView& view) { std::erase(m_Views, &view); }

void CRavenqulDoc::SetFrame(IDocumentFrame* pFrame) { m_pFrame = pFrame; }

void CRavenqulDoc::SetMailingList(std::unique_ptr<IMailingList> pMailingList)
{
  // The current list is closed before its owner replaces and destroys it.
  m_pMailingList->Close();
  m_pMailingList = std::move(pMailingList);
}

void CRavenqulDoc::DeleteContents()
{
  m_pMailingList->Close();
  // The next project starts with a fresh table: every record selected, not sent.
  m_Records.ResetStatus();
  m_Message.Clear();
  m_CutMessageFile.clear();
}

void CRavenqulDoc::ResetProject()
{
  // Clears the list settings and the message file path, empties every view's pages, and then has
  // each view reload them from the cleared state.
  m_Records.SetRecordCount(0);
  m_FieldCount = 0;
  m_ListSource.m_DBFileType = LSK_NONE;
  m_ListSource.m_DBTable.clear();
  m_ListSource.m_DBQuery.clear();
  m_ListSource.m_DBFile.clear();
  m_Files.SetMessageFile("");
  m_ListSource.m_DAOConnectString.clear();
  ForEachView([](IProjectView& v) { v.ClearPages(); });
  LoadViews(false);
}

void CRavenqulDoc::SetListSource(int kind, const std::string& file, const std::string& connect)
{
  m_ListSource.m_DBFileType = kind;
  m_ListSource.m_DBFile = file;
  m_ListSource.m_DAOConnectString = connect;
}

CProjectError CRavenqulDoc::SetMessageFormat(int format)
{
  m_pOptions->m_MessageFormat = format;
  // The new format stays in memory even when the save fails; the returned error only reports the
  // save.
  return SaveOptions();
}

CProjectError CRavenqulDoc::SaveOptions() const
{
  if (m_pOptions->SaveSettings())
    return {};
  return CProjectError("The message options could not be saved in \"" + GetRegistryProfilePath() + "\".");
}

void CRavenqulDoc::SetOdbcLogin(const std::string& dsn, const std::string& login, const std::string& password)
{
  m_ODBCDSN = dsn;
  m_ODBCLogin = login;
  m_ListSource.m_ODBCPassword = password;
}

void CRavenqulDoc::SetListTable(const std::string& table, const std::string& query)
{
  m_ListSource.m_DBTable = table;
  m_ListSource.m_DBQuery = query;
}

void CRavenqulDoc::LoadViews(bool bFull)
{
  ForEachView([bFull](IProjectView& v) { v.LoadPages(bFull); });
}

void CRavenqulDoc::SavePagesInViews(bool bSaveStatus)
{
  ForEachView([bSaveStatus](IProjectView& v) { v.SavePages(bSaveStatus); });
}

void CRavenqulDoc::ShowMailingListInViews()
{
  ForEachView([](IProjectView& v) { v.ShowMailingListTab(); });
}

// Drops the last '/' and everything after it: "/a/b.prj" becomes "/a", "/x" becomes "", and a path
// without '/' becomes empty.
void CRavenqulDoc::StripFileName(std::string& path)
{
  const auto slash = path.rfind('/');
  path = slash == std::string::npos ? std::string() : path.substr(0, slash);
}
