#include "project/database/CDbfDatabase.h"

#include <filesystem>
#include <strings.h>

#include "project/database/CDaoException.h"
#include "project/database/CDbfRecordset.h"

namespace fs = std::filesystem;

namespace {

// The file beside path with the same name and the given extension, in any case.
std::string Companion(const fs::path& path, const char* extension)
{
  std::error_code ec;
  for (fs::directory_iterator it(path.parent_path().empty() ? "." : path.parent_path(), ec), end;
       !ec && it != end; it.increment(ec)) {
    const fs::path& p = it->path();
    if (strcasecmp(p.extension().c_str(), extension) == 0 && p.stem() == path.stem())
      return p.string();
  }
  return {};
}

}  // namespace

CDbfDatabase::CDbfDatabase(std::string folder, std::string connect)
  : CFolderDatabase(std::move(folder), std::move(connect), {".dbf"})
{
}

CDbfTable CDbfDatabase::OpenTableFile(const std::string& path)
{
  FilePtr dbf(std::fopen(path.c_str(), "rb"));
  if (!dbf)
    throw CDaoException("The table file \"" + path + "\" cannot be opened.");
  unsigned char version = 0;
  if (std::fread(&version, 1, 1, dbf.get()) != 1)
    throw CDaoException("The file is not a dBASE or FoxPro table.");
  const char* first = CDbfTable::IsFoxProVersion(version) ? ".fpt" : ".dbt";
  const char* second = CDbfTable::IsFoxProVersion(version) ? ".dbt" : ".fpt";
  std::string memoPath = Companion(path, first);
  if (memoPath.empty())
    memoPath = Companion(path, second);
  FilePtr memo(memoPath.empty() ? nullptr : std::fopen(memoPath.c_str(), "rb"));
  return CDbfTable(std::move(dbf), std::move(memo));
}

std::unique_ptr<IDaoRecordset> CDbfDatabase::OpenTable(const std::string& path)
{
  return std::make_unique<CDbfRecordset>(OpenTableFile(path));
}
