#pragma once

#include <string>

// The sender's identity, section "IdentificationSettings" of the user's profile.
// Constructing one loads it; SaveSettings writes it back.
class CIdentificationSettings
{
public:
  CIdentificationSettings();

  void LoadSettings();
  void SaveSettings();
  // "\"Name\" <address>\r\n"; the text stays in m_FromLine.
  const std::string& FormatFromLine();

  std::string m_EmailAddress;
  std::string m_Name;
  std::string m_ReplyAddress;
  std::string m_Signature;
  int m_AddSignature = 0;
  std::string m_FromLine;
};
