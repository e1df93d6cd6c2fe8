#include "ui/CProjectPage.h"

CProjectPage::CProjectPage(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::StrongFocus); }

void CProjectPage::TakeFocus()
{
  // The window's focus chain holds the page's controls in tab order.
  for (QWidget* w = nextInFocusChain(); w != nullptr && w != this; w = w->nextInFocusChain()) {
    if (isAncestorOf(w) && w->isVisibleTo(this) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) != 0) {
      w->setFocus(Qt::OtherFocusReason);
      return;
    }
  }
  setFocus(Qt::OtherFocusReason);
}
