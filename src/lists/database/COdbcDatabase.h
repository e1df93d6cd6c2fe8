#pragma once

#include <memory>
#include <string>
#include <vector>

#include "lists/database/COdbcConnection.h"
#include "lists/database/IDaoDatabase.h"
#include "lists/database/IOdbcSourceChooser.h"

// An ODBC data source, opened read-only. Its tables and views are the tables of the
// list, named "schema.table" where the source has schemas. Only a table statement is
// taken, and what is run is "SELECT * FROM" the name quoted by the driver's own
// identifier quote, for a table the data source has, so that no name can change
// what the statement does.
class COdbcDatabase : public IDaoDatabase
{
public:
  // connect is the engine's "ODBC;..." string; when it names no data source,
  // sourceChooser (when given) lets the user pick one.
  COdbcDatabase(const std::string& connect, IOdbcSourceChooser* sourceChooser);

  std::vector<CDaoObjectInfo> GetTableDefs() override;
  std::vector<CDaoObjectInfo> GetQueryDefs() override { return {}; }
  // "ODBC;" and the driver's complete connect string, without a password; one that
  // names a data source keeps no driver or library of its own (StorableOdbcAttributes).
  std::string GetConnect() override;
  std::unique_ptr<IDaoRecordset> OpenRecordset(const std::string& statement) override;

private:
  struct CTable
  {
    std::string m_Schema;
    std::string m_Table;
    std::string m_Name;  // as offered and stored
  };
  std::vector<CTable> Tables();
  std::string QuotedName(const CTable& table) const;

  std::shared_ptr<COdbcConnection> m_Connection;
};
