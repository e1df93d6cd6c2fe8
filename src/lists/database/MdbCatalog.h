#pragma once

#include "lists/database/MdbTools.h"

// Fills mdb->catalog with the database's objects (name, type, first page, flags)
// from its system table MSysObjects, as mdb_read_catalog does but without the
// objects' display properties: the library's reader of those loops forever on a
// damaged file, and a list needs none of them. False when the table cannot be read.
bool ReadMdbCatalog(MdbHandle* mdb);

// The column of the table with that name, in any case (names in statements may
// differ in case from the stored ones); nullptr when it has none.
MdbColumn* FindMdbColumn(MdbTableDef* table, const char* name);
