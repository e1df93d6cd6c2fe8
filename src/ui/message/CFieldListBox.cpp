#include "ui/message/CFieldListBox.h"

CFieldListBox::CFieldListBox(QWidget* pParent) : QListWidget(pParent)
{
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSortingEnabled(false);
}

void CFieldListBox::keyboardSearch(const QString& search)
{
  // The item view would take an empty search as matching the next entry.
  if (search.isEmpty())
    return;
  QListWidget::keyboardSearch(search);
}

QModelIndex CFieldListBox::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
  // Taking the focus puts the focus frame on the first entry without choosing it;
  // Down from there should choose that entry, not the second.
  const QModelIndex current = currentIndex();
  if ((cursorAction == MoveDown || cursorAction == MoveNext) && current.isValid() &&
      !selectionModel()->isSelected(current))
    return current;
  return QListWidget::moveCursor(cursorAction, modifiers);
}
