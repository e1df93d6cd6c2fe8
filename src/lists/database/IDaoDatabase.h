#pragma once

#include <memory>
#include <string>
#include <vector>

#include "lists/database/CDaoObjectInfo.h"
#include "lists/database/IDaoRecordset.h"

// A database opened read-only for a mailing list. Every failure is thrown as a
// CDaoException.
class IDaoDatabase
{
public:
  virtual ~IDaoDatabase() = default;

  // Tables in the engine's order. One that cannot be described is left out.
  virtual std::vector<CDaoObjectInfo> GetTableDefs() = 0;
  // Saved queries in the engine's order (none where the format has none).
  virtual std::vector<CDaoObjectInfo> GetQueryDefs() = 0;
  // The connect string that opens this database again.
  virtual std::string GetConnect() = 0;
  // A recordset on "Select * From [table]" or on a saved query's statement.
  virtual std::unique_ptr<IDaoRecordset> OpenRecordset(const std::string& statement) = 0;
};
