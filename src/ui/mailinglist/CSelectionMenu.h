#pragma once

#include <QMenu>

// The pop-up under the page's "Select Recipients" button. Each entry carries its
// command number as its data.
class CSelectionMenu : public QMenu
{
  Q_OBJECT

public:
  enum
  {
    ID_UNSELECT_SUCCESSFUL = 198,
    ID_SELECT_ALL_RECIPIENTS = 1035,
    ID_UNSELECT_ALL_RECIPIENTS = 1064,
    ID_FILTER_RECIPIENTS = 1065,
    ID_INVERT_SELECTION = 1066,
    ID_SELECT_FAILED = 1068,
  };

  explicit CSelectionMenu(QWidget* pParent = nullptr);
  // The entry of a command, or null.
  QAction* FindCommand(int id) const;
  // The command of an entry, or 0.
  static int CommandOf(const QAction* pAction);

private:
  void AddCommand(const QString& text, int id);
};
