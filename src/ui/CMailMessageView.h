#pragma once

#include "ui/CProjectPage.h"

// The Message page: the To, From, Subject and attachment lines and the body. The
// page's fields are not built yet; the view already calls it at every point where
// the page exchanges texts with the document.
class CMailMessageView : public CProjectPage
{
public:
  explicit CMailMessageView(QWidget* parent) : CProjectPage(parent) {}

  // Copies the fields into the document (marking it modified when one was edited).
  void SaveToDocument() {}
  void LoadFromDocument() {}
  void ResetModifiedFlags() {}
  void ClearPage() {}
};
