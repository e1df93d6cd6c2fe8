#pragma once

#include <span>
#include <string>

#include "settings/CSettingsField.h"

// What the main window keeps between runs, section "Settings" of the user's profile:
// the project open at the end, the folders its file dialogs were last in, and the
// size of a broadcast. LoadSettings fills it.
class CFrameSettings
{
public:
  static constexpr const char* SECTION = "Settings";
  // The record's keys and defaults, in save order.
  static std::span<const CSettingsField<CFrameSettings>> Fields();

  void LoadSettings();
  // false when the profile could not be written.
  bool SaveSettings() const;

  int m_CurrentProjectIdx = -1;
  std::string m_CurrentProjectFile;
  std::string m_LastDBDir;
  std::string m_LastMsgDir;
  std::string m_LastProjectDir;
  int m_BroadcastSize = 20;
};
