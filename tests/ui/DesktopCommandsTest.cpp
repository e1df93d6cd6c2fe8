/*
 * Checks the commands that hand a file or address to the desktop: the exclusion list in the
 * program folder, the support page and the help manual. FindHelpManual locates the manual relative
 * to a program folder. The fixture's desktop records each target it is asked to open in m_Opened,
 * and m_bOpenWorks set to false makes those opens fail. Message box texts collect in m_Texts, so
 * each case checks both lists.
 */
#include <QAction>
#include <QTest>
#include <filesystem>

#include "helpers/CFrameTest.h"
#include "helpers/UiTestMain.h"
#include "ui/CommandIds.h"
#include "ui/HelpManual.h"

// What the window hands to the desktop: the exclusion list, the manual and the
// support page. A failure is always told.
class DesktopCommandsTest : public CFrameTest
{
  Q_OBJECT

private slots:
  void TheExclusionListIsMadeThenOpened();
  void AnExclusionListThatCannotBeMadeIsReported();
  void HelpAndSupportOpenWithTheDesktop();
  void TheManualIsFoundFromTheProgramsFolder();
  void AHandOffNoProgramTakesIsReported();
};

void DesktopCommandsTest::TheExclusionListIsMadeThenOpened()
{
  QVERIFY(MakeFrame());
  // The list is exclude.txt directly in m_ProgramDir.
  const std::string path = m_pApp->m_ProgramDir + "/exclude.txt";
  Frame().Action(ID_EXCLUSION_LIST)->trigger();
  // The first trigger creates an empty file and opens it.
  QCOMPARE(m_pDesktop->m_Opened, std::vector<std::string>{path});
  QVERIFY(std::filesystem::is_regular_file(path));
  QCOMPARE(std::filesystem::file_size(path), std::uintmax_t(0));

  // An existing list is opened as it is.
  WriteTestFile(path, "spam@example.com\r\n");
  Frame().Action(ID_EXCLUSION_LIST)->trigger();
  // Opening again leaves the existing content, CRLF included, untouched.
  QCOMPARE(ReadTestFile(path), std::string("spam@example.com\r\n"));
  QCOMPARE(m_pDesktop->m_Opened.size(), std::size_t(2));
  QVERIFY(m_pBox->m_Texts.empty());
}

void DesktopCommandsTest::AnExclusionListThatCannotBeMadeIsReported()
{
  // A file where the program folder should be: no list can be made in it.
  m_pApp->m_ProgramDir = Home().Path("occupied");
  WriteTestFile(m_pApp->m_ProgramDir, "");
  QVERIFY(MakeFrame());
  Frame().Action(ID_EXCLUSION_LIST)->trigger();
  QCOMPARE(m_pBox->m_Texts,
           std::vector<std::string>{"The exclusion list " + m_pApp->m_ProgramDir + "/exclude.txt could not be created."});
  QVERIFY(m_pDesktop->m_Opened.empty());
}

void DesktopCommandsTest::HelpAndSupportOpenWithTheDesktop()
{
  QVERIFY(MakeFrame());
  Frame().Action(ID_TECHNICAL_SUPPORT)->trigger();
  QCOMPARE(m_pDesktop->m_Opened, std::vector<std::string>{m_pApp->m_SupportURL});

  Frame().Action(ID_HELP_MANUAL)->trigger();
  // The expectation comes from FindHelpManual on the running program's folder; an empty result
  // means no manual, and then a box must say so.
  const std::string manual = FindHelpManual(QCoreApplication::applicationDirPath().toStdString());
  if (manual.empty()) {
    QCOMPARE(m_pBox->m_Texts, std::vector<std::string>{"The Ravenquill manual is not installed."});
  } else {
    QCOMPARE(m_pDesktop->m_Opened.back(), manual);
    QVERIFY(m_pBox->m_Texts.empty());
  }
}

void DesktopCommandsTest::TheManualIsFoundFromTheProgramsFolder()
{
  // An install under a prefix of its own, wherever that is.
  WriteTestFile(Home().Path("opt/rq/share/doc/ravenquill/manual/index.html"), "<html></html>");
  // Both bin folders exist, but only opt/rq has the manual under share/doc/ravenquill beside it.
  std::filesystem::create_directories(Home().Path("opt/rq/bin"));
  std::filesystem::create_directories(Home().Path("elsewhere/bin"));
  const struct
  {
    std::string m_ProgramDir;
    std::string m_Manual;
  } cases[] = {
      {Home().Path("opt/rq/bin"), Home().Path("opt/rq/share/doc/ravenquill/manual/index.html")},
      {Home().Path("elsewhere/bin"), ""},
      // The build tree's program reads the build tree's copy.
      {RQ_BUILD_PROGRAM_DIR, std::string(RQ_BUILD_PROGRAM_DIR) + "/../share/doc/ravenquill/manual/index.html"},
  };
  for (const auto& c : cases) {
    // Expected paths are normalized, so the build-tree case is compared without its "..", while an
    // empty path stays empty.
    const std::string expected =
        c.m_Manual.empty() ? "" : std::filesystem::path(c.m_Manual).lexically_normal().string();
    QCOMPARE(FindHelpManual(c.m_ProgramDir), expected);
  }
  // The manual found from the build tree has the same content as the one in the source docs.
  QCOMPARE(ReadTestFile(FindHelpManual(RQ_BUILD_PROGRAM_DIR)),
           ReadTestFile(std::string(RQ_SOURCE_DIR) + "/docs/manual/index.html"));
}

void DesktopCommandsTest::AHandOffNoProgramTakesIsReported()
{
  QVERIFY(MakeFrame());
  // Every open now fails, and each command reports its own target.
  m_pDesktop->m_bOpenWorks = false;
  Frame().Action(ID_TECHNICAL_SUPPORT)->trigger();
  Frame().Action(ID_EXCLUSION_LIST)->trigger();
  QCOMPARE(m_pBox->m_Texts, std::vector<std::string>({"No program could open " + m_pApp->m_SupportURL + ".",
                                                      "No program could open " + m_pApp->m_ProgramDir +
                                                          "/exclude.txt."}));
}

RQ_UI_TEST(DesktopCommandsTest);
#include "DesktopCommandsTest.moc"
