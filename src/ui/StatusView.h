#pragma once

#include <string>

#include "ui/CProjectPage.h"

// The Sent Items page: one entry per send result, kept in the project's status
// file. Not built yet; the view already hands it every result and save.
class StatusView : public CProjectPage
{
public:
  explicit StatusView(QWidget* parent) : CProjectPage(parent) {}

  void AddStatusEntry(int /*record*/, const std::string& /*address*/, int /*code*/,
                      const std::string& /*statusText*/) {}
  // bSaveStatus: the project is being saved.
  void SaveStatusList(bool /*bSaveStatus*/) {}
  void LoadStatusList(bool /*bFull*/) {}
  void ClearStatusList() {}
};
