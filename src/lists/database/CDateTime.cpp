/*
 * Converts between day counts from 1970-01-01 and Gregorian dates, and turns OLE dates, days from
 * 1899-12-30 with the time of day as the fraction, into CDateTime.
 */
#include "lists/database/CDateTime.h"

#include <cmath>

namespace {

constexpr std::int64_t OLE_DAY_ZERO_UNIX_DAYS = -25569;  // 1899-12-30
constexpr int SECONDS_PER_DAY = 86400;

}  // namespace

// Day 0 traces to z 719468, era 4, doe 135080, yoe 369, doy 306 and mp 10, so day 1, month 1 and
// year 369 + 1600 + 1 = 1970.
CDateTime CDateTime::FromUnixDays(std::int64_t days, int secondsOfDay)
{
  // Civil date from a day count (proleptic Gregorian calendar).
  const std::int64_t z = days + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned day = doy - (153 * mp + 2) / 5 + 1;
  const unsigned month = mp < 10 ? mp + 3 : mp - 9;
  CDateTime result;
  // The cycle's year starts in March, so January and February count toward the next calendar year.
  result.m_Year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2 ? 1 : 0));
  result.m_Month = static_cast<int>(month);
  result.m_Day = static_cast<int>(day);
  result.m_Hour = secondsOfDay / 3600;
  result.m_Minute = secondsOfDay / 60 % 60;
  result.m_Second = secondsOfDay % 60;
  return result;
}

std::int64_t CDateTime::UnixDays() const
{
  const std::int64_t y = m_Year - (m_Month <= 2 ? 1 : 0);
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned mp = static_cast<unsigned>(m_Month > 2 ? m_Month - 3 : m_Month + 9);
  const unsigned doy = (153 * mp + 2) / 5 + static_cast<unsigned>(m_Day) - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

CDateTime CDateTime::FromOleDate(double oleDate)
{
  // Non-finite or out-of-range values read as day zero.
  if (!std::isfinite(oleDate) || std::fabs(oleDate) > 1e7)
    oleDate = 0;
  double whole = std::trunc(oleDate);
  // The size of the fraction is the time, even for negative dates: -1.25 gives day -1 at 06:00.
  auto seconds = static_cast<int>(std::llround(std::fabs(oleDate - whole) * SECONDS_PER_DAY));
  // Rounding can reach a full day: 0.9999999 gives 86400 seconds, which becomes 00:00:00 of day 1.
  if (seconds >= SECONDS_PER_DAY) {
    seconds -= SECONDS_PER_DAY;
    whole += 1;
  }
  return FromUnixDays(static_cast<std::int64_t>(whole) + OLE_DAY_ZERO_UNIX_DAYS, seconds);
}
