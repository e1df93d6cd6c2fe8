/*
 * Supplies CAppSettings' key table, where each entry ties a profile key to its member and its
 * default text.
 */
#include "settings/CAppSettings.h"

namespace {

using Field = CSettingsField<CAppSettings>;
using Record = CAppSettings;

const Field FIELDS[] = {
    {.m_Key = "UseRegistry", .m_Member = &Record::m_UseRegistry, .m_Default = "0"},
    {.m_Key = "ServerDebug", .m_Member = &Record::m_ServerDebug, .m_Default = "0"},
};

}  // namespace

std::span<const Field> CAppSettings::Fields() { return FIELDS; }
