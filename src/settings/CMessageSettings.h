#pragma once

#include <array>
#include <span>
#include <string>

#include "settings/CSettingsField.h"

enum TransferEncoding
{
  ENC_NONE = 0,
  ENC_QUOTED_PRINTABLE = 1,
  ENC_BASE64 = 2,
};

struct CCharsetEntry
{
  std::string m_DisplayName;
  std::string m_Charset;
};

// How messages are written, section "MessageSettings" of the user's profile.
class CMessageSettings
{
public:
  static constexpr int CHARSET_TABLE_SIZE = 50;
  static constexpr const char* SECTION = "MessageSettings";
  // The record's keys and defaults, in save order.
  static std::span<const CSettingsField<CMessageSettings>> Fields();

  CMessageSettings();

  void InitCharsetTable();
  void LoadSettings();
  // false when the profile could not be written.
  bool SaveSettings();

  std::string m_WrapColumn;
  int m_bWrapText = 0;
  int m_HtmlEncode = ENC_NONE;
  int m_TextEncode = ENC_NONE;
  std::array<CCharsetEntry, CHARSET_TABLE_SIZE> m_Charsets;
  std::string m_DefaultEncoding;
};
