/*
 * Opens the .dbf tables of a folder database, each with its memo file when one lies beside it.
 */
#include "project/database/CDbfDatabase.h"

#include "project/database/CDaoException.h"
#include "project/database/CDbfRecordset.h"
#include "project/database/CompanionFile.h"

CDbfDatabase::CDbfDatabase(std::string folder, std::string connect)
  : CFolderDatabase(std::move(folder), std::move(connect), {".dbf"})
{
}

CDbfTable CDbfDatabase::OpenTableFile(const std::string& path)
{
  FilePtr dbf(std::fopen(path.c_str(), "rb"));
  if (!dbf)
    throw CDaoException("The table file \"" + path + "\" cannot be opened.");
  // The first byte is the version, and a file too short to hold it is refused. FoxPro versions
  // look for .fpt first and .dbt second, other versions the other way round. An empty companion
  // path means that kind of file is absent, and a table with neither opens without a memo file.
  unsigned char version = 0;
  if (std::fread(&version, 1, 1, dbf.get()) != 1)
    throw CDaoException("The file is not a dBASE or FoxPro table.");
  const char* first = CDbfTable::IsFoxProVersion(version) ? ".fpt" : ".dbt";
  const char* second = CDbfTable::IsFoxProVersion(version) ? ".dbt" : ".fpt";
  std::string memoPath = CompanionFile(path, first);
  if (memoPath.empty())
    memoPath = CompanionFile(path, second);
  FilePtr memo(memoPath.empty() ? nullptr : std::fopen(memoPath.c_str(), "rb"));
  return CDbfTable(std::move(dbf), std::move(memo));
}

std::unique_ptr<IDaoRecordset> CDbfDatabase::OpenTable(const std::string& path)
{
  return std::make_unique<CDbfRecordset>(OpenTableFile(path));
}
