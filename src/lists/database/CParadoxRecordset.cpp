/*
 * Gives a Paradox field's name from the table's field list, after checking the index.
 */
#include "lists/database/CParadoxRecordset.h"

#include "lists/database/CDaoException.h"

std::string CParadoxRecordset::GetFieldName(int index)
{
  if (index < 0 || index >= GetFieldCount())
    throw CDaoException::NoSuchField();
  return m_Table->Fields()[static_cast<std::size_t>(index)].m_Name;
}
