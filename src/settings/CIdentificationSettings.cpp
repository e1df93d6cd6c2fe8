#include "settings/CIdentificationSettings.h"

#include "settings/ProfileStore.h"

namespace {
const std::string SECTION = "IdentificationSettings";
}

CIdentificationSettings::CIdentificationSettings() { LoadSettings(); }

void CIdentificationSettings::LoadSettings()
{
  m_EmailAddress = GetRegistryString(SECTION, "EmailAddress", "");
  m_Name = GetRegistryString(SECTION, "Name", "");
  m_ReplyAddress = GetRegistryString(SECTION, "ReplyAddress", "");
  m_Signature = GetRegistryString(SECTION, "Signature", "");
  m_AddSignature = GetRegistryInt(SECTION, "AddSignature", 0);
}

void CIdentificationSettings::SaveSettings()
{
  PutRegistryString(SECTION, "EmailAddress", m_EmailAddress);
  PutRegistryString(SECTION, "Name", m_Name);
  PutRegistryString(SECTION, "ReplyAddress", m_ReplyAddress);
  PutRegistryString(SECTION, "Signature", m_Signature);
  PutRegistryInt(SECTION, "AddSignature", m_AddSignature);
}

const std::string& CIdentificationSettings::FormatFromLine()
{
  m_FromLine = "\"" + m_Name + "\" <" + m_EmailAddress + ">\r\n";
  return m_FromLine;
}
