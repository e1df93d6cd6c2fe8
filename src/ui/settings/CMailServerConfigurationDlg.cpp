/*
 * Builds the mail server dialog from the record in three group boxes. It keeps the enabled state
 * of the dependent fields in step with the server-type and authentication radio groups. On OK it
 * checks every field and collects it into a copy of the record. A refused field returns false and
 * leaves the record untouched; the copy is assigned back only after SaveSettingsRecord succeeds.
 * The group builders fill the member pointers that the constructor's tab order, connections and
 * enable updates use, so they must run before those.
 */
#include "ui/settings/CMailServerConfigurationDlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "settings/CMailServerConfiguration.h"
#include "settings/NumberField.h"
#include "ui/settings/DialogControls.h"
#include "ui/settings/SaveSettingsRecord.h"
#include "ui/settings/WidgetText.h"

namespace {

// Keyring and SettingsFile have their own texts. SessionOnly breaks out to the text after the
// switch, and so does any value outside the three names.
const char* PasswordKeepingText(PasswordKeeping keeping)
{
  switch (keeping) {
  case PasswordKeeping::Keyring:
    return "The password is kept in your keyring.";
  case PasswordKeeping::SettingsFile:
    return "The password is kept in the settings file, where it was written: no keyring is available.";
  case PasswordKeeping::SessionOnly:
    break;
  }
  return "The password is kept for this session only: no keyring is available.";
}

using Range = CMailServerConfiguration;

// Shown for information each time OK is pressed with Direct Send chosen; the save still goes on.
const char* const MSG_DIRECT_SEND =
    "Messages will be delivered directly to your recipients email server.  It is recommended that you use Direct "
    "Send mode only if your ISP does not provide an outgoing mail server.";
// Shown when a server type other than Direct Send is chosen and the SMTP Server field holds only
// blanks and tabs; OK then stops.
const char* const MSG_NO_SMTP_SERVER =
    "Please enter your ISP's mail server.  If you are unsure of this value please contact your ISP or system "
    "administrator.";

// The values the three Default buttons write into their fields. The ports are texts, as the port
// fields hold them.
const char* const SMTP_PORT_DEFAULT = "25";
const char* const POP_PORT_DEFAULT = "110";
const int TIMEOUT_DEFAULT = 30;
const int DELAY_DEFAULT = 0;
const int RETRIES_DEFAULT = 3;
const unsigned CONNECTIONS_DEFAULT = 1;
// The longest HELO Hostname that OnOK accepts, measured by the size of the std::string read from
// the field.
const std::size_t HELO_MAX_CHARS = 100;

using Widgets = std::initializer_list<QWidget*>;

QLabel* MakeLabel(const char* name, const char* text, QWidget* parent)
{
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->setObjectName(name);
  return label;
}

// Adds the radio to the group under id, which is the value checkedId later returns for it and the
// value the record stores.
QRadioButton* MakeRadio(const char* name, const char* text, QButtonGroup* group, int id, int checkedId,
                        QWidget* parent)
{
  auto* radio = new QRadioButton(QString::fromUtf8(text), parent);
  radio->setObjectName(name);
  group->addButton(radio, id);
  // A stored value that no button stands for leaves every button of the group clear.
  radio->setChecked(id == checkedId);
  return radio;
}

QPushButton* MakeDefaultButton(const char* name, QWidget* parent)
{
  auto* button = new QPushButton(QStringLiteral("Default"), parent);
  button->setObjectName(name);
  return button;
}

}  // namespace

CMailServerConfigurationDlg::CMailServerConfigurationDlg(CMailServerConfiguration& record, IMessageBox& messageBox,
                                                         PasswordKeeping keeping, QWidget* parent)
    : CModalDialog(QStringLiteral("Mail Server Configuration"), parent), m_Record(record), m_MessageBox(messageBox)
{
  // MakeOutgoingGroup must come first: Indent reads m_pDirectSend, which that builder creates, and
  // the other two builders call Indent.
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(MakeOutgoingGroup(record));
  layout->addWidget(MakeAuthenticationGroup(record, keeping));
  layout->addWidget(MakeConnectionGroup(record));
  AddButtons(layout, QStringLiteral("&OK"), QStringLiteral("&Cancel"));

  // Tab follows the fields as they are seen: top to bottom, left to right.
  SetTabOrder({m_pDirectSend, m_pIspServer, m_pSmtpServer, m_pSmtpPort, m_pSSL, m_pStartTLS, m_pSmtpPortDefault,
               m_pAuthNone, m_pAuthSmtp, m_pAuthPop, m_pUsername, m_pPassword, m_pPopServer, m_pPopPort,
               m_pPopPortDefault, m_pConnections, m_pTimeout, m_pRetries, m_pDelay, m_pHeloHostname,
               m_pConnectionDefault, m_pOkButton, m_pCancelButton});

  // The Default buttons set their own fields and keep everything else as typed.
  connect(m_pSmtpPortDefault, &QPushButton::clicked, this, [this] { m_pSmtpPort->setText(SMTP_PORT_DEFAULT); });
  connect(m_pPopPortDefault, &QPushButton::clicked, this, [this] { m_pPopPort->setText(POP_PORT_DEFAULT); });
  connect(m_pConnectionDefault, &QPushButton::clicked, this, [this] {
    ShowNumbers(TIMEOUT_DEFAULT, DELAY_DEFAULT, RETRIES_DEFAULT, CONNECTIONS_DEFAULT);
    m_pHeloHostname->clear();
  });
  // idClicked passes the clicked button's id, an MST_ or AUTH_ value, straight to the update
  // methods.
  connect(m_pAuthentication, &QButtonGroup::idClicked, this, &CMailServerConfigurationDlg::UpdateAuthenticationControls);
  connect(m_pServerType, &QButtonGroup::idClicked, this, &CMailServerConfigurationDlg::UpdateServerControls);

  // idClicked fires only on clicks, so the starting state for the stored values is set here by
  // hand.
  UpdateAuthenticationControls(record.m_AuthenticationType);
  UpdateServerControls(record.m_MailServerType);
}

// The radio button's height serves as the indent unit, so the spacing grows with the style and
// font. The server row puts half of it between the server and port fields.
int CMailServerConfigurationDlg::Indent() const { return m_pDirectSend->sizeHint().height(); }

QGroupBox* CMailServerConfigurationDlg::MakeOutgoingGroup(const CMailServerConfiguration& record)
{
  auto* outgoing = new QGroupBox(QStringLiteral("Outgoing Mail Server"), this);
  m_pServerType = new QButtonGroup(this);
  m_pDirectSend = MakeRadio("directSend", "My ISP does not provide an outgoing mail server (Direct Send)", m_pServerType,
                            MST_DIRECT_SEND, record.m_MailServerType, outgoing);
  m_pIspServer = MakeRadio("ispServer", "Send messages through my ISP's outgoing mail server", m_pServerType,
                           MST_ISP_SERVER, record.m_MailServerType, outgoing);
  m_pSmtpServerLabel = MakeLabel("smtpServerLabel", "SMTP Server:", outgoing);
  m_pSmtpServer = MakeLineEdit("smtpServer", record.m_SmtpServer, outgoing);
  m_pSmtpServer->setMinimumWidth(CharsWide(m_pSmtpServer, 30));
  m_pSmtpPortLabel = MakeLabel("smtpPortLabel", "Port:", outgoing);
  m_pSmtpPort = MakeLineEdit("smtpPort", record.m_SmtpPort, outgoing);
  m_pSmtpPort->setFixedWidth(CharsWide(m_pSmtpPort, 8));
  m_pSSL = MakeCheckBox("ssl", QStringLiteral("Encrypted connection (SSL)"), record.m_SSL, outgoing);
  m_pStartTLS = MakeCheckBox("startTls", QStringLiteral("Start TLS"), record.m_StartTLS, outgoing);
  m_pSmtpPortDefault = MakeDefaultButton("smtpPortDefault", outgoing);

  const int indent = Indent();
  // The SMTP rows are indented under the radio buttons that enable them. The stretch pushes the
  // Default button to the right end of its row.
  auto* serverRow = new QHBoxLayout;
  serverRow->addSpacing(indent);
  serverRow->addWidget(m_pSmtpServerLabel);
  serverRow->addWidget(m_pSmtpServer, 1);
  serverRow->addSpacing(indent / 2);
  serverRow->addWidget(m_pSmtpPortLabel);
  serverRow->addWidget(m_pSmtpPort);
  auto* tlsRow = new QHBoxLayout;
  tlsRow->addSpacing(indent);
  tlsRow->addWidget(m_pSSL);
  tlsRow->addSpacing(indent);
  tlsRow->addWidget(m_pStartTLS);
  tlsRow->addStretch(1);
  tlsRow->addWidget(m_pSmtpPortDefault);
  auto* outgoingLayout = new QVBoxLayout(outgoing);
  outgoingLayout->addWidget(m_pDirectSend);
  outgoingLayout->addWidget(m_pIspServer);
  outgoingLayout->addLayout(serverRow);
  outgoingLayout->addLayout(tlsRow);
  return outgoing;
}

QGroupBox* CMailServerConfigurationDlg::MakeAuthenticationGroup(const CMailServerConfiguration& record,
                                                                PasswordKeeping keeping)
{
  auto* authentication = new QGroupBox(QStringLiteral("Mail Server Authentication"), this);
  m_pAuthentication = new QButtonGroup(this);
  m_pAuthNone = MakeRadio("authNone", "None", m_pAuthentication, AUTH_NONE, record.m_AuthenticationType, authentication);
  m_pAuthSmtp = MakeRadio("authSmtp", "SMTP", m_pAuthentication, AUTH_SMTP, record.m_AuthenticationType, authentication);
  m_pAuthPop = MakeRadio("authPop", "POP", m_pAuthentication, AUTH_POP, record.m_AuthenticationType, authentication);
  m_pUsernameLabel = MakeLabel("usernameLabel", "Username:", authentication);
  m_pUsername = MakeLineEdit("username", record.m_Username, authentication);
  m_pPasswordLabel = MakeLabel("passwordLabel", "Password:", authentication);
  m_pPassword = MakeLineEdit("password", record.m_Password, authentication);
  m_pPassword->setEchoMode(QLineEdit::Password);
  auto* passwordKeeping =
      MakeLabel("passwordKeeping",
                PasswordKeepingText(keeping),
                authentication);
  // The placeholder colour keeps the note apart from the entry fields it sits under.
  passwordKeeping->setForegroundRole(QPalette::PlaceholderText);
  m_pPopServerLabel = MakeLabel("popServerLabel", "POP Server:", authentication);
  m_pPopServer = MakeLineEdit("popServer", record.m_PopServer, authentication);
  m_pPopPortLabel = MakeLabel("popPortLabel", "Port:", authentication);
  m_pPopPort = MakeLineEdit("popPort", record.m_PopPort, authentication);
  m_pPopPort->setFixedWidth(CharsWide(m_pPopPort, 8));
  m_pPopPortDefault = MakeDefaultButton("popPortDefault", authentication);

  const int indent = Indent();
  auto* radioRow = new QHBoxLayout;
  radioRow->addWidget(m_pAuthNone);
  radioRow->addSpacing(indent);
  radioRow->addWidget(m_pAuthSmtp);
  radioRow->addSpacing(indent);
  radioRow->addWidget(m_pAuthPop);
  radioRow->addStretch(1);
  // Columns: labels in 0 and 2, entries in 1 and 3, the Default button in 4. The password spans 3
  // to 4, and the keeping note spans 1 to 4 under both login fields. Columns 1 and 3 take the
  // extra width.
  auto* loginGrid = new QGridLayout;
  loginGrid->addWidget(m_pUsernameLabel, 0, 0);
  loginGrid->addWidget(m_pUsername, 0, 1);
  loginGrid->addWidget(m_pPasswordLabel, 0, 2);
  loginGrid->addWidget(m_pPassword, 0, 3, 1, 2);
  loginGrid->addWidget(passwordKeeping, 1, 1, 1, 4);
  loginGrid->addWidget(m_pPopServerLabel, 2, 0);
  loginGrid->addWidget(m_pPopServer, 2, 1);
  loginGrid->addWidget(m_pPopPortLabel, 2, 2);
  loginGrid->addWidget(m_pPopPort, 2, 3, Qt::AlignLeft);
  loginGrid->addWidget(m_pPopPortDefault, 2, 4, Qt::AlignRight);
  loginGrid->setColumnStretch(1, 1);
  loginGrid->setColumnStretch(3, 1);
  auto* authenticationLayout = new QVBoxLayout(authentication);
  authenticationLayout->addLayout(radioRow);
  authenticationLayout->addLayout(loginGrid);
  return authentication;
}

QGroupBox* CMailServerConfigurationDlg::MakeConnectionGroup(const CMailServerConfiguration& record)
{
  auto* connection = new QGroupBox(QStringLiteral("Connection Settings"), this);
  // One width serves all four number fields, seven characters as CharsWide gives it.
  const int numberWidth = CharsWide(connection, 7);
  // The number fields start empty and are filled by ShowNumbers, the same call the Default button
  // uses, so stored and default values are shown alike.
  m_pConnections = MakeLineEdit("connections", "", connection);
  m_pTimeout = MakeLineEdit("timeout", "", connection);
  m_pRetries = MakeLineEdit("retries", "", connection);
  m_pDelay = MakeLineEdit("delay", "", connection);
  for (QLineEdit* number : {m_pConnections, m_pTimeout, m_pRetries, m_pDelay})
    number->setFixedWidth(numberWidth);
  ShowNumbers(record.m_Timeout, record.m_Delay, record.m_Retries, record.m_Connections);
  m_pHeloHostname = MakeLineEdit("heloHostname", record.m_HeloHostname, connection);
  m_pConnectionDefault = MakeDefaultButton("connectionDefault", connection);

  auto* connectionGrid = new QGridLayout(connection);
  connectionGrid->addWidget(new QLabel(QStringLiteral("Number of Connections:"), connection), 0, 0);
  connectionGrid->addWidget(m_pConnections, 0, 1);
  connectionGrid->addWidget(new QLabel(QStringLiteral("Server timeout (Seconds):"), connection), 1, 0);
  connectionGrid->addWidget(m_pTimeout, 1, 1);
  connectionGrid->addWidget(new QLabel(QStringLiteral("Retries:"), connection), 1, 2, Qt::AlignRight);
  connectionGrid->addWidget(m_pRetries, 1, 3);
  connectionGrid->addWidget(new QLabel(QStringLiteral("Delay between messages (Seconds):"), connection), 2, 0);
  connectionGrid->addWidget(m_pDelay, 2, 1);
  connectionGrid->addWidget(new QLabel(QStringLiteral("HELO Hostname:"), connection), 3, 0);
  connectionGrid->addWidget(m_pHeloHostname, 3, 1, 1, 3);
  connectionGrid->addWidget(m_pConnectionDefault, 3, 5);
  // The stretch in column 4 holds the Default button in column 5 at the right edge.
  connectionGrid->setColumnStretch(4, 1);
  return connection;
}

// The parameters run timeout, delay, retries, connections, unlike the grid's order; both callers
// pass them in this order.
void CMailServerConfigurationDlg::ShowNumbers(int timeout, int delay, int retries, unsigned connections)
{
  m_pTimeout->setText(QString::number(timeout));
  m_pDelay->setText(QString::number(delay));
  m_pRetries->setText(QString::number(retries));
  m_pConnections->setText(QString::number(connections));
}

void CMailServerConfigurationDlg::UpdateAuthenticationControls(int authenticationType)
{
  // SMTP and POP both need a login, but only POP also needs the POP server and port. Example:
  // AUTH_SMTP enables the username and password and disables the POP row.
  const bool bLogin = authenticationType == AUTH_SMTP || authenticationType == AUTH_POP;
  const bool bPop = authenticationType == AUTH_POP;
  for (QWidget* widget : Widgets{m_pUsernameLabel, m_pPasswordLabel, m_pUsername, m_pPassword})
    widget->setEnabled(bLogin);
  for (QWidget* widget : Widgets{m_pPopServerLabel, m_pPopPortLabel, m_pPopServer, m_pPopPort, m_pPopPortDefault})
    widget->setEnabled(bPop);
}

void CMailServerConfigurationDlg::UpdateServerControls(int mailServerType)
{
  // A stored type that neither button stands for leaves the controls as they are.
  if (mailServerType != MST_DIRECT_SEND && mailServerType != MST_ISP_SERVER)
    return;
  // The login fields keep the state the authentication choice gave them.
  const bool bIsp = mailServerType == MST_ISP_SERVER;
  // Direct Send disables the SMTP server, port, TLS boxes and authentication radios; the ISP
  // choice enables them.
  for (QWidget* widget : Widgets{m_pSmtpServer, m_pSmtpServerLabel, m_pSmtpPortLabel, m_pSmtpPortDefault, m_pSmtpPort,
                                 m_pSSL, m_pStartTLS, m_pAuthNone, m_pAuthSmtp, m_pAuthPop})
    widget->setEnabled(bIsp);
}

// Returns false so that a check can end with return Refuse(...). The focus and selection put the
// user on the refused text.
bool CMailServerConfigurationDlg::Refuse(QLineEdit* field, const std::string& prompt)
{
  m_MessageBox.Show(prompt, MB_OK | MB_ICONEXCLAMATION);
  field->setFocus();
  field->selectAll();
  return false;
}

// bUnsigned chooses ReadUnsignedField over ReadIntField. value is written only on success;
// otherwise the field's prompt is shown through Refuse.
bool CMailServerConfigurationDlg::ReadNumber(QLineEdit* field, long long minimum, long long maximum, bool bUnsigned,
                                             long long& value)
{
  const std::string text = field->text().toStdString();
  const CNumberField number =
      bUnsigned ? ReadUnsignedField(text, minimum, maximum) : ReadIntField(text, minimum, maximum);
  if (!number.m_bValid)
    return Refuse(field, number.m_Prompt);
  value = number.m_Value;
  return true;
}

bool CMailServerConfigurationDlg::CheckPort(QLineEdit* field)
{
  // A port the connection cannot use is refused like the other number fields.
  long long port = 0;
  // The port that is read is discarded: the record keeps only the field's text.
  return ReadNumber(field, Range::PORT.m_Min, Range::PORT.m_Max, true, port);
}

bool CMailServerConfigurationDlg::OnOK()
{
  // The fields are read and checked in this order: the first refused one speaks.
  CMailServerConfiguration edited = m_Record;
  // checkedId gives -1 while no button of the group is checked, as when the stored value matched
  // none and the user clicked none.
  edited.m_AuthenticationType = m_pAuthentication->checkedId();
  edited.m_Password = FromLineText(m_pPassword->text(), m_Record.m_Password);
  edited.m_PopServer = FromLineText(m_pPopServer->text(), m_Record.m_PopServer);
  edited.m_PopPort = FromLineText(m_pPopPort->text(), m_Record.m_PopPort);
  // The POP port counts only for the POP login, the SMTP port only off Direct Send
  // (their fields are disabled otherwise, so the user could not mend them).
  const int serverType = m_pServerType->checkedId();
  // The POP port is checked before the SMTP fields are read, so its prompt comes first when both
  // ports are wrong.
  if (edited.m_AuthenticationType == AUTH_POP && !CheckPort(m_pPopPort))
    return false;
  edited.m_SmtpPort = FromLineText(m_pSmtpPort->text(), m_Record.m_SmtpPort);
  // serverType is also -1 when no server radio is checked, which counts as not Direct Send here
  // and below.
  if (serverType != MST_DIRECT_SEND && !CheckPort(m_pSmtpPort))
    return false;
  edited.m_SmtpServer = FromLineText(m_pSmtpServer->text(), m_Record.m_SmtpServer);
  edited.m_Username = FromLineText(m_pUsername->text(), m_Record.m_Username);
  edited.m_MailServerType = serverType;
  // One scratch value serves every number read, and each is cast to its field's type right after
  // its check.
  long long number = 0;
  if (!ReadNumber(m_pTimeout, Range::TIMEOUT.m_Min, Range::TIMEOUT.m_Max, false, number))
    return false;
  edited.m_Timeout = static_cast<int>(number);
  if (!ReadNumber(m_pDelay, Range::DELAY.m_Min, Range::DELAY.m_Max, false, number))
    return false;
  edited.m_Delay = static_cast<int>(number);
  // Retries and connections take their limits from these literals, 1 to 5 and 1 to 20, not from
  // Range.
  if (!ReadNumber(m_pRetries, 1, 5, false, number))
    return false;
  edited.m_Retries = static_cast<int>(number);
  edited.m_SSL = m_pSSL->isChecked() ? 1 : 0;
  // Connections is read as unsigned, to match m_Connections.
  if (!ReadNumber(m_pConnections, 1, 20, true, number))
    return false;
  edited.m_Connections = static_cast<unsigned>(number);
  edited.m_HeloHostname = FromLineText(m_pHeloHostname->text(), m_Record.m_HeloHostname);
  // Example: a 101-character hostname is refused with the field selected, while 100 characters
  // pass.
  if (edited.m_HeloHostname.size() > HELO_MAX_CHARS)
    return Refuse(m_pHeloHostname, MaxCharsPrompt(HELO_MAX_CHARS));
  edited.m_StartTLS = m_pStartTLS->isChecked() ? 1 : 0;

  // Direct Send only informs and goes on to the save. Any other type stops here when the server
  // field names no host.
  if (serverType == MST_DIRECT_SEND) {
    m_MessageBox.Show(MSG_DIRECT_SEND, MB_OK | MB_ICONINFORMATION);
  } else if (edited.m_SmtpServer.find_first_not_of(" \t") == std::string::npos) {
    // Any type but Direct Send sends through this server, and blanks name none.
    m_MessageBox.Show(MSG_NO_SMTP_SERVER, MB_OK | MB_ICONINFORMATION);
    // Unlike Refuse, this leaves the text unselected; only the focus moves.
    m_pSmtpServer->setFocus();
    return false;
  }
  // A failed save returns false before m_Record is assigned, keeping the caller's record as it
  // was.
  if (!SaveSettingsRecord(edited, m_MessageBox))
    return false;
  m_Record = edited;
  return true;
}
