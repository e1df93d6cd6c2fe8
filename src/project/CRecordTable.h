#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/RegularFile.h"

// One status byte per record slot (RecordStatus.h) for every slot the tables hold,
// the number of records the list has, how many of them are selected, and the record
// a send run resumes at. An index outside the slots changes nothing and reads as not
// selected and not sent.
class CRecordTable
{
public:
  // A fresh table: no records, every slot selected and not sent.
  CRecordTable();
  // A table of recordCount records (kept within the slots) whose first slots hold
  // leading; the others are fresh.
  explicit CRecordTable(int recordCount, const std::vector<std::uint8_t>& leading = {});

  static bool IsIndex(int record);

  int GetRecordCount() const { return m_RecordCount; }
  // Kept within the slots.
  void SetRecordCount(int count);

  std::uint8_t GetStatus(int record) const;
  void SetStatus(int record, std::uint8_t status);
  int GetResult(int record) const;
  bool IsSelected(int record) const;
  // The result bits of the record; its selection stays.
  void SetResult(int record, int code);

  void Toggle(int record);
  void Select(int record);
  // Selects or unselects the slots first to last; nothing when either is outside.
  void SetSelected(int first, int last, bool bSelect);
  // These act on the list's records only.
  void SelectAll();
  void UnselectAll();
  void InvertSelection();
  void UnselectSent();
  // Clears the results of the records from start on (from the first when start is
  // outside the slots); selections stay.
  void ClearResults(int start);

  // The selected count as last stored, and the count of the selected records now.
  int GetSelectedCount() const { return m_SelectedCount; }
  void SetSelectedCount(int count) { m_SelectedCount = count; }
  int CountSelected() const;

  // The record the next send run starts at: within 0 and the record count when set
  // during a session; a stored one is held only to the slots.
  int GetResumeIndex() const { return m_ResumeIndex; }
  void SetResumeIndex(int index);
  // A resume index as a project file stores it: one outside the slots reads as 0.
  // The list is not loaded yet, so it is not held to the record count.
  void SetStoredResumeIndex(int index);

  // Every slot fresh and nothing selected; the record count and resume index stay.
  void ResetStatus();
  const std::vector<std::uint8_t>& GetStatusBytes() const { return m_StatusBytes; }
  // Reads a status helper file over the slots (StatusHelperFile.h); a missing file
  // leaves every slot fresh.
  FilePresence ReadHelperFile(const std::string& path, std::string& reason);

private:
  std::vector<std::uint8_t> m_StatusBytes;
  int m_RecordCount = 0;
  int m_SelectedCount = 0;
  int m_ResumeIndex = 0;
};
