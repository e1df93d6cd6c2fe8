#pragma once

#include "lists/database/IDaoRecordset.h"

// A worksheet read as a list, as the Windows engine reads one: the first row names
// the fields (an empty cell gives "F" and the column number), every later row is a
// record, and a missing cell is a null value.
class CSheetRecordset : public IDaoRecordset
{
public:
  int GetFieldCount() override { return m_Columns; }
  std::string GetFieldName(int index) override;
  long GetRecordCount() override { return m_Rows > 0 ? m_Rows - 1 : 0; }
  void SetAbsolutePosition(long index) override;
  CFieldValue GetFieldValue(int index) override;

protected:
  // rows counts the header row; columns are the sheet's used columns.
  CSheetRecordset(long rows, int columns);
  virtual CFieldValue Cell(long row, int column) = 0;

private:
  long m_Rows;
  int m_Columns;
  long m_Current = -1;
};
