#pragma once

#include <string>

#include "platform/IMessageBox.h"
#include "project/CProjectOutcome.h"

// Stands in for the message box while the document runs a part that still shows
// its own boxes (the list readers): what they tell joins the outcome in its turn,
// for the host to show with the rest. A question goes to the box itself, since its
// answer is needed at once.
class CNoticeCollector : public IMessageBox
{
public:
  CNoticeCollector(CProjectOutcome& outcome, IMessageBox& questions) : m_Outcome(outcome), m_Questions(questions) {}

  int Show(const std::string& text, unsigned type) override
  {
    if ((type & MB_BUTTON_MASK) != MB_OK)
      return m_Questions.Show(text, type);
    m_Outcome.Add(text, type);
    return IDOK;
  }

private:
  CProjectOutcome& m_Outcome;
  IMessageBox& m_Questions;
};
