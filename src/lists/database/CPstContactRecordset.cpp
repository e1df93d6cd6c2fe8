/*
 * Serves the contacts of one folder as records. Field names come from the fixed list
 * PstContactFields, and values come from m_Folder.m_Contacts, indexed by the current record and
 * then by the field. Moving to a record only stores its index.
 */
#include "lists/database/CPstContactRecordset.h"

#include "lists/database/CDaoException.h"
#include "lists/database/PstContacts.h"

int CPstContactRecordset::GetFieldCount()
{
  return static_cast<int>(PstContactFields().size());
}

std::string CPstContactRecordset::GetFieldName(int index)
{
  if (index < 0 || index >= GetFieldCount())
    throw CDaoException::NoSuchField();
  return PstContactFields()[static_cast<std::size_t>(index)];
}

void CPstContactRecordset::SetAbsolutePosition(long index)
{
  // A failed move throws and leaves the earlier current record in place.
  if (index < 0 || index >= GetRecordCount())
    throw CDaoException::NoCurrentRecord();
  m_Current = index;
}

CFieldValue CPstContactRecordset::GetFieldValue(int index)
{
  // m_Current stays -1 until a move first succeeds.
  if (m_Current < 0)
    throw CDaoException::NoCurrentRecord();
  if (index < 0 || index >= GetFieldCount())
    throw CDaoException::NoSuchField();
  return m_Folder.m_Contacts[static_cast<std::size_t>(m_Current)][static_cast<std::size_t>(index)];
}
