/*
 * A fixed ring of slots keyed by row modulo capacity: with capacity 40, rows 3 and 43 share slot
 * 3, so storing one drops the other.
 */
#include "ui/mailinglist/CRecordRowCache.h"

#include <algorithm>

// A capacity below 1 becomes 1, so the modulo in SlotOf never divides by zero.
CRecordRowCache::CRecordRowCache(int capacity) : m_Slots(static_cast<std::size_t>(std::max(capacity, 1))) {}

const QStringList* CRecordRowCache::Find(int row) const
{
  const CSlot& slot = SlotOf(row);
  // A negative row, or a row whose slot now holds another row, gives null.
  return row >= 0 && slot.m_Row == row ? &slot.m_Texts : nullptr;
}

const QStringList& CRecordRowCache::Store(int row, QStringList texts)
{
  CSlot& slot = SlotOf(row);
  slot.m_Row = row;
  slot.m_Texts = std::move(texts);
  return slot.m_Texts;
}

void CRecordRowCache::Clear()
{
  for (CSlot& slot : m_Slots) {
    slot.m_Row = -1;
    slot.m_Texts.clear();
  }
}
