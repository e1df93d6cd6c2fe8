#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// The Boolean and error cells of an Excel workbook. libfreexl gives both as the
// whole numbers 1 and 0 (an error as 1, #NULL! as 0), indistinguishable from
// numbers; they are found here in the workbook's own records (BOOLERR) so that a
// Boolean reads TRUE or FALSE and an error reads as no value.
class CXlsBoolErrCells
{
public:
  enum EKind : std::uint8_t
  {
    FALSE_VALUE,
    TRUE_VALUE,
    ERROR_VALUE,
  };

  // Reads the cells of every sheet, in the order of the workbook's sheets. A file
  // that is not a compound document holding a BIFF5 or BIFF8 workbook stream, or
  // whose stream is kept in the mini stream (under 4096 bytes; the usual writers pad
  // the workbook beyond that), gives no cells: the library's values stand.
  static CXlsBoolErrCells Read(const std::string& path);
  // Reads them from the bytes of a workbook file.
  static CXlsBoolErrCells Parse(const std::string& file);

  // The kind of the cell at row and column of a sheet, or nullptr when it is no
  // Boolean or error cell.
  const EKind* Find(unsigned sheet, unsigned row, unsigned column) const;

private:
  std::vector<std::unordered_map<std::uint32_t, EKind>> m_Sheets;
};
