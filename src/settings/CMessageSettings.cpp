#include "settings/CMessageSettings.h"

#include <cstdlib>

#include "settings/ProfileStore.h"

namespace {
const std::string SECTION = "MessageSettings";
}

CMessageSettings::CMessageSettings()
{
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
  for (auto& entry : m_Charsets)
    entry = CCharsetEntry{};
  std::size_t i = 0;
  for (const auto& entry : TABLE)
    m_Charsets[i++] = entry;
}

void CMessageSettings::LoadSettings()
{
  m_WrapColumn = GetRegistryString(SECTION, "WrapColumn", "76");
  m_bWrapText = GetRegistryInt(SECTION, "bWrapText", 1);
  m_HtmlEncode = GetRegistryInt(SECTION, "HtmlEncode", ENC_NONE);
  m_TextEncode = GetRegistryInt(SECTION, "TextEncode", ENC_NONE);
  m_DefaultEncoding = GetRegistryString(SECTION, "DefaultEncoding", "ISO-8859-1");
  // Older versions stored the charset as its index in the table.
  if (!m_DefaultEncoding.empty() && m_DefaultEncoding[0] >= '0' && m_DefaultEncoding[0] <= '9') {
    const long index = std::strtol(m_DefaultEncoding.c_str(), nullptr, 10);
    // An index beyond the table names no charset, as the unused entries do.
    m_DefaultEncoding = (index >= 0 && index < CHARSET_TABLE_SIZE) ? m_Charsets[index].m_Charset : "";
  }
}

void CMessageSettings::SaveSettings()
{
  PutRegistryString(SECTION, "WrapColumn", m_WrapColumn);
  PutRegistryInt(SECTION, "bWrapText", m_bWrapText);
  PutRegistryInt(SECTION, "HtmlEncode", m_HtmlEncode);
  PutRegistryInt(SECTION, "TextEncode", m_TextEncode);
  PutRegistryString(SECTION, "DefaultEncoding", m_DefaultEncoding);
}
