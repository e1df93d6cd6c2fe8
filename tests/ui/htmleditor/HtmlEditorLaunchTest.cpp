/*
 * Tests the launcher that starts an editor program on the document's hand-off file. Each test
 * writes a shell script at the path the launcher looks up under a program folder. A lambda takes
 * the desktop's place, recording each path it is asked to open and returning m_bDesktopOpens. init
 * builds a fresh home, program folder, message box and document before every test, and cleanup
 * releases them in reverse order, the document before the box it refers to. Each launcher's
 * EditorClosed signal is wired to the document's import, the way the closing listener is wired in
 * the other test.
 */
#include <QSignalSpy>
#include <QTest>
#include <filesystem>
#include <memory>

#include "project/CRavenqulDoc.h"
#include "support/CRecordingMessageBox.h"
#include "support/TestHome.h"
#include "ui/htmleditor/CHtmlEditorLauncher.h"

// The editor program started on the hand-off file, with stand-in editors written
// as shell scripts, and the desktop's application through a scripted opener.
class HtmlEditorLaunchTest : public QObject
{
  Q_OBJECT

private:
  std::unique_ptr<CTestHome> m_pHome;
  std::string m_ProgramDir;
  // A folder whose name a shell would take apart.
  std::string m_Folder;
  // Created before the document in init and released after it in cleanup, because the document is
  // built on a reference to it.
  std::unique_ptr<CRecordingMessageBox> m_pBox;
  std::unique_ptr<CRavenqulDoc> m_pDoc;
  // Paths handed to the desktop opener, in call order; an empty list means the editor program was
  // used.
  std::vector<std::string> m_Opened;
  // What the recording opener returns; false makes the desktop fallback fail.
  bool m_bDesktopOpens = true;

  // The hand-off file sits beside the message file with .html appended, so Spring.msg becomes
  // Spring.msg.html.
  std::string HandOffPath() const { return m_Folder + "/Spring.msg.html"; }

  void WriteEditor(const std::string& script, std::filesystem::perms perms = std::filesystem::perms::owner_all)
  {
    const std::string path = CHtmlEditorLauncher::GetHtmlEditorPath(m_ProgramDir);
    WriteTestFile(path, script);
    // owner_all leaves the script runnable; a test passes read and write only to install one that
    // may not be run.
    std::filesystem::permissions(path, perms);
  }

  std::unique_ptr<CHtmlEditorLauncher> MakeLauncher()
  {
    auto launcher = std::make_unique<CHtmlEditorLauncher>(m_ProgramDir, [this](const std::string& path) {
      m_Opened.push_back(path);
      return m_bDesktopOpens;
    });
    // Mirrors the program's wiring: the document imports the hand-off file only when the launcher
    // reports that the editor closed.
    connect(launcher.get(), &CHtmlEditorLauncher::EditorClosed, this, [this] { m_pDoc->ImportHtmlEditorFile(); });
    return launcher;
  }

private slots:
  void init()
  {
    m_pHome = std::make_unique<CTestHome>();
    m_ProgramDir = m_pHome->Path("program");
    // The name holds &, quotes, $HOME, a semicolon and a command, so any shell expansion of the
    // path would change what the editor receives as its argument.
    m_Folder = m_pHome->Path("Letters & Co's \"$HOME\"; echo x");
    std::filesystem::create_directories(m_ProgramDir);
    std::filesystem::create_directories(m_Folder);
    m_pBox = std::make_unique<CRecordingMessageBox>();
    m_pDoc = std::make_unique<CRavenqulDoc>(*m_pBox);
    m_pDoc->GetFiles().SetMessageFile(m_Folder + "/Spring.msg");
    // CRLF line ends and the [[Name]] field are included so the round trip shows whether they come
    // back unchanged.
    m_pDoc->SetBody("<html><body>\r\n<p>Dear [[Name]]</p>\r\n</body></html>");
    m_Opened.clear();
    m_bDesktopOpens = true;
  }
  void cleanup()
  {
    m_pDoc.reset();
    m_pBox.reset();
    m_pHome.reset();
  }

  void TheEditorsEndBringsItsFileBackIntoTheBody()
  {
    // Saves the file with a change, as a person would, notes how it was called, and closes.
    WriteEditor("#!/bin/sh\n"
                "printf '%s\\n' \"$#\" \"$1\" \"$(pwd)\" > \"$1.args\"\n"
                "sleep 0.2\n"
                "sed -i 's/Dear/Hello/' \"$1\"\n");
    auto launcher = MakeLauncher();
    QVERIFY(m_pDoc->LaunchHtmlEditor(*launcher));
    // The script edits the file after a short sleep, so the body can change only through the
    // closing signal's import. The expected text shows the leading <html> replaced by
    // <HTML><HEAD></HEAD>, with CRLF and [[Name]] kept.
    QTRY_COMPARE_WITH_TIMEOUT(m_pDoc->GetBody(),
                              std::string("<HTML><HEAD></HEAD><body>\r\n<p>Hello [[Name]]</p>\r\n</body></html>"),
                              10000);
    QVERIFY(m_pDoc->IsModified());
    // An installed, runnable editor program means the desktop opener is not asked.
    QVERIFY(m_Opened.empty());
    QVERIFY(m_pBox->m_Texts.empty());
    // One argument, the file's path untouched by any shell; the editor runs in its folder.
    QCOMPARE(ReadTestFile(HandOffPath() + ".args"), "1\n" + HandOffPath() + "\n" + m_Folder + "\n");
  }

  void TheEditorOutlivesTheProgram()
  {
    WriteEditor("#!/bin/sh\nsleep 0.5\necho still here > \"$1.done\"\n");
    auto launcher = MakeLauncher();
    QVERIFY(m_pDoc->LaunchHtmlEditor(*launcher));
    // Destroying the launcher while the script still sleeps must not stop it; the .done file
    // written afterwards proves that the script ran on.
    launcher.reset();
    QTRY_VERIFY_WITH_TIMEOUT(std::filesystem::exists(HandOffPath() + ".done"), 10000);
    QTRY_COMPARE(ReadTestFile(HandOffPath() + ".done"), std::string("still here\n"));
  }

  void WithoutAnEditorProgramTheDesktopOpensTheFile_data()
  {
    QTest::addColumn<bool>("installed");
    QTest::newRow("none installed") << false;
    QTest::newRow("one that may not be run") << true;
  }
  void WithoutAnEditorProgramTheDesktopOpensTheFile()
  {
    QFETCH(bool, installed);
    if (installed)
      WriteEditor("#!/bin/sh\nexit 0\n", std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    auto launcher = MakeLauncher();
    QSignalSpy closed(launcher.get(), &CHtmlEditorLauncher::EditorClosed);
    QVERIFY(m_pDoc->LaunchHtmlEditor(*launcher));
    // Exactly one desktop open, for the hand-off file itself.
    QCOMPARE(m_Opened, std::vector<std::string>{HandOffPath()});
    QVERIFY(m_pBox->m_Texts.empty());
    // Nothing tells when the desktop's application is done: no announcement comes.
    QTest::qWait(100);
    QCOMPARE(closed.count(), 0);
  }

  void AnEditorThatCannotBeStartedIsReported_data()
  {
    QTest::addColumn<bool>("desktop");
    QTest::newRow("editor program") << false;
    QTest::newRow("desktop application") << true;
  }
  void AnEditorThatCannotBeStartedIsReported()
  {
    QFETCH(bool, desktop);
    std::string expected;
    if (desktop) {
      m_bDesktopOpens = false;
      expected = "Unable to start the HTML editor: no application could be started to open " + HandOffPath();
    } else {
      // The script is executable, but its interpreter path does not exist; the test expects the
      // start to fail with the program's path and a reason in the message.
      WriteEditor("#!/nonexistent/interpreter\n");
      // Only a prefix is compared, because the reason after the colon comes from the failed start.
      expected = "Unable to start the HTML editor: " + CHtmlEditorLauncher::GetHtmlEditorPath(m_ProgramDir) + ": ";
    }
    auto launcher = MakeLauncher();
    QVERIFY(!m_pDoc->LaunchHtmlEditor(*launcher));
    QCOMPARE(m_pBox->m_Texts.size(), std::size_t(1));
    QVERIFY2(m_pBox->m_Texts[0].starts_with(expected), m_pBox->m_Texts[0].c_str());
    // Nothing is pending: a file saved later by anyone is not taken.
    WriteTestFile(HandOffPath(), "<body>stray</body>");
    m_pDoc->ImportHtmlEditorFile();
    QCOMPARE(m_pDoc->GetBody(), std::string("<html><body>\r\n<p>Dear [[Name]]</p>\r\n</body></html>"));
  }
};

QTEST_MAIN(HtmlEditorLaunchTest)
#include "HtmlEditorLaunchTest.moc"
