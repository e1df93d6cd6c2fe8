// Feeds arbitrary bytes to the dBASE/FoxPro reader as a table and its memo file: the
// first two bytes give the length of the table part, the rest is the memo file.
#include "FuzzInput.h"
#include "lists/database/CDbfTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  if (size < 2)
    return 0;
  std::size_t tableSize = static_cast<std::size_t>(data[0] | data[1] << 8);
  data += 2;
  size -= 2;
  if (tableSize > size)
    tableSize = size;
  FilePtr dbf = MemoryFile(data, tableSize);
  if (!dbf)
    return 0;
  try {
    CDbfTable table(std::move(dbf), MemoryFile(data + tableSize, size - tableSize));
    ReadEveryValue(table, table.PhysicalRecordCount(), table.Fields().size());
  } catch (const CDaoException&) {
  }
  return 0;
}
