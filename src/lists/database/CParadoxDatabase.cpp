/*
 * Opens the Paradox tables that CFolderDatabase finds as .db files in a folder, each with its .mb
 * memo file when CompanionFile finds one.
 */
#include "lists/database/CParadoxDatabase.h"

#include "lists/database/CDaoException.h"
#include "lists/database/CParadoxRecordset.h"
#include "lists/database/CompanionFile.h"
#include "lists/database/DatabaseFile.h"

CParadoxDatabase::CParadoxDatabase(std::string folder, std::string connect)
  : CFolderDatabase(std::move(folder), std::move(connect), {".db"})
{
}

std::unique_ptr<IDaoRecordset> CParadoxDatabase::OpenTable(const std::string& path)
{
  FilePtr table = OpenRegularStream("The table file", path);
  const std::string blobPath = CompanionFile(path, ".mb");
  // Without a memo file the table still opens, but reading a memo held outside its record then
  // throws.
  FilePtr blobs = blobPath.empty() ? nullptr : OpenRegularStream("The memo file", blobPath);
  return std::make_unique<CParadoxRecordset>(std::make_unique<CParadoxTable>(std::move(table), std::move(blobs)));
}
