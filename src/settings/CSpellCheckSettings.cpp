#include "settings/CSpellCheckSettings.h"

#include "settings/SettingsFieldIo.h"

namespace {

using Field = CSettingsField<CSpellCheckSettings>;
using Record = CSpellCheckSettings;

// The paths are texts: braces in them are part of the name. The files in the
// program folder have no default here: the record works them out from the folder.
const Field FIELDS[] = {
    {.m_Key = "DictionaryDir", .m_Member = &Record::m_DictionaryDir, .m_Default = SYSTEM_DICTIONARY_DIR, .m_bText = true},
    {.m_Key = "CustomDicFileName", .m_Member = &Record::m_CustomDicFileName, .m_Default = nullptr, .m_bText = true},
    {.m_Key = "CurDicFileName",
     .m_Member = &Record::m_CurDicFileName,
     .m_Default = "/usr/share/hunspell/en_US.dic",
     .m_bText = true},
    {.m_Key = "URL", .m_Member = &Record::m_URL, .m_Default = nullptr, .m_bText = true},
    {.m_Key = "bInternetSupport", .m_Member = &Record::m_bInternetSupport, .m_Default = "1"},
    {.m_Key = "bAlwaysSuggest", .m_Member = &Record::m_bAlwaysSuggest, .m_Default = "1"},
    {.m_Key = "bIgnoreWordsWithNumbers", .m_Member = &Record::m_bIgnoreWordsWithNumbers, .m_Default = "1"},
    {.m_Key = "bIgnoreWordsInUppercase", .m_Member = &Record::m_bIgnoreWordsInUppercase, .m_Default = "1"},
};

}  // namespace

std::span<const Field> CSpellCheckSettings::Fields() { return FIELDS; }

CSpellCheckSettings::CSpellCheckSettings(std::string programDir) : m_ProgramDir(std::move(programDir))
{
  LoadSettings();
}

void CSpellCheckSettings::LoadSettings()
{
  // The file defaults never follow a "DictionaryDir" found in the profile.
  const std::string ownFolder = m_ProgramDir + "/Dictionaries";
  m_CustomDicFileName = ownFolder + "/custom.dic";
  m_URL = ownFolder + "/Dictionaries.ins";
  LoadSettingsFields(*this);
}

bool CSpellCheckSettings::SaveSettings() const { return SaveSettingsFields(*this); }
