/*
 * Supplies the one field of section "WizardMe", "MessageType", which loads as 0 when the profile
 * lacks it.
 */
#include "settings/CWizardMessageFileSettings.h"

namespace {

using Field = CSettingsField<CWizardMessageFileSettings>;
using Record = CWizardMessageFileSettings;

const Field FIELDS[] = {
    {.m_Key = "MessageType", .m_Member = &Record::m_MessageType, .m_Default = "0"},
};

}  // namespace

std::span<const Field> CWizardMessageFileSettings::Fields() { return FIELDS; }
