#pragma once

#include <memory>
#include <string>
#include <vector>

#include "lists/CListSource.h"
#include "lists/database/CDaoList.h"
#include "lists/database/ITableChooser.h"
#include "support/CRecordingMessageBox.h"
#include "support/ListFixtures.h"
#include "support/TestHome.h"

// Seams and helpers shared by the database list tests.

// Answers the table choice with a fixed index (-1: closes without choosing) and
// remembers what it was shown.
class CScriptedTableChooser : public ITableChooser
{
public:
  explicit CScriptedTableChooser(int answer = -1) : m_Answer(answer) {}
  int ChooseTable(const std::vector<std::string>& names, int selected) override
  {
    ++m_Calls;
    m_Offered = names;
    return m_Answer < 0 ? selected : m_Answer;
  }
  int m_Answer;
  int m_Calls = 0;
  std::vector<std::string> m_Offered;
};

// The values of one record as text; empty when the record cannot be read.
std::vector<std::string> RecordValues(CDaoList& list, int record);

// The first bytes of a file written to a new file (a list cut short).
void WriteTruncatedCopy(const std::string& from, const std::string& to, std::size_t bytes);

// Runs Debian's Python on a script with arguments (no shell); true when it exits with 0.
bool RunPython(const std::string& script, const std::vector<std::string>& args);

// A list source with its table already chosen.
CListSource TableSource(int kind, const std::string& database, const std::string& table,
                        const std::string& connect);

// Loads lists in a home of its own and keeps what the load reported.
class DatabaseListTest : public HomeTest
{
protected:
  std::unique_ptr<CDaoList> Load(const CListSource& source);
  // Discovery of a new list with no table chosen yet and no ODBC data source to pick.
  bool Discover(CListSource& source, ITableChooser& chooser);

  CRecordingMessageBox m_Box;
  std::vector<std::string> m_Names;
  int m_Count = 0;
  bool m_bCut = false;  // the table goes on beyond the records read
};
