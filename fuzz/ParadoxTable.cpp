// Feeds arbitrary bytes to the Paradox reader as a table and its memo file: the
// first three bytes give the length of the table part, the rest is the memo file.
#include "FuzzInput.h"
#include "lists/database/CParadoxTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  if (size < 3)
    return 0;
  std::size_t tableSize = static_cast<std::size_t>(data[0] | data[1] << 8 | data[2] << 16);
  data += 3;
  size -= 3;
  if (tableSize > size)
    tableSize = size;
  FilePtr table = MemoryFile(data, tableSize);
  if (!table)
    return 0;
  try {
    CParadoxTable paradox(std::move(table), MemoryFile(data + tableSize, size - tableSize));
    ReadEveryValue(paradox, paradox.RecordCount(), paradox.Fields().size());
  } catch (const CDaoException&) {
  }
  return 0;
}
