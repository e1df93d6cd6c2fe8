#pragma once

#include <string>
#include <vector>

// Lets the user pick one table or saved query of a database ("Select Table").
class ITableChooser
{
public:
  virtual ~ITableChooser() = default;
  // Shows the names in this order with the one at selected highlighted and returns
  // the index the user chose; selected unchanged when the user closes without OK.
  virtual int ChooseTable(const std::vector<std::string>& names, int selected) = 0;
};
