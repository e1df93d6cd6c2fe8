#pragma once

#include <vector>

#include <QStringList>

// The texts of the rows drawn last. The table asks for every cell separately and
// several times per repaint; keeping a screenful of rows means a repaint reads each
// of its records once instead of once per cell, while the list itself stays in its
// file. Row r lives in slot r modulo the capacity, so any run of consecutive rows
// no longer than the capacity is held whole.
class CRecordRowCache
{
public:
  explicit CRecordRowCache(int capacity);

  // The texts of the row, or null when they are not held.
  const QStringList* Find(int row) const;
  const QStringList& Store(int row, QStringList texts);
  void Clear();

private:
  struct CSlot
  {
    int m_Row = -1;
    QStringList m_Texts;
  };
  CSlot& SlotOf(int row) { return m_Slots[static_cast<std::size_t>(row) % m_Slots.size()]; }
  const CSlot& SlotOf(int row) const { return m_Slots[static_cast<std::size_t>(row) % m_Slots.size()]; }

  std::vector<CSlot> m_Slots;
};
