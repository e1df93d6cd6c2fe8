#pragma once

#include <span>
#include <string>

#include "settings/CSettingsField.h"

// The sender's identity, section "IdentificationSettings" of the user's profile.
// Constructing one loads it; SaveSettings writes it back.
class CIdentificationSettings
{
public:
  static constexpr const char* SECTION = "IdentificationSettings";
  // The record's keys and defaults, in save order.
  static std::span<const CSettingsField<CIdentificationSettings>> Fields();

  CIdentificationSettings();

  void LoadSettings();
  // false when the profile could not be written.
  bool SaveSettings();
  // "\"Name\" <address>\r\n"; the text stays in m_FromLine.
  const std::string& FormatFromLine();

  std::string m_EmailAddress;
  std::string m_Name;
  std::string m_ReplyAddress;
  std::string m_Signature;
  int m_AddSignature = 0;
  std::string m_FromLine;
};
