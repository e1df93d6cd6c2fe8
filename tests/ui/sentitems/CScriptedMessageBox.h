#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/IMessageBox.h"

// A message box that keeps every text it shows and gives the answers a test lined
// up, one per box; once they are used up it answers OK.
class CScriptedMessageBox : public IMessageBox
{
public:
  int Show(const std::string& text, unsigned type) override
  {
    m_Texts.push_back(text);
    m_Types.push_back(type);
    if (m_WhileShown)
      m_WhileShown(text);
    if (m_Answers.empty())
      return IDOK;
    const int answer = m_Answers.front();
    m_Answers.pop_front();
    return answer;
  }
  std::deque<int> m_Answers;
  std::vector<std::string> m_Texts;
  std::vector<unsigned> m_Types;
  // What happens in the event loop while a box is on the screen.
  std::function<void(const std::string&)> m_WhileShown;
};
