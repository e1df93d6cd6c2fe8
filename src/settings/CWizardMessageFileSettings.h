#pragma once

#include <span>
#include <string>

#include "settings/CSettingsField.h"

// The message format the new-project wizard's first page chose last, section
// "WizardMe" of the user's profile.
struct CWizardMessageFileSettings
{
  static constexpr const char* SECTION = "WizardMe";
  // The record's keys and defaults, in save order.
  static std::span<const CSettingsField<CWizardMessageFileSettings>> Fields();

  // MF_PLAIN_TEXT or MF_HTML.
  int m_MessageType = 0;
};
