#pragma once

#include <memory>
#include <string>

#include "lists/database/MdbTools.h"

#include "lists/database/IDaoDatabase.h"

// An Access database (.mdb, and .accdb where the library reads it) through
// mdbtools, opened read-only: its tables, its saved select queries, and recordsets
// on either.
class CMdbDatabase : public IDaoDatabase
{
public:
  // Throws CDaoException when the file cannot be opened as an Access database.
  explicit CMdbDatabase(const std::string& path);

  std::vector<CDaoObjectInfo> GetTableDefs() override;
  std::vector<CDaoObjectInfo> GetQueryDefs() override;
  std::string GetConnect() override { return {}; }
  // "Select * From [table]" reads a table; another statement (a saved query's) runs
  // through the library's SQL reader where it can.
  std::unique_ptr<IDaoRecordset> OpenRecordset(const std::string& statement) override;

private:
  std::vector<MdbCatalogEntry*> Tables() const;

  std::shared_ptr<MdbHandle> m_Mdb;
};
