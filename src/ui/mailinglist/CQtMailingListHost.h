#pragma once

#include "ui/mailinglist/IMailingListHost.h"

// The page's needs met by plain Qt: QFileDialog, QDialog::exec and QMenu::exec.
class CQtMailingListHost : public IMailingListHost
{
public:
  std::string GetOpenFileName(QWidget* pParent, const QString& title, const QString& filter,
                              const QString& defaultSuffix) override;
  int RunModal(QDialog& dialog) override;
  QAction* PopupMenu(QMenu& menu, const QPoint& screenPoint) override;
  // No send runs beside the page alone.
  bool MayRunCommand() override { return true; }
  bool MayChangeList() override { return true; }
};
