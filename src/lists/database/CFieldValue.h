#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "lists/database/CDateTime.h"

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
