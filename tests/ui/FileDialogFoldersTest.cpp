/*
 * Checks the start folders of three file dialogs reached from the project pages. The project's
 * list is moved to a folder of its own, and the project's DBFile entry is pointed at it before the
 * project opens. Insert Attachment, the sent items page's Save and the mailing list page's Change
 * DB are then used in turn. The test compares the start folder the fake desktop recorded for each
 * dialog.
 */
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "helpers/CFrameTest.h"
#include "helpers/UiTestMain.h"
#include "project/CRavenqulDoc.h"
#include "settings/PrivateProfile.h"
#include "support/TestHome.h"
#include "ui/CProjectView.h"
#include "ui/CommandIds.h"
#include "wizard/WizardTestSupport.h"

// The pages' file dialogs start where the user's files are: Insert Attachment and
// the report's Save in the project's folder, Change DB in the list's folder.
class FileDialogFoldersTest : public CFrameTest
{
  Q_OBJECT

private slots:
  void StartInTheProjectOrListFolder();

private:
  QPushButton* Button(int page, const QString& text) const;
};

// Finds a push button on the given page by its exact text, mnemonic ampersand included. Returns
// nullptr when none matches; when several match, the first found wins.
QPushButton* FileDialogFoldersTest::Button(int page, const QString& text) const
{
  for (QPushButton* button : m_pFrame->View().Page(page)->findChildren<QPushButton*>()) {
    if (button->text() == text)
      return button;
  }
  return nullptr;
}

void FileDialogFoldersTest::StartInTheProjectOrListFolder()
{
  const std::string project = CopyExampleProject();
  // The list lies in a folder of its own, so that the two folders differ.
  const std::string lists = Home().Path("lists");
  std::filesystem::create_directories(lists);
  std::filesystem::rename(Home().Path("project/recipients.csv"), lists + "/recipients.csv");
  // Written into the project file before it opens, so the document reads the list from its new
  // place.
  QVERIFY(WritePrivateProfileString("Settings", "DBFile", lists + "/recipients.csv", project));
  QVERIFY(MakeFrame());
  QVERIFY(OpenProject(project));
  // 20 records show that the moved list was read.
  QCOMPARE(Frame().Document().GetRecordCount(), 20);
  const std::string projectFolder = Home().Path("project");

  CDialogRobot robot;
  // Insert Attachment shows its own dialog, which the robot confirms with its OK button.
  robot.Add([](QDialog& dialog) { dialog.findChild<QPushButton*>("OkButton")->click(); });
  Frame().OnCommand(ID_INSERT_ATTACHMENT);
  // A pending count of 0 means the robot's one answer was used.
  QCOMPARE(robot.Pending(), 0);

  Frame().View().ShowPage(CProjectView::PAGE_SENT_ITEMS);
  QTest::mouseClick(Button(CProjectView::PAGE_SENT_ITEMS, "&Save"), Qt::LeftButton);
  Frame().View().ShowPage(CProjectView::PAGE_MAILING_LIST);
  QTest::mouseClick(Button(CProjectView::PAGE_MAILING_LIST, "Change &DB"), Qt::LeftButton);

  // Recorded in the order triggered, which the indexes below rely on.
  QCOMPARE(m_pDesktop->m_Dialogs.size(), std::size_t(3));
  QCOMPARE(m_pDesktop->m_Dialogs[0].m_Caption, std::string("Insert Attachment"));
  // The project folder is compared without a trailing slash.
  QCOMPARE(m_pDesktop->m_Dialogs[0].m_Start, projectFolder);
  QCOMPARE(m_pDesktop->m_Dialogs[1].m_Start, projectFolder);
  QCOMPARE(m_pDesktop->m_Dialogs[2].m_Start, lists);
}

RQ_UI_TEST(FileDialogFoldersTest);
#include "FileDialogFoldersTest.moc"
