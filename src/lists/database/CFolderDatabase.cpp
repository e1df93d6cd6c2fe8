/*
 * Lists and opens the table files of one folder. TableFiles scans the folder on every call, so
 * GetTableDefs and OpenRecordset see files added or removed since the last call. OpenRecordset
 * accepts only a statement that ParseTableStatement reduces to a table name. It looks that name up
 * among the listed files and leaves opening the file to the subclass's OpenTable.
 */
#include "lists/database/CFolderDatabase.h"

#include <algorithm>
#include <filesystem>
#include <strings.h>

#include "lists/database/CDaoException.h"
#include "lists/database/FindByName.h"
#include "lists/database/TableStatement.h"
#include "platform/TextTools.h"

namespace fs = std::filesystem;

CFolderDatabase::CFolderDatabase(std::string folder, std::string connect, std::vector<std::string> extensions)
  : m_Folder(std::move(folder)), m_Connect(std::move(connect)), m_Extensions(std::move(extensions))
{
  std::error_code ec;
  // The error_code overload keeps a filesystem error from throwing; any failure reads as a folder
  // that cannot be found.
  if (m_Folder.empty() || !fs::is_directory(m_Folder, ec))
    throw CDaoException("The folder \"" + m_Folder + "\" cannot be found.");
}

std::vector<CFolderDatabase::CTableFile> CFolderDatabase::TableFiles() const
{
  std::vector<CTableFile> files;
  std::error_code ec;
  for (fs::directory_iterator it(m_Folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    // Directories and other non-regular entries are skipped, also when their type cannot be read.
    if (!it->is_regular_file(typeError))
      continue;
    const fs::path& path = it->path();
    const std::string extension = path.extension().string();
    // Extensions match without regard to case, so ".DBF" counts as ".dbf".
    if (std::none_of(m_Extensions.begin(), m_Extensions.end(),
                     [&](const std::string& e) { return EqualsIgnoringCase(e, extension); }))
      continue;
    files.push_back({path.stem().string(), path.string()});
  }
  if (ec)
    throw CDaoException("The folder \"" + m_Folder + "\" cannot be read.");
  // Names sort without regard to case, with ties broken by the byte order of the full path, so
  // unique keeps the first of each name. Of "ORDERS.DBF" and "Orders.dbf" in one folder,
  // "ORDERS.DBF" stays, as 'R' sorts before 'r'.
  std::sort(files.begin(), files.end(), [](const CTableFile& a, const CTableFile& b) {
    const int order = strcasecmp(a.m_Name.c_str(), b.m_Name.c_str());
    return order != 0 ? order < 0 : a.m_Path < b.m_Path;
  });
  // Two files that differ only in case or extension are one table, as on Windows.
  files.erase(std::unique(files.begin(), files.end(),
                          [](const CTableFile& a, const CTableFile& b) { return EqualsIgnoringCase(a.m_Name, b.m_Name); }),
              files.end());
  return files;
}

std::vector<CDaoObjectInfo> CFolderDatabase::GetTableDefs()
{
  std::vector<CDaoObjectInfo> tables;
  for (const CTableFile& file : TableFiles())
    tables.push_back({file.m_Name, {}, 0});
  return tables;
}

std::unique_ptr<IDaoRecordset> CFolderDatabase::OpenRecordset(const std::string& statement)
{
  const std::optional<std::string> name = ParseTableStatement(statement);
  if (!name)
    throw CDaoException("The statement \"" + statement + "\" cannot be run on a folder of tables; "
                        "only whole tables can be read.");
  const std::vector<CTableFile> files = TableFiles();
  const CTableFile* found = FindByName(files, *name, [](const CTableFile& f) { return f.m_Name; });
  if (found == nullptr)
    throw CDaoException("The table \"" + *name + "\" cannot be found in \"" + m_Folder + "\".");
  return OpenTable(found->m_Path);
}
