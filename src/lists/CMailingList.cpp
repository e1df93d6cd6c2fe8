/*
 * Each Open picks the reader for the source's kind, and every query is passed on to it; while no
 * reader is open, the list answers as an empty one.
 */
#include "lists/CMailingList.h"

#include "lists/CTextMailingList.h"
#include "lists/database/CDatabaseList.h"

bool CMailingList::Open(const CListSource& source, IMessageBox& messageBox, CListOpenFailure& failure)
{
  std::unique_ptr<IMailingList> pList;
  if (IsTextListKind(source.m_DBFileType))
    pList = std::make_unique<CTextMailingList>();
  else if (IsDatabaseListKind(source.m_DBFileType))
    pList = std::make_unique<CDatabaseList>();
  // A kind that is neither text nor database leaves pList null, so the open succeeds and releases
  // the list open before.
  if (pList != nullptr && !pList->Open(source, messageBox, failure))
    return false;
  // The list open until now is released only once the new one is open.
  m_pOpen = std::move(pList);
  return true;
}

const std::vector<std::string>& CMailingList::GetFieldNames() const
{
  // A static empty vector, so the returned reference stays valid when no list is open.
  static const std::vector<std::string> none;
  return m_pOpen != nullptr ? m_pOpen->GetFieldNames() : none;
}

int CMailingList::GetRecordCount() const { return m_pOpen != nullptr ? m_pOpen->GetRecordCount() : 0; }

bool CMailingList::IsCutAtLimit() const { return m_pOpen != nullptr && m_pOpen->IsCutAtLimit(); }

bool CMailingList::ReadRecord(int record, std::vector<std::string>& values, int& count)
{
  // Cleared first, so a failure or a missing list reports 0 values.
  count = 0;
  return m_pOpen != nullptr && m_pOpen->ReadRecord(record, values, count);
}

std::string CMailingList::GetReadError() const { return m_pOpen != nullptr ? m_pOpen->GetReadError() : ""; }
