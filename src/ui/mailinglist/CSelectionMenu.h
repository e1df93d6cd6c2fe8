#pragma once

#include <QMenu>

// The pop-up under the page's "Select Recipients" button: the main window's
// selection menu (CommandTable.h). Each entry carries its command number as its data.
class CSelectionMenu : public QMenu
{
  Q_OBJECT

public:
  explicit CSelectionMenu(QWidget* pParent = nullptr);
  // The entry of a command, or null.
  QAction* FindCommand(int id) const;
  // The command of an entry, or 0.
  static int CommandOf(const QAction* pAction);
};
