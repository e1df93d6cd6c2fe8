#pragma once

#include <string>
#include <vector>

#include <QAbstractTableModel>
#include <QStringList>

#include "ui/mailinglist/CRecordRowCache.h"
#include "ui/mailinglist/CRowImages.h"

class CRavenqulDoc;

// The mailing list as a table, read from the document on demand: one row per
// record, one column per field, and the record's selection and last result as the
// picture in front of its first cell. No copy of the list is kept, only the rows
// drawn last; the pictures come straight from the status bytes, so a selection
// change needs no reading at all.
class CMailingListModel : public QAbstractTableModel
{
  Q_OBJECT

public:
  // A value longer than this is shown cut, ending in an ellipsis.
  static constexpr int MAX_CELL_CHARS = 259;
  // Rows kept for repaints: more than a screen shows.
  static constexpr int CACHED_ROWS = 256;

  explicit CMailingListModel(QObject* pParent = nullptr);

  void SetDocument(CRavenqulDoc* pDoc);
  // Rows and columns anew from the document's list as it is now.
  void Rebuild();
  // No rows and no columns.
  void Clear();
  // The pictures of rows first to last are to be drawn again; rows outside the
  // table are left out.
  void RowsChanged(int first, int last);
  // How many records were read so far (for measuring what a repaint costs).
  long GetRecordReads() const { return m_RecordReads; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
  const QStringList& RowTexts(int row) const;

  CRavenqulDoc* m_pDoc = nullptr;
  int m_RowCount = 0;
  QStringList m_FieldNames;
  CRowImages m_Images;
  mutable CRecordRowCache m_Cache;
  mutable std::vector<std::string> m_Values;
  mutable long m_RecordReads = 0;
};
