#pragma once

#include <memory>

#include "lists/database/CSheetRecordset.h"
#include "lists/database/XlsBoolErrCells.h"

// A worksheet of a workbook that libfreexl holds open, read cell by cell.
class CXlsRecordset : public CSheetRecordset
{
public:
  // rows and columns are the sheet's used size; workbook is the library's handle,
  // boolErrCells the workbook's Boolean and error cells.
  CXlsRecordset(std::shared_ptr<const void> workbook, std::shared_ptr<const CXlsBoolErrCells> boolErrCells,
                unsigned short sheet, long rows, int columns);

protected:
  CFieldValue Cell(long row, int column) override;

private:
  std::shared_ptr<const void> m_Workbook;
  std::shared_ptr<const CXlsBoolErrCells> m_BoolErrCells;
  unsigned short m_Sheet;
};
