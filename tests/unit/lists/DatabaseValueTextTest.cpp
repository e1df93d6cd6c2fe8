/*
 * Checks how database field values become text. Each parameterised case pairs a value of one kind
 * with the text VariantToText gives for it. Further tests check how OLE date numbers map to
 * calendar dates, how an Access date/time without a day reads as the time alone, and that Unix day
 * counts round-trip.
 */
#include <gtest/gtest.h>

#include <limits>

#include "lists/database/AccessDate.h"
#include "lists/database/VariantToText.h"

namespace {

// Builds a date and time from its parts; the time parts default to midnight.
CDateTime Date(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
  CDateTime t;
  t.m_Year = y;
  t.m_Month = mo;
  t.m_Day = d;
  t.m_Hour = h;
  t.m_Minute = mi;
  t.m_Second = s;
  return t;
}

struct CTextCase
{
  const char* m_What;
  CFieldValue m_Value;
  const char* m_Text;
};

// Makes gtest name a failing case by its description instead of dumping the struct's bytes.
void PrintTo(const CTextCase& c, std::ostream* os) { *os << c.m_What; }

class DatabaseValueText : public ::testing::TestWithParam<CTextCase>
{
};

TEST_P(DatabaseValueText, GivesTheTextAPersonWrites)
{
  EXPECT_EQ(VariantToText(GetParam().m_Value), GetParam().m_Text) << GetParam().m_What;
}

// 1899-12-30 is OLE day zero; with m_bHasDate false, only the time is expected, as 06:30:00 in the
// cases below.
CDateTime TimeOnly(int h, int mi, int s)
{
  CDateTime t = Date(1899, 12, 30, h, mi, s);
  t.m_bHasDate = false;
  return t;
}

// Worked examples: doubles keep 15 significant digits, so 0.1 + 0.2 reads 0.3 and
// 123456789012345678 reads 123456789012346000. Currency counts ten-thousandths, so 12505000 is
// 1250.5000, shown as 1250.50, while 31416 keeps all four places as 3.1416. Decimals drop blanks,
// sign and needless zeros, so " +0012.500 " reads 12.5.
INSTANTIATE_TEST_SUITE_P(
    Values, DatabaseValueText,
    ::testing::Values(
        CTextCase{"null", CFieldValue(), ""},
        CTextCase{"negative integer", CFieldValue::Integer(-32768), "-32768"},
        CTextCase{"byte", CFieldValue::Integer(10), "10"},
        CTextCase{"64-bit", CFieldValue::Integer(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808"},
        CTextCase{"double with decimals", CFieldValue::Double(3.75), "3.75"},
        CTextCase{"sum that is not exact", CFieldValue::Double(0.1 + 0.2), "0.3"},
        CTextCase{"at most 15 digits", CFieldValue::Double(0.2000099999999918), "0.200009999999992"},
        CTextCase{"a third", CFieldValue::Double(-1.0 / 3), "-0.333333333333333"},
        CTextCase{"large, rounded to 15 digits", CFieldValue::Double(123456789012345678.0), "123456789012346000"},
        CTextCase{"tiny", CFieldValue::Double(1.5e-20), "0.000000000000000000015"},
        CTextCase{"rounding carries", CFieldValue::Double(9.9999999999999999e5), "1000000"},
        CTextCase{"double, no exponent", CFieldValue::Double(1e20), "100000000000000000000"},
        CTextCase{"small double", CFieldValue::Double(0.000125), "0.000125"},
        CTextCase{"negative zero", CFieldValue::Double(-0.0), "0"},
        CTextCase{"single keeps its own digits", CFieldValue::Single(0.1f), "0.1"},
        CTextCase{"currency", CFieldValue::Currency(12505000), "1250.50"},
        CTextCase{"currency with cents", CFieldValue::Currency(-752500), "-75.25"},
        CTextCase{"currency to the ten-thousandth", CFieldValue::Currency(31416), "3.1416"},
        CTextCase{"smallest currency", CFieldValue::Currency(std::numeric_limits<std::int64_t>::min()),
                  "-922337203685477.5808"},
        CTextCase{"decimal", CFieldValue::Number(" +0012.500 "), "12.5"},
        CTextCase{"decimal fraction", CFieldValue::Number("-.5"), "-0.5"},
        CTextCase{"decimal beyond a double", CFieldValue::Number("12345678901234567890.123"),
                  "12345678901234567890.123"},
        CTextCase{"decimal zero", CFieldValue::Number("-0.00"), "0"},
        CTextCase{"exponent form", CFieldValue::Number("1.5E+03"), "1500"},
        CTextCase{"not a number", CFieldValue::Number("****"), ""},
        CTextCase{"date", CFieldValue::Date(Date(2001, 3, 14)), "2001-03-14"},
        CTextCase{"date and time", CFieldValue::Date(Date(1999, 12, 31, 23, 5, 9)), "1999-12-31 23:05:09"},
        CTextCase{"time of day", CFieldValue::Date(TimeOnly(6, 30, 0)), "06:30:00"},
        CTextCase{"true", CFieldValue::Boolean(true), "TRUE"},
        CTextCase{"false", CFieldValue::Boolean(false), "FALSE"},
        CTextCase{"text unchanged", CFieldValue::Text(" Zoë\r\nline "), " Zoë\r\nline "},
        CTextCase{"binary", CFieldValue::Binary(), "Array of VT_UI1"}));

TEST(DatabaseOleDate, CountsDaysFrom1899AndTheTimeForwardFromMidnight)
{
  // 36964 days after day zero is 2001-03-14, and the .75 fraction adds 18 hours.
  EXPECT_EQ(CDateTime::FromOleDate(0), Date(1899, 12, 30));
  EXPECT_EQ(CDateTime::FromOleDate(36964), Date(2001, 3, 14));
  EXPECT_EQ(CDateTime::FromOleDate(36964.75), Date(2001, 3, 14, 18));
  // Before day zero the fraction still counts forward: -1.25 is 1899-12-29 06:00.
  EXPECT_EQ(CDateTime::FromOleDate(-1.25), Date(1899, 12, 29, 6));
  // A time a hair before midnight is midnight of the next day, not 23:59:60.
  EXPECT_EQ(CDateTime::FromOleDate(1.9999999999), Date(1900, 1, 1));
  // 2958465 is the last day tested and maps to 9999-12-31.
  EXPECT_EQ(CDateTime::FromOleDate(2958465), Date(9999, 12, 31));
}

// An Access date/time value as the database holds it: an OLE date, whose day zero
// (1899-12-30) stands for "no date", as in a time-of-day field.
TEST(DatabaseAccessDate, AValueWithoutADayIsTheTimeAlone)
{
  // Day zero gives the time alone on either side of zero: -0.75 is day zero plus 18 hours, so
  // 18:00:00. A time of midnight with a day gives the date alone, as 1.0 does, and 0.99999999999
  // rounds up to that same midnight.
  const struct
  {
    double m_OleDate;
    const char* m_Text;
  } cases[] = {{14.5 / 24, "14:30:00"},         {0.0, "00:00:00"},
               {-0.75, "18:00:00"},             {36964.75, "2001-03-14 18:00:00"},
               {1.0, "1899-12-31"},             {-1.25, "1899-12-29 06:00:00"},
               {0.99999999999, "1899-12-31"}};
  for (const auto& c : cases)
    EXPECT_EQ(VariantToText(CFieldValue::Date(AccessDateTime(c.m_OleDate))), c.m_Text) << c.m_OleDate;
}

TEST(DatabaseOleDate, DayCountsRoundTrip)
{
  // 2932896 is 2958465 less 25569, the same gap that puts OLE day 0 at Unix day -25569, so the
  // list covers both ends of the OLE range tested above.
  for (std::int64_t days : {-719468LL, -25569LL, 0LL, 11029LL, 2932896LL})
    EXPECT_EQ(CDateTime::FromUnixDays(days).UnixDays(), days);
}

}  // namespace
