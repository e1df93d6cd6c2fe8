#pragma once

#include <cstddef>
#include <string>

// One attribute of a start tag in an HTML text: names lower-cased, the value as the
// range of the text between its quotes (or its unquoted run).
struct CHtmlAttribute
{
  std::string m_Tag;
  std::string m_Name;
  std::size_t m_ValueBegin = 0;
  std::size_t m_ValueEnd = 0;
  bool m_bHasValue = false;
};
