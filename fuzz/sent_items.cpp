// Feeds arbitrary bytes to the sent-items reader as a project's status file, and
// checks what the list of sent items relies on: one line per entry, valid UTF-8, and
// entries that read back as they were written. The bytes after the first NUL are
// also taken as an archive, which archiving twice must leave as the first time.
#include <algorithm>
#include <cstdint>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <vector>

#include "FuzzSupport.h"
#include "platform/TextEncoding.h"
#include "project/CSentItemsFile.h"

namespace {

int g_StatusFd = -1;
int g_ArchiveFd = -1;
std::string g_StatusPath;
std::string g_ArchivePath;
std::string g_CopyPath;

bool IsClean(const std::string& text)
{
  if (!IsValidUtf8(text) || text.size() > 255)
    return false;
  for (const char c : text) {
    if (static_cast<unsigned char>(c) < 0x20)
      return false;
  }
  return true;
}

std::size_t FileSize(int fd)
{
  struct stat st {};
  if (fstat(fd, &st) != 0)
    std::abort();
  return static_cast<std::size_t>(st.st_size);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  g_StatusPath = MemoryFilePath("status", g_StatusFd);
  // Appended to no-follow, so a real file, not a link to an in-memory one.
  g_ArchivePath = std::string(FuzzHome()) + "/SendItemStatus-Archive.txt";
  g_ArchiveFd = open(g_ArchivePath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (g_ArchiveFd < 0)
    std::abort();
  // Written through a new file renamed over it, so a file in a folder.
  g_CopyPath = std::string(FuzzHome()) + "/copy-SendItemStatus.txt";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  Refill(g_StatusFd, data, size);
  std::vector<CSentItem> items;
  Check(CSentItemsFile::Read(g_StatusPath, items));
  for (const CSentItem& item : items) {
    for (const std::string* text : {&item.m_Address, &item.m_Time, &item.m_StatusText}) {
      Check(IsValidUtf8(*text));
      Check(text->find_first_of("\r\n") == std::string::npos);
    }
  }

  // What was read is written back as the list keeps it, and reads back the same.
  Check(CSentItemsFile::Write(g_CopyPath, items));
  std::vector<CSentItem> again;
  Check(CSentItemsFile::Read(g_CopyPath, again));
  Check(again.size() == items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    const CSentItem& item = items[i];
    if (!IsClean(item.m_Address) || !IsClean(item.m_Time) || !IsClean(item.m_StatusText))
      continue;
    // An empty status text is written as an empty last field, which reads as one
    // blank, as the older reader gave it.
    const std::string status = item.m_StatusText.empty() ? " " : item.m_StatusText;
    Check(again[i].m_bSent == item.m_bSent && again[i].m_Address == item.m_Address &&
          again[i].m_Time == item.m_Time && again[i].m_StatusText == status);
  }

  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t nul = bytes.find('\0');
  const std::string archive = nul == std::string::npos ? std::string() : bytes.substr(nul + 1);
  Refill(g_ArchiveFd, archive.data(), archive.size());
  // Files whose last line is complete: how a line cut short is archived is the
  // archive's own concern, not the reader's.
  const auto complete = [](std::string_view text) { return text.empty() || text.back() == '\n'; };
  if (CSentItemsFile::AppendToArchive(g_StatusPath, g_ArchivePath, 0) && complete(bytes) && complete(archive)) {
    // Every line is archived now: archiving again adds nothing.
    const std::size_t archived = FileSize(g_ArchiveFd);
    const auto lines = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
    Check(CSentItemsFile::AppendToArchive(g_StatusPath, g_ArchivePath, lines));
    Check(FileSize(g_ArchiveFd) == archived);
  }
  return 0;
}
