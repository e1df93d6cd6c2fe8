#include "ui/sentitems/CSentItemsModel.h"

#include <algorithm>
#include <functional>
#include <iterator>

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

int CSentItemsModel::rowCount(const QModelIndex& parent) const
{
  return parent.isValid() ? 0 : static_cast<int>(m_Items.size());
}

int CSentItemsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : COLUMN_COUNT; }

QVariant CSentItemsModel::data(const QModelIndex& index, int role) const
{
  if (!index.isValid() || index.row() >= rowCount())
    return {};
  const CSentItem& item = m_Items[static_cast<std::size_t>(index.row())];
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

void CSentItemsModel::Append(std::vector<CSentItem>& items)
{
  if (items.empty())
    return;
  const int first = rowCount();
  beginInsertRows({}, first, first + static_cast<int>(items.size()) - 1);
  m_Items.insert(m_Items.end(), std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
  endInsertRows();
  items.clear();
}

void CSentItemsModel::SetItems(std::vector<CSentItem> items)
{
  beginResetModel();
  m_Items = std::move(items);
  endResetModel();
}

void CSentItemsModel::RemoveRows(std::vector<int> rows)
{
  // From the last row up, one run of neighbouring rows at a time, so that the view
  // keeps its place.
  std::sort(rows.begin(), rows.end(), std::greater<>());
  for (std::size_t i = 0; i < rows.size();) {
    const int last = rows[i];
    int first = last;
    while (++i < rows.size() && rows[i] == first - 1)
      first = rows[i];
    beginRemoveRows({}, first, last);
    m_Items.erase(m_Items.begin() + first, m_Items.begin() + last + 1);
    endRemoveRows();
  }
}
