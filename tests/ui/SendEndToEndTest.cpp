/*
 * Writes LastIndexSent 5 into the example project and opens it with File Open while real message
 * boxes are in use. CModalBoxAnswerer answers the resume notice and the confirmation. Once the
 * send controller is back to SS_IDLE, the test checks the server received 15 messages, addressed
 * to the third column of records 5 to 19 of recipients.csv. It then checks that the status file
 * beside the project holds the expected byte for each of the 20 records, that the document's
 * record results agree, and that LastIndexSent was reset to 0.
 */
#include <QAction>
#include <QTest>
#include <set>
#include <sstream>

#include "CSmtpTestServer.h"
#include "delivery/CSendController.h"
#include "helpers/CFrameTest.h"
#include "helpers/CModalBoxAnswerer.h"
#include "helpers/UiTestMain.h"
#include "project/CRavenqulDoc.h"
#include "project/SendResult.h"
#include "settings/PrivateProfile.h"
#include "settings/ProfileStore.h"
#include "ui/CProjectView.h"
#include "ui/CommandIds.h"

// The real main window sends the example project to an SMTP server on 127.0.0.1,
// its questions answered in the real message boxes.
class SendEndToEndTest : public CFrameTest
{
  Q_OBJECT

private slots:
  void ResumesAndSendsTheExampleProject();
};

void SendEndToEndTest::ResumesAndSendsTheExampleProject()
{
  CSmtpTestServer server(Home().Path("received"));
  QVERIFY(server.Started());
  ConfigureSending(server.Port(), 0);
  const std::string project = CopyExampleProject();
  // A run that stopped after five records: the window asks before it resumes.
  WritePrivateProfileString("Settings", "LastIndexSent", "5", project);

  // true asks for the real QMessageBox dialogs, so m_pBox records nothing and the answerer must
  // click them.
  QVERIFY(MakeFrame(true));
  m_pDesktop->m_OpenAnswer = project;
  Frame().Action(ID_FILE_OPEN)->trigger();
  QCOMPARE(Frame().windowTitle(), QStringLiteral("Spring.prj - Ravenquill"));

  // The answerer must exist before the send is triggered: the boxes are modal, trigger does not
  // return until they close, and the answerer's timer runs inside their event loops.
  CModalBoxAnswerer answerer({{"Your last send operation did not complete.", QMessageBox::Ok},
                              {"You are about to send your message to 20 recipients.", QMessageBox::Yes}});
  Frame().Action(ID_SEND_MESSAGE)->trigger();
  QCOMPARE(answerer.m_Seen.size(), 2);
  QCOMPARE(answerer.m_Unexpected, QStringList());
  QCOMPARE(Frame().View().currentIndex(), int(CProjectView::PAGE_MAILING_LIST));

  // Allows up to 60 seconds for the 15 messages to go out, with no delay between them.
  QTRY_COMPARE_WITH_TIMEOUT(Frame().SendController().m_SendState, int(SS_IDLE), 60000);
  QCOMPARE(Frame().PaneText(1), QStringLiteral("Send Complete"));
  QCOMPARE(server.MessageCount(), 15);

  // Records 5 to 19 went out, each to its own address; the first five stayed as they were.
  std::vector<std::string> addresses;
  std::istringstream list(ReadTestFile(Home().Path("project/recipients.csv")));
  std::string line;
  // Drops the header line; the fields are then split on every comma with no quoting, and index 2
  // is the third column.
  std::getline(list, line);
  while (std::getline(list, line)) {
    std::vector<std::string> fields;
    std::istringstream values(line);
    for (std::string value; std::getline(values, value, ',');)
      fields.push_back(value);
    addresses.push_back(fields.at(2));
  }
  QCOMPARE(addresses.size(), std::size_t(20));
  std::set<std::string> received;
  for (int n = 1; n <= server.MessageCount(); ++n) {
    const std::vector<std::string> envelope = server.Envelope(n);
    QCOMPARE(envelope.size(), std::size_t(2));
    QCOMPARE(envelope[0], std::string("news@example.com"));
    received.insert(envelope[1]);
  }
  // Skipping the first five addresses leaves the records that LastIndexSent 5 counted as done; of
  // 20 addresses, 15 are expected.
  QCOMPARE(received, std::set<std::string>(addresses.begin() + 5, addresses.end()));

  const std::string status = ReadTestFile(Home().Path("project/Spring.prh"));
  QCOMPARE(status.size(), std::size_t(200000));
  for (int record = 0; record < 20; ++record) {
    // Casting through unsigned char makes a byte at or above 0x80 compare as a positive int rather
    // than as a negative char.
    QCOMPARE(int(static_cast<unsigned char>(status[static_cast<std::size_t>(record)])), record < 5 ? 0x80 : 0x81);
    QCOMPARE(Frame().Document().GetRecordResult(record), record < 5 ? int(SR_NONE) : int(SR_SENT));
  }
  QCOMPARE(GetIniInt("Settings", "LastIndexSent", -1, project), 0);
}

RQ_UI_TEST(SendEndToEndTest);
#include "SendEndToEndTest.moc"
