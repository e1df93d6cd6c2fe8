#include "project/database/CParadoxDatabase.h"

#include "project/database/CDaoException.h"
#include "project/database/CompanionFile.h"

namespace {

// The records of a Paradox table, read from the file one at a time.
class CParadoxRecordset : public IDaoRecordset
{
public:
  explicit CParadoxRecordset(std::unique_ptr<CParadoxTable> table) : m_Table(std::move(table)) {}

  int GetFieldCount() override { return static_cast<int>(m_Table->Fields().size()); }
  std::string GetFieldName(int index) override
  {
    if (index < 0 || index >= GetFieldCount())
      throw CDaoException::NoSuchField();
    return m_Table->Fields()[static_cast<std::size_t>(index)].m_Name;
  }
  long GetRecordCount() override { return m_Table->RecordCount(); }
  void SetAbsolutePosition(long index) override { m_Table->ReadRecord(index); }
  CFieldValue GetFieldValue(int index) override { return m_Table->Value(index); }

private:
  std::unique_ptr<CParadoxTable> m_Table;
};

}  // namespace

CParadoxDatabase::CParadoxDatabase(std::string folder, std::string connect)
  : CFolderDatabase(std::move(folder), std::move(connect), {".db"})
{
}

std::unique_ptr<IDaoRecordset> CParadoxDatabase::OpenTable(const std::string& path)
{
  FilePtr table(std::fopen(path.c_str(), "rb"));
  if (!table)
    throw CDaoException("The table file \"" + path + "\" cannot be opened.");
  const std::string blobPath = CompanionFile(path, ".mb");
  FilePtr blobs(blobPath.empty() ? nullptr : std::fopen(blobPath.c_str(), "rb"));
  return std::make_unique<CParadoxRecordset>(std::make_unique<CParadoxTable>(std::move(table), std::move(blobs)));
}
