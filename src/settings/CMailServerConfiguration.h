#pragma once

#include <span>
#include <string>

#include "settings/CSettingsField.h"

class ISecretStore;

// The numbers a field of the record may hold, as the settings dialog allows them.
struct CNumberRange
{
  long long m_Min;
  long long m_Max;
};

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
//
// Threads: records are made, loaded and saved on the user-interface (main) thread
// only, as are the profile and the secret store they use. A delivery worker thread
// never touches them: it uses only a mail sender configured from a record beforehand.
class CMailServerConfiguration
{
public:
  static constexpr const char* SECTION = "MailServerConfiguration";
  // The record's keys and defaults, in save order.
  static std::span<const CSettingsField<CMailServerConfiguration>> Fields();

  // Uses the program's secret store.
  CMailServerConfiguration();
  // Uses secrets for the password; it must outlive the record.
  explicit CMailServerConfiguration(ISecretStore& secrets);

  void LoadSettings();
  // True while the profile holds a password: one written there that no keyring took.
  static bool IsPasswordKeptInProfile();
  // false when the profile could not be written.
  bool SaveSettings();
  // The ranges the settings dialog allows.
  static constexpr CNumberRange PORT{1, 65535};
  static constexpr CNumberRange TIMEOUT{1, 180};
  static constexpr CNumberRange DELAY{0, 60};

  // Why the numbers a send takes from the record (the ports it connects to, the
  // time-out, the delay) cannot be used as the profile holds them, for a profile
  // edited by hand: the key, its value and the range. Empty when they can. A
  // time-out of 0 (an imported profile) stands for the default.
  std::string CheckSendNumbers() const;
  // The same for a delay alone, as LoadDelay reads it.
  static std::string CheckDelay(int delay);
  int GetDelay() const { return m_Delay; }
  // The pause between two messages, read on its own: loading the whole record
  // would read the password too.
  static int LoadDelay();

  int m_AuthenticationType = AUTH_NONE;
  std::string m_Password;
  std::string m_PopServer;
  std::string m_PopPort;
  std::string m_SmtpPort;
  std::string m_SmtpServer;
  std::string m_Username;
  int m_MailServerType = MST_DIRECT_SEND;
  int m_Timeout = 0;
  int m_Delay = 0;
  int m_Retries = 0;
  int m_SSL = 0;
  unsigned int m_Connections = 0;
  std::string m_HeloHostname;
  int m_StartTLS = 0;

private:
  ISecretStore* m_pSecrets;
};
