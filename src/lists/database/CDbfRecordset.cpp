/*
 * Presents the records of a CDbfTable that are not marked deleted as a list numbered from 0. The
 * first call to count or to position scans the file once; after that, list positions map onto file
 * records. SetAbsolutePosition must succeed before GetFieldValue, which reads from the record the
 * table last loaded.
 */
#include "lists/database/CDbfRecordset.h"

#include "lists/ListLimits.h"
#include "lists/database/CDaoException.h"

CDbfRecordset::CDbfRecordset(CDbfTable table) : m_Table(std::move(table)) {}

int CDbfRecordset::GetFieldCount()
{
  return static_cast<int>(m_Table.Fields().size());
}

std::string CDbfRecordset::GetFieldName(int index)
{
  if (index < 0 || index >= GetFieldCount())
    throw CDaoException::NoSuchField();
  return m_Table.Fields()[static_cast<std::size_t>(index)].m_Name;
}

void CDbfRecordset::IndexRecords()
{
  if (m_bIndexed)
    return;
  // Deleted records are not part of the list; find them once.
  const long physical = m_Table.PhysicalRecordCount();
  std::vector<std::uint32_t> positions;
  // The scan stops once COUNTED_RECORDS live records are found. Example: five records with record
  // 2 deleted give positions 0, 1, 3, 4 and a count of 4.
  for (long i = 0; i < physical && static_cast<long>(positions.size()) < COUNTED_RECORDS; ++i) {
    if (m_Table.ReadRecord(i))
      positions.push_back(static_cast<std::uint32_t>(i));
  }
  m_Count = static_cast<long>(positions.size());
  // Without a deleted record among them, record i is physical record i and the
  // table of positions is not needed.
  if (m_Count > 0 && positions.back() + 1 != static_cast<std::uint32_t>(m_Count))
    m_Positions = std::move(positions);
  m_bIndexed = true;
  // The scan leaves the table holding the last record it read, so no record may stay current.
  m_bHasCurrent = false;
}

long CDbfRecordset::GetRecordCount()
{
  IndexRecords();
  return m_Count;
}

void CDbfRecordset::SetAbsolutePosition(long index)
{
  IndexRecords();
  // Cleared first, so a throw below leaves no current record.
  m_bHasCurrent = false;
  if (index < 0 || index >= m_Count)
    throw CDaoException::NoCurrentRecord();
  // With positions 0, 1, 3, 4, list index 2 reads file record 3.
  m_Table.ReadRecord(m_Positions ? static_cast<long>((*m_Positions)[static_cast<std::size_t>(index)]) : index);
  m_bHasCurrent = true;
}

CFieldValue CDbfRecordset::GetFieldValue(int index)
{
  if (!m_bHasCurrent)
    throw CDaoException::NoCurrentRecord();
  return m_Table.Value(index);
}
