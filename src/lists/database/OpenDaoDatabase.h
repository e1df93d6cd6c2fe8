#pragma once

#include <memory>
#include <string>

#include "lists/database/IDaoDatabase.h"
#include "lists/database/IOdbcSourceChooser.h"

// Opens the database of a list source kind read-only: an Access file, an Excel
// workbook, a folder of dBASE, FoxPro, Paradox or Lotus tables, an ODBC data source
// named by the connect string, or an Outlook data file. sourceChooser, when given,
// is asked for an ODBC data source that the connect string does not name. Throws
// CDaoException when the database cannot be opened.
std::unique_ptr<IDaoDatabase> OpenDaoDatabase(int kind, const std::string& databaseName,
                                              const std::string& connect, IOdbcSourceChooser* sourceChooser);
