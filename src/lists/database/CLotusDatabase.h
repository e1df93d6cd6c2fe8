#pragma once

#include "lists/database/CFolderDatabase.h"

// A folder of Lotus 1-2-3 worksheets (.wk1, .wks, .wk3, .wk4, .123) through libwps:
// each file is a table, its first sheet read as a list.
class CLotusDatabase : public CFolderDatabase
{
public:
  CLotusDatabase(std::string folder, std::string connect);

protected:
  std::unique_ptr<IDaoRecordset> OpenTable(const std::string& path) override;
};
