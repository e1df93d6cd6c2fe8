#pragma once

#include <span>
#include <string>

#include "settings/CSettingsField.h"

// The attachment method chosen last, section "Settings" of the user's profile; the
// attachment dialog reads and writes it on its own.
struct CAttachTypeSettings
{
  static constexpr const char* SECTION = "Settings";
  // The record's keys and defaults, in save order.
  static std::span<const CSettingsField<CAttachTypeSettings>> Fields();

  // 0: the same file for every recipient; 1: a file named per recipient.
  int m_AttachType = 0;
};
