#pragma once

#include <string>
#include <vector>

#include "lists/database/IDaoDatabase.h"

// A database that is a folder of table files (dBASE, FoxPro, Paradox, Lotus 1-2-3):
// each file with one of the kind's extensions is a table named by its file name
// without the extension.
class CFolderDatabase : public IDaoDatabase
{
public:
  // Throws CDaoException when the folder cannot be read.
  CFolderDatabase(std::string folder, std::string connect, std::vector<std::string> extensions);

  std::vector<CDaoObjectInfo> GetTableDefs() override;
  std::vector<CDaoObjectInfo> GetQueryDefs() override { return {}; }
  std::string GetConnect() override { return m_Connect; }
  // Opens the table that "Select * From [name]" names; no other statement.
  std::unique_ptr<IDaoRecordset> OpenRecordset(const std::string& statement) override;

protected:
  virtual std::unique_ptr<IDaoRecordset> OpenTable(const std::string& path) = 0;

private:
  struct CTableFile
  {
    std::string m_Name;
    std::string m_Path;
  };
  std::vector<CTableFile> TableFiles() const;

  std::string m_Folder;
  std::string m_Connect;
  std::vector<std::string> m_Extensions;
};
