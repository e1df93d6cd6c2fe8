/*
 * Serves a fully read worksheet's cells to CSheetRecordset by row and column; a cell it lacks
 * gives an empty CFieldValue.
 */
#include "lists/database/CLotusRecordset.h"

CLotusRecordset::CLotusRecordset(std::unique_ptr<CLotusSheet> sheet)
  : CSheetRecordset(sheet->RowCount(), sheet->ColumnCount()), m_Sheet(std::move(sheet))
{
}

CFieldValue CLotusRecordset::Cell(long row, int column)
{
  const auto found = m_Sheet->Cells().find({row, column});
  return found == m_Sheet->Cells().end() ? CFieldValue() : found->second;
}
