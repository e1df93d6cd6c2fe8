#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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

// One field value of a database list, as the list's engine delivers it. Every
// reader maps its format's types onto these, so that the text of a value does not
// depend on where it came from.
class CFieldValue
{
public:
  enum EType
  {
    NULL_VALUE,  // no value
    INTEGER,     // any whole number up to 64 bits
    SINGLE,      // single-precision floating point
    DOUBLE,      // double-precision floating point
    CURRENCY,    // fixed point, in ten-thousandths
    DECIMAL,     // exact decimal number held as its digits
    DATE,
    TEXT,        // UTF-8
    BOOLEAN,
    BINARY,      // bytes (pictures, OLE objects)
  };

  CFieldValue() = default;

  static CFieldValue Integer(std::int64_t value);
  static CFieldValue Single(float value);
  static CFieldValue Double(double value);
  static CFieldValue Currency(std::int64_t tenThousandths);
  // A number written in decimal ("-12.50", " +3", ".5", "1.5E+03"); a text that is
  // no number (blanks, overflow stars) gives a null value.
  static CFieldValue Number(std::string_view text);
  static CFieldValue Date(const CDateTime& value);
  static CFieldValue Text(std::string utf8);
  static CFieldValue Boolean(bool value);
  static CFieldValue Binary();

  EType Type() const { return m_Type; }
  bool IsNull() const { return m_Type == NULL_VALUE; }
  std::int64_t IntegerValue() const { return m_Integer; }
  double DoubleValue() const { return m_Double; }
  const std::string& TextValue() const { return m_Text; }
  const CDateTime& DateValue() const { return m_Date; }

  bool operator==(const CFieldValue&) const = default;

private:
  EType m_Type = NULL_VALUE;
  std::int64_t m_Integer = 0;  // INTEGER, CURRENCY, BOOLEAN
  double m_Double = 0;         // SINGLE, DOUBLE
  std::string m_Text;          // TEXT, DECIMAL (normalised digits)
  CDateTime m_Date;
};
