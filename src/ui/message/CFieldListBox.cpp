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

void CFieldListBox::SetNames(const QStringList& names)
{
  clear();
  addItems(names);
  // Without an explicit "no current entry", taking the focus would put the focus
  // frame on the first name, and Down would then skip to the second.
  setCurrentIndex(QModelIndex());
}
