// Feeds arbitrary bytes to the mailing-list readers as a tab list, a comma list and
// a Eudora address book, reads every record, then reads them again after the file
// has shrunk under the open list.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

#include "platform/IMessageBox.h"
#include "project/CRavenqulDoc.h"
#include "project/ListSplitters.h"

namespace {

class CSilentMessageBox : public IMessageBox
{
public:
  int Show(const std::string&, unsigned) override { return IDOK; }
};

int g_ListFd = -1;
std::string g_ListPath;
std::string g_Home;

void RemoveHome() { std::filesystem::remove_all(g_Home); }

void Check(bool condition)
{
  if (!condition)
    std::abort();
}

void ReadEveryRecord(CRavenqulDoc& doc)
{
  std::vector<std::string> values;
  for (int i = -1; i <= doc.m_RecordCount && i < 5000; ++i) {
    int selected = 0;
    int result = 0;
    int count = 0;
    const bool read = doc.ReadRecord(i, selected, result, values, count);
    Check(count >= 0 && count <= MAX_FIELDS);
    Check(values.size() >= static_cast<std::size_t>(doc.m_FieldCount));
    Check(read || count == 0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  // The document reads the user's profile: give it a home of its own.
  char folder[] = "/tmp/rq-fuzz-XXXXXX";
  if (mkdtemp(folder) == nullptr)
    std::abort();
  g_Home = folder;
  std::atexit(RemoveHome);
  setenv("XDG_CONFIG_HOME", folder, 1);
  setenv("XDG_DATA_HOME", folder, 1);
  g_ListFd = memfd_create("list", 0);
  if (g_ListFd < 0)
    std::abort();
  g_ListPath = "/proc/self/fd/" + std::to_string(g_ListFd);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> values;
  Check(SplitQuoted(bytes, ',', values, 5) >= values.size());
  Check(SplitTab(bytes, values, 5) >= values.size());
  Check(SplitEudora(bytes, values, 5) >= values.size());

  static CSilentMessageBox box;
  static CRavenqulDoc doc(box);
  for (const int kind : {LSK_TAB_TEXT, LSK_COMMA_TEXT, LSK_EUDORA}) {
    if (ftruncate(g_ListFd, 0) != 0 || pwrite(g_ListFd, data, size, 0) != static_cast<ssize_t>(size))
      std::abort();
    doc.DeleteContents();
    doc.ResetProject();
    doc.m_DBFileType = kind;
    doc.m_DBFile = g_ListPath;
    if (!doc.LoadMailingList())
      continue;
    Check(doc.m_RecordCount >= 0 && doc.m_RecordCount <= MAX_RECORDS);
    Check(doc.m_FieldCount >= 0 && doc.m_FieldCount <= MAX_FIELDS);
    ReadEveryRecord(doc);
    if (ftruncate(g_ListFd, static_cast<off_t>(size / 2)) != 0)
      std::abort();
    ReadEveryRecord(doc);
  }
  return 0;
}
