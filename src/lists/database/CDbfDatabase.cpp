/*
 * Opens the .dbf files of a folder database as recordsets. The file's first byte decides whether a
 * .fpt or a .dbt memo file is looked for first. The table stream and any memo stream found go
 * together into a CDbfTable, which CDbfRecordset then wraps.
 */
#include "lists/database/CDbfDatabase.h"

#include "lists/database/CDaoException.h"
#include "lists/database/CDbfRecordset.h"
#include "lists/database/CompanionFile.h"
#include "lists/database/DatabaseFile.h"

CDbfDatabase::CDbfDatabase(std::string folder, std::string connect)
  : CFolderDatabase(std::move(folder), std::move(connect), {".dbf"})
{
}

CDbfTable CDbfDatabase::OpenTableFile(const std::string& path)
{
  FilePtr dbf = OpenRegularStream("The table file", path);
  unsigned char version = 0;
  if (std::fread(&version, 1, 1, dbf.get()) != 1)
    throw CDaoException("The file is not a dBASE or FoxPro table.");
  // A FoxPro table tries .fpt before .dbt, any other table .dbt before .fpt. An empty result from
  // CompanionFile means not found, and the table then opens with no memo stream.
  const char* first = CDbfTable::IsFoxProVersion(version) ? ".fpt" : ".dbt";
  const char* second = CDbfTable::IsFoxProVersion(version) ? ".dbt" : ".fpt";
  std::string memoPath = CompanionFile(path, first);
  if (memoPath.empty())
    memoPath = CompanionFile(path, second);
  FilePtr memo = memoPath.empty() ? nullptr : OpenRegularStream("The memo file", memoPath);
  return CDbfTable(std::move(dbf), std::move(memo));
}

std::unique_ptr<IDaoRecordset> CDbfDatabase::OpenTable(const std::string& path)
{
  return std::make_unique<CDbfRecordset>(OpenTableFile(path));
}
