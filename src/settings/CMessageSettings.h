#pragma once

#include <array>
#include <string>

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

  CMessageSettings();

  void InitCharsetTable();
  void LoadSettings();
  void SaveSettings();

  std::string m_WrapColumn;
  int m_bWrapText = 1;
  int m_HtmlEncode = ENC_NONE;
  int m_TextEncode = ENC_NONE;
  std::array<CCharsetEntry, CHARSET_TABLE_SIZE> m_Charsets;
  std::string m_DefaultEncoding;
};
