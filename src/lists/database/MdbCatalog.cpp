/*
 * Rebuilds the handle's catalogue by reading MSysObjects directly from its fixed page through
 * mdbtools. It locates the Id, Name, Type and Flags columns by case-insensitive name, then adds
 * one entry for each row whose name decodes as text and whose type decodes as an integer. On false
 * the catalogue is an empty array rather than the one it held before.
 */
#include "lists/database/MdbCatalog.h"

#include <cstring>
#include <memory>
#include <strings.h>

#include "lists/database/MdbValue.h"

namespace {

constexpr unsigned long CATALOG_PAGE = 2;  // MSysObjects always starts here
// A damaged catalogue cannot make the list of objects grow without end.
constexpr int MAX_OBJECTS = 1000000;

}  // namespace

MdbColumn* FindMdbColumn(MdbTableDef* table, const char* name)
{
  // The first column whose name matches in any case is returned; nullptr when none does.
  for (unsigned i = 0; i < table->num_cols; ++i) {
    auto* column = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
    if (strcasecmp(column->name, name) == 0)
      return column;
  }
  return nullptr;
}

bool ReadMdbCatalog(MdbHandle* mdb)
{
  // The previous catalogue is freed before a new one is built, so a repeated call does not keep
  // old entries.
  if (mdb->catalog != nullptr)
    mdb_free_catalog(mdb);
  mdb->catalog = g_ptr_array_new();
  mdb->num_catalog = 0;

  MdbCatalogEntry objects;
  std::memset(&objects, 0, sizeof objects);
  objects.mdb = mdb;
  objects.object_type = MDB_TABLE;
  objects.table_pg = CATALOG_PAGE;
  std::strcpy(objects.object_name, "MSysObjects");
  // The table definition is freed on every return, the early false returns included.
  std::unique_ptr<MdbTableDef, decltype(&mdb_free_tabledef)> table(mdb_read_table(&objects), &mdb_free_tabledef);
  if (!table || mdb_read_columns(table.get()) == nullptr)
    return false;
  MdbColumn* id = FindMdbColumn(table.get(), "Id");
  MdbColumn* name = FindMdbColumn(table.get(), "Name");
  MdbColumn* type = FindMdbColumn(table.get(), "Type");
  MdbColumn* flags = FindMdbColumn(table.get(), "Flags");
  if (id == nullptr || name == nullptr || type == nullptr || flags == nullptr)
    return false;

  mdb_rewind_table(table.get());
  // n counts every fetched row, skipped ones included, so the limit bounds the rows read, not the
  // entries kept.
  for (int n = 0; n < MAX_OBJECTS && mdb_fetch_row(table.get()) != 0; ++n) {
    const CFieldValue objectId = DecodeMdbValue(mdb, *id);
    const CFieldValue objectType = DecodeMdbValue(mdb, *type);
    const CFieldValue objectFlags = DecodeMdbValue(mdb, *flags);
    const CFieldValue objectName = DecodeMdbValue(mdb, *name);
    if (objectName.Type() != CFieldValue::TEXT || objectType.Type() != CFieldValue::INTEGER)
      continue;
    auto* entry = static_cast<MdbCatalogEntry*>(g_malloc0(sizeof(MdbCatalogEntry)));
    entry->mdb = mdb;
    // snprintf cuts a name that is too long to the fixed buffer and always terminates it.
    std::snprintf(entry->object_name, sizeof entry->object_name, "%s", objectName.TextValue().c_str());
    // Only the low seven bits of the type and the low 24 bits of the id are kept.
    entry->object_type = static_cast<int>(objectType.IntegerValue() & 0x7F);
    entry->table_pg = static_cast<unsigned long>(objectId.IntegerValue() & 0x00FFFFFF);
    entry->flags = static_cast<int>(objectFlags.IntegerValue());
    g_ptr_array_add(mdb->catalog, entry);
    ++mdb->num_catalog;
  }
  return true;
}
