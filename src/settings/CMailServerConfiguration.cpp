#include "settings/CMailServerConfiguration.h"

#include "platform/ISecretStore.h"
#include "settings/PrivateProfile.h"
#include "settings/ProfileStore.h"
#include "settings/SettingsKeys.h"

namespace {
const std::string SECTION = "MailServerConfiguration";
}

CMailServerConfiguration::CMailServerConfiguration() { LoadSettings(); }

void CMailServerConfiguration::LoadSettings()
{
  // A password left in the profile (written by hand or by an older program) moves
  // to the secret store the first time it is read. It is taken as typed: a brace
  // in a password is no escaped line break.
  const std::string storedInProfile = GetPrivateProfileString(SECTION, "Password", "", GetRegistryProfilePath());
  if (!storedInProfile.empty()) {
    GetSecretStore().Store(MAIL_PASSWORD_SECRET, storedInProfile);
    PutRegistryString(SECTION, "Password", "");
    m_Password = storedInProfile;
  } else {
    m_Password = GetSecretStore().Lookup(MAIL_PASSWORD_SECRET).value_or("");
  }
  m_PopServer = GetRegistryString(SECTION, "PopServer", "");
  m_PopPort = GetRegistryString(SECTION, "PopPort", "110");
  m_SmtpPort = GetRegistryString(SECTION, "SmtpPort", "25");
  m_SmtpServer = GetRegistryString(SECTION, "SmtpServer", "");
  m_SSL = GetRegistryInt(SECTION, "SSL", 0);
  m_StartTLS = GetRegistryInt(SECTION, "StartTLS", 0);
  m_Connections = static_cast<unsigned int>(GetRegistryInt(SECTION, "Connections", 5));
  m_Username = GetRegistryString(SECTION, "Username", "");
  m_HeloHostname = GetRegistryString(SECTION, "HeloHostname", "");
  m_AuthenticationType = GetRegistryInt(SECTION, "AuthenticationType", AUTH_NONE);
  m_MailServerType = GetRegistryInt(SECTION, "MailServerType", MST_DIRECT_SEND);
  m_Timeout = GetRegistryInt(SECTION, "Timeout", 30);
  m_Retries = GetRegistryInt(SECTION, "Retries", 3);
  m_Delay = GetRegistryInt(SECTION, "Delay", 0);
}

void CMailServerConfiguration::SaveSettings()
{
  if (m_Password.empty())
    GetSecretStore().Remove(MAIL_PASSWORD_SECRET);
  else
    GetSecretStore().Store(MAIL_PASSWORD_SECRET, m_Password);
  PutRegistryString(SECTION, "Password", "");
  PutRegistryString(SECTION, "PopServer", m_PopServer);
  PutRegistryString(SECTION, "PopPort", m_PopPort);
  PutRegistryString(SECTION, "SmtpPort", m_SmtpPort);
  PutRegistryString(SECTION, "SmtpServer", m_SmtpServer);
  PutRegistryInt(SECTION, "SSL", m_SSL);
  PutRegistryInt(SECTION, "StartTLS", m_StartTLS);
  PutRegistryInt(SECTION, "Connections", static_cast<int>(m_Connections));
  PutRegistryString(SECTION, "Username", m_Username);
  PutRegistryString(SECTION, "HeloHostname", m_HeloHostname);
  PutRegistryInt(SECTION, "AuthenticationType", m_AuthenticationType);
  PutRegistryInt(SECTION, "MailServerType", m_MailServerType);
  PutRegistryInt(SECTION, "Timeout", m_Timeout);
  PutRegistryInt(SECTION, "Retries", m_Retries);
  PutRegistryInt(SECTION, "Delay", m_Delay);
}
