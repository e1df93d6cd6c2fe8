/*
 * Exercises the mail server dialog: its defaults, which control groups each server-type and
 * authentication choice enables, validation on OK, the Default buttons and cancelling. Each test
 * stores a setup (often via StoreIspWithPopLogin) and opens CMailServerConfigurationDlg with a
 * CRecordingMessageBox and a PasswordKeeping mode. It then edits controls by object name and
 * compares a freshly loaded CMailServerConfiguration, the raw profile bytes and the secret store.
 * EnabledState reduces a named group of controls to 1, 0 or -1, so one number states a whole
 * group's enabled state.
 */
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "DialogTestSupport.h"
#include "settings/CMailServerConfiguration.h"
#include "settings/SettingsKeys.h"
#include "ui/settings/CMailServerConfigurationDlg.h"

namespace {

// Message texts are compared verbatim with what the dialog shows, double spaces included, so any
// change in wording must be made in both places.
const char* const MSG_DIRECT_SEND =
    "Messages will be delivered directly to your recipients email server.  It is recommended that you use Direct "
    "Send mode only if your ISP does not provide an outgoing mail server.";
// Expected when the server field is empty or blank on OK in provider-server mode.
const char* const MSG_NO_SMTP_SERVER =
    "Please enter your ISP's mail server.  If you are unsure of this value please contact your ISP or system "
    "administrator.";

// The controls that the server type enables or disables.
const char* const SERVER_CONTROLS[] = {"smtpServer", "smtpServerLabel", "smtpPortLabel", "smtpPortDefault", "smtpPort",
                                       "ssl",        "startTls",        "authNone",      "authSmtp",        "authPop"};
// Username, password and their labels, enabled by either login choice in the rows below.
const char* const LOGIN_CONTROLS[] = {"usernameLabel", "passwordLabel", "username", "password"};
// POP server, POP port, their labels and Default button, enabled only by the POP login choice.
const char* const POP_CONTROLS[] = {"popServerLabel", "popPortLabel", "popServer", "popPort", "popPortDefault"};

// Every listed control enabled (1), every one disabled (0), or mixed (-1).
template <std::size_t N>
int EnabledState(QWidget& dialog, const char* const (&names)[N])
{
  // N is deduced from the array, so the group can grow without touching this function. With
  // SERVER_CONTROLS, for example, 10 enabled gives 1, 0 gives 0 and 4 gives -1.
  int enabled = 0;
  for (const char* name : names)
    enabled += Control<QWidget>(dialog, name)->isEnabled() ? 1 : 0;
  return enabled == 0 ? 0 : enabled == int(N) ? 1 : -1;
}

// A setup in which every field is enabled: the provider's server with POP login.
void StoreIspWithPopLogin()
{
  // Saves a provider server with POP login directly through SaveSettings, so every group starts
  // enabled and the password starts out in the secret store.
  CMailServerConfiguration record;
  record.m_MailServerType = MST_ISP_SERVER;
  record.m_AuthenticationType = AUTH_POP;
  record.m_SmtpServer = "smtp.example.com";
  record.m_PopServer = "pop.example.com";
  record.m_Username = "ann";
  record.m_Password = "old secret";
  record.SaveSettings();
}

}  // namespace

class MailServerConfigurationDlgTest : public QObject
{
  Q_OBJECT

private slots:
  void init() { m_pHome = std::make_unique<CTestHome>(); }
  void cleanup() { m_pHome.reset(); }

  void AnEmptyProfileOpensWithTheDefaults()
  {
    CMailServerConfiguration record;
    CRecordingMessageBox messageBox;
    // The third argument picks where the password is said to be kept; it only changes the
    // passwordKeeping label text checked further down.
    CMailServerConfigurationDlg dialog(record, messageBox, PasswordKeeping::Keyring);
    QVERIFY(ShowDialog(dialog));

    QCOMPARE(dialog.windowTitle(), QStringLiteral("Mail Server Configuration"));
    QVERIFY(Control<QRadioButton>(dialog, "directSend")->isChecked());
    QVERIFY(Control<QRadioButton>(dialog, "authNone")->isChecked());
    // With Direct Send and no login, all three groups start disabled.
    QCOMPARE(EnabledState(dialog, SERVER_CONTROLS), 0);
    QCOMPARE(EnabledState(dialog, LOGIN_CONTROLS), 0);
    QCOMPARE(EnabledState(dialog, POP_CONTROLS), 0);
    // The defaults an empty profile shows, as field text.
    const std::pair<const char*, const char*> fields[] = {{"smtpPort", "25"}, {"popPort", "110"}, {"timeout", "30"},
                                                          {"retries", "3"},   {"delay", "0"},     {"connections", "5"}};
    for (const auto& [name, text] : fields)
      QCOMPARE(Control<QLineEdit>(dialog, name)->text(), QString::fromLatin1(text));
    QCOMPARE(Control<QLineEdit>(dialog, "password")->echoMode(), QLineEdit::Password);
    // The first enabled control of the tab order has the focus; Tab goes through the
    // fields as they are seen, top to bottom and left to right. Of the focused radio
    // group only the checked button takes Tab; the arrow keys reach the other.
    QCOMPARE(QApplication::focusWidget(), Control<QWidget>(dialog, "directSend"));
    // Only the checked button of a radio group is in the Tab chain, which is why ispServer and
    // authentication buttons other than their checked one appear by position rather than as a
    // pair.
    QCOMPARE(TabOrder(dialog, "directSend"),
             QStringList({"directSend", "smtpServer", "smtpPort", "ssl", "startTls", "smtpPortDefault",
                          "authNone", "authSmtp", "authPop", "username", "password", "popServer", "popPort",
                          "popPortDefault", "connections", "timeout", "retries", "delay", "heloHostname",
                          "connectionDefault", "ok", "cancel"}));
  }

  void TheRadiosEnableTheirControls_data()
  {
    // serverType and authentication are the stored numbers; the row names show 0 as Direct Send
    // and 1 as the provider server, and authentication 0, 1 and 2 as none, SMTP and POP.
    QTest::addColumn<int>("serverType");
    QTest::addColumn<int>("authentication");
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<int>("server");
    QTest::addColumn<int>("login");
    QTest::addColumn<int>("pop");
    QTest::newRow("ISP, None") << 1 << 0 << QStringList() << 1 << 0 << 0;
    QTest::newRow("ISP, None, click POP") << 1 << 0 << QStringList{"authPop"} << 1 << 1 << 1;
    QTest::newRow("then SMTP") << 1 << 0 << QStringList{"authPop", "authSmtp"} << 1 << 1 << 0;
    QTest::newRow("then None") << 1 << 2 << QStringList{"authNone"} << 1 << 0 << 0;
    // Direct Send disables only the server group; the login and POP groups still follow the stored
    // POP choice.
    QTest::newRow("Direct Send with POP stored") << 0 << 2 << QStringList() << 0 << 1 << 1;
    QTest::newRow("POP, click Direct Send") << 1 << 2 << QStringList{"directSend"} << 0 << 1 << 1;
    QTest::newRow("Direct Send, click ISP") << 0 << 0 << QStringList{"ispServer"} << 1 << 0 << 0;
    // Type 5 matches no radio, yet the server group stays enabled: only Direct Send disables it.
    QTest::newRow("stored type 5 leaves them enabled") << 5 << 1 << QStringList() << 1 << 1 << 0;
    // An authentication value with no radio leaves both login groups disabled.
    QTest::newRow("stored authentication 7") << 1 << 7 << QStringList() << 1 << 0 << 0;
  }

  void TheRadiosEnableTheirControls()
  {
    QFETCH(int, serverType);
    QFETCH(int, authentication);
    QFETCH(QStringList, clicks);
    CMailServerConfiguration record;
    record.m_MailServerType = serverType;
    record.m_AuthenticationType = authentication;
    CRecordingMessageBox messageBox;
    CMailServerConfigurationDlg dialog(record, messageBox, PasswordKeeping::Keyring);
    QVERIFY(ShowDialog(dialog));
    // Clicks go through the mouse so the radios' toggle handlers run as they would for a user.
    for (const QString& name : clicks)
      QTest::mouseClick(Control<QRadioButton>(dialog, name.toLatin1().constData()), Qt::LeftButton);

    QTEST(EnabledState(dialog, SERVER_CONTROLS), "server");
    QTEST(EnabledState(dialog, LOGIN_CONTROLS), "login");
    QTEST(EnabledState(dialog, POP_CONTROLS), "pop");
  }

  // With no server-type radio checked, OK stores -1 whatever number was loaded.
  void AStoredTypeWithoutARadioIsSavedAsNone()
  {
    CMailServerConfiguration record;
    record.m_MailServerType = 5;
    record.m_SmtpServer = "smtp.example.com";
    CRecordingMessageBox messageBox;
    CMailServerConfigurationDlg dialog(record, messageBox, PasswordKeeping::Keyring);
    QVERIFY(!Control<QRadioButton>(dialog, "directSend")->isChecked());
    QVERIFY(!Control<QRadioButton>(dialog, "ispServer")->isChecked());
    ClickOk(dialog);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(CMailServerConfiguration().m_MailServerType, -1);
  }

  // Covers every field, with a password containing spaces and braces, which must survive the round
  // trip through the secret store.
  void OkSavesEveryFieldAndThePasswordOnlyToTheSecretStore()
  {
    StoreIspWithPopLogin();
    CMailServerConfiguration record;
    CRecordingMessageBox messageBox;
    CMailServerConfigurationDlg dialog(record, messageBox, PasswordKeeping::Keyring);
    QVERIFY(ShowDialog(dialog));
    QCOMPARE(Control<QLineEdit>(dialog, "password")->text(), QStringLiteral("old secret"));
    const std::pair<const char*, const char*> edits[] = {
        {"smtpServer", "relay.example.org"}, {"smtpPort", "587"},   {"username", "ann.lee"},
        {"password", "n3w s3cret{}"},        {"popServer", "pop3.example.org"}, {"popPort", "995"},
        {"timeout", "120"},                  {"retries", "5"},      {"delay", "60"},
        {"connections", "20"},               {"heloHostname", "client.example.org"}};
    for (const auto& [name, text] : edits)
      Control<QLineEdit>(dialog, name)->setText(QString::fromLatin1(text));
    QTest::mouseClick(Control<QRadioButton>(dialog, "authSmtp"), Qt::LeftButton);
    Control<QCheckBox>(dialog, "ssl")->setChecked(true);
    Control<QCheckBox>(dialog, "startTls")->setChecked(true);
    ClickOk(dialog);

    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(messageBox.m_Shown.empty());
    const CMailServerConfiguration saved;
    QCOMPARE(saved.m_MailServerType, int(MST_ISP_SERVER));
    QCOMPARE(saved.m_AuthenticationType, int(AUTH_SMTP));
    QCOMPARE(saved.m_SmtpServer, std::string("relay.example.org"));
    QCOMPARE(saved.m_SmtpPort, std::string("587"));
    QCOMPARE(saved.m_Username, std::string("ann.lee"));
    QCOMPARE(saved.m_Password, std::string("n3w s3cret{}"));
    QCOMPARE(saved.m_PopServer, std::string("pop3.example.org"));
    QCOMPARE(saved.m_PopPort, std::string("995"));
    QCOMPARE(saved.m_Timeout, 120);
    QCOMPARE(saved.m_Retries, 5);
    QCOMPARE(saved.m_Delay, 60);
    QCOMPARE(saved.m_Connections, 20u);
    QCOMPARE(saved.m_HeloHostname, std::string("client.example.org"));
    QCOMPARE(saved.m_SSL, 1);
    QCOMPARE(saved.m_StartTLS, 1);
    QCOMPARE(record.m_SmtpServer, std::string("relay.example.org"));

    // value_or("") turns a missing secret into an empty string, so a password that never reached
    // the store fails the comparison.
    QCOMPARE(m_pHome->Secrets().Lookup(MAIL_PASSWORD_SECRET).value_or(""), std::string("n3w s3cret{}"));
    // The profile must not contain the password, yet must contain the new server name, proving the
    // profile was written and the password kept out of it.
    QVERIFY(ProfileBytes().find("s3cret") == std::string::npos);
    QVERIFY(ProfileBytes().find("relay.example.org") != std::string::npos);
  }

  // The dialogs are never shown: the label's wording is fixed at construction by the
  // PasswordKeeping mode.
  void TheDialogSaysWhereThePasswordIsKept()
  {
    CMailServerConfiguration record;
    CRecordingMessageBox messageBox;
    CMailServerConfigurationDlg keyring(record, messageBox, PasswordKeeping::Keyring);
    QVERIFY(Control<QLabel>(keyring, "passwordKeeping")->text().contains(QStringLiteral("keyring")));
    CMailServerConfigurationDlg session(record, messageBox, PasswordKeeping::SessionOnly);
    QVERIFY(Control<QLabel>(session, "passwordKeeping")->text().contains(QStringLiteral("for this session only")));
    CMailServerConfigurationDlg file(record, messageBox, PasswordKeeping::SettingsFile);
    QVERIFY(Control<QLabel>(file, "passwordKeeping")->text().contains(QStringLiteral("in the settings file")));
  }

  void OkInDirectSendModeTellsHowMessagesGoAndSaves()
  {
    // An invalid port is stored first; Direct Send neither checks nor overwrites the disabled port
    // field, so OK succeeds and the bad value survives.
    PutRegistryString("MailServerConfiguration", "SmtpPort", "not a port");
    CMailServerConfiguration record;
    CRecordingMessageBox messageBox;
    CMailServerConfigurationDlg dialog(record, messageBox, PasswordKeeping::Keyring);
    Control<QLineEdit>(dialog, "delay")->setText(QStringLiteral("7"));
    ClickOk(dialog);

    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(messageBox.Texts(), QStringList{MSG_DIRECT_SEND});
    // Each recorded entry pairs the text with the message box flags it was shown with.
    QCOMPARE(messageBox.m_Shown[0].second, unsigned(MB_OK | MB_ICONINFORMATION));
    const CMailServerConfiguration saved;
    QCOMPARE(saved.m_Delay, 7);
    // Direct Send does not use the server's port, whose field is disabled.
    QCOMPARE(saved.m_SmtpPort, std::string("not a port"));
  }

  void RefusedFieldsKeepTheDialogOpenAndSaveNothing_data()
  {
    // Pairs of object name and text are flattened into one list and applied in order.
    QTest::addColumn<QStringList>("edits");  // name, text, name, text, ...
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("focus");
    const QString range = QStringLiteral("Please enter an integer between %1 and %2.");
    const QString integer = QStringLiteral("Please enter an integer.");
    const QString positive = QStringLiteral("Please enter a positive integer.");
    // Ranges checked here: time-out 1 to 180, delay 0 to 60, retries 1 to 5, connections 1 to 20,
    // ports 1 to 65535, HELO name up to 100 characters.
    QTest::newRow("time-out 0") << QStringList{"timeout", "0"} << range.arg(1).arg(180) << "timeout";
    QTest::newRow("time-out 181") << QStringList{"timeout", "181"} << range.arg(1).arg(180) << "timeout";
    QTest::newRow("time-out -5") << QStringList{"timeout", "-5"} << range.arg(1).arg(180) << "timeout";
    // Non-numeric or empty time-out text gets the plain integer prompt, while an out-of-range
    // number such as -5 gets the range prompt.
    QTest::newRow("time-out text") << QStringList{"timeout", "30s"} << integer << "timeout";
    QTest::newRow("time-out empty") << QStringList{"timeout", ""} << integer << "timeout";
    QTest::newRow("delay 61") << QStringList{"delay", "61"} << range.arg(0).arg(60) << "delay";
    QTest::newRow("delay -1") << QStringList{"delay", "-1"} << range.arg(0).arg(60) << "delay";
    QTest::newRow("retries 0") << QStringList{"retries", "0"} << range.arg(1).arg(5) << "retries";
    QTest::newRow("retries 6") << QStringList{"retries", "6"} << range.arg(1).arg(5) << "retries";
    QTest::newRow("connections 0") << QStringList{"connections", "0"} << range.arg(1).arg(20) << "connections";
    QTest::newRow("connections 21") << QStringList{"connections", "21"} << range.arg(1).arg(20) << "connections";
    // For connections, a negative number gets the positive-integer prompt rather than the range
    // prompt, unlike the time-out.
    QTest::newRow("connections -1") << QStringList{"connections", "-1"} << positive << "connections";
    // A 20-digit value is too large for an int, yet it still gets the range prompt rather than a
    // parse prompt.
    QTest::newRow("huge number") << QStringList{"connections", "99999999999999999999"} << range.arg(1).arg(20)
                                 << "connections";
    QTest::newRow("HELO of 101") << QStringList{"heloHostname", QString(101, QChar('h'))}
                                 << QStringLiteral("Please enter no more than 100 characters.") << "heloHostname";
    QTest::newRow("SMTP port 0") << QStringList{"smtpPort", "0"} << range.arg(1).arg(65535) << "smtpPort";
    QTest::newRow("SMTP port 65536") << QStringList{"smtpPort", "65536"} << range.arg(1).arg(65535) << "smtpPort";
    // Port fields answer empty or non-numeric text with the positive-integer prompt, not the plain
    // integer one.
    QTest::newRow("SMTP port empty") << QStringList{"smtpPort", ""} << positive << "smtpPort";
    QTest::newRow("SMTP port text") << QStringList{"smtpPort", "smtp"} << positive << "smtpPort";
    QTest::newRow("POP port 70000") << QStringList{"popPort", "70000"} << range.arg(1).arg(65535) << "popPort";
    QTest::newRow("empty SMTP server") << QStringList{"smtpServer", ""} << QString(MSG_NO_SMTP_SERVER)
                                       << "smtpServer";
    // Spaces alone count as an empty server name.
    QTest::newRow("blank SMTP server") << QStringList{"smtpServer", "  "} << QString(MSG_NO_SMTP_SERVER)
                                       << "smtpServer";
    // The fields speak in their order: the POP port before the SMTP port, the
    // time-out before the retries, every number before the server name.
    QTest::newRow("POP port before SMTP port") << QStringList{"smtpPort", "0", "popPort", "0"}
                                               << range.arg(1).arg(65535) << "popPort";
    QTest::newRow("time-out before retries") << QStringList{"retries", "9", "timeout", "0"} << range.arg(1).arg(180)
                                             << "timeout";
    QTest::newRow("numbers before the server") << QStringList{"smtpServer", "", "connections", "0"}
                                               << range.arg(1).arg(20) << "connections";
  }

  void RefusedFieldsKeepTheDialogOpenAndSaveNothing()
  {
    QFETCH(QStringList, edits);
    QFETCH(QString, prompt);
    QFETCH(QString, focus);
    StoreIspWithPopLogin();
    const std::string before = ProfileBytes();
    CMailServerConfiguration record;
    CRecordingMessageBox messageBox;
    CMailServerConfigurationDlg dialog(record, messageBox, PasswordKeeping::Keyring);
    QVERIFY(ShowDialog(dialog));
    // The i + 1 bound stops an odd-length list from reading past its end.
    for (qsizetype i = 0; i + 1 < edits.size(); i += 2)
      Control<QLineEdit>(dialog, edits[i].toLatin1().constData())->setText(edits[i + 1]);
    // A typed password makes the checks below prove that a refused OK does not reach the secret
    // store either.
    Control<QLineEdit>(dialog, "password")->setText(QStringLiteral("typed secret"));
    ClickOk(dialog);

    QVERIFY(dialog.isVisible());
    QCOMPARE(messageBox.Texts(), QStringList{prompt});
    QCOMPARE(QApplication::focusWidget(), Control<QWidget>(dialog, focus.toLatin1().constData()));
    QCOMPARE(ProfileBytes(), before);
    QCOMPARE(m_pHome->Secrets().Lookup(MAIL_PASSWORD_SECRET).value_or(""), std::string("old secret"));
    QCOMPARE(record.m_Password, std::string("old secret"));
  }

  // The POP port is checked only when POP login is chosen. With SMTP login the non-numeric text is
  // accepted and stored as typed.
  void ThePopPortCountsOnlyForThePopLogin()
  {
    StoreIspWithPopLogin();
    CMailServerConfiguration record;
    CRecordingMessageBox messageBox;
    CMailServerConfigurationDlg dialog(record, messageBox, PasswordKeeping::Keyring);
    Control<QLineEdit>(dialog, "popPort")->setText(QStringLiteral("none"));
    QTest::mouseClick(Control<QRadioButton>(dialog, "authSmtp"), Qt::LeftButton);
    ClickOk(dialog);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(CMailServerConfiguration().m_PopPort, std::string("none"));
  }

  void TheDefaultButtonsResetOnlyTheirFields()
  {
    StoreIspWithPopLogin();
    CMailServerConfiguration record;
    CRecordingMessageBox messageBox;
    CMailServerConfigurationDlg dialog(record, messageBox, PasswordKeeping::Keyring);
    QVERIFY(ShowDialog(dialog));
    const std::pair<const char*, const char*> edits[] = {
        {"smtpServer", "typed.example.org"}, {"smtpPort", "2525"}, {"popPort", "1110"},   {"timeout", "99"},
        {"delay", "9"},                      {"retries", "1"},     {"connections", "12"}, {"heloHostname", "me"}};
    for (const auto& [name, text] : edits)
      Control<QLineEdit>(dialog, name)->setText(QString::fromLatin1(text));

    // The connection Default resets time-out to 30, delay to 0, retries to 3, connections to 1 and
    // the HELO name to empty, leaving the server and both ports as typed.
    QTest::mouseClick(Control<QPushButton>(dialog, "connectionDefault"), Qt::LeftButton);
    const std::pair<const char*, const char*> afterConnection[] = {
        {"smtpServer", "typed.example.org"}, {"smtpPort", "2525"}, {"popPort", "1110"},  {"timeout", "30"},
        {"delay", "0"},                      {"retries", "3"},     {"connections", "1"}, {"heloHostname", ""}};
    for (const auto& [name, text] : afterConnection)
      QCOMPARE(Control<QLineEdit>(dialog, name)->text(), QString::fromLatin1(text));

    // Each port's Default button resets only its own field: SMTP to 25 and POP to 110.
    QTest::mouseClick(Control<QPushButton>(dialog, "smtpPortDefault"), Qt::LeftButton);
    QCOMPARE(Control<QLineEdit>(dialog, "smtpPort")->text(), QStringLiteral("25"));
    QCOMPARE(Control<QLineEdit>(dialog, "popPort")->text(), QStringLiteral("1110"));
    QTest::mouseClick(Control<QPushButton>(dialog, "popPortDefault"), Qt::LeftButton);
    QCOMPARE(Control<QLineEdit>(dialog, "popPort")->text(), QStringLiteral("110"));
    QCOMPARE(Control<QLineEdit>(dialog, "smtpServer")->text(), QStringLiteral("typed.example.org"));
    // A Default button saves nothing by itself.
    QVERIFY(dialog.isVisible());
    // The profile still holds the stored values, since Default buttons change only the dialog's
    // fields.
    QCOMPARE(CMailServerConfiguration().m_Timeout, 30);
    QCOMPARE(CMailServerConfiguration().m_SmtpServer, std::string("smtp.example.com"));
  }

  void LeavingWithoutOkChangesNothing_data()
  {
    AddLeaveByRows();
  }

  void LeavingWithoutOkChangesNothing()
  {
    QFETCH(LeaveBy, way);
    StoreIspWithPopLogin();
    const std::string before = ProfileBytes();
    CMailServerConfiguration record;
    CRecordingMessageBox messageBox;
    CMailServerConfigurationDlg dialog(record, messageBox, PasswordKeeping::Keyring);
    QVERIFY(ShowDialog(dialog));
    Control<QLineEdit>(dialog, "smtpServer")->setText(QStringLiteral("other.example.org"));
    Control<QLineEdit>(dialog, "password")->setText(QStringLiteral("other secret"));
    // Edits, a radio click and a Default click are all discarded on leaving. The Direct Send
    // notice appears only on OK, so no message is recorded.
    QTest::mouseClick(Control<QRadioButton>(dialog, "directSend"), Qt::LeftButton);
    QTest::mouseClick(Control<QPushButton>(dialog, "connectionDefault"), Qt::LeftButton);
    Leave(dialog, way);

    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(messageBox.m_Shown.empty());
    QCOMPARE(ProfileBytes(), before);
    QCOMPARE(m_pHome->Secrets().Lookup(MAIL_PASSWORD_SECRET).value_or(""), std::string("old secret"));
    QCOMPARE(record.m_SmtpServer, std::string("smtp.example.com"));
    QCOMPARE(record.m_MailServerType, int(MST_ISP_SERVER));
  }

private:
  std::unique_ptr<CTestHome> m_pHome;
};

QTEST_MAIN(MailServerConfigurationDlgTest)
#include "MailServerConfigurationDlgTest.moc"
