/*
 * Subclasses supply only Now; LocalTime converts it with localtime_r, so a test clock that fixes
 * Now also fixes local time.
 */
#pragma once

#include <ctime>

// The local time, replaceable in tests.
class IClock
{
public:
  virtual ~IClock() = default;
  virtual std::time_t Now() = 0;
  std::tm LocalTime()
  {
    const std::time_t now = Now();
    std::tm local {};
    localtime_r(&now, &local);
    return local;
  }
};

class CSystemClock : public IClock
{
public:
  std::time_t Now() override { return std::time(nullptr); }
};
