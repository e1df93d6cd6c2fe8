#pragma once

#include <memory>
#include <vector>

#include "lists/database/MdbTools.h"

#include "lists/database/IDaoDatabase.h"

// The saved queries of an Access database, of every kind, with their statements
// rebuilt from the database's query catalogue (MSysQueries) in Access's own SQL.
std::vector<CDaoObjectInfo> ReadAccessQueries(const std::shared_ptr<MdbHandle>& mdb);
