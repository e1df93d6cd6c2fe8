#pragma once

#include <string>
#include <vector>

#include "lists/database/IOdbcSourceChooser.h"

// What the tests of the list readers share with the tests of the projects made from
// lists.

using Values = std::vector<std::string>;

// What reading one record gave.
struct ReadResult
{
  bool m_bRead = false;
  int m_Count = 0;
  Values m_Values;
};

// A file or folder of tests/fixtures/lists.
inline std::string ListFixture(const std::string& relative)
{
  return std::string(RQ_TEST_FIXTURES) + "/lists/" + relative;
}

// Picks a data source by name when it is offered.
class CScriptedSourceChooser : public IOdbcSourceChooser
{
public:
  explicit CScriptedSourceChooser(std::string answer) : m_Answer(std::move(answer)) {}
  bool ChooseDataSource(const std::vector<std::string>& dataSources, std::string& chosen) override
  {
    m_Offered = dataSources;
    for (const std::string& name : dataSources)
      if (name == m_Answer) {
        chosen = name;
        return true;
      }
    return false;
  }
  std::string m_Answer;
  std::vector<std::string> m_Offered;
};
