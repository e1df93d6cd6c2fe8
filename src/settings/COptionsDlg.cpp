#include "settings/COptionsDlg.h"

#include "settings/ProfileStore.h"

namespace {
const std::string SECTION = "Settings";
}

COptionsDlg::COptionsDlg() { LoadSettings(); }

void COptionsDlg::LoadSettings()
{
  m_UserHeader = GetRegistryString(SECTION, "UserHeader", "");
  m_Importance = GetRegistryInt(SECTION, "Importance", IMP_NORMAL);
  m_bReadReceipt = GetRegistryInt(SECTION, "bReadReceipt", 0);
  m_MessageFormat = GetRegistryInt(SECTION, "MessageFormat", MF_PLAIN_TEXT);
  m_ReplyToAddress = GetRegistryString(SECTION, "ReplyToAddress", "");
}

void COptionsDlg::SaveSettings()
{
  PutRegistryString(SECTION, "UserHeader", m_UserHeader);
  PutRegistryInt(SECTION, "Importance", m_Importance);
  PutRegistryString(SECTION, "ReplyToAddress", m_ReplyToAddress);
  PutRegistryInt(SECTION, "bReadReceipt", m_bReadReceipt);
  PutRegistryInt(SECTION, "MessageFormat", m_MessageFormat);
}
