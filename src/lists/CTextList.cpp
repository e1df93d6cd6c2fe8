#include "lists/CTextList.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "lists/ListLimits.h"
#include "lists/ListSplitters.h"
#include "lists/TextScan.h"
#include "platform/RegularFile.h"
#include "platform/TextEncoding.h"
#include "platform/WholeUtf8.h"

namespace {

constexpr std::size_t CHUNK_SIZE = 1 << 20;
constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";

// Whether text that ends with a whole character is valid UTF-8. The ASCII runs that
// make up most of a list are passed over a word at a time; every run of other bytes
// (whole characters, between two ASCII bytes) is checked on its own.
bool IsValidUtf8Text(std::string_view text)
{
  constexpr std::uint64_t HIGH_BITS = 0x8080808080808080ULL;
  const auto high = [&text](std::size_t at) { return static_cast<unsigned char>(text[at]) >= 0x80; };
  std::size_t i = 0;
  while (i < text.size()) {
    for (std::uint64_t word = 0; i + sizeof word <= text.size(); i += sizeof word) {
      std::memcpy(&word, text.data() + i, sizeof word);
      if ((word & HIGH_BITS) != 0)
        break;
    }
    while (i < text.size() && !high(i))
      ++i;
    std::size_t end = i;
    while (end < text.size() && high(end))
      ++end;
    if (end > i && !IsValidUtf8(text.substr(i, end - i)))
      return false;
    i = end;
  }
  return true;
}

// Tells whether a file read in pieces is valid UTF-8 as a whole; a character may
// be cut between two pieces.
class CUtf8Check
{
public:
  void Feed(std::string_view piece)
  {
    if (!m_bValid || piece.empty())
      return;
    std::string joined;
    if (!m_Carry.empty()) {
      joined = m_Carry;
      joined.append(piece);
      piece = joined;
    }
    const std::size_t cut = WholeUtf8Length(piece);
    m_bValid = IsValidUtf8Text(piece.substr(0, cut));
    m_Carry.assign(piece.substr(cut));
  }

  // A character still open is a fault only where the file ends.
  bool Valid() const { return m_bValid && m_Carry.empty(); }

private:
  bool m_bValid = true;
  std::string m_Carry;
};

std::string OpenError(const std::string& path, const std::string& reason)
{
  return "The mailing list file could not be opened: " + path + " (" + reason + ").";
}

// A line as read, without its line end (LF, CR LF or CR) and cut at a NUL byte.
void TrimLine(std::string& line)
{
  if (!line.empty() && line.back() == '\n')
    line.pop_back();
  if (!line.empty() && line.back() == '\r')
    line.pop_back();
  const auto nul = line.find('\0');
  if (nul != std::string::npos)
    line.resize(nul);
}

// The first CR or LF of data[from, size), or size when there is none; a file with
// LF line ends looks for CRs once a read.
std::size_t FindLineEnd(const char* data, std::size_t size, std::size_t from, std::size_t* pCr)
{
  return FindEither(data, size, from, '\n', '\r', pCr);
}

// Whether a record starts at start or after it: any line of a delimited list (an
// empty one too), a line that starts with "alias" in a Eudora address book.
bool HasRecordFrom(int fd, std::int64_t start, bool bEudora)
{
  constexpr std::string_view ALIAS = "alias";
  if (!bEudora) {
    char c = 0;
    ssize_t n = 0;
    do
      n = pread(fd, &c, 1, start);
    while (n < 0 && errno == EINTR);
    return n == 1;
  }
  std::string chunk(CHUNK_SIZE, '\0');
  std::size_t column = 0;  // how much of the current line's start matches ALIAS
  bool bMatching = true;
  for (std::int64_t position = start;;) {
    const ssize_t n = pread(fd, chunk.data(), chunk.size(), position);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return false;
    for (ssize_t i = 0; i < n; ++i) {
      const char c = chunk[static_cast<std::size_t>(i)];
      if (c == '\n' || c == '\r') {
        column = 0;
        bMatching = true;
      } else if (bMatching) {
        bMatching = c == ALIAS[column];
        if (bMatching && ++column == ALIAS.size())
          return true;
      }
    }
    position += n;
  }
}

}  // namespace

CTextList::~CTextList() { Close(); }

CTextList::CTextList(CTextList&& other) noexcept { *this = std::move(other); }

CTextList& CTextList::operator=(CTextList&& other) noexcept
{
  if (this != &other) {
    Close();
    m_Fd = std::exchange(other.m_Fd, -1);
    m_Path = std::move(other.m_Path);
    m_Stamp = other.m_Stamp;
    m_bLookedForReads = std::exchange(other.m_bLookedForReads, false);
    m_ReadError = std::move(other.m_ReadError);
    m_bEudora = other.m_bEudora;
    m_bCp1252 = other.m_bCp1252;
    m_bCut = other.m_bCut;
    m_RecordOffsets = std::move(other.m_RecordOffsets);
    other.m_RecordOffsets.clear();
    m_Window = std::move(other.m_Window);
    m_WindowStart = other.m_WindowStart;
    m_WindowTime = other.m_WindowTime;
    other.m_Window.clear();
  }
  return *this;
}

void CTextList::Close()
{
  if (m_Fd >= 0)
    close(m_Fd);
  m_Fd = -1;
  m_bLookedForReads = false;
  m_bCut = false;
  m_RecordOffsets.clear();
  m_RecordOffsets.shrink_to_fit();
  m_Window.clear();
  m_Window.shrink_to_fit();
  m_WindowStart = 0;
}

int CTextList::GetRecordCount() const
{
  if (m_Fd < 0)
    return 0;
  const auto entries = static_cast<int>(m_RecordOffsets.size());
  return m_bEudora ? entries : std::max(entries - 1, 0);
}

bool CTextList::IndexDelimited(const std::string& path, char delimiter, std::vector<std::string>& fieldNames,
                               std::string& errorText)
{
  std::string header;
  if (!Index(path, false, header, errorText))
    return false;
  fieldNames.clear();
  if (m_RecordOffsets.empty()) {
    // An empty file: no field names and no records.
    return true;
  }
  TrimLine(header);
  Decode(header);
  if (SplitQuoted(header, delimiter, fieldNames, MAX_FIELDS) > static_cast<std::size_t>(MAX_FIELDS)) {
    Close();
    fieldNames.clear();
    errorText = "The mailing list " + path + " has more than " + std::to_string(MAX_FIELDS) +
                " fields; at most " + std::to_string(MAX_FIELDS) + " can be read.";
    return false;
  }
  return true;
}

bool CTextList::IndexEudora(const std::string& path, std::string& errorText)
{
  std::string unused;
  return Index(path, true, unused, errorText);
}

bool CTextList::Index(const std::string& path, bool bEudora, std::string& header, std::string& errorText)
{
  Close();
  std::string reason;
  const int fd = OpenRegularFile(path, O_RDONLY, reason);
  if (fd < 0) {
    errorText = OpenError(path, reason);
    return false;
  }
  // The size sizes the buffers; the stamp tells later whether the file is still this one.
  struct stat st {};
  if (fstat(fd, &st) != 0)
    st.st_size = 0;
  const CListFileStamp stamp = CListFileStamp::Of(st);

  // Every line takes at least one byte, which bounds the index by the file's size.
  const auto fileSize = static_cast<std::size_t>(std::max<off_t>(st.st_size, 0));
  std::vector<std::int64_t> offsets;
  offsets.reserve(std::min(static_cast<std::size_t>(MAX_RECORDS), fileSize) + 1);
  CUtf8Check utf8;
  std::string chunk(std::clamp<std::size_t>(fileSize + 1, 4096, CHUNK_SIZE), '\0');
  std::string lineHead;  // the first bytes of the current line, to find Eudora records
  bool inHeader = !bEudora;
  bool full = false;
  bool pendingCr = false;  // the last read ended in a CR: an LF may follow in the next
  std::int64_t position = 0;
  std::int64_t lineStart = 0;

  // One line ends (end is where the next one starts).
  const auto endLine = [&](std::int64_t end) {
    if (bEudora) {
      if (lineHead.compare(0, 5, "alias") == 0)
        offsets.push_back(lineStart);
      full = offsets.size() == static_cast<std::size_t>(MAX_RECORDS);
    } else {
      // The header's end is where record 0 starts; every further line adds one.
      inHeader = false;
      offsets.push_back(end);
      full = offsets.size() == static_cast<std::size_t>(MAX_RECORDS) + 1;
    }
    lineStart = end;
    lineHead.clear();
  };

  while (!full) {
    const ssize_t n = read(fd, chunk.data(), chunk.size());
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0) {
      errorText = "The mailing list file could not be read: " + path + " (" + std::strerror(errno) + ").";
      close(fd);
      return false;
    }
    if (n == 0)
      break;
    const char* data = chunk.data();
    const auto size = static_cast<std::size_t>(n);
    const std::int64_t base = position;
    position += n;
    std::size_t i = 0;
    if (base == 0 && std::string_view(data, size).substr(0, UTF8_BOM.size()) == UTF8_BOM) {
      i = UTF8_BOM.size();
      lineStart = static_cast<std::int64_t>(i);
    }
    const std::size_t checkFrom = i;
    if (pendingCr) {
      pendingCr = false;
      i = data[0] == '\n' ? 1 : 0;
      endLine(base + static_cast<std::int64_t>(i));
    }
    std::size_t nextCr = NOT_SEARCHED;
    while (i < size && !full) {
      const std::size_t end = FindLineEnd(data, size, i, &nextCr);
      if (inHeader) {
        header.append(data + i, end - i);
        if (header.size() > MAX_HEADER_BYTES) {
          close(fd);
          errorText = "The first line of the mailing list " + path + " is longer than " +
                      std::to_string(MAX_HEADER_BYTES) + " bytes, so it cannot hold the field names.";
          return false;
        }
      } else if (bEudora && lineHead.size() < 5) {
        lineHead.append(data + i, std::min(5 - lineHead.size(), end - i));
      }
      if (end == size) {
        i = size;
      } else if (data[end] == '\n') {
        i = end + 1;
        endLine(base + static_cast<std::int64_t>(i));
      } else if (end + 1 == size) {
        // A CR at the end of the read: whether an LF belongs to it is seen next time.
        pendingCr = true;
        i = size;
      } else {
        i = end + 1 + (data[end + 1] == '\n' ? 1 : 0);
        endLine(base + static_cast<std::int64_t>(i));
      }
    }
    // Only what was indexed counts for the encoding: reading stops at a line end,
    // never inside a character.
    utf8.Feed(std::string_view(data + checkFrom, i - checkFrom));
  }
  // The last line of a file without a line end at its end.
  if (!full && position > lineStart)
    endLine(position);

  m_Fd = fd;
  m_Path = path;
  m_Stamp = stamp;
  m_ReadError.clear();
  m_bEudora = bEudora;
  m_bCp1252 = !utf8.Valid();
  // A list that goes on past the limit is read only up to it, and says so.
  m_bCut = full && HasRecordFrom(fd, lineStart, bEudora);
  m_RecordOffsets = std::move(offsets);
  return true;
}

std::size_t CTextList::ReadAt(std::int64_t start, char* buffer, std::size_t length) const
{
  std::size_t done = 0;
  while (done < length) {
    const ssize_t n = pread(m_Fd, buffer + done, length - done, start + static_cast<std::int64_t>(done));
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

bool CTextList::ReadRaw(std::int64_t start, std::int64_t end, std::string& raw)
{
  // A delimited record's end is known. A file that no longer holds all of it has
  // shrunk since it was indexed.
  if (end >= 0) {
    const auto length = static_cast<std::size_t>(end - start);
    const std::int64_t windowEnd = m_WindowStart + static_cast<std::int64_t>(m_Window.size());
    // The window serves a scan that reads many records in quick succession. A read
    // after a pause (a send run reads one record a message) goes to the file again.
    // ReadLine has made sure that the file is still the one indexed.
    const auto now = std::chrono::steady_clock::now();
    const bool fresh = now - m_WindowTime < WINDOW_LIFETIME;
    if (!fresh || start < m_WindowStart || end > windowEnd) {
      if (length > WINDOW_SIZE) {
        raw.resize(length);
        return ReadAt(start, raw.data(), length) == length;
      }
      // Records are mostly read in order, one after the other, or backwards while
      // the list is scrolled up: the window reaches ahead of the line, or behind it.
      const bool backwards = start < m_WindowStart && m_WindowStart - start < static_cast<std::int64_t>(WINDOW_SIZE);
      m_WindowStart = backwards ? std::max<std::int64_t>(end - static_cast<std::int64_t>(WINDOW_SIZE), 0) : start;
      m_WindowTime = now;
      m_Window.resize(WINDOW_SIZE);
      m_Window.resize(ReadAt(m_WindowStart, m_Window.data(), WINDOW_SIZE));
      if (end > m_WindowStart + static_cast<std::int64_t>(m_Window.size()))
        return false;
    }
    raw.assign(m_Window, static_cast<std::size_t>(start - m_WindowStart), length);
    return true;
  }
  // Otherwise up to the line's end.
  raw.clear();
  char buffer[4096];
  std::int64_t at = start;
  for (;;) {
    const ssize_t n = pread(m_Fd, buffer, sizeof buffer, at);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0)
      return false;
    if (n == 0)
      return !raw.empty();
    std::size_t nextCr = NOT_SEARCHED;
    const auto size = static_cast<std::size_t>(n);
    const std::size_t lineEnd = FindLineEnd(buffer, size, 0, &nextCr);
    raw.append(buffer, lineEnd);
    if (lineEnd < size)
      return true;
    at += n;
  }
}

bool CTextList::IsUnchanged()
{
  // The path, not the open file: an editor that saves by replacing the file leaves
  // the old one open here, but the list the user works with is the new one.
  if (m_Stamp.StillAt(m_Path))
    return true;
  m_ReadError = ListFileChangedText(m_Path);
  return false;
}

bool CTextList::BeginReads()
{
  m_ReadError.clear();
  m_bLookedForReads = m_Fd >= 0 && IsUnchanged();
  return m_Fd < 0 || m_bLookedForReads;
}

void CTextList::Decode(std::string& line) const
{
  if (m_bCp1252)
    line = Cp1252ToUtf8(line);
}

bool CTextList::ReadLine(int record, std::string& line)
{
  m_ReadError.clear();
  if (m_Fd < 0 || record < 0 || record >= GetRecordCount())
    return false;
  const auto index = static_cast<std::size_t>(record);
  const std::int64_t start = m_RecordOffsets[index];
  // Looked at for every record, also one the window below still holds, unless the
  // caller looked for a batch of reads: a run that goes on once the list has changed
  // would mail the wrong people.
  if (!m_bLookedForReads && !IsUnchanged())
    return false;
  if (!ReadRaw(start, m_bEudora ? -1 : m_RecordOffsets[index + 1], line))
    return false;
  TrimLine(line);
  Decode(line);
  return true;
}
