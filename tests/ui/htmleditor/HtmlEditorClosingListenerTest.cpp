/*
 * Tests the listener for the HTML editor's closing signal on a session bus of the test's own.
 * initTestCase writes a bus configuration into a temporary home, starts dbus-daemon on it and
 * reads back the address the daemon prints. Each test then sends signals with dbus-send, as a
 * separate process would. The daemon, its address and the home are shared by every test function
 * and are torn down once, in cleanupTestCase. The tests check that only one interface and member
 * is heard, that the announcement imports the hand-off file into a document, and how a
 * default-built listener finds the session bus from the environment.
 */
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <memory>

#include "project/CRavenqulDoc.h"
#include "project/IHtmlEditorStarter.h"
#include "support/CRecordingMessageBox.h"
#include "support/TestHome.h"
#include "ui/htmleditor/CHtmlEditorClosingListener.h"

namespace {

// Starts nothing; the test plays the editor.
class CNoEditor : public IHtmlEditorStarter
{
public:
  // Reports a successful start without running anything, so the document counts the launch as
  // pending while the test writes the file and sends the announcement itself.
  bool StartHtmlEditor(const std::string&, std::string&) override { return true; }
};

}  // namespace

// The closing announcement on a session bus of the test's own: a dbus-daemon with
// no services, and signals sent by dbus-send as an editor would send them.
class HtmlEditorClosingListenerTest : public QObject
{
  Q_OBJECT

private:
  // Temporary home that holds the bus configuration and the folder the daemon listens in; it is
  // reset only after the daemon has stopped.
  std::unique_ptr<CTestHome> m_pHome;
  QProcess m_Bus;
  // First line the daemon prints; the listeners and every dbus-send connect to this address.
  QString m_Address;

  // Sends a signal on the test's bus, as another program.
  void SendSignal(const QString& interfaceAndMember)
  {
    QProcess send;
    // The object path is the same for every signal sent, so only the interface and member passed
    // in tell the signals apart.
    send.start("dbus-send", {"--bus=" + m_Address, "--type=signal", "/org/example/HtmlEdit", interfaceAndMember});
    QVERIFY(send.waitForFinished(10000));
    QCOMPARE(send.exitCode(), 0);
  }

private slots:
  void initTestCase()
  {
    // Without both tools no bus can be run, so the whole class is skipped rather than failed.
    if (QStandardPaths::findExecutable("dbus-daemon").isEmpty() || QStandardPaths::findExecutable("dbus-send").isEmpty())
      QSKIP("dbus-daemon and dbus-send are needed");
    m_pHome = std::make_unique<CTestHome>();
    const std::string config = m_pHome->Path("bus.conf");
    std::ofstream(config) << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                             " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                             "<busconfig><type>session</type><listen>unix:dir="
                          << m_pHome->Root()
                          << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                             "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                             "<allow own=\"*\"/></policy></busconfig>\n";
    // --print-address=1 writes the address to standard output, where it is read below; --nofork
    // keeps the daemon as this child process, so terminate in cleanupTestCase reaches it.
    m_Bus.start("dbus-daemon", {"--nofork", QString::fromStdString("--config-file=" + config), "--print-address=1"});
    QVERIFY(m_Bus.waitForStarted(10000));
    QVERIFY(m_Bus.waitForReadyRead(10000));
    m_Address = QString::fromUtf8(m_Bus.readLine()).trimmed();
    QVERIFY(m_Address.startsWith("unix:"));
  }
  void cleanupTestCase()
  {
    if (m_Bus.state() != QProcess::NotRunning) {
      m_Bus.terminate();
      m_Bus.waitForFinished(10000);
    }
    m_pHome.reset();
  }

  void OnlyTheEditorsClosingSignalIsHeard()
  {
    CHtmlEditorClosingListener listener(m_Address, nullptr);
    QVERIFY(listener.IsListening());
    QSignalSpy heard(&listener, &CHtmlEditorClosingListener::EditorClosing);
    // The first two signals differ from the awaited one in only the member or only the interface;
    // neither may be counted.
    SendSignal("com.tallowbridge.Ravenquill.RavenquillClosingMessage");
    SendSignal("org.example.Other.HTMLEditorClosingMessage");
    SendSignal("com.tallowbridge.Ravenquill.HTMLEditorClosingMessage");
    // Delivery crosses processes and is asynchronous, so the count is polled for up to ten
    // seconds.
    QTRY_COMPARE_WITH_TIMEOUT(heard.count(), 1, 10000);
    // The ones sent before it have been delivered by now; wait a little for stragglers.
    QTest::qWait(100);
    QCOMPARE(heard.count(), 1);
  }

  void TheAnnouncementBringsThePendingLaunchsFileBack()
  {
    CRecordingMessageBox box;
    CRavenqulDoc doc(box);
    std::filesystem::create_directories(m_pHome->Path("Letters"));
    doc.GetFiles().SetMessageFile(m_pHome->Path("Letters/Spring.msg"));
    doc.SetBody("<body>Dear</body>");
    CHtmlEditorClosingListener listener(m_Address, nullptr);
    connect(&listener, &CHtmlEditorClosingListener::EditorClosing, this, [&doc] { doc.ImportHtmlEditorFile(); });
    CNoEditor editor;
    QVERIFY(doc.LaunchHtmlEditor(editor));
    WriteTestFile(m_pHome->Path("Letters/Spring.msg.html"), "<body>Hello</body>");
    SendSignal("com.tallowbridge.Ravenquill.HTMLEditorClosingMessage");
    // The expected text shows that the import puts an <HTML><HEAD></HEAD> prefix in front of the
    // file's content.
    QTRY_COMPARE_WITH_TIMEOUT(doc.GetBody(), std::string("<HTML><HEAD></HEAD><body>Hello</body>"), 10000);
    QVERIFY(box.m_Texts.empty());
  }

  void TheSessionBusIsFoundAndNeverStarted()
  {
    // Both variables are saved first so they can be restored after the test changes them.
    const QByteArray old = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_Address.toUtf8());
    {
      CHtmlEditorClosingListener listener;
      QVERIFY(listener.IsListening());
    }
    // No bus address and no bus in the runtime folder: nothing is listened to.
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    // Points the runtime folder at a path that is never created, so no bus socket can be found
    // there either.
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(m_pHome->Path("no-runtime")));
    {
      CHtmlEditorClosingListener listener;
      QVERIFY(!listener.IsListening());
    }
    qputenv("DBUS_SESSION_BUS_ADDRESS", old);
    qputenv("XDG_RUNTIME_DIR", oldRuntime);
  }
};

QTEST_MAIN(HtmlEditorClosingListenerTest)
#include "HtmlEditorClosingListenerTest.moc"
