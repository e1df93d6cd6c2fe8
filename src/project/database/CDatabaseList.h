#pragma once

#include <memory>
#include <string>
#include <vector>

#include "project/IDatabaseList.h"
#include "project/database/CDaoList.h"

// The document's database list: loads the list its project describes and reads
// its records by position.
class CDatabaseList : public IDatabaseList
{
public:
  bool Load(CRavenqulDoc& document, const std::string& databaseName) override;
  bool ReadRecord(int record, std::vector<std::string>& values, int& count) override;
  void Close() override { m_pList.reset(); }

private:
  std::unique_ptr<CDaoList> m_pList;
};
