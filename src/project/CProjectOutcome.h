#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/IMessageBox.h"

// What an operation of the document has to tell the user, in the order it arose,
// each with the box it is shown in, and whether the operation succeeded. The
// document returns it instead of showing it; the host (the window or the terminal)
// shows it.
class [[nodiscard]] CProjectOutcome
{
public:
  struct Notice
  {
    std::string m_Text;
    unsigned m_Type = MB_OK;
  };

  CProjectOutcome() = default;
  static CProjectOutcome Failure(std::string text, unsigned type = MB_OK)
  {
    CProjectOutcome outcome;
    outcome.Add(std::move(text), type);
    outcome.m_bSucceeded = false;
    return outcome;
  }

  void Add(std::string text, unsigned type = MB_OK) { m_Notices.push_back({std::move(text), type}); }
  // Takes the notices of an operation this one ran, and its failure.
  void Append(CProjectOutcome other)
  {
    for (Notice& notice : other.m_Notices)
      m_Notices.push_back(std::move(notice));
    m_bSucceeded = m_bSucceeded && other.m_bSucceeded;
  }
  void Fail() { m_bSucceeded = false; }

  bool Succeeded() const { return m_bSucceeded; }
  explicit operator bool() const { return m_bSucceeded; }
  const std::vector<Notice>& GetNotices() const { return m_Notices; }

private:
  std::vector<Notice> m_Notices;
  bool m_bSucceeded = true;
};

// How a host shows an outcome: every notice in its box, in order. Returns whether
// the operation succeeded.
inline bool ShowOutcome(const CProjectOutcome& outcome, IMessageBox& messageBox)
{
  for (const CProjectOutcome::Notice& notice : outcome.GetNotices())
    messageBox.Show(notice.m_Text, notice.m_Type);
  return outcome.Succeeded();
}
