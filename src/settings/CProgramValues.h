#pragma once

#include <string>

// The interface font; the windows create it from this description.
struct CFontSpec
{
  std::string m_FaceName;
  int m_Height = 0;
  int m_Weight = 0;
};

// What the windows read of the running program: its folder, the interface font, the
// support address, the start-up flags of the command line, the archive threshold and
// where passwords are kept. The application object fills them in at start-up.
struct CProgramValues
{
  std::string m_SupportURL = "https://www.tallowbridge.com/support";
  CFontSpec m_NormalFont{"MS Sans Serif", 14, 400};
  std::string m_ProgramDir;
  bool m_bAutoSend = false;
  bool m_bExitAfterSend = false;
  int m_ArchiveThreshold = 20000;
  // True when passwords go to the user's keyring, false when they live for this
  // session only.
  bool m_bKeyring = false;
};
