#pragma once

#include <string>

// The file dialogs and the hand-offs to the desktop (a file or an address opened
// with the user's own program). Tests put a scripted fake in their place.
//
// Filters are given in the Windows form "desc|pattern|desc|pattern|", several
// patterns of one entry separated by ';'.
class IDesktopServices
{
public:
  virtual ~IDesktopServices() = default;
  // The chosen file, or "" when the user cancelled. folder is where the dialog starts.
  virtual std::string GetOpenFileName(const std::string& caption, const std::string& folder,
                                      const std::string& filter) = 0;
  // The chosen file, or "" when the user cancelled. initialPath names the folder and
  // the file name offered.
  virtual std::string GetSaveFileName(const std::string& caption, const std::string& initialPath,
                                      const std::string& filter) = 0;
  // False when no program could be started for it.
  virtual bool OpenFile(const std::string& path) = 0;
  virtual bool OpenAddress(const std::string& address) = 0;
};
