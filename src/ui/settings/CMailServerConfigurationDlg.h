#pragma once

#include <string>

#include "ui/settings/CModalDialog.h"

class CMailServerConfiguration;
class IMessageBox;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// Where the secret store keeps the password, which the dialog tells the user.
enum class PasswordKeeping
{
  Keyring,       // the desktop's keyring (Secret Service)
  SessionOnly,   // no keyring answered: until the program closes
  SettingsFile,  // no keyring answered, and the user wrote it into the settings file
};

// "Mail Server Configuration": how messages leave (Direct Send or the provider's
// server), server names, ports, login, TLS and the pacing of a send run. Edits the
// record it is given; OK checks the fields in their order, tells the user about
// the first one it refuses and keeps the dialog open, else saves the record (the
// password to the secret store). Cancel changes nothing.
//
//   CMailServerConfiguration server;
//   CMailServerConfigurationDlg(server, messageBox, keeping, parentWindow).DoModal();
class CMailServerConfigurationDlg : public CModalDialog
{
  Q_OBJECT

public:
  CMailServerConfigurationDlg(CMailServerConfiguration& record, IMessageBox& messageBox, PasswordKeeping keeping,
                              QWidget* parent = nullptr);

protected:
  bool OnOK() override;

private:
  QGroupBox* MakeOutgoingGroup(const CMailServerConfiguration& record);
  QGroupBox* MakeAuthenticationGroup(const CMailServerConfiguration& record, PasswordKeeping keeping);
  QGroupBox* MakeConnectionGroup(const CMailServerConfiguration& record);
  // The step by which the server fields stand in under the radio buttons.
  int Indent() const;
  void ShowNumbers(int timeout, int delay, int retries, unsigned connections);
  void UpdateAuthenticationControls(int authenticationType);
  void UpdateServerControls(int mailServerType);
  // Shows the prompt and puts the focus on the field; always false.
  bool Refuse(QLineEdit* field, const std::string& prompt);
  bool ReadNumber(QLineEdit* field, long long minimum, long long maximum, bool bUnsigned, long long& value);
  bool CheckPort(QLineEdit* field);

  CMailServerConfiguration& m_Record;
  IMessageBox& m_MessageBox;

  QButtonGroup* m_pServerType = nullptr;
  QRadioButton* m_pDirectSend = nullptr;
  QRadioButton* m_pIspServer = nullptr;
  QLabel* m_pSmtpServerLabel = nullptr;
  QLineEdit* m_pSmtpServer = nullptr;
  QLabel* m_pSmtpPortLabel = nullptr;
  QLineEdit* m_pSmtpPort = nullptr;
  QCheckBox* m_pSSL = nullptr;
  QCheckBox* m_pStartTLS = nullptr;
  QPushButton* m_pSmtpPortDefault = nullptr;

  QButtonGroup* m_pAuthentication = nullptr;
  QRadioButton* m_pAuthNone = nullptr;
  QRadioButton* m_pAuthSmtp = nullptr;
  QRadioButton* m_pAuthPop = nullptr;
  QLabel* m_pUsernameLabel = nullptr;
  QLineEdit* m_pUsername = nullptr;
  QLabel* m_pPasswordLabel = nullptr;
  QLineEdit* m_pPassword = nullptr;
  QLabel* m_pPopServerLabel = nullptr;
  QLineEdit* m_pPopServer = nullptr;
  QLabel* m_pPopPortLabel = nullptr;
  QLineEdit* m_pPopPort = nullptr;
  QPushButton* m_pPopPortDefault = nullptr;

  QLineEdit* m_pConnections = nullptr;
  QLineEdit* m_pTimeout = nullptr;
  QLineEdit* m_pRetries = nullptr;
  QLineEdit* m_pDelay = nullptr;
  QLineEdit* m_pHeloHostname = nullptr;
  QPushButton* m_pConnectionDefault = nullptr;
};
