/*
 * Loads and saves the message-writing record through its field table, after first filling a
 * charset table that the load needs to turn a numeric "DefaultEncoding" into a charset name. The
 * constructor fills the table before loading for that reason. Sixteen entries are listed and the
 * rest of the fifty stay empty.
 */
#include "settings/CMessageSettings.h"

#include <cstdlib>

#include "settings/SettingsFieldIo.h"

namespace {

using Field = CSettingsField<CMessageSettings>;
using Record = CMessageSettings;

// "WrapColumn" and "DefaultEncoding" import as empty when the older file lacks them, and
// "bWrapText" imports as 0 though it loads as 1.
const Field FIELDS[] = {
    {.m_Key = "WrapColumn", .m_Member = &Record::m_WrapColumn, .m_Default = "76", .m_ImportDefault = ""},
    {.m_Key = "bWrapText", .m_Member = &Record::m_bWrapText, .m_Default = "1", .m_ImportDefault = "0"},
    {.m_Key = "HtmlEncode", .m_Member = &Record::m_HtmlEncode, .m_Default = "0"},
    {.m_Key = "TextEncode", .m_Member = &Record::m_TextEncode, .m_Default = "0"},
    {.m_Key = "DefaultEncoding", .m_Member = &Record::m_DefaultEncoding, .m_Default = "ISO-8859-1",
     .m_ImportDefault = ""},
};

}  // namespace

std::span<const Field> CMessageSettings::Fields() { return FIELDS; }

CMessageSettings::CMessageSettings()
{
  // Must come before LoadSettings, which reads m_Charsets when the stored encoding starts with a
  // digit.
  InitCharsetTable();
  LoadSettings();
}

void CMessageSettings::InitCharsetTable()
{
  static const CCharsetEntry TABLE[] = {
      {"Western European (ISO-8859-1)", "ISO-8859-1"}, {"Eastern European (ISO-8859-2)", "ISO-8859-2"},
      {"Southern European (ISO-8859-3)", "ISO-8859-3"}, {"Northern European (ISO-8859-4)", "ISO-8859-4"},
      {"Cyrillic (ISO-8859-5)", "ISO-8859-5"},          {"Arabic (ISO-8859-6)", "ISO-8859-6"},
      {"Greek (ISO-8859-7)", "ISO-8859-7"},             {"Hebrew (ISO-8859-8)", "ISO-8859-8"},
      {"Turkish (ISO-8859-9)", "ISO-8859-9"},           {"Nordic (ISO-8859-10)", "ISO-8859-10"},
      {"Thai (ISO-8859-11)", "ISO-8859-11"},            {"Indian (ISO-8859-12)", "ISO-8859-12"},
      {"Latin 7 (ISO-8859-13)", "ISO-8859-13"},         {"Latin 8 (ISO-8859-14)", "ISO-8859-14"},
      {"Latin 9 (ISO-8859-15)", "ISO-8859-15"},         {"Chinese (GB2312)", "GB2312"},
  };
  // Each entry is reset first, so a repeated call leaves no names beyond the sixteen listed.
  for (auto& entry : m_Charsets)
    entry = CCharsetEntry{};
  std::size_t i = 0;
  for (const auto& entry : TABLE)
    m_Charsets[i++] = entry;
}

void CMessageSettings::LoadSettings()
{
  LoadSettingsFields(*this);
  // Older versions stored the charset as its index in the table.
  if (!m_DefaultEncoding.empty() && m_DefaultEncoding[0] >= '0' && m_DefaultEncoding[0] <= '9') {
    // strtol reads only the leading digits: "3" gives ISO-8859-4, "7abc" gives index 7, "20" lies
    // inside the table but past the listed entries and gives an empty charset, and "99" fails the
    // range check and also gives an empty charset.
    const long index = std::strtol(m_DefaultEncoding.c_str(), nullptr, 10);
    // An index beyond the table names no charset, as the unused entries do.
    m_DefaultEncoding = (index >= 0 && index < CHARSET_TABLE_SIZE) ? m_Charsets[index].m_Charset : "";
  }
}

bool CMessageSettings::SaveSettings() { return SaveSettingsFields(*this); }
