#include "settings/CMailServerConfiguration.h"

#include "platform/ISecretStore.h"
#include "settings/NumberField.h"
#include "settings/PrivateProfile.h"
#include "settings/ProfileStore.h"
#include "settings/SettingsFieldIo.h"
#include "settings/SettingsKeys.h"

namespace {

using Field = CSettingsField<CMailServerConfiguration>;
using Record = CMailServerConfiguration;

constexpr const char* PASSWORD_KEY = "Password";

const Field FIELDS[] = {
    {.m_Key = PASSWORD_KEY, .m_Member = &Record::m_Password, .m_Default = "", .m_pSecret = &MAIL_PASSWORD_SECRET},
    {.m_Key = "PopServer", .m_Member = &Record::m_PopServer, .m_Default = ""},
    {.m_Key = "PopPort", .m_Member = &Record::m_PopPort, .m_Default = "110"},
    {.m_Key = "SmtpPort", .m_Member = &Record::m_SmtpPort, .m_Default = "25"},
    {.m_Key = "SmtpServer", .m_Member = &Record::m_SmtpServer, .m_Default = ""},
    {.m_Key = "SSL", .m_Member = &Record::m_SSL, .m_Default = "0"},
    {.m_Key = "StartTLS", .m_Member = &Record::m_StartTLS, .m_Default = "0"},
    {.m_Key = "Connections", .m_Member = &Record::m_Connections, .m_Default = "5", .m_ImportDefault = "0"},
    {.m_Key = "Username", .m_Member = &Record::m_Username, .m_Default = ""},
    {.m_Key = "HeloHostname", .m_Member = &Record::m_HeloHostname, .m_Default = ""},
    {.m_Key = "AuthenticationType", .m_Member = &Record::m_AuthenticationType, .m_Default = "0"},
    {.m_Key = "MailServerType", .m_Member = &Record::m_MailServerType, .m_Default = "0"},
    {.m_Key = "Timeout", .m_Member = &Record::m_Timeout, .m_Default = "30", .m_ImportDefault = "0"},
    {.m_Key = "Retries", .m_Member = &Record::m_Retries, .m_Default = "3", .m_ImportDefault = "0"},
    {.m_Key = "Delay", .m_Member = &Record::m_Delay, .m_Default = "0"},
};

std::string OutOfRangeText(const char* key, const std::string& value, const std::string& prompt)
{
  return std::string("The mail server setting ") + key + "=" + value + " in " + GetRegistryProfilePath() +
         " cannot be used: " + prompt + " Correct it under Settings > Mail Server Configuration, then send again.";
}

std::string CheckPort(const char* key, const std::string& text)
{
  const CNumberField port = ReadUnsignedField(text, Record::PORT.m_Min, Record::PORT.m_Max);
  return port.m_bValid ? std::string() : OutOfRangeText(key, text, port.m_Prompt);
}

std::string CheckInt(const char* key, int value, CNumberRange range)
{
  const CNumberField number = ReadIntField(std::to_string(value), range.m_Min, range.m_Max);
  return number.m_bValid ? std::string() : OutOfRangeText(key, std::to_string(value), number.m_Prompt);
}

// A password written into the profile by hand or by an older program, taken as
// typed: a brace in a password is no escaped line break.
std::string PasswordInProfile()
{
  return GetPrivateProfileString(CMailServerConfiguration::SECTION, PASSWORD_KEY, "", GetRegistryProfilePath());
}

}  // namespace

std::span<const Field> CMailServerConfiguration::Fields() { return FIELDS; }

CMailServerConfiguration::CMailServerConfiguration() : CMailServerConfiguration(GetSecretStore()) {}

CMailServerConfiguration::CMailServerConfiguration(ISecretStore& secrets) : m_pSecrets(&secrets) { LoadSettings(); }

void CMailServerConfiguration::LoadSettings()
{
  // A password left in the profile moves to the keyring the first time it is read,
  // and leaves the profile only once the keyring has it: without one it stays there
  // and is read from there every time.
  const std::string storedInProfile = PasswordInProfile();
  if (!storedInProfile.empty()) {
    if (m_pSecrets->TakeFromFile(MAIL_PASSWORD_SECRET, storedInProfile, GetRegistryProfilePath()))
      PutRegistryString(SECTION, PASSWORD_KEY, "");
    m_Password = storedInProfile;
  } else {
    m_Password = m_pSecrets->Lookup(MAIL_PASSWORD_SECRET).value_or("");
  }
  LoadSettingsFields(*this);
}

bool CMailServerConfiguration::SaveSettings()
{
  // The password the profile holds, unchanged, stays there unless the keyring takes
  // it; one the user typed or cleared replaces it, in the secret store alone.
  const std::string storedInProfile = PasswordInProfile();
  if (!storedInProfile.empty() && storedInProfile == m_Password)
    return SaveSettingsFields(*this, !m_pSecrets->TakeFromFile(MAIL_PASSWORD_SECRET, m_Password,
                                                               GetRegistryProfilePath()));
  if (m_Password.empty())
    m_pSecrets->Remove(MAIL_PASSWORD_SECRET);
  else
    m_pSecrets->Store(MAIL_PASSWORD_SECRET, m_Password);
  return SaveSettingsFields(*this);
}

bool CMailServerConfiguration::IsPasswordKeptInProfile() { return !PasswordInProfile().empty(); }

int CMailServerConfiguration::LoadDelay() { return LoadSettingsField(&CMailServerConfiguration::m_Delay); }

std::string CMailServerConfiguration::CheckSendNumbers() const
{
  std::string refused;
  // The SMTP port counts only off Direct Send, the POP port only for the POP login,
  // as in the dialog.
  if (m_MailServerType != MST_DIRECT_SEND)
    refused = CheckPort("SmtpPort", m_SmtpPort);
  if (refused.empty() && m_AuthenticationType == AUTH_POP)
    refused = CheckPort("PopPort", m_PopPort);
  if (refused.empty() && m_Timeout != 0)
    refused = CheckInt("Timeout", m_Timeout, TIMEOUT);
  return refused.empty() ? CheckDelay(m_Delay) : refused;
}

std::string CMailServerConfiguration::CheckDelay(int delay) { return CheckInt("Delay", delay, DELAY); }
