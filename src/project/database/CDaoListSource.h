#pragma once

#include <string>

#include "project/ListSourceKind.h"
#include "project/ProjectLimits.h"

// What a document knows of its database list; the project file keeps all of it.
struct CDaoListSource
{
  int m_DBFileType = LSK_NONE;     // ListSourceKind
  std::string m_DBFile;            // the database: a file, a folder, or empty for ODBC
  std::string m_DBTable;           // the chosen table or saved query
  std::string m_DBQuery;           // the statement every recordset of the list is opened on
  std::string m_DAOConnectString;  // how the database is opened
};
