#include "ui/PageFocus.h"

#include <QWidget>

void GivePageFocus(QWidget& page)
{
  // The window's focus chain holds the page's controls in tab order.
  for (QWidget* w = page.nextInFocusChain(); w != nullptr && w != &page; w = w->nextInFocusChain()) {
    if (page.isAncestorOf(w) && w->isVisibleTo(&page) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) != 0) {
      w->setFocus(Qt::OtherFocusReason);
      return;
    }
  }
  page.setFocus(Qt::OtherFocusReason);
}
