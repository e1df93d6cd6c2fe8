#pragma once

#include <QTableView>

// The table of the Mailing List page: whole rows, one at a time, grid lines,
// columns that do not sort, rows of one height. A click on a row and the Space key
// are handed to the page, which turns them into record selections; every other key
// moves through the rows as usual.
class CMailingListTable : public QTableView
{
  Q_OBJECT

public:
  explicit CMailingListTable(QWidget* pParent = nullptr);
  // The row the table has selected (not the record selection), or -1.
  int GetSelectedRow() const;

signals:
  // A click that pressed and released the left button on the same row.
  void RecordClicked(int row, bool bShift);
  void SpacePressed();

protected:
  void mousePressEvent(QMouseEvent* pEvent) override;
  void mouseReleaseEvent(QMouseEvent* pEvent) override;
  void keyPressEvent(QKeyEvent* pEvent) override;

private:
  int m_PressedRow = -1;
};
