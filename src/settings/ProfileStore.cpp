#include "settings/ProfileStore.h"

#include <cstdlib>

#include "platform/FileIo.h"
#include "platform/ISecretStore.h"
#include "platform/TextEncoding.h"
#include "platform/XdgPaths.h"
#include "settings/PrivateProfile.h"
#include "settings/SettingsKeys.h"

namespace {

std::string g_RegistryProfilePath;

std::string FitBuffer(const std::string& value)
{
  return std::string(CutUtf8(value, PROFILE_BUFFER_SIZE - 1));
}

// The profile's folder is made on first write, private to the user.
const std::string& RegistryPathForWrite(std::string& path)
{
  path = GetRegistryProfilePath();
  EnsureDirectory(DirectoryOf(path));
  return path;
}

}  // namespace

std::string GetRegistryProfilePath()
{
  return g_RegistryProfilePath.empty() ? GetProfilePath() : g_RegistryProfilePath;
}

void SetRegistryProfilePath(const std::string& path) { g_RegistryProfilePath = path; }

std::string EscapeLineBreaks(std::string value)
{
  for (char& c : value) {
    if (c == '\n')
      c = '{';
    else if (c == '\r')
      c = '}';
  }
  return value;
}

std::string UnescapeLineBreaks(std::string value)
{
  for (char& c : value) {
    if (c == '{')
      c = '\n';
    else if (c == '}')
      c = '\r';
  }
  return value;
}

int GetRegistryInt(const std::string& section, const std::string& key, int defaultValue)
{
  return GetPrivateProfileInt(section, key, defaultValue, GetRegistryProfilePath());
}

bool PutRegistryInt(const std::string& section, const std::string& key, int value)
{
  std::string path;
  return WritePrivateProfileString(section, key, std::to_string(value), RegistryPathForWrite(path));
}

std::string GetRegistryString(const std::string& section, const std::string& key, const std::string& defaultValue)
{
  return UnescapeLineBreaks(FitBuffer(GetPrivateProfileString(section, key, defaultValue, GetRegistryProfilePath())));
}

bool PutRegistryString(const std::string& section, const std::string& key, const std::string& value)
{
  std::string path;
  return WritePrivateProfileString(section, key, EscapeLineBreaks(FitBuffer(value)), RegistryPathForWrite(path));
}

int GetIniInt(const std::string& section, const std::string& key, int defaultValue, const std::string& path)
{
  return GetPrivateProfileInt(section, key, defaultValue, path);
}

bool PutIniInt(const std::string& section, const std::string& key, int value, const std::string& path)
{
  return WritePrivateProfileString(section, key, std::to_string(value), path);
}

std::string GetIniString(const std::string& section, const std::string& key, const std::string& defaultValue,
                         const std::string& path)
{
  return UnescapeLineBreaks(FitBuffer(GetPrivateProfileString(section, key, defaultValue, path)));
}

bool PutIniString(const std::string& section, const std::string& key, const std::string& value,
                  const std::string& path)
{
  return WritePrivateProfileString(section, key, EscapeLineBreaks(FitBuffer(value)), path);
}

void ImportIniSettings(std::string path)
{
  // Without the file the records' own defaults are better than the table's.
  if (!IsReadableFile(path))
    return;

  struct ImportedKey
  {
    const char* m_Section;
    const char* m_Key;
    bool m_bString;
    const char* m_Default;
  };
  static constexpr ImportedKey KEYS[] = {
      {"Settings", "CurrentProjectIdx", false, "0"},
      {"Settings", "CurrentProjectFile", true, ""},
      {"Settings", "LastDBDir", true, ""},
      {"Settings", "LastMsgDir", true, ""},
      {"Settings", "LastProjectDir", true, ""},
      {"Settings", "BroadcastSize", false, "0"},
      {"Settings", "AttachType", false, "0"},
      {"MailServerConfiguration", "Password", true, ""},
      {"MailServerConfiguration", "PopServer", true, ""},
      {"MailServerConfiguration", "PopPort", true, "110"},
      {"MailServerConfiguration", "SmtpPort", true, "25"},
      {"MailServerConfiguration", "SmtpServer", true, ""},
      {"MailServerConfiguration", "SSL", false, "0"},
      {"MailServerConfiguration", "StartTLS", false, "0"},
      {"MailServerConfiguration", "Connections", false, "0"},
      {"MailServerConfiguration", "Username", true, ""},
      {"MailServerConfiguration", "HeloHostname", true, ""},
      {"MailServerConfiguration", "AuthenticationType", false, "0"},
      {"MailServerConfiguration", "MailServerType", false, "0"},
      {"MailServerConfiguration", "Timeout", false, "0"},
      {"MailServerConfiguration", "Retries", false, "0"},
      {"MailServerConfiguration", "Delay", false, "0"},
      {"IdentificationSettings", "EmailAddress", true, ""},
      {"IdentificationSettings", "Name", true, ""},
      {"IdentificationSettings", "ReplyAddress", true, ""},
      {"IdentificationSettings", "Signature", true, ""},
      {"IdentificationSettings", "AddSignature", false, "0"},
      {"MessageSettings", "WrapColumn", true, ""},
      {"MessageSettings", "DefaultEncoding", true, ""},
      {"MessageSettings", "bWrapText", false, "0"},
      {"MessageSettings", "HtmlEncode", false, "0"},
      {"MessageSettings", "TextEncode", false, "0"},
      {"WizardMe", "MessageType", false, "0"},
      {"WizardDa", "DBFile", true, ""},
      {"WizardDa", "DBTypeString", true, ""},
      {"WizardSe", "FieldString", true, ""},
      {"Settings", "UserHeader", true, ""},
      {"Settings", "Importance", false, "0"},
      {"Settings", "ReplyToAddress", true, ""},
      {"Settings", "bReadReceipt", false, "0"},
      {"Settings", "MessageFormat", false, "0"},
  };

  for (const ImportedKey& k : KEYS) {
    if (!k.m_bString) {
      PutRegistryInt(k.m_Section, k.m_Key, GetIniInt(k.m_Section, k.m_Key, std::atoi(k.m_Default), path));
      continue;
    }
    if (std::string(k.m_Key) == "Password") {
      // The password moves to the secret store; the profile keeps an empty value.
      // It is taken as typed: a brace in it is no escaped line break.
      const std::string password = GetPrivateProfileString(k.m_Section, k.m_Key, "", path);
      if (!password.empty())
        GetSecretStore().Store(MAIL_PASSWORD_SECRET, password);
      PutRegistryString(k.m_Section, k.m_Key, "");
      continue;
    }
    PutRegistryString(k.m_Section, k.m_Key, GetIniString(k.m_Section, k.m_Key, k.m_Default, path));
  }
}
