/*
 * Drives the new-project wizard with a scripted dialog robot to build a project over a
 * three-record comma text list, gives it a subject and body, and saves it. It then sends the saved
 * file through CCommandLineSend to a local CSmtpTestServer. The test checks the result code and
 * that exactly three messages came from the configured sender. It also checks that their
 * recipients are the three list addresses in any order and that LastIndexSent in the saved project
 * reads 0 afterwards.
 */
#include <QTest>
#include <set>
#include <sstream>

#include "CSmtpTestServer.h"
#include "app/CCommandLineSend.h"
#include "delivery/CMailSenderFactory.h"
#include "helpers/CFrameTest.h"
#include "helpers/UiTestMain.h"
#include "lists/ListSourceKind.h"
#include "settings/ProfileStore.h"
#include "ui/wizard/RunNewProjectWizard.h"
#include "wizard/CSavingHost.h"
#include "wizard/WizardActions.h"

// A project made through the real wizard, then sent from the command line to an
// SMTP server on 127.0.0.1.
class NewProjectSendTest : public CFrameTest
{
  Q_OBJECT

private slots:
  void SendsAProjectMadeByTheWizard();
};

void NewProjectSendTest::SendsAProjectMadeByTheWizard()
{
  CSmtpTestServer server(Home().Path("received"));
  QVERIFY(server.Started());
  // A delay of 0 lets the three messages go out one after another without waiting.
  ConfigureSending(server.Port(), 0);
  const std::string list = Home().Path("lists/people.csv");
  WriteTestFile(list, "Name,Email\r\nAnn,ann@example.com\r\nBob,bob@example.org\r\nCy,cy@example.net\r\n");

  CRavenqulDoc doc(*m_pBox);
  CSavingHost host(doc);
  host.m_SaveAs = Home().Path("Letters.prj");
  host.m_ProgramDir = m_pApp->m_ProgramDir;
  CDialogRobot robot;
  // The robot is given all its steps before the wizard opens any dialog; the checks after the run
  // expect no step left over and none unexpected.
  ChooseFormat(robot, false);
  ChooseSource(robot, LSK_COMMA_TEXT, QString::fromStdString(list));
  ChooseField(robot, QStringLiteral("Email"));
  Press(robot, "Next");  // Finish
  CScriptedFileChooser files;
  QVERIFY(RunNewProjectWizard(doc, host, nullptr, std::ref(files), nullptr));
  QCOMPARE(robot.Pending(), 0);
  QCOMPARE(robot.Unexpected(), 0);
  // The wizard's project gets its subject and body the way the Message page gives them.
  doc.SetSubject("Hello [[Name]]");
  doc.SetBody("Dear [[Name]],\r\nthe news.\r\n");
  // The send below reads the project from Letters.prj, so the subject and body must be saved
  // first.
  QVERIFY(ShowOutcome(doc.OnSaveDocument(host.m_SaveAs), doc.GetMessageBox()));

  CMailSenderFactory mailSenders;
  std::ostringstream out;
  std::ostringstream err;
  CCommandLineSend commandLineSend(*m_pApp, out, err, mailSenders);
  QCOMPARE(commandLineSend.Run(host.m_SaveAs), int(CCommandLineSend::RESULT_ALL_SENT));
  QCOMPARE(server.MessageCount(), 3);
  std::set<std::string> recipients;
  // Server messages are numbered from 1, and each envelope holds the sender and one recipient;
  // collecting recipients in a set compares them whatever order they went out in.
  for (int n = 1; n <= server.MessageCount(); ++n) {
    const std::vector<std::string> envelope = server.Envelope(n);
    QCOMPARE(envelope.size(), std::size_t(2));
    QCOMPARE(envelope[0], std::string("news@example.com"));
    recipients.insert(envelope[1]);
  }
  QCOMPARE(recipients, (std::set<std::string>{"ann@example.com", "bob@example.org", "cy@example.net"}));
  // The default of -1 keeps a missing key from passing as 0.
  QCOMPARE(GetIniInt("Settings", "LastIndexSent", -1, host.m_SaveAs), 0);
}

RQ_UI_TEST(NewProjectSendTest);
#include "NewProjectSendTest.moc"
