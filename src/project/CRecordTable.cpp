/*
 * Keeps one status byte for every record slot, with the record count, the selected count and the
 * resume index beside them. The byte vector is sized to MAX_RECORDS once and never resized, so any
 * index that passes IsIndex can be used on it directly. GetStatus and SetStatus are the single way
 * to the bytes, so an index outside the slots reads as 0 and writes nothing. The bulk selection
 * methods walk only the first m_RecordCount slots, which SetRecordCount keeps within the vector.
 */
#include "project/CRecordTable.h"

#include <algorithm>

#include "project/ProjectLimits.h"
#include "project/RecordStatus.h"
#include "project/SendResult.h"
#include "project/StatusHelperFile.h"

CRecordTable::CRecordTable() : m_StatusBytes(MAX_RECORDS, RS_INITIAL) {}

CRecordTable::CRecordTable(int recordCount, const std::vector<std::uint8_t>& leading) : CRecordTable()
{
  SetRecordCount(recordCount);
  // Copies at most as many bytes as there are slots, so a longer leading vector is cut rather than
  // written past the end.
  std::copy_n(leading.begin(), std::min(leading.size(), m_StatusBytes.size()), m_StatusBytes.begin());
}

// Checks against the slots, not the record count: an index past the list's last record but below
// MAX_RECORDS still passes.
bool CRecordTable::IsIndex(int record) { return record >= 0 && record < MAX_RECORDS; }

void CRecordTable::SetRecordCount(int count) { m_RecordCount = std::clamp(count, 0, MAX_RECORDS); }

std::uint8_t CRecordTable::GetStatus(int record) const
{
  return IsIndex(record) ? m_StatusBytes[static_cast<std::size_t>(record)] : std::uint8_t{0};
}

void CRecordTable::SetStatus(int record, std::uint8_t status)
{
  if (IsIndex(record))
    m_StatusBytes[static_cast<std::size_t>(record)] = status;
}

int CRecordTable::GetResult(int record) const { return GetStatus(record) & RS_RESULT_MASK; }

bool CRecordTable::IsSelected(int record) const { return (GetStatus(record) & RS_SELECTED) != 0; }

void CRecordTable::SetResult(int record, int code)
{
  // Clears the old result bits and ORs in only the code's result bits, so bits of code outside
  // RS_RESULT_MASK cannot change the selection bit.
  SetStatus(record, static_cast<std::uint8_t>((GetStatus(record) & ~RS_RESULT_MASK) | (code & RS_RESULT_MASK)));
}

void CRecordTable::Toggle(int record) { SetStatus(record, GetStatus(record) ^ RS_SELECTED); }

void CRecordTable::Select(int record) { SetStatus(record, GetStatus(record) | RS_SELECTED); }

void CRecordTable::SetSelected(int first, int last, bool bSelect)
{
  if (!IsIndex(first) || !IsIndex(last))
    return;
  for (int i = first; i <= last; ++i) {
    const std::uint8_t status = GetStatus(i);
    SetStatus(i, static_cast<std::uint8_t>(bSelect ? status | RS_SELECTED : status & ~RS_SELECTED));
  }
}

void CRecordTable::SelectAll()
{
  for (int i = 0; i < m_RecordCount; ++i)
    Select(i);
}

void CRecordTable::UnselectAll()
{
  if (m_RecordCount > 0)
    SetSelected(0, m_RecordCount - 1, false);
}

void CRecordTable::InvertSelection()
{
  for (int i = 0; i < m_RecordCount; ++i)
    Toggle(i);
}

void CRecordTable::UnselectSent()
{
  for (int i = 0; i < m_RecordCount; ++i)
    if (GetResult(i) == SR_SENT)
      SetSelected(i, i, false);
}

void CRecordTable::ClearResults(int start)
{
  // A start equal to MAX_RECORDS is kept and clears nothing; a negative start clears from record
  // 0.
  if (start < 0 || start > MAX_RECORDS)
    start = 0;
  for (int i = start; i < m_RecordCount; ++i)
    SetResult(i, SR_NONE);
}

int CRecordTable::CountSelected() const
{
  const auto first = m_StatusBytes.begin();
  // Counts only the first m_RecordCount bytes: slots past the list are not counted even when
  // selected.
  return static_cast<int>(
      std::count_if(first, first + m_RecordCount, [](std::uint8_t s) { return (s & RS_SELECTED) != 0; }));
}

// With 10 records, 15 becomes 10 and -2 becomes 0.
void CRecordTable::SetResumeIndex(int index) { m_ResumeIndex = std::clamp(index, 0, m_RecordCount); }

void CRecordTable::SetStoredResumeIndex(int index) { m_ResumeIndex = IsIndex(index) ? index : 0; }

void CRecordTable::ResetStatus()
{
  std::fill(m_StatusBytes.begin(), m_StatusBytes.end(), RS_INITIAL);
  m_SelectedCount = 0;
}

FilePresence CRecordTable::ReadHelperFile(const std::string& path, std::string& reason)
{
  const FilePresence presence = ReadStatusHelperFile(path, m_StatusBytes, reason);
  // Without the file every record is selected and not sent.
  if (presence == FilePresence::Missing)
    std::fill(m_StatusBytes.begin(), m_StatusBytes.end(), RS_INITIAL);
  // An unreadable file leaves the slots as the reader left them; the presence tells the caller to
  // refuse the open.
  return presence;
}
