/*
 * Describes the identification record's five profile keys, and loads and saves them through the
 * shared field reader and writer. The constructor loads at once, so a new object already holds the
 * stored values. FormatFromLine builds the From line from them.
 */
#include "settings/CIdentificationSettings.h"

#include "settings/SettingsFieldIo.h"

namespace {

using Field = CSettingsField<CIdentificationSettings>;
using Record = CIdentificationSettings;

const Field FIELDS[] = {
    {.m_Key = "EmailAddress", .m_Member = &Record::m_EmailAddress, .m_Default = ""},
    {.m_Key = "Name", .m_Member = &Record::m_Name, .m_Default = ""},
    {.m_Key = "ReplyAddress", .m_Member = &Record::m_ReplyAddress, .m_Default = ""},
    {.m_Key = "Signature", .m_Member = &Record::m_Signature, .m_Default = ""},
    {.m_Key = "AddSignature", .m_Member = &Record::m_AddSignature, .m_Default = "0"},
};

}  // namespace

std::span<const Field> CIdentificationSettings::Fields() { return FIELDS; }

CIdentificationSettings::CIdentificationSettings() { LoadSettings(); }

void CIdentificationSettings::LoadSettings() { LoadSettingsFields(*this); }

bool CIdentificationSettings::SaveSettings() { return SaveSettingsFields(*this); }

const std::string& CIdentificationSettings::FormatFromLine()
{
  m_FromLine = "\"" + m_Name + "\" <" + m_EmailAddress + ">\r\n";
  return m_FromLine;
}
