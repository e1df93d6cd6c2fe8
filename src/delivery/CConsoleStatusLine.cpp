/*
 * Prints each new, non-empty status text once, on its own flushed line; the pane number is
 * ignored.
 */
#include "delivery/CConsoleStatusLine.h"

#include <ostream>

CConsoleStatusLine::CConsoleStatusLine(std::ostream& out) : m_Out(out) {}

void CConsoleStatusLine::SetPaneText(int /*pane*/, const std::string& text)
{
  if (text.empty() || text == m_LastText)
    return;
  m_LastText = text;
  m_Out << text << '\n';
  m_Out.flush();
}
