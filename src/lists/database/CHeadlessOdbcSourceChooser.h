#pragma once

#include "lists/database/IOdbcSourceChooser.h"

// The data-source choice for a run without a display: nobody can choose, so none is.
class CHeadlessOdbcSourceChooser : public IOdbcSourceChooser
{
public:
  bool ChooseDataSource(const std::vector<std::string>&, std::string&) override { return false; }
};
