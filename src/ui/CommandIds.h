#pragma once

// The commands of the main window, with the numbers the Windows program gave them,
// so that a command can be followed from menu to handler under one name.
enum CommandId : int
{
  ID_NONE = 0,  // a separator in a menu or a gap in the tool bar

  ID_FILE_NEW = 57600,
  ID_FILE_OPEN = 57601,
  ID_FILE_SAVE = 57603,
  ID_FILE_SAVE_AS = 57604,
  ID_FILE_PRINT = 57607,  // no class handles it: its key does nothing
  ID_FILE_MRU_FILE1 = 57616,  // and the next three: the recent-file list
  ID_APP_EXIT = 57665,
  ID_NEXT_PANE = 57680,  // the window has no panes: its keys do nothing
  ID_PREV_PANE = 57681,
  ID_EXCLUSION_LIST = 32789,

  ID_EDIT_UNDO = 57643,
  ID_EDIT_CUT = 57635,
  ID_EDIT_COPY = 57634,
  ID_EDIT_PASTE = 57637,
  ID_SELECT_ALL_TEXT = 32788,

  ID_SEND_MESSAGE = 32772,
  ID_SCHEDULE_SEND = 32791,
  ID_HALT_SEND = 32775,

  ID_PREVIEW_MESSAGE = 32792,
  ID_INSERT_MERGE_FIELD = 32815,
  ID_INSERT_ATTACHMENT = 32776,
  ID_CHECK_SPELLING = 32820,
  ID_MESSAGE_OPTIONS = 32784,

  ID_SETTINGS_MAIL_SERVER = 32812,
  ID_SETTINGS_MESSAGE = 32813,
  ID_SETTINGS_IDENTIFICATION = 32814,
  ID_SETTINGS_SPELL_CHECK = 32821,

  ID_PLUGIN_HTML_EDITOR = 199,

  ID_WINDOW_MESSAGE = 194,
  ID_WINDOW_MAILING_LIST = 195,
  ID_WINDOW_SENT_ITEMS = 196,

  ID_HELP_MANUAL = 32782,
  ID_TECHNICAL_SUPPORT = 32786,

  // The Mailing List page's selection menu.
  ID_SELECT_ALL_RECIPIENTS = 1035,
  ID_UNSELECT_ALL_RECIPIENTS = 1064,
  ID_SELECT_FAILED = 1068,
  ID_UNSELECT_SUCCESSFUL = 198,
  ID_INVERT_SELECTION = 1066,
  ID_FILTER_RECIPIENTS = 1065,
};

constexpr int RECENT_FILE_COUNT = 4;
