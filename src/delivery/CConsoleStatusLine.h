#pragma once

#include <iosfwd>
#include <string>

#include "delivery/IStatusLine.h"

// Status texts of a run without a display: every changed text on a line of its own.
class CConsoleStatusLine : public IStatusLine
{
public:
  explicit CConsoleStatusLine(std::ostream& out);
  void SetPaneText(int pane, const std::string& text) override;

private:
  std::ostream& m_Out;
  std::string m_LastText;
};
