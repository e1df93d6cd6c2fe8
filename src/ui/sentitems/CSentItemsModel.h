#pragma once

#include <QAbstractTableModel>
#include <QIcon>
#include <vector>

#include "project/CSentItemsFile.h"

// The rows of the Sent Items page, one send result each in the order they came:
// the address with a tick or a cross, the time of the attempt and the status text.
class CSentItemsModel : public QAbstractTableModel
{
  Q_OBJECT

public:
  enum Column
  {
    COL_TO,
    COL_SENT,
    COL_STATUS,
    COLUMN_COUNT
  };

  explicit CSentItemsModel(QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  const std::vector<CSentItem>& Items() const { return m_Items; }
  // Adds the items after the last row, in one step; items is left empty.
  void Append(std::vector<CSentItem>& items);
  // Replaces every row.
  void SetItems(std::vector<CSentItem> items);
  // Removes the rows with these numbers (in any order, each once).
  void RemoveRows(std::vector<int> rows);

private:
  std::vector<CSentItem> m_Items;
  QIcon m_SentImage;
  QIcon m_NotSentImage;
};
