#pragma once

#include <string>

// The status bar's text panes (pane 1 reports send runs and schedules).
class IStatusLine
{
public:
  virtual ~IStatusLine() = default;
  virtual void SetPaneText(int pane, const std::string& text) = 0;
};
