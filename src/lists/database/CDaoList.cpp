/*
 * Reads one record of the open recordset into strings: it moves to the record's position, then
 * converts each field through VariantToText.
 */
#include "lists/database/CDaoList.h"

#include <algorithm>

#include "lists/database/CDaoException.h"
#include "lists/database/VariantToText.h"

CDaoList::CDaoList(std::unique_ptr<IDaoDatabase> database, std::unique_ptr<IDaoRecordset> recordset,
                   int fieldCount)
  : m_pDatabase(std::move(database)), m_pRecordset(std::move(recordset)), m_FieldCount(fieldCount)
{
}

bool CDaoList::ReadRecord(int record, std::span<std::string> values, int& count)
{
  count = 0;
  try {
    // A failed move leaves values untouched and count at 0.
    m_pRecordset->SetAbsolutePosition(record);
  } catch (const CDaoException&) {
    return false;
  }
  // Fields beyond values.size() are not read.
  const int fields = std::min(m_FieldCount, static_cast<int>(values.size()));
  for (int j = 0; j < fields; ++j) {
    try {
      values[j] = VariantToText(m_pRecordset->GetFieldValue(j));
    } catch (const CDaoException&) {
      values[j].clear();
    }
  }
  count = fields;
  return true;
}
