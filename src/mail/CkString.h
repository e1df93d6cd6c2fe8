#pragma once

#include <string>

// A text that a mail component call fills in (a content type, an MX host name).
class CkString
{
public:
  CkString() = default;
  explicit CkString(std::string text) : m_Text(std::move(text)) {}

  const char* getString() const { return m_Text.c_str(); }
  const std::string& str() const { return m_Text; }
  void setString(const std::string& text) { m_Text = text; }
  void append(const std::string& text) { m_Text += text; }
  void clear() { m_Text.clear(); }
  bool isEmpty() const { return m_Text.empty(); }

private:
  std::string m_Text;
};
