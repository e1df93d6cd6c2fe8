/*
 * Supplies the one field of section "WizardSe", "FieldString", which is empty by default and
 * stored with line breaks escaped.
 */
#include "settings/CWizardSelectEmailFieldSettings.h"

namespace {

using Field = CSettingsField<CWizardSelectEmailFieldSettings>;
using Record = CWizardSelectEmailFieldSettings;

const Field FIELDS[] = {
    {.m_Key = "FieldString", .m_Member = &Record::m_FieldString, .m_Default = ""},
};

}  // namespace

std::span<const Field> CWizardSelectEmailFieldSettings::Fields() { return FIELDS; }
