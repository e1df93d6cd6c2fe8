#pragma once

#include "ui/IDesktopServices.h"

// File dialogs of the desktop (QFileDialog) and hand-offs through QDesktopServices.
// The dialogs never change the program's current directory.
class CQtDesktopServices : public IDesktopServices
{
public:
  std::string GetOpenFileName(const std::string& caption, const std::string& folder,
                              const std::string& filter) override;
  std::string GetSaveFileName(const std::string& caption, const std::string& initialPath,
                              const std::string& filter) override;
  bool OpenFile(const std::string& path) override;
  bool OpenAddress(const std::string& address) override;
};
