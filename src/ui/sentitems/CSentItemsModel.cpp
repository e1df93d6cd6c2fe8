/*
 * Presents a CSentItems list as a three-column table without copying it. m_RowCount says how many
 * leading entries the views know of, and every insert, removal or reset wraps the list change in
 * Qt's begin and end calls, so the count and the list stay in step. Removals go through
 * removeRows, which also deletes the entries from the list.
 */
#include "ui/sentitems/CSentItemsModel.h"

#include <algorithm>
#include <functional>

#include "project/CSentItems.h"
#include "ui/sentitems/StatusImages.h"

namespace {

// A row is one line: a status text that came with a line break shows it as a blank,
// as the status file writes it.
QString OneLine(const std::string& text)
{
  QString line = QString::fromStdString(text);
  line.replace(QLatin1Char('\r'), QLatin1Char(' '));
  line.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return line;
}

}  // namespace

CSentItemsModel::CSentItemsModel(QObject* parent)
    : QAbstractTableModel(parent), m_SentImage(SentImage()), m_NotSentImage(NotSentImage())
{
}

// An absent list counts as empty, so with no list every count here is zero.
int CSentItemsModel::ListSize() const { return m_pItems != nullptr ? static_cast<int>(m_pItems->Items().size()) : 0; }

void CSentItemsModel::SetList(CSentItems* pItems)
{
  beginResetModel();
  m_pItems = pItems;
  m_RowCount = ListSize();
  endResetModel();
}

int CSentItemsModel::PendingCount() const { return ListSize() - m_RowCount; }

void CSentItemsModel::ShowAddedRows()
{
  const int size = ListSize();
  if (size <= m_RowCount)
    return;
  // Only the entries from m_RowCount on are announced; a list that is unchanged or shorter adds
  // nothing.
  beginInsertRows({}, m_RowCount, size - 1);
  m_RowCount = size;
  endInsertRows();
}

void CSentItemsModel::RemoveRows(std::vector<int> rows)
{
  // From the last row up, one run of neighbouring rows at a time, so that the view
  // keeps its place.
  std::sort(rows.begin(), rows.end(), std::greater<>());
  // Example: rows {2, 9, 4, 3, 5} sort to {9, 5, 4, 3, 2}. The first run is 9 alone, giving
  // removeRows(9, 1); the next runs from 5 down to 2, giving removeRows(2, 4). Removing higher
  // rows first keeps the lower row numbers valid.
  for (std::size_t i = 0; i < rows.size();) {
    const int last = rows[i];
    int first = last;
    while (++i < rows.size() && rows[i] == first - 1)
      first = rows[i];
    removeRows(first, last - first + 1);
  }
}

void CSentItemsModel::RemoveFirstEntries(int count)
{
  // Pending entries become rows first, since removeRows refuses rows the views do not know. The
  // count is then clamped to the known rows, and a count of zero removes nothing.
  ShowAddedRows();
  removeRows(0, std::min(count, m_RowCount));
}

bool CSentItemsModel::removeRows(int row, int count, const QModelIndex& parent)
{
  // Rejects child indexes and any range outside the known rows. With no list, m_RowCount is zero,
  // so nothing reaches m_pItems.
  if (parent.isValid() || row < 0 || count < 1 || row + count > m_RowCount)
    return false;
  beginRemoveRows({}, row, row + count - 1);
  m_pItems->DeleteRows(static_cast<std::size_t>(row), static_cast<std::size_t>(count));
  m_RowCount -= count;
  endRemoveRows();
  return true;
}

void CSentItemsModel::ChangeList(const std::function<void(CSentItems&)>& change)
{
  if (m_pItems == nullptr)
    return;
  beginResetModel();
  change(*m_pItems);
  m_RowCount = ListSize();
  endResetModel();
}

int CSentItemsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_RowCount; }

int CSentItemsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : COLUMN_COUNT; }

QVariant CSentItemsModel::data(const QModelIndex& index, int role) const
{
  if (!index.isValid() || index.row() >= m_RowCount)
    return {};
  const CSentItem& item = m_pItems->Items()[static_cast<std::size_t>(index.row())];
  if (role == Qt::DecorationRole && index.column() == COL_TO)
    return item.m_bSent ? m_SentImage : m_NotSentImage;
  if (role != Qt::DisplayRole)
    return {};
  switch (index.column()) {
  case COL_TO:
    return OneLine(item.m_Address);
  case COL_SENT:
    return OneLine(item.m_Time);
  case COL_STATUS:
    return OneLine(item.m_StatusText);
  default:
    return {};
  }
}

QVariant CSentItemsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
    return {};
  static const char* const TITLES[COLUMN_COUNT] = {"To", "Sent", "Status"};
  return section >= 0 && section < COLUMN_COUNT ? QString::fromLatin1(TITLES[section]) : QVariant();
}
