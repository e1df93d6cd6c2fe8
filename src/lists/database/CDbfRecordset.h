#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "lists/database/CDbfTable.h"
#include "lists/database/IDaoRecordset.h"

// The records of a dBASE or FoxPro table that are not marked deleted, read from the
// file one at a time.
class CDbfRecordset : public IDaoRecordset
{
public:
  explicit CDbfRecordset(CDbfTable table);

  int GetFieldCount() override;
  std::string GetFieldName(int index) override;
  long GetRecordCount() override;
  void SetAbsolutePosition(long index) override;
  CFieldValue GetFieldValue(int index) override;

private:
  void IndexRecords();

  CDbfTable m_Table;
  bool m_bIndexed = false;
  long m_Count = 0;
  // Positions in the file of the records, kept only when some records are deleted.
  std::optional<std::vector<std::uint32_t>> m_Positions;
  bool m_bHasCurrent = false;
};
