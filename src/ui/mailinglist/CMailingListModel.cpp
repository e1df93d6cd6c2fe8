/*
 * Shows the document's records as a flat table. Display texts are read one record at a time and
 * kept in a bounded row cache, while the first column's picture is looked up from selection and
 * result on each call. SetDocument, Rebuild and Clear all reset the model and empty the cache.
 * Only Rebuild takes field names and record count from the document, so after SetDocument the
 * table stays empty until Rebuild runs. RowsChanged repaints pictures only.
 */
#include "ui/mailinglist/CMailingListModel.h"

#include <algorithm>

#include <QGuiApplication>

#include "project/CRavenqulDoc.h"

namespace {

// Without a GUI application, as in a test, pictures are made for a ratio of 1.
qreal ScreenPixelRatio() { return qGuiApp != nullptr ? qGuiApp->devicePixelRatio() : 1.0; }

// A cell is one line: line breaks inside a database value show as blanks, and a
// very long value is cut on a character boundary with a visible ellipsis.
QString CellText(const std::string& value)
{
  QString text = QString::fromStdString(value);
  text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
  // Example: a value of 300 characters keeps 258 and gains the ellipsis, making 259. If the 258th
  // is the first half of a surrogate pair, only 257 are kept, so no half pair is left.
  if (text.size() > CMailingListModel::MAX_CELL_CHARS) {
    qsizetype keep = CMailingListModel::MAX_CELL_CHARS - 1;
    if (text.at(keep - 1).isHighSurrogate())
      --keep;
    text.truncate(keep);
    text.append(QChar(0x2026));
  }
  return text;
}

}  // namespace

CMailingListModel::CMailingListModel(QObject* pParent)
    : QAbstractTableModel(pParent), m_Images(ScreenPixelRatio()), m_Cache(CACHED_ROWS)
{
}

void CMailingListModel::SetDocument(CRavenqulDoc* pDoc)
{
  beginResetModel();
  m_pDoc = pDoc;
  m_RowCount = 0;
  m_FieldNames.clear();
  m_Cache.Clear();
  endResetModel();
}

void CMailingListModel::Rebuild()
{
  beginResetModel();
  m_Cache.Clear();
  m_FieldNames.clear();
  m_RowCount = 0;
  if (m_pDoc != nullptr) {
    for (int i = 0; i < m_pDoc->GetFieldCount(); ++i)
      m_FieldNames.append(QString::fromStdString(m_pDoc->GetFieldNames()[static_cast<std::size_t>(i)]));
    m_RowCount = m_pDoc->GetRecordCount();
  }
  endResetModel();
}

void CMailingListModel::Clear()
{
  beginResetModel();
  m_Cache.Clear();
  m_FieldNames.clear();
  m_RowCount = 0;
  endResetModel();
}

void CMailingListModel::RowsChanged(int first, int last)
{
  first = std::max(first, 0);
  // Clamping to the table turns a range past the end, say 90..120 on 100 rows, into 90..99. An
  // empty table or an empty field list emits nothing.
  last = std::min(last, m_RowCount - 1);
  if (first > last || m_FieldNames.isEmpty())
    return;
  // Only the pictures in the first column follow the status bytes; the texts of a
  // loaded list do not change.
  emit dataChanged(index(first, 0), index(last, 0), {Qt::DecorationRole});
}

int CMailingListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_RowCount; }

int CMailingListModel::columnCount(const QModelIndex& parent) const
{
  return parent.isValid() ? 0 : static_cast<int>(m_FieldNames.size());
}

const QStringList& CMailingListModel::RowTexts(int row) const
{
  if (const QStringList* pTexts = m_Cache.Find(row))
    return *pTexts;
  // A cache miss reads the whole record into the shared m_Values buffer and builds one text per
  // field. Fields the record lacks become empty cells.
  int selected = 0;
  int result = 0;
  int count = 0;
  // A record that cannot be read shows empty cells.
  m_pDoc->ReadRecord(row, selected, result, m_Values, count);
  ++m_RecordReads;
  QStringList texts;
  texts.reserve(m_FieldNames.size());
  for (qsizetype i = 0; i < m_FieldNames.size(); ++i)
    texts.append(static_cast<std::size_t>(i) < m_Values.size() ? CellText(m_Values[static_cast<std::size_t>(i)])
                                                               : QString());
  return m_Cache.Store(row, std::move(texts));
}

QVariant CMailingListModel::data(const QModelIndex& index, int role) const
{
  // m_RowCount, not the document, bounds the rows, so a record added after Rebuild stays hidden
  // until the next Rebuild.
  if (m_pDoc == nullptr || !index.isValid() || index.row() >= m_RowCount || index.column() >= m_FieldNames.size())
    return QVariant();
  const int row = index.row();
  if (role == Qt::DisplayRole)
    return RowTexts(row).at(index.column());
  if (role == Qt::DecorationRole && index.column() == 0)
    return m_Images.Icon(CRowImages::IndexFor(m_pDoc->IsRecordSelected(row), m_pDoc->GetRecordResult(row)));
  return QVariant();
}

QVariant CMailingListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
  if (orientation == Qt::Horizontal && section >= 0 && section < m_FieldNames.size()) {
    if (role == Qt::DisplayRole)
      return m_FieldNames.at(section);
    if (role == Qt::TextAlignmentRole)
      return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
  }
  return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags CMailingListModel::flags(const QModelIndex& index) const
{
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
