/*
 * Drives the main window's file commands through the frame test helpers. Each test builds a frame
 * with MakeFrame, gives the fake desktop the file its dialogs should return (m_OpenAnswer,
 * m_SaveAnswer) and gives the fake box its answer (m_Answer). It then triggers an action or
 * command and checks the recorded dialogs, the box texts, the window title, the document's path
 * and the send controller's states. Profile entries are seeded before MakeFrame and read back
 * after m_pFrame.reset(), so the order of setup, construction and teardown decides what each check
 * sees. An empty dialog answer acts as a cancelled dialog.
 */
#include <QAction>
#include <QTest>
#include <ctime>

#include "app/CStartupSequence.h"
#include "delivery/CSendController.h"
#include "helpers/CFrameTest.h"
#include "helpers/UiTestMain.h"
#include "project/CRavenqulDoc.h"
#include "settings/ProfileStore.h"
#include "ui/CommandIds.h"

namespace {

// Windows form of the filter: description and pattern pairs, each part closed by a bar. The Open
// test compares the recorded filter with it byte for byte, so a change in wording or order fails
// that test.
const std::string PROJECT_FILTER = "Project (*.prj)|*.prj|All Files (*.*)|*.*|";

}  // namespace

// Open, Save and Save As, the window title, the profile values the window keeps, and
// the first project of a windowed start.
class FileCommandsTest : public CFrameTest
{
  Q_OBJECT

private slots:
  void OpenStartsInTheLastProjectFolder();
  void SaveAsGivesTheProjectItsNewName();
  void TheDefaultProjectIsSavedUnderANameOfItsOwn();
  void OpeningAnotherProjectHaltsTheRunFirst();
  void AScheduleStaysWithItsProjectThroughSaveAs();
  // Gives one row per command, so the next slot runs once with ID_FILE_OPEN and once with the
  // first recent-file entry.
  void OpenOrARecentFileSaysThatItDropsASchedule_data();
  void OpenOrARecentFileSaysThatItDropsASchedule();
  void TheWindowKeepsItsProfileValues();
  void AProjectThatFailsAtStartupLeavesAnUntitledWindow();
};

void FileCommandsTest::OpenStartsInTheLastProjectFolder()
{
  // Seeded before MakeFrame so the new window picks it up. The trailing slash is kept, and the
  // Open dialog's start folder must match it exactly.
  PutRegistryString("Settings", "LastProjectDir", Home().Path("project/"));
  QVERIFY(MakeFrame());
  QCOMPARE(Frame().windowTitle(), QStringLiteral("Untitled - Ravenquill"));
  // CopyExampleProject returns the copy's path, here the file the Open dialog answers with. Its
  // name, Spring.prj, then shows in the title.
  m_pDesktop->m_OpenAnswer = CopyExampleProject();
  Frame().Action(ID_FILE_OPEN)->trigger();
  // Exactly one file dialog: opening from a fresh untitled window shows no Save dialog first.
  QCOMPARE(m_pDesktop->m_Dialogs.size(), std::size_t(1));
  QCOMPARE(m_pDesktop->m_Dialogs[0].m_Caption, std::string("Open"));
  QCOMPARE(m_pDesktop->m_Dialogs[0].m_Start, Home().Path("project/"));
  QCOMPARE(m_pDesktop->m_Dialogs[0].m_Filter, PROJECT_FILTER);
  QCOMPARE(Frame().Document().GetPathName(), m_pDesktop->m_OpenAnswer);
  QCOMPARE(Frame().windowTitle(), QStringLiteral("Spring.prj - Ravenquill"));
  // No box text: unlike Default.prj, the example project opens without the how-to-start notice.
  QVERIFY(m_pBox->m_Texts.empty());

  // Cancelling the dialog changes nothing.
  m_pDesktop->m_OpenAnswer.clear();
  Frame().Action(ID_FILE_OPEN)->trigger();
  QCOMPARE(Frame().windowTitle(), QStringLiteral("Spring.prj - Ravenquill"));
}

void FileCommandsTest::SaveAsGivesTheProjectItsNewName()
{
  QVERIFY(MakeFrame());
  QVERIFY(OpenProject(CopyExampleProject()));
  // Given without an extension; the checks below expect .prj added to both the path and the title.
  m_pDesktop->m_SaveAnswer = Home().Path("project/Autumn");
  Frame().Action(ID_FILE_SAVE_AS)->trigger();
  // Save As starts at the current project's full file path, not only at its folder.
  QCOMPARE(m_pDesktop->m_Dialogs[0].m_Start, Home().Path("project/Spring.prj"));
  QCOMPARE(Frame().Document().GetPathName(), Home().Path("project/Autumn.prj"));
  QCOMPARE(Frame().windowTitle(), QStringLiteral("Autumn.prj - Ravenquill"));
  // The new project file's MessageFile entry follows the new name, Autumn.msg, rather than keeping
  // Spring.msg.
  QCOMPARE(GetIniString("Settings", "MessageFile", "", Home().Path("project/Autumn.prj")),
           Home().Path("project/Autumn.msg"));
  // The folder is kept with its trailing slash, in the same form the Open test seeds.
  QCOMPARE(Frame().LastProjectDir(), Home().Path("project/"));

  // Save writes to the project's own file without a dialog.
  Frame().Action(ID_FILE_SAVE)->trigger();
  // Still only the Save As dialog recorded above: Save added none.
  QCOMPARE(m_pDesktop->m_Dialogs.size(), std::size_t(1));
}

void FileCommandsTest::TheDefaultProjectIsSavedUnderANameOfItsOwn()
{
  QVERIFY(MakeFrame());
  // The default project sits in the program folder and opens as an untitled project.
  const std::string defaultProject = m_pApp->m_ProgramDir + "/Default.prj";
  QVERIFY(Frame().OpenDocumentFile(defaultProject, false));
  QCOMPARE(m_pBox->m_Texts,
           std::vector<std::string>{"To create a new mailing project or open an existing project, select the File menu."});
  QCOMPARE(Frame().windowTitle(), QStringLiteral("Untitled - Ravenquill"));

  // Saved into "Default.prj" it would open empty again: Save asks for a name.
  m_pDesktop->m_SaveAnswer.clear();
  Frame().Action(ID_FILE_SAVE)->trigger();
  // With the Save As answer empty, the dialog counts as cancelled.
  QCOMPARE(m_pDesktop->m_Dialogs.size(), std::size_t(1));
  QCOMPARE(m_pDesktop->m_Dialogs[0].m_Caption, std::string("Save As"));
  // After the cancelled dialog, no file exists at the default project's path.
  QVERIFY(!std::filesystem::exists(defaultProject));
}

void FileCommandsTest::OpeningAnotherProjectHaltsTheRunFirst()
{
  // Configured before the window is built, so the run started below is still under way when Open
  // arrives.
  ConfigureSending(25, 60);
  QVERIFY(MakeFrame());
  const std::string project = CopyExampleProject();
  QVERIFY(OpenProject(project));
  Frame().Action(ID_SEND_MESSAGE)->trigger();
  QCOMPARE(Frame().SendController().m_SendState, int(SS_SENDING));

  m_pDesktop->m_OpenAnswer = m_pApp->m_ProgramDir + "/Default.prj";
  m_pBox->m_Answer = IDNO;  // the run's changes to the project are not saved
  // Open halts the run before loading: the state becomes idle, the pane reads Send Halted, and the
  // halting notice is among the box texts.
  Frame().Action(ID_FILE_OPEN)->trigger();
  QCOMPARE(Frame().SendController().m_SendState, int(SS_IDLE));
  QCOMPARE(Frame().PaneText(1), QStringLiteral("Send Halted"));
  // Searched rather than indexed, because other boxes, such as the save question answered No,
  // share the same list.
  QVERIFY(std::find(m_pBox->m_Texts.begin(), m_pBox->m_Texts.end(), "Halting the current send operation.") !=
          m_pBox->m_Texts.end());
  QCOMPARE(Frame().windowTitle(), QStringLiteral("Untitled - Ravenquill"));
}

void FileCommandsTest::AScheduleStaysWithItsProjectThroughSaveAs()
{
  ConfigureSending(25, 60);
  QVERIFY(MakeFrame());
  QVERIFY(OpenProject(CopyExampleProject()));
  // Set for the quarter-hour under way, so that the next check finds it due; the
  // clock may pass into the next hour meanwhile, and then it is set again.
  for (int attempt = 0; attempt < 2; ++attempt) {
    // localtime_r is the reentrant POSIX form, and its fields are passed on unchanged, with the
    // month counted from 0.
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    // Rounds the minute down to the quarter hour. For example, 9:37 gives 37 / 15 = 2 in integer
    // division, and 2 * 15 = 30, so 9:30.
    Frame().SendController().SetSchedule(local.tm_mon, local.tm_mday, local.tm_hour, local.tm_min / 15 * 15,
                                         "Scheduled: now");
    // A fresh name for each attempt, Renamed0.prj and then Renamed1.prj, so a second pass is again
    // a real rename.
    const std::string renamed = Home().Path("project/Renamed" + std::to_string(attempt) + ".prj");
    m_pDesktop->m_SaveAnswer = renamed;
    Frame().Action(ID_FILE_SAVE_AS)->trigger();
    QCOMPARE(Frame().Document().GetPathName(), renamed);
    // Runs the schedule check by hand under the renamed project. SCH_NONE afterwards means the
    // schedule fired, which ends the loop.
    Frame().SendController().OnTimer(TIMER_SCHEDULE);
    if (Frame().SendController().m_ScheduleState == SCH_NONE)
      break;
    // The schedule did not fire, as happens when the clock passed the hour. It is dropped here and
    // set again from a new clock reading.
    Frame().SendController().CancelSchedule();
  }
  // On failure, the last box text, if there is one, is shown as the message.
  QVERIFY2(Frame().SendController().GetLastRun().m_bStarted,
           m_pBox->m_Texts.empty() ? "" : m_pBox->m_Texts.back().c_str());
  QCOMPARE(Frame().SendController().m_SendState, int(SS_SENDING));
  // Halts the run; while sending, the window refuses to close.
  Frame().Action(ID_HALT_SEND)->trigger();
}

void FileCommandsTest::OpenOrARecentFileSaysThatItDropsASchedule_data()
{
  QTest::addColumn<int>("command");
  QTest::newRow("Open") << int(ID_FILE_OPEN);
  QTest::newRow("Recent file") << int(ID_FILE_MRU_FILE1);
}

void FileCommandsTest::OpenOrARecentFileSaysThatItDropsASchedule()
{
  QFETCH(int, command);
  QVERIFY(MakeFrame());
  QVERIFY(OpenProject(CopyExampleProject()));
  // Month 4 is May, matching the label, because the month counts from 0 as in std::tm.
  Frame().SendController().SetSchedule(4, 20, 9, 15, "Scheduled: May 20 9:15");
  m_pDesktop->m_OpenAnswer = m_pApp->m_ProgramDir + "/Default.prj";
  m_pBox->m_Answer = IDNO;
  // Cleared so that the first text is the one the command produces.
  m_pBox->m_Texts.clear();
  // The row's id goes straight to OnCommand, so the recent-file entry is reached without a menu
  // action.
  Frame().OnCommand(command);
  QCOMPARE(Frame().SendController().m_ScheduleState, int(SCH_NONE));
  QVERIFY(!m_pBox->m_Texts.empty());
  // rfind at position 0 checks for a prefix: the first text must begin with the notice that names
  // the project the schedule was set for.
  QVERIFY2(m_pBox->m_Texts[0].rfind("The scheduled send has been cancelled: it was set for Spring.prj", 0) == 0,
           m_pBox->m_Texts[0].c_str());
}

void FileCommandsTest::TheWindowKeepsItsProfileValues()
{
  QVERIFY(MakeFrame());
  // The values this window starts with; closing must write them back unchanged.
  QCOMPARE(Frame().m_Settings.m_CurrentProjectIdx, -1);
  QCOMPARE(Frame().m_Settings.m_BroadcastSize, 20);
  const std::string project = CopyExampleProject();
  QVERIFY(OpenProject(project));
  // Set directly on the settings member, so only the write made at close can store it.
  Frame().m_Settings.m_LastDBDir = "/lists/";
  // Destroying the window is what writes its values to the profile, so every read below must
  // follow this line.
  m_pFrame.reset();
  // The fallback 0 differs from the expected -1, so the check proves the entry was written.
  QCOMPARE(GetRegistryInt("Settings", "CurrentProjectIdx", 0), -1);
  QCOMPARE(GetRegistryInt("Settings", "BroadcastSize", 0), 20);
  QCOMPARE(GetRegistryString("Settings", "CurrentProjectFile", ""), project);
  QCOMPARE(GetRegistryString("Settings", "LastDBDir", ""), std::string("/lists/"));
  // The fallback "unset" differs from the expected empty string, so LastMsgDir is written as empty
  // rather than left out.
  QCOMPARE(GetRegistryString("Settings", "LastMsgDir", "unset"), std::string());

  // Changed while no window exists, so the next window reads 50 at construction.
  PutRegistryInt("Settings", "BroadcastSize", 50);
  QVERIFY(MakeFrame());
  QCOMPARE(Frame().m_Settings.m_BroadcastSize, 50);
  QCOMPARE(Frame().CurrentProjectFile(), project);
}

void FileCommandsTest::AProjectThatFailsAtStartupLeavesAnUntitledWindow()
{
  const std::string project = CopyExampleProject();
  // Without its list, the project remembered in the profile fails to load.
  std::filesystem::remove(Home().Path("project/recipients.csv"));
  PutRegistryString("Settings", "CurrentProjectFile", project);
  QVERIFY(MakeFrame());
  // The startup sequence runs by hand on the window already built, with an empty argument list, as
  // in a windowed start.
  CStartupSequence startup(*m_pApp, Frame(), *m_pBox);
  startup.Run({});
  QCOMPARE(Frame().windowTitle(), QStringLiteral("Untitled - Ravenquill"));
  QVERIFY(!m_pBox->m_Texts.empty());
  QCOMPARE(m_pBox->m_Texts.back(), std::string("An error occurred loading the current project.  Please restart "
                                               "Ravenquill and create a new project."));
  // Forgotten for good: the window does not write it back when it closes.
  QCOMPARE(GetRegistryString("Settings", "CurrentProjectFile", "unset"), std::string());
  m_pFrame.reset();
  // Checked again after teardown, when the window writes its values.
  QCOMPARE(GetRegistryString("Settings", "CurrentProjectFile", "unset"), std::string());
}

RQ_UI_TEST(FileCommandsTest);
#include "FileCommandsTest.moc"
