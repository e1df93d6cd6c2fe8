#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lists/database/COdbcConnection.h"
#include "lists/database/COdbcStatement.h"
#include "lists/database/IDaoRecordset.h"

// The result of a SELECT statement of an ODBC data source. It is read forward, one
// row at a time, so that the driver never has to hold the whole result; a position
// before the current one runs the statement again. Only the current row is kept.
class COdbcRecordset : public IDaoRecordset
{
public:
  COdbcRecordset(std::shared_ptr<COdbcConnection> connection, std::string sql);

  int GetFieldCount() override { return static_cast<int>(m_Columns.size()); }
  std::string GetFieldName(int index) override;
  long GetRecordCount() override;
  void SetAbsolutePosition(long index) override;
  CFieldValue GetFieldValue(int index) override;

private:
  struct CColumn
  {
    std::string m_Name;
    SQLSMALLINT m_Type = 0;
  };

  void Run();
  CFieldValue ReadColumn(SQLUSMALLINT column, SQLSMALLINT type);

  std::shared_ptr<COdbcConnection> m_Connection;
  COdbcStatement m_Statement;
  std::string m_Sql;
  std::vector<CColumn> m_Columns;
  long m_Position = -1;  // the row the cursor is on; -1 before the first
  bool m_bPastEnd = false;
  long m_Count = -1;
  // The values of the current row; an empty entry could not be read.
  std::vector<std::optional<CFieldValue>> m_Row;
};
