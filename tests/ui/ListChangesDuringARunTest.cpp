#include <QAction>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "delivery/CSendController.h"
#include "helpers/CFrameTest.h"
#include "helpers/UiTestMain.h"
#include "project/CRavenqulDoc.h"
#include "project/SendResult.h"
#include "ui/CProjectView.h"
#include "ui/CommandIds.h"

// Clear Status and Change DB while a send run is under way, between two of its
// messages: the run's results and list are its record of who has the message, so
// they must wait until the run is halted.
class ListChangesDuringARunTest : public CFrameTest
{
  Q_OBJECT

private slots:
  void WaitForTheRunToBeHalted_data();
  void WaitForTheRunToBeHalted();
};

void ListChangesDuringARunTest::WaitForTheRunToBeHalted_data()
{
  QTest::addColumn<QString>("button");
  QTest::addColumn<QString>("pageQuestion");  // what the button asks once the run is halted
  QTest::newRow("Clear Status") << "&Clear Status" << "Your last send operation did not complete.";
  QTest::newRow("Change DB") << "Change &DB" << "Press OK to select a new database file";
}

void ListChangesDuringARunTest::WaitForTheRunToBeHalted()
{
  QFETCH(QString, button);
  QFETCH(QString, pageQuestion);
  // The longest delay the settings allow: the run stays between two messages.
  ConfigureSending(25, 60);
  QVERIFY(MakeFrame());
  const std::string project = CopyExampleProject();
  QVERIFY(OpenProject(project));
  const std::string otherList = Home().Path("project/other.csv");
  std::filesystem::copy_file(Home().Path("project/recipients.csv"), otherList);
  m_pDesktop->m_OpenAnswer = otherList;
  m_pBox->m_Answer = IDYES;

  Frame().Action(ID_SEND_MESSAGE)->trigger();
  QCOMPARE(Frame().SendController().m_SendState, int(SS_SENDING));
  // The run has mailed the first two recipients.
  CRavenqulDoc& doc = Frame().Document();
  for (int record = 0; record < 2; ++record)
    QVERIFY(doc.SetRecordResult(record, "sent@example.com", SR_SENT, "Success"));
  doc.SetLastIndexSent(2);
  const std::vector<std::uint8_t> statusBefore = doc.GetRecordTable().GetStatusBytes();
  const std::string listBefore = doc.GetListSourceName();
  m_pBox->m_Texts.clear();

  Frame().View().ShowPage(CProjectView::PAGE_MAILING_LIST);
  QPushButton* pButton = nullptr;
  for (QPushButton* candidate : Frame().View().Page(CProjectView::PAGE_MAILING_LIST)->findChildren<QPushButton*>())
    pButton = candidate->text() == button ? candidate : pButton;
  QVERIFY(pButton != nullptr);
  QTest::mouseClick(pButton, Qt::LeftButton);

  QCOMPARE(m_pBox->m_Texts.size(), std::size_t(1));
  QVERIFY2(m_pBox->m_Texts[0].find("Halt the send first") != std::string::npos, m_pBox->m_Texts[0].c_str());
  QVERIFY2(m_pDesktop->m_Dialogs.empty(), "no file dialog");
  QCOMPARE(Frame().SendController().m_SendState, int(SS_SENDING));
  QCOMPARE(doc.GetLastIndexSent(), 2);
  QVERIFY(doc.GetRecordTable().GetStatusBytes() == statusBefore);
  QCOMPARE(doc.GetListSourceName(), listBefore);

  // Once the run is halted the button does its work, with its own question.
  Frame().Action(ID_HALT_SEND)->trigger();
  QCOMPARE(Frame().SendController().m_SendState, int(SS_IDLE));
  m_pBox->m_Texts.clear();
  QTest::mouseClick(pButton, Qt::LeftButton);
  QVERIFY(!m_pBox->m_Texts.empty());
  QVERIFY2(m_pBox->m_Texts[0].rfind(pageQuestion.toStdString(), 0) == 0, m_pBox->m_Texts[0].c_str());
}

RQ_UI_TEST(ListChangesDuringARunTest);
#include "ListChangesDuringARunTest.moc"
