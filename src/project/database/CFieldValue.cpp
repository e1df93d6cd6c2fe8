/*
 * Builds CFieldValue objects by type and converts between day counts, OLE dates and calendar
 * dates. Each factory sets the type and the one member that type uses. Number first tries an exact
 * decimal, then an exponent form, and otherwise gives a null value.
 */
#include "project/database/CFieldValue.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr std::int64_t OLE_DAY_ZERO_UNIX_DAYS = -25569;  // 1899-12-30
constexpr int SECONDS_PER_DAY = 86400;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Trailing NUL bytes are dropped along with blanks and tabs.
std::string_view TrimBlanks(std::string_view text)
{
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
    text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\0'))
    text.remove_suffix(1);
  return text;
}

// "[+-]digits[.digits]" with at least one digit, as its shortest exact form:
// no plus sign, no leading zeros, no trailing zeros after the point.
bool NormaliseDecimal(std::string_view text, std::string& out)
{
  // For example, "-007.50" gives "-7.5", ".5" gives "0.5", "5." gives "5" and "-0.0" gives "0",
  // while "+", "." and "1,5" are refused.
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  const auto point = text.find('.');
  std::string_view whole = text.substr(0, point);
  std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  if (whole.empty() && fraction.empty())
    return false;
  for (char c : whole)
    if (!IsDigit(c))
      return false;
  for (char c : fraction)
    if (!IsDigit(c))
      return false;
  while (whole.size() > 1 && whole.front() == '0')
    whole.remove_prefix(1);
  while (!fraction.empty() && fraction.back() == '0')
    fraction.remove_suffix(1);
  out = whole.empty() ? "0" : std::string(whole);
  if (!fraction.empty())
    out += "." + std::string(fraction);
  if (negative && out != "0")
    out.insert(0, "-");
  return true;
}

}  // namespace

CDateTime CDateTime::FromUnixDays(std::int64_t days, int secondsOfDay)
{
  // Civil date from a day count (proleptic Gregorian calendar).
  const std::int64_t z = days + 719468;
  // An era is 400 Gregorian years, which is 146097 days. Years inside it are counted from 1 March
  // so that the leap day comes last, which is why January and February add one to the year. Day 0
  // traces to z 719468, era 4, doe 135080, yoe 369, doy 306 and mp 10, giving 1970-01-01.
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned day = doy - (153 * mp + 2) / 5 + 1;
  const unsigned month = mp < 10 ? mp + 3 : mp - 9;
  CDateTime result;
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
  // The inverse of FromUnixDays, with the same March-based years: 1970-01-01 gives yoe 369, doy
  // 306 and doe 135080, and so day 0. The time of day and m_bHasDate play no part.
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
  // A non-finite date, or one beyond ten million days, is read as 0, which is 1899-12-30 at
  // midnight.
  if (!std::isfinite(oleDate) || std::fabs(oleDate) > 1e7)
    oleDate = 0;
  double whole = std::trunc(oleDate);
  // The fraction's size is taken whatever its sign, so -1.25 gives 1899-12-29 06:00. A fraction
  // that rounds to a full day moves to midnight of the next day: 0.9999999 gives 1899-12-31
  // 00:00:00.
  auto seconds = static_cast<int>(std::llround(std::fabs(oleDate - whole) * SECONDS_PER_DAY));
  if (seconds >= SECONDS_PER_DAY) {
    seconds -= SECONDS_PER_DAY;
    whole += 1;
  }
  return FromUnixDays(static_cast<std::int64_t>(whole) + OLE_DAY_ZERO_UNIX_DAYS, seconds);
}

CFieldValue CFieldValue::Integer(std::int64_t value)
{
  CFieldValue v;
  v.m_Type = INTEGER;
  v.m_Integer = value;
  return v;
}

CFieldValue CFieldValue::Single(float value)
{
  CFieldValue v;
  v.m_Type = SINGLE;
  // The float is widened and kept in m_Double, as a double is.
  v.m_Double = value;
  return v;
}

CFieldValue CFieldValue::Double(double value)
{
  CFieldValue v;
  v.m_Type = DOUBLE;
  v.m_Double = value;
  return v;
}

CFieldValue CFieldValue::Currency(std::int64_t tenThousandths)
{
  CFieldValue v;
  v.m_Type = CURRENCY;
  v.m_Integer = tenThousandths;
  return v;
}

CFieldValue CFieldValue::Number(std::string_view text)
{
  text = TrimBlanks(text);
  CFieldValue v;
  if (NormaliseDecimal(text, v.m_Text)) {
    v.m_Type = DECIMAL;
    return v;
  }
  // An exponent form ("1.5E+03") is taken as a floating-point number.
  if (text.find_first_of("eE") != std::string_view::npos && text.size() < 64) {
    const std::string copy(text);
    char* end = nullptr;
    const double d = std::strtod(copy.c_str(), &end);
    if (end == copy.c_str() + copy.size() && std::isfinite(d))
      return Double(d);
  }
  return {};
}

CFieldValue CFieldValue::Date(const CDateTime& value)
{
  CFieldValue v;
  v.m_Type = DATE;
  v.m_Date = value;
  return v;
}

CFieldValue CFieldValue::Text(std::string utf8)
{
  CFieldValue v;
  v.m_Type = TEXT;
  v.m_Text = std::move(utf8);
  return v;
}

CFieldValue CFieldValue::Boolean(bool value)
{
  CFieldValue v;
  v.m_Type = BOOLEAN;
  // Kept as 1 or 0 in m_Integer.
  v.m_Integer = value ? 1 : 0;
  return v;
}

CFieldValue CFieldValue::Binary()
{
  CFieldValue v;
  v.m_Type = BINARY;
  return v;
}
