#pragma once

#include <vector>

#include "ui/CommandIds.h"

// What the main window shows of one command.
struct CCommandInfo
{
  int m_Id;
  // Menu text with its &-mnemonic. A key written after a tab is shown in the menu
  // without being bound (Select All shows Ctrl+A, which the fields handle themselves).
  const char* m_Text;
  // Shown in the status bar's first pane while the item or button is highlighted.
  const char* m_Prompt;
  // The tool tip of its tool-bar button.
  const char* m_Tip;
  // The keys that carry it out, "; " between two (Qt's portable key names).
  const char* m_Keys;
  // Its picture: a name of the desktop's icon theme, and the bundled stand-in.
  const char* m_ThemeIcon;
  const char* m_BundledIcon;
};

struct CMenuInfo
{
  const char* m_Title;
  // Commands in order; ID_NONE is a separator and ID_FILE_MRU_FILE1 the place of the
  // recent-file list.
  std::vector<int> m_Items;
};

// Every command of the main window, the main menu, the selection menu of the
// Mailing List page and the tool bar (ID_NONE is a gap between button groups).
const std::vector<CCommandInfo>& Commands();
const CCommandInfo* FindCommand(int id);
const std::vector<CMenuInfo>& MainMenu();
const std::vector<int>& SelectionMenu();
const std::vector<int>& ToolBarButtons();
// Commands whose key is taken and does nothing.
const std::vector<int>& InertCommands();

