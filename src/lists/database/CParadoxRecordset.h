#pragma once

#include <memory>

#include "lists/database/CParadoxTable.h"
#include "lists/database/IDaoRecordset.h"

// The records of a Paradox table, read from the file one at a time.
class CParadoxRecordset : public IDaoRecordset
{
public:
  explicit CParadoxRecordset(std::unique_ptr<CParadoxTable> table) : m_Table(std::move(table)) {}

  int GetFieldCount() override { return static_cast<int>(m_Table->Fields().size()); }
  std::string GetFieldName(int index) override;
  long GetRecordCount() override { return m_Table->RecordCount(); }
  void SetAbsolutePosition(long index) override { m_Table->ReadRecord(index); }
  CFieldValue GetFieldValue(int index) override { return m_Table->Value(index); }

private:
  std::unique_ptr<CParadoxTable> m_Table;
};
