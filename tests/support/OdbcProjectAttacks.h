#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/TestHome.h"

// Project files that try to make an ODBC driver load a library, write a trace or
// create a database, for the tests of opening and sending a project. The library
// leaves its mark when it is loaded (RQ_LOADED_MARKER names the file).
struct COdbcProjectAttack
{
  std::string m_Connect;
  std::string m_Query;
  std::string m_Named;  // what the refusal names
};

class COdbcProjectAttacks
{
public:
  // database: an existing database the data source "Contacts" of the home reads.
  COdbcProjectAttacks(const CTestHome& home, const std::string& database)
    : m_Marker(home.Path("loaded")), m_Trace(home.Path("trace.txt")), m_Created(home.Path("created.db3")),
      m_ProjectPath(home.Path("projects/Odbc.prj"))
  {
    const std::string library = RQ_MARKER_LIBRARY;
    const std::string loadExtension = "Select load_extension('" + library + "') AS Email";
    m_Attacks = {
        // A query of the project's own, through a data source or a driver with a database in memory.
        {"ODBC;DSN=Contacts;", loadExtension, m_ProjectPath},
        {"ODBC;DRIVER=SQLite3;Database=:memory:;", loadExtension, m_ProjectPath},
        // A trace the driver appends each statement to, a shell line hidden in a comment.
        {"ODBC;DRIVER=SQLite3;Database=" + database + ";Tracefile=" + m_Trace + ";",
         "Select * From [Contacts] /*{echo evil{*/", m_ProjectPath},
        {"ODBC;DRIVER=SQLite3;Database=" + database + ";Tracefile=" + m_Trace + ";", "Select * From [Contacts]",
         "\"Tracefile\""},
        {"ODBC;DSN=Contacts;Tracefile=" + m_Trace + ";", "Select * From [Contacts]", "\"Tracefile\""},
        // A database the driver would create.
        {"ODBC;DRIVER=SQLite3;Database=" + m_Created + ";", "Select * From [Contacts]", m_Created},
    };
  }

  // Writes the project (and its message) with the attack's connect string and query.
  void WriteProject(const COdbcProjectAttack& attack) const
  {
    const std::string folder = std::filesystem::path(m_ProjectPath).parent_path().string();
    WriteTestFile(folder + "/Odbc.msg",
                  "RQ4\r\nTo: [[Email]]\r\nFrom: \r\nSubject: Hello\r\nAttach: \r\nHello [[FirstName]].\r\n");
    WriteTestFile(m_ProjectPath, "[Settings]\r\nMessageFile=Odbc.msg\r\nDBFile=\r\nDBTable=Contacts\r\nDBQuery=" +
                                     attack.m_Query + "\r\nDBFileType=11\r\nHelperFile=Odbc.prh\r\n"
                                     "LastIndexSent=0\r\nDAOConnectString=" + attack.m_Connect + "\r\n");
  }

  // What appeared that must not (the library's mark, a trace, a database), removed
  // so that the next attack starts clean.
  std::vector<std::string> TakeTraces() const
  {
    std::vector<std::string> found;
    for (const std::string& path : {m_Marker, m_Trace, m_Created}) {
      if (std::filesystem::exists(path))
        found.push_back(path);
      std::filesystem::remove(path);
    }
    return found;
  }

  const std::vector<COdbcProjectAttack>& Attacks() const { return m_Attacks; }
  const std::string& Marker() const { return m_Marker; }
  const std::string& ProjectPath() const { return m_ProjectPath; }

private:
  std::string m_Marker;
  std::string m_Trace;
  std::string m_Created;
  std::string m_ProjectPath;
  std::vector<COdbcProjectAttack> m_Attacks;
};
