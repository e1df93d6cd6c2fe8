/*
 * Makes every tab as wide as the widest tab's own size hint.
 */
#include "ui/CEqualWidthTabBar.h"

#include <algorithm>

QSize CEqualWidthTabBar::tabSizeHint(int index) const
{
  QSize size = QTabBar::tabSizeHint(index);
  int widest = 0;
  for (int i = 0; i < count(); ++i)
    widest = std::max(widest, QTabBar::tabSizeHint(i).width());
  size.setWidth(widest);
  return size;
}
