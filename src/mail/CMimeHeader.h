#pragma once

#include <string>

// One header field of a message part: its name and its value in header form (already
// encoded, possibly folded), without the line end.
struct CMimeHeader
{
  std::string m_Name;
  std::string m_Value;
};
