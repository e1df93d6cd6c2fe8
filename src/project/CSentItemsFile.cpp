#include "project/CSentItemsFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/CKeptFile.h"
#include "platform/FileIo.h"
#include "platform/RegularFile.h"
#include "platform/TextEncoding.h"
#include "project/ProjectPaths.h"

namespace {

constexpr std::size_t MAX_TEXT_IN_LIST = 255;

// The line format has no quoting: a line break in a text would start a new entry.
std::string OneLine(std::string text)
{
  for (char& c : text) {
    if (c == '\r' || c == '\n')
      c = ' ';
  }
  return text;
}

std::string FormatLine(const CSentItem& item, std::size_t maxText)
{
  auto cut = [maxText](const std::string& text) { return std::string(CutUtf8(OneLine(text), maxText)); };
  return std::string(item.m_bSent ? "1" : "0") + "," + cut(item.m_Address) + "," + cut(item.m_Time) + "," +
         cut(item.m_StatusText) + "\r\n";
}

std::string WithoutExtension(const std::string& projectPath)
{
  const std::string withDot = ReplaceExtension(projectPath, "");
  return withDot.substr(0, withDot.size() - 1);
}

// A field that starts with a control character reads as one blank; a final control
// character (the line end) is dropped. A CR inside it (lines end at LF only) reads as
// the blank it is written as, so that an entry's row never holds a line break.
std::string CleanField(std::string field)
{
  if (!field.empty() && static_cast<unsigned char>(field.front()) < 0x20)
    return " ";
  if (!field.empty() && static_cast<unsigned char>(field.back()) < 0x20)
    field.pop_back();
  std::replace(field.begin(), field.end(), '\r', ' ');
  return field;
}

// The flag of a line written by this program or the Windows one is a number. A line
// that starts otherwise is the tail of a broken line (a status text that held a line
// break in an older file) or damage, and would show a stranger's text as an address.
bool IsFlagField(const std::string& field)
{
  return !field.empty() && field.find_first_not_of("0123456789") == std::string::npos;
}

// Lines appended by this program are UTF-8, lines of a file begun by the Windows
// program are Windows-1252: a file may hold both, so each line is taken as it is.
std::string DecodeLine(std::string_view line)
{
  if (!line.empty() && line.back() == '\r')
    line.remove_suffix(1);
  return IsValidUtf8(line) ? std::string(line) : Cp1252ToUtf8(line);
}

// Appends whole lines to a file beside the project, never through a symbolic link.
// The lines are written at once on an O_APPEND descriptor: nothing waits in a
// buffer. A write cut short (a full disk) is taken back, so that no half line is
// left for the next one to be glued to; and a file that ends inside a line (a crash
// of an older version, a disk that filled before) gets a line end first.
bool AppendLines(CKeptFile& file, const std::string& path, const std::string& lines, std::string& reason)
{
  struct stat st {};
  const int fd = file.Open(path, O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW, st, reason);
  if (fd < 0)
    return false;
  // The lines written here end with a line end: a file that still ends where the
  // last of them left it needs no look at its last byte.
  char last = '\n';
  if (st.st_size > 0 && st.st_size != file.WrittenEnd() && pread(fd, &last, 1, st.st_size - 1) != 1) {
    reason = std::strerror(errno);
    file.Close();
    return false;
  }
  const std::string withLineEnd = last == '\n' ? std::string() : "\r\n" + lines;
  const std::string& text = last == '\n' ? lines : withLineEnd;
  if (WriteWhole(fd, text, reason)) {
    file.SetWrittenEnd(st.st_size + static_cast<off_t>(text.size()));
    return true;
  }
  // The program is the file's only writer while it sends, so its old end is where
  // this write began.
  if (ftruncate(fd, st.st_size) != 0)
    reason += "; the file now ends with part of a line";
  file.Close();
  return false;
}

}  // namespace

std::string CSentItemsFile::StatusFilePath(const std::string& projectPath)
{
  return WithoutExtension(projectPath) + "-SendItemStatus.txt";
}

std::string CSentItemsFile::ArchiveFilePath(const std::string& projectPath)
{
  return WithoutExtension(projectPath) + "-SendItemStatus-Archive.txt";
}

std::string CSentItemsFile::FormatTime(std::time_t time)
{
  static const char* const DAYS[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  std::tm local {};
  localtime_r(&time, &local);
  const int hour12 = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
  char text[64];
  std::snprintf(text, sizeof text, "%s %02d/%02d/%04d %02d:%02d %s", DAYS[local.tm_wday % 7], local.tm_mon + 1,
                local.tm_mday, local.tm_year + 1900, hour12, local.tm_min, local.tm_hour < 12 ? "AM" : "PM");
  return text;
}

bool CSentItemsFile::Append(CKeptFile& file, const std::string& path, const CSentItem& item, std::string& reason)
{
  return AppendLines(file, path, FormatLine(item, std::string::npos), reason);
}

bool CSentItemsFile::Write(const std::string& path, const std::vector<CSentItem>& items)
{
  std::string text;
  for (const CSentItem& item : items)
    text += FormatLine(item, MAX_TEXT_IN_LIST);
  return WriteFileAtomically(path, text, 0600);
}

bool CSentItemsFile::Read(const std::string& path, std::vector<CSentItem>& items)
{
  std::string reason;
  return Read(path, items, reason) == FilePresence::Read;
}

FilePresence CSentItemsFile::Read(const std::string& path, std::vector<CSentItem>& items, std::string& reason)
{
  std::string bytes;
  if (const FilePresence presence = ReadFileIfPresent(path, NO_SIZE_LIMIT, bytes, reason);
      presence != FilePresence::Read)
    return presence;
  std::string_view text = bytes;
  if (text.substr(0, 3) == "\xEF\xBB\xBF")
    text.remove_prefix(3);
  items.clear();
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos)
      end = text.size();
    const std::string line = DecodeLine(text.substr(start, end - start));
    start = end + 1;

    // The first three commas separate flag, address and time; the status text is
    // the rest of the line, so a server reply that holds a comma reads back whole.
    std::vector<std::string> fields;
    std::size_t from = 0;
    while (fields.size() < 3) {
      const std::size_t comma = line.find(',', from);
      if (comma == std::string::npos)
        break;
      fields.push_back(line.substr(from, comma - from));
      from = comma + 1;
    }
    fields.push_back(line.substr(from));
    if (fields.size() < 2 || !IsFlagField(fields[0]))
      continue;
    // The last field held the line end in the older reader: an empty one reads as a blank.
    if (fields.back().empty())
      fields.back() = " ";
    CSentItem item;
    item.m_bSent = std::atoi(fields[0].c_str()) != 0;
    item.m_Address = CleanField(fields[1]);
    if (fields.size() > 2)
      item.m_Time = CleanField(fields[2]);
    if (fields.size() > 3)
      item.m_StatusText = CleanField(fields[3]);
    items.push_back(std::move(item));
  }
  return FilePresence::Read;
}

bool CSentItemsFile::AppendToArchive(const std::string& statusPath, const std::string& archivePath,
                                     std::size_t archivedLines)
{
  std::string status;
  if (!ReadRegularFile(statusPath, status))
    return false;
  // Which lines were archived is known by their place, never by their text: a new
  // result may read exactly as an archived one (the same address failing the same
  // way within the same minute) and must reach the archive too.
  std::size_t start = 0;
  for (std::size_t skipped = 0; skipped < archivedLines && start < status.size(); ++skipped) {
    const std::size_t end = status.find('\n', start);
    start = end == std::string::npos ? status.size() : end + 1;
  }
  if (start == status.size())
    return true;
  std::string reason;
  std::string added = status.substr(start);
  if (added.back() != '\n')
    added += "\r\n";
  CKeptFile archive;
  // The archive is written once: what its close reports counts too.
  return AppendLines(archive, archivePath, added, reason) && archive.Close();
}
