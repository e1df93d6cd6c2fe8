#include "project/CDatabaseList.h"

#include <sys/stat.h>

#include "lists/database/DaoListSources.h"
#include "lists/database/OdbcConnectString.h"
#include "project/CRavenqulDoc.h"

bool CDatabaseList::Load(CRavenqulDoc& document, const std::string& databaseName)
{
  // The list in use stays until the new one is loaded: a load that fails changes
  // nothing of the document.
  CListSource source{document.m_DBFileType, databaseName, document.m_DBTable, document.m_DBQuery,
                        document.m_DAOConnectString};
  // The project file keeps no password in its connect string; the session gets the
  // one the secret store keeps for the project.
  if (document.m_DBFileType == LSK_ODBC)
    source.m_DAOConnectString = WithOdbcPassword(source.m_DAOConnectString, document.m_ODBCPassword);
  // Taken before the list is read, so that a change while it loads counts too.
  struct stat st {};
  const bool bSingleFile = !databaseName.empty() && stat(databaseName.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  std::vector<std::string> names;
  int recordCount = 0;
  bool fieldNamesFailed = false;
  std::unique_ptr<CDaoList> pList =
      OpenDaoList(source, names, recordCount, document.GetMessageBox(), &fieldNamesFailed);
  if (pList == nullptr) {
    if (fieldNamesFailed)
      document.ForgetCurrentProjectFile();
    return false;
  }
  m_pList = std::move(pList);
  m_DatabaseFile = bSingleFile ? databaseName : std::string();
  m_Stamp = CListFileStamp::Of(st);
  document.SetFieldNames(names);
  document.m_RecordCount = recordCount;
  return true;
}

bool CDatabaseList::ReadRecord(int record, std::vector<std::string>& values, int& count)
{
  count = 0;
  m_ReadError.clear();
  if (!m_DatabaseFile.empty() && !m_Stamp.StillAt(m_DatabaseFile)) {
    m_ReadError = ListFileChangedText(m_DatabaseFile);
    return false;
  }
  return m_pList != nullptr && m_pList->ReadRecord(record, values, count);
}
