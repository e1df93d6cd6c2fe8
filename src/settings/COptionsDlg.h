#pragma once

#include <span>
#include <string>

#include "settings/CSettingsField.h"

enum Importance
{
  IMP_NORMAL = 0,
  IMP_LOW = 1,
  IMP_HIGH = 2,
};

enum MessageFormat
{
  MF_PLAIN_TEXT = 0,
  MF_HTML = 1,
};

// The message options, section "Settings" of the user's profile: shared by every
// project. The document keeps one for as long as it lives; the options dialog edits it.
class COptionsDlg
{
public:
  static constexpr const char* SECTION = "Settings";
  // The record's keys and defaults, in save order.
  static std::span<const CSettingsField<COptionsDlg>> Fields();

  COptionsDlg();

  void LoadSettings();
  // false when the profile could not be written.
  bool SaveSettings();

  std::string m_UserHeader;
  int m_Importance = IMP_NORMAL;
  int m_bReadReceipt = 0;
  int m_MessageFormat = MF_PLAIN_TEXT;
  std::string m_ReplyToAddress;
};
