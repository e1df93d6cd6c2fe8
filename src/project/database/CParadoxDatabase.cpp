/*
 * Opens the .db tables of a folder database as Paradox recordsets, each with its .mb blob file
 * when CompanionFile finds one; without it, the blob handle is null.
 */
#include "project/database/CParadoxDatabase.h"

#include "project/database/CDaoException.h"
#include "project/database/CParadoxRecordset.h"
#include "project/database/CompanionFile.h"

CParadoxDatabase::CParadoxDatabase(std::string folder, std::string connect)
  : CFolderDatabase(std::move(folder), std::move(connect), {".db"})
{
}

std::unique_ptr<IDaoRecordset> CParadoxDatabase::OpenTable(const std::string& path)
{
  // A table file that cannot be opened throws, with its path in the message.
  FilePtr table(std::fopen(path.c_str(), "rb"));
  if (!table)
    throw CDaoException("The table file \"" + path + "\" cannot be opened.");
  const std::string blobPath = CompanionFile(path, ".mb");
  FilePtr blobs(blobPath.empty() ? nullptr : std::fopen(blobPath.c_str(), "rb"));
  return std::make_unique<CParadoxRecordset>(std::make_unique<CParadoxTable>(std::move(table), std::move(blobs)));
}
