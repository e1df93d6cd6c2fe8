#pragma once

#include <string>

// One mailbox of an address header: the bare address, and the display name (UTF-8)
// or, for a mailbox read from a parsed message, its header text as it stood.
struct CMailAddress
{
  std::string m_Address;
  std::string m_Name;
  std::string m_HeaderText;
};
