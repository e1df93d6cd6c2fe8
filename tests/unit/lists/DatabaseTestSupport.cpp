/*
 * Helpers for the database list tests build list sources, cut files short, run Python scripts that
 * write workbooks, and load or discover lists through the fixture, which keeps the field names,
 * record count, cut flag and message texts that each load reports.
 */
#include "DatabaseTestSupport.h"

#include "lists/database/CHeadlessOdbcSourceChooser.h"
#include "lists/database/DaoListSources.h"
#include "support/TestHome.h"

#include <algorithm>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

std::vector<std::string> RecordValues(CDaoList& list, int record)
{
  // ReadRecord fills up to 300 slots, and the count it reports then trims them, so a record of 4
  // values comes back as a vector of 4.
  std::vector<std::string> values(300);
  int count = -1;
  if (!list.ReadRecord(record, values, count))
    return {};
  values.resize(static_cast<std::size_t>(count));
  return values;
}

void WriteTruncatedCopy(const std::string& from, const std::string& to, std::size_t bytes)
{
  std::string data = ReadTestFile(from);
  // A byte count larger than the file copies the whole file.
  data.resize(std::min(bytes, data.size()));
  WriteTestFile(to, data);
}

bool RunPython(const std::string& script, const std::vector<std::string>& args)
{
  std::vector<std::string> argv{"/usr/bin/python3", "-c", script};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> raw;
  // These pointers point into argv's strings, so argv must stay alive and unchanged until
  // posix_spawn has returned.
  for (std::string& a : argv)
    raw.push_back(a.data());
  raw.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, raw[0], nullptr, nullptr, raw.data(), environ) != 0)
    return false;
  int status = 0;
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

CListSource TableSource(int kind, const std::string& database, const std::string& table,
                        const std::string& connect)
{
  CListSource source;
  source.m_DBFileType = kind;
  source.m_DBFile = database;
  source.m_DBTable = table;
  source.m_DBQuery = "Select * From [" + table + "]";
  source.m_DAOConnectString = connect;
  return source;
}

std::unique_ptr<CDaoList> DatabaseListTest::Load(const CListSource& source)
{
  // Names, count and cut flag are reset so that each load shows only its own result. m_Box is not
  // cleared, so its texts pile up across the loads of one test.
  m_Names.clear();
  m_Count = 0;
  m_bCut = false;
  return OpenDaoList(source, m_Names, m_Count, m_Box, nullptr, &m_bCut);
}

bool DatabaseListTest::Discover(CListSource& source, ITableChooser& chooser)
{
  source.m_DBTable.clear();
  source.m_DBQuery.clear();
  CHeadlessOdbcSourceChooser noSource;
  return DiscoverDaoTables(source, m_Names, chooser, noSource, m_Box);
}
