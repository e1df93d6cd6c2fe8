#pragma once

#include <cstdint>

// A date, a time of day, or both, as a database field holds it.
struct CDateTime
{
  int m_Year = 1899;
  int m_Month = 12;
  int m_Day = 30;
  int m_Hour = 0;
  int m_Minute = 0;
  int m_Second = 0;
  bool m_bHasDate = true;  // false for a time-of-day field

  bool operator==(const CDateTime&) const = default;

  // From an OLE date: days since 1899-12-30, the fraction being the time of day
  // (also for dates before 1899-12-30, whose fraction counts forward from midnight).
  static CDateTime FromOleDate(double oleDate);
  // From a count of days since 1970-01-01 and the seconds since midnight.
  static CDateTime FromUnixDays(std::int64_t days, int secondsOfDay = 0);
  // The count of days since 1970-01-01 of the date part.
  std::int64_t UnixDays() const;
};
