#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/ListFixtures.h"
#include "support/TestHome.h"

// The SQLite ODBC driver registered as "SQLite3", and a data source "Contacts" over
// a copy of the SQLite fixture, in odbc.ini files of a test's own home; the driver
// manager reads them while this lives. extraSources is appended to odbc.ini.
class COdbcTestSource
{
public:
  explicit COdbcTestSource(const CTestHome& home, const std::string& extraSources = "")
    : m_Database(home.Path("contacts.db3"))
  {
    std::filesystem::copy_file(ListFixture("odbc/sqlite-contacts.db3"), m_Database);
    // The driver stays loaded after a disconnect, so that a sanitizer run can name its own leaks.
    WriteTestFile(home.Path("odbcinst.ini"), "[SQLite3]\nDriver=libsqlite3odbc.so\nDontDLClose=1\n");
    WriteTestFile(home.Path("odbc.ini"), "[Contacts]\nDriver=SQLite3\nDatabase=" + m_Database + "\n\n" + extraSources);
    setenv("ODBCSYSINI", home.Root().c_str(), 1);
    setenv("ODBCINI", home.Path("odbc.ini").c_str(), 1);
  }
  ~COdbcTestSource()
  {
    unsetenv("ODBCSYSINI");
    unsetenv("ODBCINI");
  }
  COdbcTestSource(const COdbcTestSource&) = delete;
  COdbcTestSource& operator=(const COdbcTestSource&) = delete;

  // The data source's database file.
  const std::string& Database() const { return m_Database; }

private:
  std::string m_Database;
};
