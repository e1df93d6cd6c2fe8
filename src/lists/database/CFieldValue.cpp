/*
 * Builds CFieldValue values through named constructors, each setting the type tag and the one
 * member that type uses. Number is the only parser. It trims blanks and keeps a plain decimal as
 * normalised digit text. It falls back to a floating-point reading for exponent forms and gives
 * null for anything else.
 */
#include "lists/database/CFieldValue.h"

#include <cmath>
#include <cstdlib>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view TrimBlanks(std::string_view text)
{
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
    text.remove_prefix(1);
  // Trailing NULs count as blanks, since fixed-width fields pad with them.
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\0'))
    text.remove_suffix(1);
  return text;
}

// "[+-]digits[.digits]" with at least one digit, as its shortest exact form:
// no plus sign, no leading zeros, no trailing zeros after the point.
bool NormaliseDecimal(std::string_view text, std::string& out)
{
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  const auto point = text.find('.');
  std::string_view whole = text.substr(0, point);
  std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  // A lone "+" or "." has no digits and is rejected.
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
  // Example: "-0012.500" becomes "-12.5", ".5" becomes "0.5" and "7." becomes "7".
  out = whole.empty() ? "0" : std::string(whole);
  if (!fraction.empty())
    out += "." + std::string(fraction);
  // Zero drops its sign: "-0.00" gives "0".
  if (negative && out != "0")
    out.insert(0, "-");
  return true;
}

}  // namespace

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
  // Held widened in m_Double, the same member DOUBLE uses.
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
  v.m_Integer = value ? 1 : 0;
  return v;
}

CFieldValue CFieldValue::Binary()
{
  CFieldValue v;
  // Carries only the type; no bytes are kept.
  v.m_Type = BINARY;
  return v;
}
