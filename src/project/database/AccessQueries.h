#pragma once

#include <memory>
#include <vector>

#include "project/database/MdbTools.h"

#include "project/database/IDaoDatabase.h"

// The saved select queries of an Access database with their statements, rebuilt
// from the database's query catalogue (MSysQueries) in Access's
// own SQL. Action queries give no records and are not listed.
std::vector<CDaoObjectInfo> ReadAccessQueries(const std::shared_ptr<MdbHandle>& mdb);
