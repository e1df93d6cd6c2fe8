#pragma once

#include <string>
#include <vector>

#include "platform/IMessageBox.h"

// A message box that keeps every text it is asked to show and answers with a fixed
// button (OK unless a test sets another).
class CRecordingMessageBox : public IMessageBox
{
public:
  int Show(const std::string& text, unsigned) override
  {
    m_Texts.push_back(text);
    return m_Answer;
  }
  std::vector<std::string> m_Texts;
  int m_Answer = IDOK;
};
