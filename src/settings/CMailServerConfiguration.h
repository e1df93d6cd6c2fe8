#pragma once

#include <string>

enum AuthenticationType
{
  AUTH_NONE = 0,
  AUTH_SMTP = 1,
  AUTH_POP = 2,
};

enum MailServerType
{
  MST_DIRECT_SEND = 0,
  MST_ISP_SERVER = 1,
};

// The outgoing (and POP3) server, section "MailServerConfiguration" of the user's
// profile. The password is kept in the secret store, never in the profile.
class CMailServerConfiguration
{
public:
  CMailServerConfiguration();

  void LoadSettings();
  void SaveSettings();
  int GetDelay() const { return m_Delay; }

  int m_AuthenticationType = AUTH_NONE;
  std::string m_Password;
  std::string m_PopServer;
  std::string m_PopPort;
  std::string m_SmtpPort;
  std::string m_SmtpServer;
  std::string m_Username;
  int m_MailServerType = MST_DIRECT_SEND;
  int m_Timeout = 30;
  int m_Delay = 0;
  int m_Retries = 3;
  int m_SSL = 0;
  unsigned int m_Connections = 5;
  std::string m_HeloHostname;
  int m_StartTLS = 0;
};
