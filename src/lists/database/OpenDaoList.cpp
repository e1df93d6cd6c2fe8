/*
 * Opens a list source's database and its recordset, reads the field names and the record count,
 * and hands the open database and recordset to a CDaoList. Each failure is shown through
 * messageBox and returns null.
 */
#include <algorithm>

#include "lists/ListLimits.h"
#include "lists/database/DaoListSources.h"
#include "lists/database/DaoSteps.h"
#include "lists/database/ReportDaoException.h"

std::unique_ptr<CDaoList> OpenDaoList(const CListSource& source, std::vector<std::string>& fieldNames,
                                      int& recordCount, IMessageBox& messageBox, bool* pFieldNamesFailed,
                                      bool* pCutAtLimit)
{
  // The out flags are reset first, so every early return leaves them set to a meaningful value.
  if (pCutAtLimit != nullptr)
    *pCutAtLimit = false;
  fieldNames.clear();
  if (pFieldNamesFailed != nullptr)
    *pFieldNamesFailed = false;
  std::unique_ptr<IDaoDatabase> database =
      OpenReported(source.m_DBFileType, source.m_DBFile, source.m_DAOConnectString, nullptr, messageBox);
  if (!database)
    return nullptr;

  // One recordset names the fields and then serves the record reads.
  std::unique_ptr<IDaoRecordset> recordset;
  try {
    recordset = database->OpenRecordset(source.m_DBQuery);
    ReadFieldNames(*recordset, fieldNames);
  } catch (const CDaoException& e) {
    ReportDaoException(e, messageBox);
    // Marks a failed query or field-name read, as distinct from the count failures below.
    if (pFieldNamesFailed != nullptr)
      *pFieldNamesFailed = true;
    return nullptr;
  }

  try {
    const long count = recordset->GetRecordCount();
    if (count <= 0)
      throw CDaoException("There are no records in the table or query \"" + source.m_DBTable + "\".");
    // A count above MAX_RECORDS is cut down to it and reported through pCutAtLimit. An empty table
    // throws into the catch and is reported like any other error.
    recordCount = static_cast<int>(std::min<long>(count, MAX_RECORDS));
    if (pCutAtLimit != nullptr)
      *pCutAtLimit = count > MAX_RECORDS;
  } catch (const CDaoException& e) {
    ReportDaoException(e, messageBox);
    return nullptr;
  }
  // The list takes ownership of both the database and the recordset.
  return std::make_unique<CDaoList>(std::move(database), std::move(recordset),
                                    static_cast<int>(fieldNames.size()));
}
