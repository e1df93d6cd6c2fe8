#include "settings/CWizardDataBaseFileSettings.h"

namespace {

using Field = CSettingsField<CWizardDataBaseFileSettings>;
using Record = CWizardDataBaseFileSettings;

const Field FIELDS[] = {
    // A path is read as it was written: a brace in it ("/home/ann/{lists}") is no
    // line break.
    {.m_Key = "DBFile", .m_Member = &Record::m_DBFile, .m_Default = "", .m_bText = true},
    {.m_Key = "DBTypeString", .m_Member = &Record::m_DBTypeString, .m_Default = ""},
};

}  // namespace

std::span<const Field> CWizardDataBaseFileSettings::Fields() { return FIELDS; }
