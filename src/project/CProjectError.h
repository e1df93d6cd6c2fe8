#pragma once

#include <string>
#include <utility>

// What went wrong in an operation, in words for the user. An operation returns it
// instead of showing it; only the host (the window or the terminal) shows it. An
// error with no text is no error.
class [[nodiscard]] CProjectError
{
public:
  CProjectError() = default;
  explicit CProjectError(std::string text) : m_Text(std::move(text)) {}

  bool IsError() const { return !m_Text.empty(); }
  const std::string& GetText() const { return m_Text; }

private:
  std::string m_Text;
};
