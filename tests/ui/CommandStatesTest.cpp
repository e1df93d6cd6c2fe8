/*
 * Checks the main window's commands: which are enabled with no project, with one open and while a
 * send runs, and how the tool bar, the menus and the recent-file list present them. Each slot
 * builds a fresh frame through MakeFrame and finds actions by command id through Frame().Action.
 * EnabledCommands runs once for each row that EnabledCommands_data adds, and QFETCH reads that
 * row's state back. The recent-file slots also check what outlives the frame in the profile, and
 * that the list is written in a single replace.
 */
#include <QAction>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <set>

#include "delivery/CSendController.h"
#include "helpers/CFrameTest.h"
#include "helpers/UiTestMain.h"
#include "platform/XdgPaths.h"
#include "settings/ProfileStore.h"
#include "support/CFileReplaceCounter.h"
#include "ui/CommandIds.h"
#include "ui/CommandTable.h"

namespace {

// The three situations the enabled commands are checked in, one for each data row.
enum FrameState
{
  NO_PROJECT,
  PROJECT_OPEN,
  SENDING,
};

// Enabled in every state: the Send and Halt commands never grey, not even during a run.
const std::set<int> ALWAYS = {ID_FILE_NEW,
                              ID_FILE_OPEN,
                              ID_FILE_SAVE,
                              ID_FILE_SAVE_AS,
                              ID_EXCLUSION_LIST,
                              ID_APP_EXIT,
                              ID_SEND_MESSAGE,
                              ID_SCHEDULE_SEND,
                              ID_HALT_SEND,
                              ID_PREVIEW_MESSAGE,
                              ID_INSERT_MERGE_FIELD,
                              ID_INSERT_ATTACHMENT,
                              ID_CHECK_SPELLING,
                              ID_MESSAGE_OPTIONS,
                              ID_SETTINGS_MAIL_SERVER,
                              ID_SETTINGS_MESSAGE,
                              ID_SETTINGS_IDENTIFICATION,
                              ID_SETTINGS_SPELL_CHECK,
                              ID_PLUGIN_HTML_EDITOR,
                              ID_WINDOW_MESSAGE,
                              ID_WINDOW_MAILING_LIST,
                              ID_WINDOW_SENT_ITEMS,
                              ID_HELP_MANUAL,
                              ID_TECHNICAL_SUPPORT,
                              ID_SELECT_ALL_RECIPIENTS,
                              ID_UNSELECT_ALL_RECIPIENTS,
                              ID_SELECT_FAILED,
                              ID_UNSELECT_SUCCESSFUL,
                              ID_INVERT_SELECTION,
                              ID_FILTER_RECIPIENTS};

}  // namespace

// This declaration is what lets addColumn<FrameState> and QFETCH store the enum in a data row and
// read it back.
Q_DECLARE_METATYPE(FrameState)

// When each command of the main window is enabled, and how the menus and the tool bar
// present them.
class CommandStatesTest : public CFrameTest
{
  Q_OBJECT

private slots:
  void EnabledCommands_data();
  void EnabledCommands();
  void ToolBarHasThirteenButtonsInFiveGroups();
  void MenusKeepTheirTextsAndKeys();
  void RecentFilesFillTheFileMenu();
  void TheRecentFileListIsStoredInOneWrite();
};

void CommandStatesTest::EnabledCommands_data()
{
  QTest::addColumn<FrameState>("state");
  QTest::newRow("no project") << NO_PROJECT;
  QTest::newRow("project open") << PROJECT_OPEN;
  QTest::newRow("send running") << SENDING;
}

void CommandStatesTest::EnabledCommands()
{
  QFETCH(FrameState, state);
  // Sending is configured before the frame is made, so that the trigger in the sending row can
  // reach SS_SENDING.
  ConfigureSending(25, 60);
  QVERIFY(MakeFrame());
  if (state != NO_PROJECT)
    QVERIFY(OpenProject(CopyExampleProject()));
  if (state == SENDING) {
    Frame().Action(ID_SEND_MESSAGE)->trigger();
    QCOMPARE(Frame().SendController().m_SendState, int(SS_SENDING));
  }
  std::set<int> expected = ALWAYS;
  if (state != NO_PROJECT)
    expected.insert(ID_FILE_MRU_FILE1);  // without an entry the item is hidden

  std::set<int> enabled;
  for (const CCommandInfo& info : Commands()) {
    if (QAction* action = Frame().Action(info.m_Id); action != nullptr && action->isEnabled())
      enabled.insert(info.m_Id);
  }
  // The first recent-file item counts only when it is both enabled and visible.
  if (Frame().Action(ID_FILE_MRU_FILE1)->isEnabled() && Frame().Action(ID_FILE_MRU_FILE1)->isVisible())
    enabled.insert(ID_FILE_MRU_FILE1);
  QCOMPARE(enabled, expected);
}

void CommandStatesTest::ToolBarHasThirteenButtonsInFiveGroups()
{
  QVERIFY(MakeFrame());
  auto* toolBar = Frame().findChild<QToolBar*>();
  QVERIFY(toolBar != nullptr);
  // The list starts with one empty group. Each separator opens a new group, and each button adds
  // its tool tip and a slash, so three buttons and a separator give "New Project/Open Project/Save
  // Project/" followed by a new "". Five groups of 3, 3, 2, 3 and 2 make thirteen buttons.
  QStringList groups = {QString()};
  for (QAction* action : toolBar->actions()) {
    if (action->isSeparator())
      groups << QString();
    else
      groups.last() += action->toolTip() + QLatin1Char('/');
  }
  QCOMPARE(groups, QStringList({"New Project/Open Project/Save Project/", "Cut/Copy/Paste/",
                                "Insert Merge Field/Insert Attachment/", "Send Message/Schedule Send/Halt Send/",
                                "Check Spelling/Preview Messages/"}));
  // Every button must have an icon; the tool tip names the button that lacks one.
  for (QAction* action : toolBar->actions())
    QVERIFY2(action->isSeparator() || !action->icon().isNull(), qPrintable(action->toolTip()));
  QVERIFY2(!Frame().windowIcon().isNull(), "the window shows the program's icon");
  QCOMPARE(Frame().Action(ID_SEND_MESSAGE)->statusTip(), QStringLiteral("Start or resume sending your message"));
}

void CommandStatesTest::MenusKeepTheirTextsAndKeys()
{
  QVERIFY(MakeFrame());
  QStringList titles;
  for (QAction* menu : Frame().menuBar()->actions())
    titles << menu->text();
  QCOMPARE(titles, QStringList({"&File", "&Edit", "&Send", "&Message", "Se&ttings", "&Plug-Ins", "&Window", "&Help"}));

  QStringList help;
  // The last menu is Help; its separators are written as "|".
  for (QAction* item : Frame().menuBar()->actions().last()->menu()->actions())
    help << (item->isSeparator() ? QStringLiteral("|") : item->text());
  QCOMPARE(help, QStringList({"&Ravenquill Help...", "|", "&Technical Support..."}));

  QCOMPARE(Frame().Action(ID_EDIT_UNDO)->shortcuts(),
           QList<QKeySequence>({QKeySequence(QStringLiteral("Ctrl+Z")), QKeySequence(QStringLiteral("Alt+Backspace"))}));
  QCOMPARE(Frame().Action(ID_EDIT_PASTE)->shortcuts(),
           QList<QKeySequence>({QKeySequence(QStringLiteral("Ctrl+V")), QKeySequence(QStringLiteral("Shift+Ins"))}));
  // Select All shows Ctrl+A, which the fields handle themselves: no key of the window.
  QCOMPARE(Frame().Action(ID_SELECT_ALL_TEXT)->text(), QStringLiteral("&Select All\tCtrl+A"));
  QVERIFY(Frame().Action(ID_SELECT_ALL_TEXT)->shortcuts().isEmpty());
  // Ctrl+P, F6 and Shift+F6 are taken by the window and do nothing.
  QStringList inert;
  // Actions of the window itself that have no text but do have keys only catch those keys. The
  // print action is left out even if it matches, and the list keeps the order in which the actions
  // were added.
  for (QAction* action : Frame().actions()) {
    if (Frame().Action(ID_FILE_PRINT) != action && action->text().isEmpty() && !action->shortcuts().isEmpty())
      inert << action->shortcut().toString();
  }
  QCOMPARE(inert, QStringList({"Ctrl+P", "F6", "Shift+F6"}));
}

void CommandStatesTest::RecentFilesFillTheFileMenu()
{
  QVERIFY(MakeFrame());
  QMenu* fileMenu = Frame().menuBar()->actions().first()->menu();
  // fileMenu is captured by reference, so the lambda also reads the menu of the frame that is made
  // again later.
  const auto visibleItems = [&fileMenu] {
    QStringList items;
    for (QAction* item : fileMenu->actions()) {
      if (item->isVisible())
        items << (item->isSeparator() ? QStringLiteral("|") : item->text() + (item->isEnabled() ? "" : " (grey)"));
    }
    return items;
  };
  // Index 7 is the recent-file slot. With an empty list it shows the greyed "Recent File"
  // placeholder.
  QStringList expected = {"&New", "&Open...", "&Save", "Save &As...", "|", "&Exclusion List...", "|",
                          "Recent File (grey)", "|", "E&xit"};
  Frame().UpdateCommandStates();
  QCOMPARE(visibleItems(), expected);

  const std::string project = CopyExampleProject();
  QVERIFY(OpenProject(project));
  // An entry reads "&1 " followed by the project's full path.
  expected[7] = QStringLiteral("&1 ") + QString::fromStdString(project);
  QCOMPARE(visibleItems(), expected);

  // The list outlives the window; a project that no longer opens leaves it.
  m_pFrame.reset();
  // A new frame reads the list back from the profile and shows the same entry.
  QVERIFY(MakeFrame());
  fileMenu = Frame().menuBar()->actions().first()->menu();
  QCOMPARE(visibleItems(), expected);
  std::filesystem::remove(project);
  // Triggering the entry of a removed file takes it off the list, and the placeholder returns.
  Frame().Action(ID_FILE_MRU_FILE1)->trigger();
  expected[7] = QStringLiteral("Recent File (grey)");
  QCOMPARE(visibleItems(), expected);
}

void CommandStatesTest::TheRecentFileListIsStoredInOneWrite()
{
  QVERIFY(MakeFrame());
  const std::string profile = GetRegistryProfilePath();
  {
    // The counter watches the profile's folder. Its scope closes it before the later steps, which
    // write the profile again.
    CFileReplaceCounter counter(DirectoryOf(profile));
    Frame().AddToRecentFileList(Home().Path("Spring.prj"));
    // The profile's name with a count of 1, and no other name, means one rename of that file and
    // nothing else replaced.
    QCOMPARE(counter.Replaced(), (std::map<std::string, int>{{std::filesystem::path(profile).filename().string(), 1}}));
  }
  QCOMPARE(GetRegistryString("Recent File List", "File1", ""), Home().Path("Spring.prj"));
  // No message is shown when the write succeeds.
  QVERIFY(m_pBox->m_Texts.empty());

  // A profile that cannot be written is told; the menu still offers the project.
  WriteTestFile(Home().Path("blocked"), "");
  // "blocked" is a regular file, so a profile beneath it cannot be written.
  SetRegistryProfilePath(Home().Path("blocked/Ravenquill.ini"));
  Frame().AddToRecentFileList(Home().Path("Autumn.prj"));
  // Exactly one message is shown, and it names the profile's path.
  QCOMPARE(m_pBox->m_Texts, std::vector<std::string>{"The recent-file list could not be saved in \"" +
                                                     Home().Path("blocked/Ravenquill.ini") + "\"."});
  QCOMPARE(Frame().Action(ID_FILE_MRU_FILE1)->text(), QStringLiteral("&1 ") + QString::fromStdString(Home().Path("Autumn.prj")));
}

RQ_UI_TEST(CommandStatesTest);
#include "CommandStatesTest.moc"
