#pragma once

#include <string>

#include "lists/ListSourceKind.h"

// Where a mailing list is read from, as a project describes it; the project file
// keeps all of it.
struct CListSource
{
  int m_DBFileType = LSK_NONE;     // ListSourceKind
  std::string m_DBFile;            // the list file or database (a file or a folder); empty for ODBC
  std::string m_DBTable;           // the chosen table or saved query
  std::string m_DBQuery;           // the statement every recordset of the list is opened on
  std::string m_DAOConnectString;  // how the database is opened
  // The data source's password for this session. The project file keeps none (the
  // secret store does), and neither does m_DAOConnectString.
  std::string m_ODBCPassword;
};
