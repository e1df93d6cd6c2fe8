// The main window's commands: their menus, tool bar and keys, how they are carried
// out and when they are enabled.
#include <QAction>
#include <QApplication>
#include <algorithm>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QToolBar>

#include "delivery/CSendController.h"
#include "platform/IMessageBox.h"
#include "project/CRavenqulDoc.h"
#include "settings/CIdentificationSettings.h"
#include "settings/CMailServerConfiguration.h"
#include "settings/CMessageSettings.h"
#include "settings/COptionsDlg.h"
#include "settings/CProgramValues.h"
#include "ui/DialogParent.h"
#include "ui/IDesktopServices.h"
#include "ui/mailinglist/CMailingListView.h"
#include "ui/htmleditor/CHtmlEditorLauncher.h"
#include "ui/preview/CMsgPreviewDlg.h"
#include "ui/schedule/ScheduleSend.h"
#include "ui/settings/CIdentificationSettingsDlg.h"
#include "ui/settings/CMailServerConfigurationDlg.h"
#include "ui/settings/CMessageSettingsDlg.h"
#include "ui/settings/COptionsDialog.h"
#include "ui/spelling/SpellCheckCommands.h"
#include "ui/CMainFrame.h"
#include "ui/CProjectView.h"
#include "ui/CommandTable.h"
#include "ui/bridges/CQtStatusLine.h"

// The bundled pictures live in a static library: the program must ask for them.
static void InitIconResources() { Q_INIT_RESOURCE(icons); }

namespace {

// An empty bundled-icon name means the command has no picture. Otherwise the desktop theme's
// m_ThemeIcon is preferred, and the bundled SVG serves when the theme lacks it: a name N becomes
// ":/icons/N.svg".
QIcon IconOf(const CCommandInfo& info)
{
  if (info.m_BundledIcon[0] == '\0')
    return {};
  const QIcon bundled(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(info.m_BundledIcon)));
  return QIcon::fromTheme(QLatin1String(info.m_ThemeIcon), bundled);
}

// This is the status-line text MayRunCommand shows when it refuses a command during a delivery.
const char* const MSG_ONLY_HALT_IN_FLIGHT = "Only Halt Send and Esc work while a message is on its way.";

// The page a Window command shows, or -1 for any other command.
int PageOfWindowCommand(int commandId)
{
  // Window commands only switch the tab. OnCommand lets them through even while a delivery is in
  // flight.
  switch (commandId) {
  case ID_WINDOW_MESSAGE:
    return CProjectView::PAGE_MESSAGE;
  case ID_WINDOW_MAILING_LIST:
    return CProjectView::PAGE_MAILING_LIST;
  case ID_WINDOW_SENT_ITEMS:
    return CProjectView::PAGE_SENT_ITEMS;
  default:
    return -1;
  }
}

// A path as a menu shows it: '&' would be taken for a mnemonic.
QString MenuText(const std::string& path) { return QString::fromStdString(path).replace(QLatin1Char('&'), "&&"); }

}  // namespace

// Builds one QAction per command-table entry, plus the recent-file slots and the Esc action. It
// must run before CreateMenus and CreateToolBar, which look actions up by id through Action().
void CMainFrame::CreateActions()
{
  // The resource must be registered before any ":/icons/" path is read, so this comes before the
  // window icon and IconOf.
  InitIconResources();
  setWindowIcon(QIcon::fromTheme(QStringLiteral("ravenquill"), QIcon(QStringLiteral(":/icons/ravenquill.svg"))));
  for (const CCommandInfo& info : Commands()) {
    auto* action = new QAction(QString::fromUtf8(info.m_Text), this);
    action->setStatusTip(QString::fromUtf8(info.m_Prompt));
    action->setToolTip(QString::fromUtf8(info.m_Tip));
    action->setIcon(IconOf(info));
    // A key string may hold several sequences; listFromString splits them at "; ".
    if (info.m_Keys[0] != '\0')
      action->setShortcuts(QKeySequence::listFromString(QString::fromUtf8(info.m_Keys)));
    // Every action, inert ones included, is added to the window so that its shortcut is caught by
    // the window.
    addAction(action);
    const int id = info.m_Id;
    // An inert id is never stored in m_Actions. UpdateCommandStates never touches it, and
    // Action(id) finds nothing for it.
    if (std::find(InertCommands().begin(), InertCommands().end(), id) != InertCommands().end())
      continue;  // the key is taken, and nothing happens
    connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
    m_Actions[id] = action;
  }
  // Slot i gets the id ID_FILE_MRU_FILE1 + i. For example, the third slot is ID_FILE_MRU_FILE1 +
  // 2, which OnCommand's default case maps back to index 2. UpdateRecentFileMenu sets the text.
  for (int i = 0; i < RECENT_FILE_COUNT; ++i) {
    auto* action = new QAction(this);
    action->setStatusTip(QStringLiteral("Open this document"));
    const int id = ID_FILE_MRU_FILE1 + i;
    connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
    m_Actions[id] = action;
    m_pRecentFileActions[i] = action;
  }
  // This disabled entry stands in for the list while it is empty; UpdateRecentFileMenu shows or
  // hides it.
  m_pRecentFilePlaceholder = new QAction(QStringLiteral("Recent File"), this);
  m_pRecentFilePlaceholder->setEnabled(false);
  // Only this window's own key: a menu that is open takes Esc to close, and a
  // dialog over the window keeps it.
  m_pEscapeAction = new QAction(QStringLiteral("Halt Send"), this);
  m_pEscapeAction->setShortcut(Qt::Key_Escape);
  m_pEscapeAction->setShortcutContext(Qt::WindowShortcut);
  // UpdateCommandStates enables this action only while a delivery is in flight, so Esc does
  // nothing at other times.
  m_pEscapeAction->setEnabled(false);
  addAction(m_pEscapeAction);
  connect(m_pEscapeAction, &QAction::triggered, this, [this] { m_pSendController->OnEscape(); });
}

// Builds the menu bar from MainMenu(). ID_NONE becomes a separator. ID_FILE_MRU_FILE1 stands for
// the whole recent-file block, the placeholder and every slot, and it marks its menu as the File
// menu. Any other id uses the action that CreateActions made.
void CMainFrame::CreateMenus()
{
  for (const CMenuInfo& info : MainMenu()) {
    QMenu* menu = menuBar()->addMenu(QString::fromUtf8(info.m_Title));
    // Enabled states are refreshed each time a menu opens, because Undo, Cut, Copy and Paste
    // depend on the focused field and the clipboard at that moment.
    connect(menu, &QMenu::aboutToShow, this, [this] { UpdateCommandStates(); });
    for (int id : info.m_Items) {
      if (id == ID_NONE) {
        menu->addSeparator();
      } else if (id == ID_FILE_MRU_FILE1) {
        m_pFileMenu = menu;
        menu->addAction(m_pRecentFilePlaceholder);
        for (QAction* action : m_pRecentFileActions)
          menu->addAction(action);
      } else {
        menu->addAction(Action(id));
      }
    }
  }
  // The selection menu has no menu-bar entry. The leading :: selects the namespace-scope
  // SelectionMenu(), and the separator rule is the same as in the menu bar.
  m_pSelectionMenu = new QMenu(this);
  for (int id : ::SelectionMenu()) {
    if (id == ID_NONE)
      m_pSelectionMenu->addSeparator();
    else
      m_pSelectionMenu->addAction(Action(id));
  }
}

void CMainFrame::CreateToolBar()
{
  QToolBar* toolBar = addToolBar(QStringLiteral("Tool Bar"));
  toolBar->setObjectName(QStringLiteral("toolBar"));
  toolBar->setMovable(false);
  toolBar->setFloatable(false);
  toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  for (int id : ToolBarButtons()) {
    if (id == ID_NONE)
      toolBar->addSeparator();
    else
      toolBar->addAction(Action(id));
  }
}

// Returns nullptr for an id that was never stored: an inert command or an unknown id.
QAction* CMainFrame::Action(int commandId) const
{
  const auto it = m_Actions.find(commandId);
  return it == m_Actions.end() ? nullptr : it->second;
}

// With two files, slots 0 and 1 read "&1 path" and "&2 path", and the remaining slots and the
// placeholder are hidden. With no files, only the placeholder shows. Files beyond
// RECENT_FILE_COUNT are never shown.
void CMainFrame::UpdateRecentFileMenu()
{
  const std::vector<std::string>& files = m_RecentFiles.Files();
  m_pRecentFilePlaceholder->setVisible(files.empty());
  for (int i = 0; i < RECENT_FILE_COUNT; ++i) {
    QAction* action = m_pRecentFileActions[i];
    const bool bUsed = static_cast<std::size_t>(i) < files.size();
    action->setVisible(bUsed);
    if (bUsed)
      action->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(MenuText(files[static_cast<std::size_t>(i)])));
  }
}

// Only the five edit commands are ever disabled here, by asking the view about the focused field.
// Other commands stay enabled during a delivery; MayRunCommand refuses them and says why.
void CMainFrame::UpdateCommandStates()
{
  for (const auto& [id, action] : m_Actions) {
    bool bEnabled = true;
    switch (id) {
    case ID_EDIT_UNDO:
    case ID_EDIT_CUT:
    case ID_EDIT_COPY:
    case ID_EDIT_PASTE:
    case ID_SELECT_ALL_TEXT:
      bEnabled = m_pView->IsEditCommandEnabled(id);
      break;
    default:
      break;
    }
    action->setEnabled(bEnabled);
  }
  m_pEscapeAction->setEnabled(m_pSendController->IsDeliveryInFlight());
}

// Drops the connections made for the previously focused field, then connects the new one so the
// edit commands follow it. A widget of any other kind, or null, gets no connections.
void CMainFrame::ConnectFocusedField(QWidget* field)
{
  for (const auto& connection : m_FieldConnections)
    disconnect(connection);
  m_FieldConnections.clear();
  // Cut, Copy and Undo follow the field's selection and history as they change.
  const auto update = [this] { UpdateCommandStates(); };
  // QLineEdit has no copyAvailable or undoAvailable signal, so its selection and text changes
  // trigger the update instead.
  if (auto* line = qobject_cast<QLineEdit*>(field)) {
    m_FieldConnections.push_back(connect(line, &QLineEdit::selectionChanged, this, update));
    m_FieldConnections.push_back(connect(line, &QLineEdit::textChanged, this, update));
  } else if (auto* text = qobject_cast<QTextEdit*>(field)) {
    m_FieldConnections.push_back(connect(text, &QTextEdit::copyAvailable, this, update));
    m_FieldConnections.push_back(connect(text, &QTextEdit::undoAvailable, this, update));
  } else if (auto* plain = qobject_cast<QPlainTextEdit*>(field)) {
    m_FieldConnections.push_back(connect(plain, &QPlainTextEdit::copyAvailable, this, update));
    m_FieldConnections.push_back(connect(plain, &QPlainTextEdit::undoAvailable, this, update));
  }
  UpdateCommandStates();
}

// This is the gate for every command except Halt Send and the Window commands. During a delivery
// it beeps, writes the reason to the status line and returns false.
bool CMainFrame::MayRunCommand()
{
  if (!m_pSendController->IsDeliveryInFlight())
    return true;
  QApplication::beep();
  // The command looks as usable as ever: say why it did nothing.
  m_pStatusLine->ShowPrompt(QString::fromUtf8(MSG_ONLY_HALT_IN_FLIGHT));
  return false;
}

// The order matters. Halt Send in flight comes first, because the gate would refuse it; Window
// commands come next; then the gate. States are refreshed and the action re-checked before
// dispatch, because an earlier enable, such as Copy with a selection now gone, may be stale.
// States are refreshed again afterwards, because the command can change focus, selection or
// delivery.
void CMainFrame::OnCommand(int commandId)
{
  if (commandId == ID_HALT_SEND && m_pSendController->IsDeliveryInFlight()) {
    m_pSendController->OnHaltSend();
    return;
  }
  // Showing another page changes nothing in the project: it works during a
  // delivery, as a click on a tab does.
  if (const int page = PageOfWindowCommand(commandId); page >= 0) {
    m_pView->ShowPage(page);
    UpdateCommandStates();
    return;
  }
  if (!MayRunCommand())
    return;
  UpdateCommandStates();
  if (QAction* action = Action(commandId); action == nullptr || !action->isEnabled())
    return;

  switch (commandId) {
  case ID_FILE_NEW:
    OnFileNew();
    break;
  case ID_FILE_OPEN:
    OnFileOpen();
    break;
  case ID_FILE_SAVE:
    OnFileSave();
    break;
  case ID_FILE_SAVE_AS:
    OnFileSaveAs();
    break;
  case ID_EXCLUSION_LIST:
    OnExclusionList();
    break;
  case ID_APP_EXIT:
    close();
    break;
  case ID_EDIT_UNDO:
  case ID_EDIT_CUT:
  case ID_EDIT_COPY:
  case ID_EDIT_PASTE:
  case ID_SELECT_ALL_TEXT:
    m_pView->OnEditCommand(commandId);
    break;
  case ID_SEND_MESSAGE:
    m_pSendController->OnSendMessage();
    break;
  // This case is reached only when no delivery is in flight; the in-flight case returned at the
  // top.
  case ID_HALT_SEND:
    m_pSendController->OnHaltSend();
    break;
  case ID_HELP_MANUAL:
    OnHelpManual();
    break;
  case ID_SCHEDULE_SEND:
    OnScheduleSend();
    break;
  case ID_PREVIEW_MESSAGE:
    OnPreviewMessage();
    break;
  case ID_INSERT_MERGE_FIELD:
    m_pView->InsertBodyMergeField();
    break;
  case ID_INSERT_ATTACHMENT:
    m_pView->InsertAttachment();
    break;
  case ID_MESSAGE_OPTIONS:
    OnMessageOptions();
    break;
  case ID_SETTINGS_MAIL_SERVER:
  case ID_SETTINGS_MESSAGE:
  case ID_SETTINGS_IDENTIFICATION:
    OnSettingsCommand(commandId);
    break;
  case ID_CHECK_SPELLING:
  case ID_SETTINGS_SPELL_CHECK:
  case ID_PLUGIN_HTML_EDITOR:
    OnSpellingCommand(commandId);
    break;
  case ID_SELECT_ALL_RECIPIENTS:
  case ID_UNSELECT_ALL_RECIPIENTS:
  case ID_SELECT_FAILED:
  case ID_UNSELECT_SUCCESSFUL:
  case ID_INVERT_SELECTION:
  case ID_FILTER_RECIPIENTS:
    m_pView->MailingListView()->OnSelectionCommand(commandId);
    break;
  case ID_TECHNICAL_SUPPORT:
    OnTechnicalSupport();
    break;
  default:
    // For example, ID_FILE_MRU_FILE1 + 3 opens index 3. Any id outside the slot range does
    // nothing.
    if (commandId >= ID_FILE_MRU_FILE1 && commandId < ID_FILE_MRU_FILE1 + RECENT_FILE_COUNT)
      OnOpenRecentFile(commandId - ID_FILE_MRU_FILE1);
    break;
  }
  UpdateCommandStates();
}

void CMainFrame::OnPreviewMessage()
{
  // IsAvailable decides from the current document and is given the message box for its own reply.
  // When it says no, nothing opens.
  if (!CMsgPreviewDlg::IsAvailable(m_pCurrentDocument, m_MessageBox))
    return;
  CMsgPreviewDlg dialog(
      *m_pCurrentDocument, m_Program.m_ProgramDir, m_MessageBox,
      [this](const std::string& path) { return m_Desktop.OpenFile(path); }, DialogParent());
  dialog.exec();
}

void CMainFrame::OnScheduleSend() { ScheduleSend(*m_pSendController, m_Clock, DialogParent()); }

void CMainFrame::OnMessageOptions()
{
  // The options are the user's, not the project's: OK writes them to the profile at
  // once, and the project has nothing left to save for them.
  COptionsDialog(m_pDocument->GetOptions(), m_MessageBox, DialogParent()).DoModal();
}

void CMainFrame::OnSettingsCommand(int commandId)
{
  switch (commandId) {
  case ID_SETTINGS_MAIL_SERVER: {
    CMailServerConfiguration server;
    // The keyring is used when the program uses it. Otherwise the settings file is used if the
    // profile already keeps the password, and only the session keeps it if not.
    const PasswordKeeping keeping = m_Program.m_bKeyring ? PasswordKeeping::Keyring
                                    : CMailServerConfiguration::IsPasswordKeptInProfile()
                                        ? PasswordKeeping::SettingsFile
                                        : PasswordKeeping::SessionOnly;
    // Each settings command hands a freshly constructed settings object to its modal dialog.
    CMailServerConfigurationDlg(server, m_MessageBox, keeping, DialogParent()).DoModal();
    break;
  }
  case ID_SETTINGS_MESSAGE: {
    CMessageSettings message;
    CMessageSettingsDlg(message, m_MessageBox, DialogParent()).DoModal();
    break;
  }
  case ID_SETTINGS_IDENTIFICATION: {
    CIdentificationSettings identification;
    CIdentificationSettingsDlg(identification, m_MessageBox, DialogParent()).DoModal();
    break;
  }
  default:
    break;
  }
}

void CMainFrame::OnSpellingCommand(int commandId)
{
  switch (commandId) {
  case ID_CHECK_SPELLING:
    OnCheckSpelling(*m_pDocument, m_Program.m_ProgramDir, DialogParent());
    break;
  case ID_SETTINGS_SPELL_CHECK:
    OnSpellCheckOptions(m_Program.m_ProgramDir, m_MessageBox, DialogParent());
    break;
  case ID_PLUGIN_HTML_EDITOR:
    // The HTML editor command is routed here, but it is carried out by the document through the
    // frame's launcher.
    m_pDocument->LaunchHtmlEditor(*m_pHtmlEditorLauncher);
    break;
  default:
    break;
  }
}
