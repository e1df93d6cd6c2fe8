/*
 * A database whose tables are the .db files of one folder, read as Paradox tables.
 */
#pragma once

#include "lists/database/CFolderDatabase.h"
#include "lists/database/CParadoxTable.h"

// A folder of Paradox tables (.db).
class CParadoxDatabase : public CFolderDatabase
{
public:
  CParadoxDatabase(std::string folder, std::string connect);

protected:
  std::unique_ptr<IDaoRecordset> OpenTable(const std::string& path) override;
};
