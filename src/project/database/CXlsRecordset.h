#pragma once

#include <memory>

#include "project/database/CSheetRecordset.h"

// A worksheet of a workbook that libfreexl holds open, read cell by cell.
class CXlsRecordset : public CSheetRecordset
{
public:
  // rows and columns are the sheet's used size; workbook is the library's handle.
  CXlsRecordset(std::shared_ptr<const void> workbook, unsigned short sheet, long rows, int columns);

protected:
  CFieldValue Cell(long row, int column) override;

private:
  std::shared_ptr<const void> m_Workbook;
  unsigned short m_Sheet;
};
