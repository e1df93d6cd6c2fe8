#pragma once

#include "lists/database/MdbTools.h"

#include "lists/database/CFieldValue.h"

// The value of a column of the row that mdb_read_row has just read, taken from
// the page in mdb->pg_buf. Reading a memo loads other pages into the handle.
CFieldValue DecodeMdbValue(MdbHandle* mdb, const MdbColumn& column);
