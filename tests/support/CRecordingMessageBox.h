#pragma once

#include <string>
#include <vector>

#include "platform/IMessageBox.h"

// A message box that keeps every text it is asked to show and answers with a fixed
// button (OK unless a test sets another).
class CRecordingMessageBox : public IMessageBox
{
public:
  int Show(const std::string& text, unsigned type) override
  {
    m_Texts.push_back(text);
    m_Types.push_back(type);
    return m_Answer;
  }
  std::vector<std::string> m_Texts;
  std::vector<unsigned> m_Types;
  int m_Answer = IDOK;
};
