/*
 * Holds the main window's command data as static tables and hands them out by reference. COMMANDS
 * gives each command's text, prompt, tip, keys and icons. The menus and the tool bar list only ids
 * in display order. FindCommand joins the two by searching COMMANDS for an id. An id with no row,
 * such as ID_NONE or ID_FILE_MRU_FILE1, yields null, and the caller must handle it.
 */
#include "ui/CommandTable.h"

#include <algorithm>

namespace {

// Row order does not matter for lookup. FindCommand stops at the first row with a matching id, so
// a second row for the same id would never be found. An empty string marks a field the command
// does not use, such as no prompt, no key or no icon.
const std::vector<CCommandInfo> COMMANDS = {
    {ID_FILE_NEW, "&New", "Create a new mail merge project", "New Project", "Ctrl+N", "document-new", "new"},
    {ID_FILE_OPEN, "&Open...", "Open an existing project", "Open Project", "Ctrl+O", "document-open", "open"},
    {ID_FILE_SAVE, "&Save", "Save the current project", "Save Project", "Ctrl+S", "document-save", "save"},
    {ID_FILE_SAVE_AS, "Save &As...", "Save the active document with a new name", "Save As", "", "", ""},
    {ID_EXCLUSION_LIST, "&Exclusion List...", "Edit the exclusion list", "Exclusion List", "", "", ""},
    {ID_APP_EXIT, "E&xit", "Quit the application; prompts to save documents", "Exit", "", "", ""},
    {ID_EDIT_UNDO, "&Undo", "Undo the last action", "Undo", "Ctrl+Z; Alt+Backspace", "", ""},
    {ID_EDIT_CUT, "Cu&t", "Cut the selection and put it on the Clipboard", "Cut", "Ctrl+X; Shift+Del", "edit-cut",
     "cut"},
    {ID_EDIT_COPY, "&Copy", "Copy the selection and put it on the Clipboard", "Copy", "Ctrl+C; Ctrl+Ins",
     "edit-copy", "copy"},
    {ID_EDIT_PASTE, "&Paste", "Insert Clipboard contents", "Paste", "Ctrl+V; Shift+Ins", "edit-paste", "paste"},
    {ID_SELECT_ALL_TEXT, "&Select All\tCtrl+A", "Select all text in the active field", "Select All", "", "", ""},
    {ID_SEND_MESSAGE, "Send &Message", "Start or resume sending your message", "Send Message", "", "mail-send",
     "send"},
    {ID_SCHEDULE_SEND, "&Schedule Send...", "Schedule a message to be sent at a later time", "Schedule Send", "",
     "appointment-new", "schedule"},
    {ID_HALT_SEND, "&Halt Send", "Halt the current send operation", "Halt Send", "", "process-stop", "halt"},
    {ID_PREVIEW_MESSAGE, "&Preview Message...", "Preview messages before sending", "Preview Messages", "",
     "document-print-preview", "preview"},
    {ID_INSERT_MERGE_FIELD, "Insert &Merge Field...", "Insert a merge field into the message",
     "Insert Merge Field", "", "insert-text", "merge-field"},
    {ID_INSERT_ATTACHMENT, "&Insert Attachment...", "Insert a file attachment", "Insert Attachment", "",
     "mail-attachment", "attachment"},
    {ID_CHECK_SPELLING, "&Check Spelling...", "Check spelling of the current message", "Check Spelling", "",
     "tools-check-spelling", "spelling"},
    {ID_MESSAGE_OPTIONS, "&Options...", "Set message options", "Message Options", "", "", ""},
    {ID_SETTINGS_MAIL_SERVER, "&Mail Server Configuration...", "Edit mail server configuration settings",
     "Mail Server Configuration", "", "", ""},
    {ID_SETTINGS_MESSAGE, "M&essage Settings...", "Edit message settings", "Message Settings", "", "", ""},
    {ID_SETTINGS_IDENTIFICATION, "&Identification Settings...", "Edit identification settings",
     "Identification Settings", "", "", ""},
    {ID_SETTINGS_SPELL_CHECK, "&Spell Check...", "Configure spell check", "Spell Check", "", "", ""},
    {ID_PLUGIN_HTML_EDITOR, "&HTML Editor", "Edit the message body in an external HTML editor", "HTML Editor", "",
     "", ""},
    {ID_WINDOW_MESSAGE, "&Message", "", "", "", "", ""},
    {ID_WINDOW_MAILING_LIST, "Mailing &List", "", "", "", "", ""},
    {ID_WINDOW_SENT_ITEMS, "&Sent Items", "", "", "", "", ""},
    {ID_HELP_MANUAL, "&Ravenquill Help...", "View the Ravenquill manual", "Ravenquill Manual", "", "", ""},
    {ID_TECHNICAL_SUPPORT, "&Technical Support...", "Access Ravenquill online technical support",
     "Technical Support", "", "", ""},
    {ID_SELECT_ALL_RECIPIENTS, "&Select All", "", "", "", "", ""},
    {ID_UNSELECT_ALL_RECIPIENTS, "&Unselect All", "", "", "", "", ""},
    {ID_SELECT_FAILED, "Select &Failed", "", "", "", "", ""},
    // The entry has always been spelt so; people find it by this text.
    {ID_UNSELECT_SUCCESSFUL, "U&nselect Succesful", "", "", "", "", ""},
    {ID_INVERT_SELECTION, "&Invert", "", "", "", "", ""},
    {ID_FILTER_RECIPIENTS, "Fi&lter...", "", "", "", "", ""},
    {ID_FILE_PRINT, "", "", "", "Ctrl+P", "", ""},
    {ID_NEXT_PANE, "", "", "", "F6", "", ""},
    {ID_PREV_PANE, "", "", "", "Shift+F6", "", ""},
};

// Eight menus, left to right. In File the recent-file slot sits between two separators, which
// keeps Exclusion List, the recent files and Exit in separate groups.
const std::vector<CMenuInfo> MAIN_MENU = {
    {"&File",
     {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_NONE, ID_EXCLUSION_LIST, ID_NONE,
      ID_FILE_MRU_FILE1, ID_NONE, ID_APP_EXIT}},
    {"&Edit", {ID_EDIT_UNDO, ID_NONE, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_SELECT_ALL_TEXT}},
    {"&Send", {ID_SEND_MESSAGE, ID_SCHEDULE_SEND, ID_HALT_SEND}},
    {"&Message",
     {ID_PREVIEW_MESSAGE, ID_NONE, ID_INSERT_MERGE_FIELD, ID_INSERT_ATTACHMENT, ID_NONE, ID_CHECK_SPELLING, ID_NONE,
      ID_MESSAGE_OPTIONS}},
    {"Se&ttings",
     {ID_SETTINGS_MAIL_SERVER, ID_SETTINGS_MESSAGE, ID_SETTINGS_IDENTIFICATION, ID_NONE, ID_SETTINGS_SPELL_CHECK}},
    {"&Plug-Ins", {ID_PLUGIN_HTML_EDITOR}},
    {"&Window", {ID_WINDOW_MESSAGE, ID_WINDOW_MAILING_LIST, ID_WINDOW_SENT_ITEMS}},
    {"&Help", {ID_HELP_MANUAL, ID_NONE, ID_TECHNICAL_SUPPORT}},
};

// Eight slots: select and unselect all, the failed/successful pair, then invert and filter, split
// by two separators.
const std::vector<int> SELECTION_MENU = {ID_SELECT_ALL_RECIPIENTS, ID_UNSELECT_ALL_RECIPIENTS, ID_NONE,
                                         ID_SELECT_FAILED,         ID_UNSELECT_SUCCESSFUL,     ID_NONE,
                                         ID_INVERT_SELECTION,      ID_FILTER_RECIPIENTS};

// Seventeen slots with four gaps give thirteen buttons in five groups. Each of these commands has
// both a theme icon and a bundled icon in COMMANDS.
const std::vector<int> TOOL_BAR = {ID_FILE_NEW,           ID_FILE_OPEN,         ID_FILE_SAVE,    ID_NONE,
                                   ID_EDIT_CUT,           ID_EDIT_COPY,         ID_EDIT_PASTE,   ID_NONE,
                                   ID_INSERT_MERGE_FIELD, ID_INSERT_ATTACHMENT, ID_NONE,         ID_SEND_MESSAGE,
                                   ID_SCHEDULE_SEND,      ID_HALT_SEND,         ID_NONE,         ID_CHECK_SPELLING,
                                   ID_PREVIEW_MESSAGE};

// Their COMMANDS rows carry a key and no text, and they appear in no menu or tool bar. They still
// claim Ctrl+P, F6 and Shift+F6.
const std::vector<int> INERT_COMMANDS = {ID_FILE_PRINT, ID_NEXT_PANE, ID_PREV_PANE};

}  // namespace

const std::vector<CCommandInfo>& Commands() { return COMMANDS; }

// Linear search over the table. The pointer returned points into the static vector, so it stays
// valid for the program's life. For example, 57603 gives the Save row, while 57602 matches no row
// and gives null.
const CCommandInfo* FindCommand(int id)
{
  const auto it = std::find_if(COMMANDS.begin(), COMMANDS.end(), [id](const CCommandInfo& c) { return c.m_Id == id; });
  return it == COMMANDS.end() ? nullptr : &*it;
}

// These return the tables themselves by reference, so no call copies them.
const std::vector<CMenuInfo>& MainMenu() { return MAIN_MENU; }
const std::vector<int>& SelectionMenu() { return SELECTION_MENU; }
const std::vector<int>& ToolBarButtons() { return TOOL_BAR; }
const std::vector<int>& InertCommands() { return INERT_COMMANDS; }

