#include "settings/CFrameSettings.h"

#include "settings/SettingsFieldIo.h"

namespace {

using Field = CSettingsField<CFrameSettings>;
using Record = CFrameSettings;

// The import of an older settings file writes 0 for a number it lacks. The paths
// keep their braces (a folder "{2024}"), as the project file's paths do.
const Field FIELDS[] = {
    {.m_Key = "CurrentProjectIdx", .m_Member = &Record::m_CurrentProjectIdx, .m_Default = "-1", .m_ImportDefault = "0"},
    {.m_Key = "CurrentProjectFile", .m_Member = &Record::m_CurrentProjectFile, .m_Default = "", .m_bText = true},
    {.m_Key = "LastDBDir", .m_Member = &Record::m_LastDBDir, .m_Default = "", .m_bText = true},
    {.m_Key = "LastMsgDir", .m_Member = &Record::m_LastMsgDir, .m_Default = "", .m_bText = true},
    {.m_Key = "LastProjectDir", .m_Member = &Record::m_LastProjectDir, .m_Default = "", .m_bText = true},
    {.m_Key = "BroadcastSize", .m_Member = &Record::m_BroadcastSize, .m_Default = "20", .m_ImportDefault = "0"},
};

}  // namespace

std::span<const Field> CFrameSettings::Fields() { return FIELDS; }

void CFrameSettings::LoadSettings() { LoadSettingsFields(*this); }

bool CFrameSettings::SaveSettings() const { return SaveSettingsFields(*this); }
