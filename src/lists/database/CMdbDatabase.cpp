/*
 * Opens an Access file through mdbtools and reads its catalogue. From that catalogue it lists the
 * table entries and the saved queries. It builds recordsets either on a named table or on a
 * statement converted for the library's SQL reader. The MdbHandle is shared with every recordset,
 * so the file stays open while any of them lives.
 */
#include "lists/database/CMdbDatabase.h"

#include "lists/database/AccessQueries.h"
#include "lists/database/CDaoException.h"
#include "lists/database/CMdbRecordset.h"
#include "lists/database/DatabaseFile.h"
#include "lists/database/FindByName.h"
#include "lists/database/MdbCatalog.h"
#include "lists/database/MdbSqlDialect.h"
#include "lists/database/TableStatement.h"

namespace {

constexpr long SYSTEM_OBJECT = 0x80000002L;

}  // namespace

CMdbDatabase::CMdbDatabase(const std::string& path)
{
  RequireRegularFile("The Access database", path);
  MdbHandle* mdb = mdb_open(path.c_str(), MDB_NOFLAGS);
  if (mdb == nullptr)
    throw CDaoException("The file \"" + path + "\" is not an Access database or is damaged.");
  // mdb_close runs when the last holder of the handle, either the database or a recordset, lets it
  // go.
  m_Mdb = std::shared_ptr<MdbHandle>(mdb, &mdb_close);
  if (!ReadMdbCatalog(mdb))
    throw CDaoException("The Access database \"" + path + "\" is damaged: its catalogue cannot be read.");
}

std::vector<MdbCatalogEntry*> CMdbDatabase::Tables() const
{
  std::vector<MdbCatalogEntry*> tables;
  for (unsigned i = 0; i < m_Mdb->num_catalog; ++i) {
    auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(m_Mdb->catalog, i));
    if (entry->object_type == MDB_TABLE)
      tables.push_back(entry);
  }
  return tables;
}

std::vector<CDaoObjectInfo> CMdbDatabase::GetTableDefs()
{
  std::vector<CDaoObjectInfo> tables;
  for (MdbCatalogEntry* entry : Tables())
    tables.push_back({entry->object_name, {}, entry->flags & SYSTEM_OBJECT});
  return tables;
}

std::vector<CDaoObjectInfo> CMdbDatabase::GetQueryDefs()
{
  return ReadAccessQueries(m_Mdb);
}

std::unique_ptr<IDaoRecordset> CMdbDatabase::OpenRecordset(const std::string& statement)
{
  // A plain table statement is matched by name against the catalogue, so an unknown table fails
  // here with its name in the message. Any other statement goes to the SQL reader.
  if (const std::optional<std::string> name = ParseTableStatement(statement)) {
    const std::vector<MdbCatalogEntry*> tables = Tables();
    MdbCatalogEntry* const* entry =
        FindByName(tables, *name, [](const MdbCatalogEntry* e) { return std::string(e->object_name); });
    if (entry == nullptr)
      throw CDaoException("The table \"" + *name + "\" cannot be found in the database.");
    return std::make_unique<CMdbRecordset>(m_Mdb, *entry);
  }
  return std::make_unique<CMdbRecordset>(m_Mdb, ToMdbSql(statement));
}
