#include "ui/CProjectPage.h"

CProjectPage::CProjectPage(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::StrongFocus); }

void CProjectPage::TakeFocus()
{
  // The focus chain runs through the page's controls in tab order.
  for (QWidget* w = nextInFocusChain(); w != nullptr && w != this && isAncestorOf(w); w = w->nextInFocusChain()) {
    if (w->isVisibleTo(this) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) != 0) {
      w->setFocus(Qt::OtherFocusReason);
      return;
    }
  }
  setFocus(Qt::OtherFocusReason);
}
