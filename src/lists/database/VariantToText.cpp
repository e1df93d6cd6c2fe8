#include "lists/database/VariantToText.h"

#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <string_view>

namespace {

// The shortest digits that read back as the same number, never in exponent form.
std::string PlainNumber(float value)
{
  char buffer[80];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  if (result.ec != std::errc())
    return {};
  std::string text(buffer, result.ptr);
  return text == "-0" ? "0" : text;
}

// A double to at most 15 significant digits, the precision a double holds for
// sure, never in exponent form: 0.1 + 0.2 is "0.3", as a database shows it, not the
// binary value's "0.30000000000000004".
std::string PlainNumber(double value)
{
  constexpr int DIGITS = 15;
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, DIGITS - 1);
  if (result.ec != std::errc())
    return {};
  const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  const auto e = text.find('e');
  if (e == std::string_view::npos)
    return std::string(text);  // "inf", "nan"
  const bool negative = text.front() == '-';
  // "d.dddde+XX": the digits without the point, and the power of ten of the first.
  std::string digits;
  for (const char c : text.substr(negative ? 1 : 0, e - (negative ? 1 : 0)))
    if (c != '.')
      digits += c;
  int exponent = 0;
  std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
  while (digits.size() > 1 && digits.back() == '0')
    digits.pop_back();
  if (digits == "0")
    return "0";
  std::string plain;
  if (exponent < 0) {
    plain = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  } else {
    const auto whole = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= whole)
      plain = digits + std::string(whole - digits.size(), '0');
    else
      plain = digits.substr(0, whole) + "." + digits.substr(whole);
  }
  return negative ? "-" + plain : plain;
}

// Currency keeps at least two decimals and drops the ten-thousandths that are zero.
std::string CurrencyText(std::int64_t tenThousandths)
{
  const bool negative = tenThousandths < 0;
  // Work in unsigned so that the most negative amount has a magnitude too.
  const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(tenThousandths)
                                           : static_cast<std::uint64_t>(tenThousandths);
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%s%" PRIu64 ".%04" PRIu64, negative ? "-" : "", magnitude / 10000,
                magnitude % 10000);
  std::string text(buffer);
  while (text.size() > 2 && text.back() == '0' && text[text.size() - 3] != '.')
    text.pop_back();
  return text;
}

std::string DateText(const CDateTime& d)
{
  char buffer[64];
  const bool hasTime = d.m_Hour != 0 || d.m_Minute != 0 || d.m_Second != 0;
  if (!d.m_bHasDate)
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", d.m_Hour, d.m_Minute, d.m_Second);
  else if (hasTime)
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", d.m_Year, d.m_Month, d.m_Day,
                  d.m_Hour, d.m_Minute, d.m_Second);
  else
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", d.m_Year, d.m_Month, d.m_Day);
  return buffer;
}

}  // namespace

std::string VariantToText(const CFieldValue& value)
{
  switch (value.Type()) {
  case CFieldValue::NULL_VALUE:
    return {};
  case CFieldValue::INTEGER:
    return std::to_string(value.IntegerValue());
  case CFieldValue::SINGLE:
    return PlainNumber(static_cast<float>(value.DoubleValue()));
  case CFieldValue::DOUBLE:
    return PlainNumber(value.DoubleValue());
  case CFieldValue::CURRENCY:
    return CurrencyText(value.IntegerValue());
  case CFieldValue::DECIMAL:
  case CFieldValue::TEXT:
    return value.TextValue();
  case CFieldValue::DATE:
    return DateText(value.DateValue());
  case CFieldValue::BOOLEAN:
    return value.IntegerValue() != 0 ? "TRUE" : "FALSE";
  case CFieldValue::BINARY:
    // Pictures and OLE objects have no text; the engine showed them by their type.
    return "Array of VT_UI1";
  }
  return {};
}
