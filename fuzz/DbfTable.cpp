// Feeds arbitrary bytes to the dBASE/FoxPro reader as a table and its memo file: the
// first two bytes give the length of the table part, the rest is the memo file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "project/database/CDaoException.h"
#include "project/database/CDbfTable.h"
#include "project/database/VariantToText.h"

namespace {

FilePtr MemoryFile(const std::uint8_t* data, std::size_t size)
{
  if (size == 0)
    return nullptr;
  return FilePtr(fmemopen(const_cast<std::uint8_t*>(data), size, "rb"));
}

}  // namespace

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
    const long records = table.PhysicalRecordCount() < 1000 ? table.PhysicalRecordCount() : 1000;
    for (long i = 0; i < records; ++i) {
      table.ReadRecord(i);
      for (std::size_t j = 0; j < table.Fields().size(); ++j) {
        try {
          (void)VariantToText(table.Value(static_cast<int>(j)));
        } catch (const CDaoException&) {
        }
      }
    }
  } catch (const CDaoException&) {
  }
  return 0;
}
