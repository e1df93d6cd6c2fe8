#pragma once

#include <memory>
#include <span>
#include <string>

#include "lists/database/IDaoDatabase.h"

// A loaded database list: the database and the recordset that are kept open
// for the life of the list. Records are fetched by position when they are needed;
// nothing of the list is held in memory.
class CDaoList
{
public:
  CDaoList(std::unique_ptr<IDaoDatabase> database, std::unique_ptr<IDaoRecordset> recordset, int fieldCount);

  int GetFieldCount() const { return m_FieldCount; }

  // Writes the text of each field of the record into values (at most values.size())
  // and sets count to the number of fields. A field that cannot be read gives an
  // empty text, never the text another record left in the slot. False, with count
  // 0 and nothing written, when there is no such record.
  bool ReadRecord(int record, std::span<std::string> values, int& count);

private:
  std::unique_ptr<IDaoDatabase> m_pDatabase;
  std::unique_ptr<IDaoRecordset> m_pRecordset;
  int m_FieldCount;
};
