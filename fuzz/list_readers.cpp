// Feeds arbitrary bytes to the mailing-list readers as a tab list, a comma list and
// a Eudora address book, reads every record, then reads them again after the file
// has shrunk under the open list.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "lists/ListSplitters.h"

namespace {

int g_ListFd = -1;
std::string g_ListPath;

void ReadEveryRecord(CRavenqulDoc& doc)
{
  std::vector<std::string> values;
  for (int i = -1; i <= doc.GetRecordCount() && i < 5000; ++i) {
    int selected = 0;
    int result = 0;
    int count = 0;
    const bool read = doc.ReadRecord(i, selected, result, values, count);
    Check(count >= 0 && count <= MAX_FIELDS);
    Check(values.size() >= static_cast<std::size_t>(doc.GetFieldCount()));
    Check(read || count == 0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  g_ListPath = MemoryFilePath("list", g_ListFd);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> values;
  Check(SplitQuoted(bytes, ',', values, 5) >= values.size());
  Check(SplitTab(bytes, values, 5) >= values.size());
  Check(SplitEudora(bytes, values, 5) >= values.size());

  CRavenqulDoc& doc = FuzzDocument();
  for (const int kind : {LSK_TAB_TEXT, LSK_COMMA_TEXT, LSK_EUDORA}) {
    Refill(g_ListFd, data, size);
    doc.DeleteContents();
    doc.ResetProject();
    doc.SetListSource(kind, g_ListPath, "");
    if (!doc.LoadMailingList().Succeeded())
      continue;
    Check(doc.GetRecordCount() >= 0 && doc.GetRecordCount() <= MAX_RECORDS);
    Check(doc.GetFieldCount() >= 0 && doc.GetFieldCount() <= MAX_FIELDS);
    ReadEveryRecord(doc);
    if (ftruncate(g_ListFd, static_cast<off_t>(size / 2)) != 0)
      std::abort();
    ReadEveryRecord(doc);
  }
  return 0;
}
