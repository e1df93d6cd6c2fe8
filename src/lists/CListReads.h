#pragma once

#include "lists/IMailingList.h"

// A batch of reads of a list (see IMailingList::BeginReads), for as long as it lives.
class CListReads
{
public:
  explicit CListReads(IMailingList& list) : m_List(list), m_bUnchanged(list.BeginReads()) {}
  ~CListReads() { m_List.EndReads(); }
  CListReads(const CListReads&) = delete;
  CListReads& operator=(const CListReads&) = delete;

  // False when the list's file has changed since it was opened: every read fails.
  bool IsUnchanged() const { return m_bUnchanged; }

private:
  IMailingList& m_List;
  bool m_bUnchanged;
};
