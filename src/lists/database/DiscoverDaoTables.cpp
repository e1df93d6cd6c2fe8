/*
 * Runs the new-project discovery: opens the database, lets the user choose a table or query, opens
 * it, and reads its field names. Every failure is reported through the message box and returns
 * false.
 */
#include "lists/database/DaoListSources.h"
#include "lists/database/DaoSteps.h"
#include "lists/database/ReportDaoException.h"

bool DiscoverDaoTables(CListSource& source, std::vector<std::string>& fieldNames,
                       ITableChooser& tableChooser, IOdbcSourceChooser& sourceChooser, IMessageBox& messageBox)
{
  // Cleared first, so the names always come from this pass only.
  fieldNames.clear();
  std::unique_ptr<IDaoDatabase> database =
      OpenReported(source.m_DBFileType, source.m_DBFile, source.m_DAOConnectString, &sourceChooser, messageBox);
  if (!database)
    return false;
  try {
    ChooseTable(*database, true, source, tableChooser);
    std::unique_ptr<IDaoRecordset> recordset = database->OpenRecordset(source.m_DBQuery);
    ReadFieldNames(*recordset, fieldNames);
    // Replaced only after the field names were read, so a failure keeps the earlier connect
    // string; ChooseTable may still have changed the table and query by then.
    source.m_DAOConnectString = database->GetConnect();
  } catch (const CDaoException& e) {
    ReportDaoException(e, messageBox);
    return false;
  }
  return true;
}
