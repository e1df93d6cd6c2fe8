#include <QAction>
#include <QTest>
#include <filesystem>

#include "helpers/CFrameTest.h"
#include "helpers/UiTestMain.h"
#include "project/CRavenqulDoc.h"
#include "settings/ProfileStore.h"
#include "ui/CommandIds.h"

// What Save As does to the window when it fails or is refused, and the paths the
// window keeps in the profile.
class ProjectSavingTest : public CFrameTest
{
  Q_OBJECT

private slots:
  void AFailedSaveAsLeavesTheWindowAsItWas();
  void TheDefaultProjectsNameIsRefused();
  void ARecentProjectInAFolderWithBracesOpens();

private:
  // The window's title, path, recent files and remembered project, as one text.
  std::string WindowState()
  {
    return Frame().windowTitle().toStdString() + "|" + Frame().Document().GetPathName() + "|" +
           Frame().Action(ID_FILE_MRU_FILE1)->text().toStdString() + "|" +
           (Frame().Action(ID_FILE_MRU_FILE1 + 1)->isVisible() ? "second entry" : "no second entry") + "|" +
           Frame().CurrentProjectFile() + "|" +
           Frame().LastProjectDir() + "|" + GetRegistryText("Recent File List", "File1", "") + "|" +
           GetRegistryText("Recent File List", "File2", "");
  }
};

void ProjectSavingTest::AFailedSaveAsLeavesTheWindowAsItWas()
{
  QVERIFY(MakeFrame());
  const std::string project = CopyExampleProject();
  QVERIFY(OpenProject(project));
  const std::string before = WindowState();

  // A folder where the new message file would go.
  std::filesystem::create_directories(Home().Path("other/Autumn.msg/inside"));
  m_pDesktop->m_SaveAnswer = Home().Path("other/Autumn.prj");
  Frame().Action(ID_FILE_SAVE_AS)->trigger();
  QCOMPARE(m_pBox->m_Texts, std::vector<std::string>{"Error saving mailing project. The message file " +
                                                     Home().Path("other/Autumn.msg") +
                                                     " could not be written (Is a directory)."});
  QCOMPARE(WindowState(), before);
  QVERIFY(!std::filesystem::exists(Home().Path("other/Autumn.prj")));

  // The next start opens the project that was open.
  m_pFrame.reset();
  QCOMPARE(GetRegistryText("Settings", "CurrentProjectFile", ""), project);
}

void ProjectSavingTest::TheDefaultProjectsNameIsRefused()
{
  QVERIFY(MakeFrame());
  QVERIFY(OpenProject(CopyExampleProject()));
  const std::string before = WindowState();
  // The dialog's name without an extension gets ".prj".
  for (const char* answer : {"project/DEFAULT.PRJ", "project/default"}) {
    m_pBox->m_Texts.clear();
    m_pDesktop->m_SaveAnswer = Home().Path(answer);
    Frame().Action(ID_FILE_SAVE_AS)->trigger();
    QCOMPARE(m_pBox->m_Texts.size(), std::size_t(1));
    QVERIFY(m_pBox->m_Texts[0].starts_with("The mailing project cannot be saved as \""));
    QCOMPARE(WindowState(), before);
  }
  QVERIFY(!std::filesystem::exists(Home().Path("project/DEFAULT.PRJ")));
  QVERIFY(!std::filesystem::exists(Home().Path("project/default.prj")));
}

void ProjectSavingTest::ARecentProjectInAFolderWithBracesOpens()
{
  CopyExampleProject();
  const std::string folder = Home().Path("{br}");
  std::filesystem::rename(Home().Path("project"), folder);
  const std::string project = folder + "/Spring.prj";
  QVERIFY(MakeFrame());
  QVERIFY(OpenProject(project));
  m_pDesktop->m_SaveAnswer = folder + "/Autumn.prj";
  Frame().Action(ID_FILE_SAVE_AS)->trigger();
  QVERIFY(m_pBox->m_Texts.empty());

  // A new window reads the list and the remembered paths back as they were.
  m_pFrame.reset();
  QVERIFY(MakeFrame());
  QCOMPARE(Frame().Action(ID_FILE_MRU_FILE1)->text(), QStringLiteral("&1 ") + QString::fromStdString(folder) + "/Autumn.prj");
  QCOMPARE(Frame().Action(ID_FILE_MRU_FILE1 + 1)->text(), QStringLiteral("&2 ") + QString::fromStdString(project));
  QCOMPARE(Frame().CurrentProjectFile(), folder + "/Autumn.prj");
  QCOMPARE(Frame().LastProjectDir(), folder + "/");
  Frame().Action(ID_FILE_MRU_FILE1 + 1)->trigger();
  QVERIFY(m_pBox->m_Texts.empty());
  QCOMPARE(Frame().Document().GetPathName(), project);
  QCOMPARE(Frame().windowTitle(), QStringLiteral("Spring.prj - Ravenquill"));
}

RQ_UI_TEST(ProjectSavingTest);
#include "ProjectSavingTest.moc"
