#include "ui/mailinglist/CSelectionMenu.h"

CSelectionMenu::CSelectionMenu(QWidget* pParent) : QMenu(pParent)
{
  AddCommand(tr("&Select All"), ID_SELECT_ALL_RECIPIENTS);
  AddCommand(tr("&Unselect All"), ID_UNSELECT_ALL_RECIPIENTS);
  addSeparator();
  AddCommand(tr("Select &Failed"), ID_SELECT_FAILED);
  // The entry has always been spelt so; people find it by this text.
  AddCommand(tr("U&nselect Succesful"), ID_UNSELECT_SUCCESSFUL);
  addSeparator();
  AddCommand(tr("&Invert"), ID_INVERT_SELECTION);
  AddCommand(tr("Fi&lter..."), ID_FILTER_RECIPIENTS);
}

void CSelectionMenu::AddCommand(const QString& text, int id) { addAction(text)->setData(id); }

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
