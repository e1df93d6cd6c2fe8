#pragma once

#include "lists/database/CDbfTable.h"
#include "lists/database/CFolderDatabase.h"

// A folder of dBASE or FoxPro tables (.dbf).
class CDbfDatabase : public CFolderDatabase
{
public:
  CDbfDatabase(std::string folder, std::string connect);

  // Opens a table file and the memo file beside it.
  static CDbfTable OpenTableFile(const std::string& path);

protected:
  std::unique_ptr<IDaoRecordset> OpenTable(const std::string& path) override;
};
