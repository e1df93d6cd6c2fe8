#include "lists/database/CDatabaseList.h"

#include <sys/stat.h>

#include "lists/database/DaoListSources.h"
#include "lists/database/OdbcConnectString.h"

bool CDatabaseList::Open(const CListSource& source, IMessageBox& messageBox, CListOpenFailure& failure)
{
  // The list in use stays until the new one is open: an open that fails changes
  // nothing.
  CListSource session = source;
  // The session gets the password; the connect string the project stores has none.
  if (source.m_DBFileType == LSK_ODBC)
    session.m_DAOConnectString = WithOdbcPassword(source.m_DAOConnectString, source.m_ODBCPassword);
  // Taken before the list is read, so that a change while it loads counts too.
  const std::string& databaseName = source.m_DBFile;
  struct stat st {};
  const bool bSingleFile = !databaseName.empty() && stat(databaseName.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  std::vector<std::string> names;
  int recordCount = 0;
  bool fieldNamesFailed = false;
  bool bCutAtLimit = false;
  std::unique_ptr<CDaoList> pList =
      OpenDaoList(session, names, recordCount, messageBox, &fieldNamesFailed, &bCutAtLimit);
  if (pList == nullptr) {
    failure.m_bForgetProject = fieldNamesFailed;
    return false;
  }
  m_pList = std::move(pList);
  m_FieldNames = std::move(names);
  m_RecordCount = recordCount;
  m_bCutAtLimit = bCutAtLimit;
  m_DatabaseFile = bSingleFile ? databaseName : std::string();
  m_Stamp = CListFileStamp::Of(st);
  m_bLookedForReads = false;
  return true;
}

bool CDatabaseList::ReadRecord(int record, std::vector<std::string>& values, int& count)
{
  count = 0;
  m_ReadError.clear();
  // A field the database cannot give stays empty, never another record's value.
  values.assign(m_FieldNames.size(), std::string());
  if (!m_bLookedForReads && !IsUnchanged())
    return false;
  return m_pList != nullptr && m_pList->ReadRecord(record, values, count);
}

bool CDatabaseList::IsUnchanged()
{
  if (m_DatabaseFile.empty() || m_Stamp.StillAt(m_DatabaseFile))
    return true;
  m_ReadError = ListFileChangedText(m_DatabaseFile);
  return false;
}

bool CDatabaseList::BeginReads()
{
  m_ReadError.clear();
  m_bLookedForReads = IsUnchanged();
  return m_bLookedForReads;
}

void CDatabaseList::Close()
{
  m_pList.reset();
  m_FieldNames.clear();
  m_RecordCount = 0;
  m_bCutAtLimit = false;
  m_bLookedForReads = false;
}
