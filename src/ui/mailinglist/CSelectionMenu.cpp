/*
 * Builds the menu from the main window's selection command list, storing each command number as
 * its action's data, so FindCommand and CommandOf need no other table.
 */
#include "ui/mailinglist/CSelectionMenu.h"

#include "ui/CommandTable.h"

CSelectionMenu::CSelectionMenu(QWidget* pParent) : QMenu(pParent)
{
  // ID_NONE entries become separators, for which CommandOf gives 0.
  for (int id : SelectionMenu()) {
    if (id == ID_NONE)
      addSeparator();
    else
      addAction(QString::fromUtf8(::FindCommand(id)->m_Text))->setData(id);
  }
}

QAction* CSelectionMenu::FindCommand(int id) const
{
  for (QAction* pAction : actions()) {
    if (CommandOf(pAction) == id)
      return pAction;
  }
  return nullptr;
}

int CSelectionMenu::CommandOf(const QAction* pAction)
{
  return pAction != nullptr && !pAction->isSeparator() ? pAction->data().toInt() : 0;
}
