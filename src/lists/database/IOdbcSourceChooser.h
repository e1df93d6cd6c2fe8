#pragma once

#include <string>
#include <vector>

// Lets the user pick the ODBC data source of a new list.
class IOdbcSourceChooser
{
public:
  virtual ~IOdbcSourceChooser() = default;
  // Shows the data sources by name; false when the user picks none.
  virtual bool ChooseDataSource(const std::vector<std::string>& dataSources, std::string& chosen) = 0;
};
