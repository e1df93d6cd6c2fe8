/*
 * Sets up a read-only table that selects one whole row and has fixed row heights, and turns mouse
 * and key input into page signals. A left press remembers its row; a release on that same row
 * emits RecordClicked with the Shift state. Space is taken before the view sees it and emitted as
 * SpacePressed.
 */
#include "ui/mailinglist/CMailingListTable.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

#include "ui/mailinglist/CRowImages.h"

namespace {
constexpr int COLUMN_WIDTH = 100;
}

CMailingListTable::CMailingListTable(QWidget* pParent) : QTableView(pParent)
{
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setShowGrid(true);
  setWordWrap(false);
  setSortingEnabled(false);
  // Tab leaves the list instead of walking its cells.
  setTabKeyNavigation(false);
  setIconSize(QSize(CRowImages::WIDTH, CRowImages::HEIGHT));
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);

  QHeaderView* pColumns = horizontalHeader();
  pColumns->setDefaultSectionSize(COLUMN_WIDTH);
  pColumns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  pColumns->setSectionsClickable(false);
  pColumns->setHighlightSections(false);
  pColumns->setStretchLastSection(false);

  // Fixed rows of one height: a list of 200000 rows is laid out without asking any
  // row for its size.
  QHeaderView* pRows = verticalHeader();
  pRows->hide();
  pRows->setSectionResizeMode(QHeaderView::Fixed);
  // Row height covers both text and picture. With a font height of 16 and a picture HEIGHT of 16,
  // rows are max(20, 19) = 20 pixels.
  pRows->setDefaultSectionSize(std::max(fontMetrics().height() + 4, CRowImages::HEIGHT + 3));
}

int CMailingListTable::GetSelectedRow() const
{
  if (selectionModel() == nullptr)
    return -1;
  const QModelIndexList rows = selectionModel()->selectedRows();
  return rows.isEmpty() ? -1 : rows.constFirst().row();
}

void CMailingListTable::mousePressEvent(QMouseEvent* pEvent)
{
  QTableView::mousePressEvent(pEvent);
  const QModelIndex index = indexAt(pEvent->position().toPoint());
  // The base class runs first so the view's own current row follows the press. A press off any
  // row, or with another button, clears the remembered row.
  m_PressedRow = pEvent->button() == Qt::LeftButton && index.isValid() ? index.row() : -1;
}

void CMailingListTable::mouseReleaseEvent(QMouseEvent* pEvent)
{
  QTableView::mouseReleaseEvent(pEvent);
  const int pressed = m_PressedRow;
  // The second release of a double click comes without a press: one toggle only.
  m_PressedRow = -1;
  if (pEvent->button() != Qt::LeftButton || pressed < 0)
    return;
  const QModelIndex index = indexAt(pEvent->position().toPoint());
  // A drag that ends on another row, or outside the rows, emits nothing.
  if (index.isValid() && index.row() == pressed)
    emit RecordClicked(pressed, (pEvent->modifiers() & Qt::ShiftModifier) != 0);
}

void CMailingListTable::keyPressEvent(QKeyEvent* pEvent)
{
  // Space never reaches QTableView, so it does not change the view's selection; the page decides
  // what it means.
  if (pEvent->key() == Qt::Key_Space) {
    emit SpacePressed();
    pEvent->accept();
    return;
  }
  QTableView::keyPressEvent(pEvent);
}
