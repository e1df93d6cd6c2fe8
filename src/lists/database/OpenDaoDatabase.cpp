/*
 * Picks the reader class for a list source kind and constructs it. Each case passes only what its
 * class takes: an Access file gets no connect string and ODBC gets no file name. The Address Book
 * and any unlisted kind throw a CDaoException instead of returning null.
 */
#include "lists/database/OpenDaoDatabase.h"

#include "lists/ListLimits.h"
#include "lists/ListSourceKind.h"
#include "lists/database/CDaoException.h"
#include "lists/database/CDbfDatabase.h"
#include "lists/database/CLotusDatabase.h"
#include "lists/database/CMdbDatabase.h"
#include "lists/database/COdbcDatabase.h"
#include "lists/database/CParadoxDatabase.h"
#include "lists/database/CPstDatabase.h"
#include "lists/database/CXlsDatabase.h"

std::unique_ptr<IDaoDatabase> OpenDaoDatabase(int kind, const std::string& databaseName,
                                              const std::string& connect, IOdbcSourceChooser* sourceChooser)
{
  switch (kind) {
  case LSK_ACCESS:
    return std::make_unique<CMdbDatabase>(databaseName);
  case LSK_EXCEL:
    return std::make_unique<CXlsDatabase>(databaseName, connect);
  case LSK_DBASE:
  case LSK_FOXPRO:
    return std::make_unique<CDbfDatabase>(databaseName, connect);
  case LSK_PARADOX:
    return std::make_unique<CParadoxDatabase>(databaseName, connect);
  case LSK_LOTUS:
    return std::make_unique<CLotusDatabase>(databaseName, connect);
  case LSK_ODBC:
    // Only the ODBC reader receives sourceChooser.
    return std::make_unique<COdbcDatabase>(connect, sourceChooser);
  case LSK_OUTLOOK:
    return std::make_unique<CPstDatabase>(databaseName, connect);
  case LSK_ADDRESS_BOOK:
    throw CDaoException("The Windows Address Book is not available on this system. "
                        "Export the addresses to a tab or comma delimited text file and use that file as the list.");
  default:
    // Any kind without a case above lands here.
    throw CDaoException("This kind of mailing list is not a database.");
  }
}
