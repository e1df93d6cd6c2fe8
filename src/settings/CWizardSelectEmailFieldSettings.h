#pragma once

#include <span>
#include <string>

#include "settings/CSettingsField.h"

// The address field the new-project wizard's field page chose last, section
// "WizardSe" of the user's profile.
struct CWizardSelectEmailFieldSettings
{
  static constexpr const char* SECTION = "WizardSe";
  // The record's keys and defaults, in save order.
  static std::span<const CSettingsField<CWizardSelectEmailFieldSettings>> Fields();

  std::string m_FieldString;
};
