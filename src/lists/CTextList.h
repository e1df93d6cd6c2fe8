#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

#include "lists/ListFileStamp.h"

// A text mailing list read in place: the file stays open and only the position of
// every record line is kept, so any record is read again from the file and a list of
// 200000 records costs its index in memory, not its size. The lines around the last
// one read are kept for a moment in a small window (as a C stream keeps its buffer),
// so that reading the records one after the other takes one read for many of them.
//
// Lines end in LF or CR LF and may be of any length. A UTF-8 byte-order mark at the
// start is not part of the first line; a file that is not valid UTF-8 is read as
// Windows-1252. A line ends at a NUL byte, as it did for the Windows program.
class CTextList
{
public:
  CTextList() = default;
  ~CTextList();
  CTextList(const CTextList&) = delete;
  CTextList& operator=(const CTextList&) = delete;
  CTextList(CTextList&& other) noexcept;
  CTextList& operator=(CTextList&& other) noexcept;

  // A delimited list: the first line holds the field names (split with the quote
  // rule and the delimiter), every further line is one record, an empty one too.
  // An empty file has neither. More than 300 names, or a file that cannot be
  // opened or read, is refused with a text saying why.
  [[nodiscard]] bool IndexDelimited(const std::string& path, char delimiter, std::vector<std::string>& fieldNames,
                      std::string& errorText);
  // A Eudora address book: every line that starts with "alias" is a record.
  [[nodiscard]] bool IndexEudora(const std::string& path, std::string& errorText);

  bool IsOpen() const { return m_Fd >= 0; }
  // The records indexed: at most MAX_RECORDS.
  int GetRecordCount() const;
  // True when the file holds more records than MAX_RECORDS: only the first are indexed.
  bool IsCutAtLimit() const { return m_bCut; }
  // The line of a record, without its line end, as UTF-8. False when there is no
  // such record or when the file has changed in any way since it was indexed (it
  // was rewritten, even to the same size, replaced, cut short or removed): its
  // records are then no longer the ones indexed. GetReadError says why.
  [[nodiscard]] bool ReadLine(int record, std::string& line);
  const std::string& GetReadError() const { return m_ReadError; }
  // See IMailingList::BeginReads.
  [[nodiscard]] bool BeginReads();
  void EndReads() { m_bLookedForReads = false; }
  void Close();

private:
  bool Index(const std::string& path, bool bEudora, std::string& header, std::string& errorText);
  // The bytes of a line from start to end (-1: to its line end).
  bool ReadRaw(std::int64_t start, std::int64_t end, std::string& raw);
  // Reads up to length bytes at start; returns how many the file held.
  std::size_t ReadAt(std::int64_t start, char* buffer, std::size_t length) const;
  void Decode(std::string& line) const;

  // False, with the reason, once the file at the indexed path is no longer the
  // file that was indexed.
  bool IsUnchanged();

  int m_Fd = -1;
  std::string m_Path;
  CListFileStamp m_Stamp;
  // BeginReads found the file unchanged, and no EndReads came since.
  bool m_bLookedForReads = false;
  std::string m_ReadError;
  bool m_bEudora = false;
  bool m_bCp1252 = false;
  bool m_bCut = false;
  // Delimited lists: entry i is where record i starts, the last entry where the
  // last record ends. Eudora lists: where each record line starts.
  std::vector<std::int64_t> m_RecordOffsets;
  static constexpr std::size_t WINDOW_SIZE = 16384;
  static constexpr std::chrono::milliseconds WINDOW_LIFETIME{20};
  std::string m_Window;  // the file's bytes from m_WindowStart on
  std::int64_t m_WindowStart = 0;
  // When the window was read.
  std::chrono::steady_clock::time_point m_WindowTime;
};
