#pragma once

#include <string>
#include <vector>

#include "lists/database/CContactFolder.h"
#include "lists/database/IDaoDatabase.h"

// The contacts of an Outlook data file (.pst) through libpst: every folder that
// holds contacts is a table of the folder's name, one record per contact. The file
// is read once, when it is opened, for the export that follows.
class CPstDatabase : public IDaoDatabase
{
public:
  // Throws CDaoException when the file cannot be read as an Outlook data file.
  CPstDatabase(const std::string& path, std::string connect);

  std::vector<CDaoObjectInfo> GetTableDefs() override;
  std::vector<CDaoObjectInfo> GetQueryDefs() override { return {}; }
  std::string GetConnect() override { return m_Connect; }
  std::unique_ptr<IDaoRecordset> OpenRecordset(const std::string& statement) override;

private:
  std::vector<CContactFolder> m_Folders;
  std::string m_Connect;
};
