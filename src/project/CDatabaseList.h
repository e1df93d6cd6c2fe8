#pragma once

#include <memory>
#include <string>
#include <vector>

#include "lists/ListFileStamp.h"
#include "lists/database/CDaoList.h"
#include "project/IDatabaseList.h"

// The document's database list: loads the list its project describes and reads
// its records by position.
class CDatabaseList : public IDatabaseList
{
public:
  bool Load(CRavenqulDoc& document, const std::string& databaseName) override;
  // A database that is one file (not a folder of tables, not a data source) is
  // read only while it is the file that was loaded.
  bool ReadRecord(int record, std::vector<std::string>& values, int& count) override;
  std::string GetReadError() const override { return m_ReadError; }
  void Close() override { m_pList.reset(); }

private:
  std::unique_ptr<CDaoList> m_pList;
  std::string m_DatabaseFile;  // "" when the database is no single file
  CListFileStamp m_Stamp;
  std::string m_ReadError;
};
