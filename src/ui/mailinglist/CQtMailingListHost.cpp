/*
 * Meets the host's dialog and menu needs with Qt's own modal calls, so each returns only after the
 * user closes the dialog or menu.
 */
#include "ui/mailinglist/CQtMailingListHost.h"

#include <QDialog>
#include <QFileDialog>
#include <QMenu>

std::string CQtMailingListHost::GetOpenFileName(QWidget* pParent, const QString& title, const QString& filter,
                                                const QString& defaultSuffix)
{
  // QFileDialog leaves the process's current directory alone.
  QFileDialog dialog(pParent, title, QString(), filter);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setDefaultSuffix(defaultSuffix);
  // Cancel and an accepted dialog with no selection both give the empty string; otherwise
  // toStdString converts the first chosen file to UTF-8.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return std::string();
  return dialog.selectedFiles().constFirst().toStdString();
}

int CQtMailingListHost::RunModal(QDialog& dialog) { return dialog.exec(); }

QAction* CQtMailingListHost::PopupMenu(QMenu& menu, const QPoint& screenPoint) { return menu.exec(screenPoint); }
