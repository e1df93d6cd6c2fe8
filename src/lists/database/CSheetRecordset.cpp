/*
 * Serves a worksheet as records through the subclass's Cell: sheet row 0 supplies the field names
 * and record i is read from sheet row i + 1. SetAbsolutePosition must succeed before
 * GetFieldValue, which otherwise throws.
 */
#include "lists/database/CSheetRecordset.h"

#include "lists/database/CDaoException.h"
#include "lists/database/VariantToText.h"

CSheetRecordset::CSheetRecordset(long rows, int columns) : m_Rows(rows), m_Columns(columns) {}

std::string CSheetRecordset::GetFieldName(int index)
{
  if (index < 0 || index >= m_Columns)
    throw CDaoException::NoSuchField();
  // With no rows at all every field is named by its number, so three columns give "F1", "F2" and
  // "F3".
  std::string name = m_Rows > 0 ? VariantToText(Cell(0, index)) : std::string();
  return name.empty() ? "F" + std::to_string(index + 1) : name;
}

void CSheetRecordset::SetAbsolutePosition(long index)
{
  // Cleared before the range check, so a rejected position leaves no current record rather than
  // the previous one.
  m_Current = -1;
  if (index < 0 || index >= GetRecordCount())
    throw CDaoException::NoCurrentRecord();
  m_Current = index;
}

CFieldValue CSheetRecordset::GetFieldValue(int index)
{
  if (m_Current < 0)
    throw CDaoException::NoCurrentRecord();
  if (index < 0 || index >= m_Columns)
    throw CDaoException::NoSuchField();
  // The + 1 skips the header row: record 0 is read from sheet row 1.
  return Cell(m_Current + 1, index);
}
