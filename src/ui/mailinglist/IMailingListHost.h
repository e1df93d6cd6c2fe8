#pragma once

#include <string>

#include "ui/ICommandGate.h"

class QAction;
class QDialog;
class QMenu;
class QPoint;
class QString;
class QWidget;

// What the Mailing List page needs from the main window: its modal file dialog,
// dialogs and pop-up menu go through here, so that the window's one service shows
// them and tests can answer them. Its buttons ask
// the window's command gate first.
class IMailingListHost : public virtual ICommandGate
{
public:
  virtual ~IMailingListHost() = default;

  // An open-file dialog for an existing file; the chosen path (UTF-8), or "" when
  // the user cancels. The filter is in Qt's "desc (pattern);;..." form.
  virtual std::string GetOpenFileName(QWidget* pParent, const QString& title, const QString& filter,
                                      const QString& defaultSuffix) = 0;
  // Runs a dialog modally and returns its result (QDialog::Accepted or Rejected).
  virtual int RunModal(QDialog& dialog) = 0;
  // Shows a pop-up menu at a screen point; the chosen action, or null.
  virtual QAction* PopupMenu(QMenu& menu, const QPoint& screenPoint) = 0;
  // Asked by Clear Status and Change DB, before and again after their questions: a
  // send run, from its start to its end (between two messages too, or while its
  // halt notice shows), must never go on with results or a list changed under it.
  // False, after saying why, while one is under way.
  virtual bool MayChangeList() = 0;
};
