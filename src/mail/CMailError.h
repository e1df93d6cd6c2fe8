#pragma once

#include <stdexcept>
#include <string>

// A failed step of a mail session. The text is what the user reads among the sent
// items, so it says what went wrong in plain words and carries the server's own
// reply where there is one. It never holds a password.
class CMailError : public std::runtime_error
{
public:
  explicit CMailError(const std::string& text) : std::runtime_error(text) {}
};
