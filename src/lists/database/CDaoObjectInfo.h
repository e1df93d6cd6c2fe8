#pragma once

#include <string>

// A table or saved query as a database reports it.
struct CDaoObjectInfo
{
  std::string m_strName;
  std::string m_strSQL;     // a saved query's statement; empty for a table
  long m_lAttributes = 0;   // a table's DAO attribute bits (system, hidden)
};
