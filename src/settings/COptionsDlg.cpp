/*
 * Loads and saves the shared message options through its field table, in section "Settings";
 * constructing one loads it at once.
 */
#include "settings/COptionsDlg.h"

#include "settings/SettingsFieldIo.h"

namespace {

using Field = CSettingsField<COptionsDlg>;
using Record = COptionsDlg;

// A key the profile lacks loads as "0" for the numbers and as empty for the texts.
const Field FIELDS[] = {
    {.m_Key = "UserHeader", .m_Member = &Record::m_UserHeader, .m_Default = ""},
    {.m_Key = "Importance", .m_Member = &Record::m_Importance, .m_Default = "0"},
    {.m_Key = "ReplyToAddress", .m_Member = &Record::m_ReplyToAddress, .m_Default = ""},
    {.m_Key = "bReadReceipt", .m_Member = &Record::m_bReadReceipt, .m_Default = "0"},
    {.m_Key = "MessageFormat", .m_Member = &Record::m_MessageFormat, .m_Default = "0"},
};

}  // namespace

std::span<const Field> COptionsDlg::Fields() { return FIELDS; }

COptionsDlg::COptionsDlg() { LoadSettings(); }

void COptionsDlg::LoadSettings() { LoadSettingsFields(*this); }

bool COptionsDlg::SaveSettings() { return SaveSettingsFields(*this); }
