/*
 * Supplies the one-entry key table that ties the profile key AttachType to m_AttachType, with the
 * default "0".
 */
#include "settings/CAttachTypeSettings.h"

namespace {

using Field = CSettingsField<CAttachTypeSettings>;
using Record = CAttachTypeSettings;

const Field FIELDS[] = {
    {.m_Key = "AttachType", .m_Member = &Record::m_AttachType, .m_Default = "0"},
};

}  // namespace

std::span<const Field> CAttachTypeSettings::Fields() { return FIELDS; }
