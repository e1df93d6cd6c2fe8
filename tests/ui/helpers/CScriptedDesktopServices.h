/*
 * Each open or save dialog request is stored with its caption, starting path and filter and
 * answered with m_OpenAnswer or m_SaveAnswer. Each file or address to open is stored in m_Opened
 * and reported as opened unless m_bOpenWorks is false.
 */
#pragma once

#include <string>
#include <vector>

#include "ui/IDesktopServices.h"

// Answers the file dialogs with the names a test gives and keeps every request.
class CScriptedDesktopServices : public IDesktopServices
{
public:
  struct CDialog
  {
    std::string m_Caption;
    std::string m_Start;  // folder or offered path
    std::string m_Filter;
  };

  std::string GetOpenFileName(const std::string& caption, const std::string& folder,
                              const std::string& filter) override
  {
    m_Dialogs.push_back({caption, folder, filter});
    // The same answer comes back for every call until a test changes it.
    return m_OpenAnswer;
  }
  std::string GetSaveFileName(const std::string& caption, const std::string& initialPath,
                              const std::string& filter) override
  {
    m_Dialogs.push_back({caption, initialPath, filter});
    return m_SaveAnswer;
  }
  bool OpenFile(const std::string& path) override
  {
    m_Opened.push_back(path);
    return m_bOpenWorks;
  }
  bool OpenAddress(const std::string& address) override
  {
    m_Opened.push_back(address);
    return m_bOpenWorks;
  }

  std::string m_OpenAnswer;
  std::string m_SaveAnswer;
  // Shared by OpenFile and OpenAddress.
  bool m_bOpenWorks = true;
  std::vector<CDialog> m_Dialogs;
  std::vector<std::string> m_Opened;
};
