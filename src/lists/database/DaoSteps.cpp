#include "lists/database/DaoSteps.h"

#include "lists/ListLimits.h"
#include "lists/database/OpenDaoDatabase.h"
#include "lists/database/ReportDaoException.h"
#include "lists/database/TableStatement.h"

namespace {

// Tables and saved queries offered for one database, together.
constexpr std::size_t MAX_TABLE_CANDIDATES = 600;

// dbSystemObject (0x80000002) and dbHiddenObject (1).
constexpr unsigned long SYSTEM_OR_HIDDEN = 0x80000003UL;
// An earlier choice survives a second pass of the wizard.
constexpr std::size_t KEPT_CHOICE_LENGTH = 3;

}  // namespace

std::unique_ptr<IDaoDatabase> OpenReported(int kind, const std::string& databaseName, const std::string& connect,
                                           IOdbcSourceChooser* sourceChooser, IMessageBox& messageBox)
{
  try {
    return OpenDaoDatabase(kind, databaseName, connect, sourceChooser);
  } catch (const CDaoException& e) {
    ReportDaoException(e, messageBox);
    return nullptr;
  }
}

void ReadFieldNames(IDaoRecordset& recordset, std::vector<std::string>& fieldNames)
{
  const int count = recordset.GetFieldCount();
  for (int i = 0; i < count && static_cast<int>(fieldNames.size()) < MAX_FIELDS; ++i)
    fieldNames.push_back(recordset.GetFieldName(i));
}

void ChooseTable(IDaoDatabase& database, bool withQueries, CListSource& source, ITableChooser& tableChooser)
{
  if (source.m_DBTable.size() >= KEPT_CHOICE_LENGTH)
    return;
  std::vector<std::string> names;
  std::vector<std::string> statements;
  for (const CDaoObjectInfo& table : database.GetTableDefs()) {
    if ((static_cast<unsigned long>(table.m_lAttributes) & SYSTEM_OR_HIDDEN) != 0)
      continue;
    names.push_back(table.m_strName);
    statements.push_back(MakeTableStatement(table.m_strName));
  }
  if (withQueries) {
    for (const CDaoObjectInfo& query : database.GetQueryDefs()) {
      names.push_back(query.m_strName);
      statements.push_back(query.m_strSQL);
    }
  }
  if (names.size() > MAX_TABLE_CANDIDATES) {
    names.resize(MAX_TABLE_CANDIDATES);
    statements.resize(MAX_TABLE_CANDIDATES);
  }
  int selected = 0;
  if (names.size() >= 2) {
    selected = tableChooser.ChooseTable(names, 0);
    if (selected < 0 || selected >= static_cast<int>(names.size()))
      selected = 0;
  }
  source.m_DBTable = names.empty() ? std::string() : names[selected];
  source.m_DBQuery = statements.empty() ? std::string() : statements[selected];
}
