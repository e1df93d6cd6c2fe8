#pragma once

#include <span>
#include <string>

#include "settings/CSettingsField.h"

// The application object's own values, section "Settings" of the user's profile:
// whether the older settings file was imported, and the server log switch.
struct CAppSettings
{
  static constexpr const char* SECTION = "Settings";
  // The record's keys and defaults, in save order.
  static std::span<const CSettingsField<CAppSettings>> Fields();

  int m_UseRegistry = 0;
  int m_ServerDebug = 0;
};
