#pragma once

#include <QAbstractTableModel>
#include <QIcon>
#include <functional>
#include <vector>

class CSentItems;

// The project's sent items as the rows of the Sent Items page, one send result each
// in the order they came: the address with a tick or a cross, the time of the attempt
// and the status text. It keeps no copy: the rows are the list's first entries. An
// entry added at the end of the list becomes a row when ShowAddedRows is called, so
// that a hidden page need not follow every result.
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

  // The list the rows show; none shows no rows.
  void SetList(CSentItems* pItems);
  // Entries at the end of the list that are no rows yet.
  int PendingCount() const;
  void ShowAddedRows();
  // Removes the entries of these rows (in any order, each once) from the list.
  void RemoveRows(std::vector<int> rows);
  // Removes the list's first count entries, also those that are no rows yet.
  void RemoveFirstEntries(int count);
  // Changes the list as a whole (read again, emptied) and shows it anew. The change
  // shows nothing after it has altered the list, since the views may repaint then.
  void ChangeList(const std::function<void(CSentItems&)>& change);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  bool removeRows(int row, int count, const QModelIndex& parent = {}) override;

private:
  int ListSize() const;

  CSentItems* m_pItems = nullptr;
  // The rows the views know of.
  int m_RowCount = 0;
  QIcon m_SentImage;
  QIcon m_NotSentImage;
};
