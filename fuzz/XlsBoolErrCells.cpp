// Feeds arbitrary bytes to the reader of a workbook's Boolean and error cells as the
// bytes of an .xls file, and looks up the cells near the start of the first sheets.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "lists/database/XlsBoolErrCells.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const CXlsBoolErrCells cells = CXlsBoolErrCells::Parse(std::string(reinterpret_cast<const char*>(data), size));
  for (unsigned sheet = 0; sheet < 4; ++sheet) {
    for (unsigned row = 0; row < 16; ++row) {
      for (unsigned column = 0; column < 16; ++column) {
        if (const CXlsBoolErrCells::EKind* kind = cells.Find(sheet, row, column))
          Check(*kind == CXlsBoolErrCells::FALSE_VALUE || *kind == CXlsBoolErrCells::TRUE_VALUE ||
                *kind == CXlsBoolErrCells::ERROR_VALUE);
      }
    }
  }
  return 0;
}
