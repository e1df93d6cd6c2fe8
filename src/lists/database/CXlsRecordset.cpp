/*
 * Turns libfreexl cells of one worksheet into field values. Every read first makes the recordset's
 * own sheet active, because the handle is shared by every recordset of the workbook. Whole numbers
 * are looked up in the Boolean and error cell table, dates and times are parsed from the library's
 * text, and unknown or empty cells become null values.
 */
#include "lists/database/CXlsRecordset.h"

#include <cstdio>
#include <freexl.h>

#include "lists/database/CDaoException.h"

namespace {

// "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS" or "HH:MM:SS", as the library writes them.
CFieldValue DateCell(const char* text, bool hasDate, bool hasTime)
{
  // All parts stay zero except the ones the chosen pattern fills; a time-only cell leaves the date
  // parts at zero.
  CDateTime d;
  int matched = 0;
  // matched becomes 1 only when every field of the pattern was read; a partial match counts as a
  // failure.
  if (hasDate && hasTime)
    matched = std::sscanf(text, "%d-%d-%d %d:%d:%d", &d.m_Year, &d.m_Month, &d.m_Day, &d.m_Hour, &d.m_Minute,
                          &d.m_Second) == 6;
  else if (hasDate)
    matched = std::sscanf(text, "%d-%d-%d", &d.m_Year, &d.m_Month, &d.m_Day) == 3;
  else
    matched = std::sscanf(text, "%d:%d:%d", &d.m_Hour, &d.m_Minute, &d.m_Second) == 3;
  // Set even when parsing fails, though then the value returned is the original text and d is
  // dropped.
  d.m_bHasDate = hasDate;
  // Text that does not parse is kept as a text value rather than lost.
  return matched != 0 ? CFieldValue::Date(d) : CFieldValue::Text(text);
}

}  // namespace

CXlsRecordset::CXlsRecordset(std::shared_ptr<const void> workbook,
                             std::shared_ptr<const CXlsBoolErrCells> boolErrCells, unsigned short sheet, long rows,
                             int columns)
  : CSheetRecordset(rows, columns), m_Workbook(std::move(workbook)), m_BoolErrCells(std::move(boolErrCells)),
    m_Sheet(sheet)
{
}

CFieldValue CXlsRecordset::Cell(long row, int column)
{
  FreeXL_CellValue cell;
  // The workbook has one active sheet; another recordset may have chosen another.
  if (freexl_select_active_worksheet(m_Workbook.get(), m_Sheet) != FREEXL_OK ||
      freexl_get_cell_value(m_Workbook.get(), static_cast<unsigned>(row), static_cast<unsigned short>(column),
                            &cell) != FREEXL_OK)
    throw CDaoException("A cell of the worksheet cannot be read.");
  switch (cell.type) {
  case FREEXL_CELL_INT:
    // The library gives Boolean and error cells as whole numbers too.
    if (const CXlsBoolErrCells::EKind* kind =
            m_BoolErrCells->Find(m_Sheet, static_cast<unsigned>(row), static_cast<unsigned>(column))) {
      // An error cell reads as a null value.
      if (*kind == CXlsBoolErrCells::ERROR_VALUE)
        return {};
      return CFieldValue::Boolean(*kind == CXlsBoolErrCells::TRUE_VALUE);
    }
    return CFieldValue::Integer(cell.value.int_value);
  case FREEXL_CELL_DOUBLE:
    return CFieldValue::Double(cell.value.double_value);
  case FREEXL_CELL_TEXT:
  case FREEXL_CELL_SST_TEXT:
    // A null text pointer gives an empty text value.
    return CFieldValue::Text(cell.value.text_value != nullptr ? cell.value.text_value : "");
  case FREEXL_CELL_DATE:
    return DateCell(cell.value.text_value, true, false);
  case FREEXL_CELL_DATETIME:
    return DateCell(cell.value.text_value, true, true);
  case FREEXL_CELL_TIME:
    return DateCell(cell.value.text_value, false, true);
  // Empty cells and any other cell type give a null value.
  default:
    return {};
  }
}
