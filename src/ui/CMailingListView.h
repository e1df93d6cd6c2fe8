#pragma once

#include "ui/CProjectPage.h"

// The Mailing List page: the records with their selection and last result. Not
// built yet; the view already calls it wherever the list must be refilled or redrawn.
class CMailingListView : public CProjectPage
{
public:
  explicit CMailingListView(QWidget* parent) : CProjectPage(parent) {}

  void FillList(bool /*bFull*/) {}
  void RedrawVisibleRows() {}
  void RedrawRow(int /*record*/) {}
  void ClearPage() {}
};
