#pragma once

#include <span>
#include <string>

#include "settings/CSettingsField.h"

// The list source the new-project wizard's list page chose last, section
// "WizardDa" of the user's profile.
struct CWizardDataBaseFileSettings
{
  static constexpr const char* SECTION = "WizardDa";
  // The record's keys and defaults, in save order.
  static std::span<const CSettingsField<CWizardDataBaseFileSettings>> Fields();

  std::string m_DBFile;
  // The kind as its list shows it.
  std::string m_DBTypeString;
};
