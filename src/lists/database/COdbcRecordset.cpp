/*
 * Reads the rows of an ODBC result one at a time through COdbcStatement and keeps the values of
 * only the current row. The constructor runs the statement once and records each result column's
 * name and SQL type. SetAbsolutePosition fetches forward to the wanted row and reads every column
 * of it into m_Row; it runs the statement again when the row lies behind the cursor or the cursor
 * has gone past the end. GetFieldValue serves values only from m_Row, so it needs a successful
 * SetAbsolutePosition first. GetRecordCount counts by fetching, which clears m_Row and leaves the
 * cursor past the end.
 */
#include "lists/database/COdbcRecordset.h"

#include <sqlext.h>

#include "lists/ListLimits.h"
#include "lists/database/CDaoException.h"
#include "lists/database/Utf16.h"

namespace {

// Reads one fixed-size value straight into value. Returns false for an SQL null, leaving value as
// it was, and throws when the driver fails.
template <typename T>
bool GetFixed(SQLHSTMT stmt, SQLUSMALLINT column, SQLSMALLINT cType, T& value)
{
  SQLLEN indicator = 0;
  if (!SQL_SUCCEEDED(SQLGetData(stmt, column, cType, &value, sizeof value, &indicator)))
    throw CDaoException("A value of the record cannot be read.");
  return indicator != SQL_NULL_DATA;
}

}  // namespace

// m_Statement is built from m_Connection->Handle(), which works only because m_Connection is
// declared before m_Statement; the shared pointer keeps the connection alive as long as the
// statement handle.
COdbcRecordset::COdbcRecordset(std::shared_ptr<COdbcConnection> connection, std::string sql)
  : m_Connection(std::move(connection)), m_Statement(m_Connection->Handle()), m_Sql(std::move(sql))
{
  Run();
  SQLSMALLINT columns = 0;
  if (!SQL_SUCCEEDED(SQLNumResultCols(m_Statement.Handle(), &columns)))
    m_Statement.Fail();
  // A statement without result columns, such as an UPDATE, cannot serve as a recordset.
  if (columns <= 0)
    throw CDaoException("The statement gives no records.");
  for (SQLUSMALLINT i = 1; i <= static_cast<SQLUSMALLINT>(columns); ++i) {
    SQLWCHAR name[256] = {};
    SQLSMALLINT nameLength = 0;
    CColumn column;
    SQLULEN size = 0;
    SQLSMALLINT decimals = 0;
    SQLSMALLINT nullable = 0;
    if (!SQL_SUCCEEDED(SQLDescribeColW(m_Statement.Handle(), i, name, static_cast<SQLSMALLINT>(std::size(name)),
                                       &nameLength, &column.m_Type, &size, &decimals, &nullable)))
      m_Statement.Fail();
    // nameLength is the full length of the name and can exceed the buffer, so it is clamped to 255
    // units, and a negative length is read as 0. For example, a 300-character name gives
    // nameLength 300, and only its first 255 units are converted.
    column.m_Name = Utf16ToUtf8(std::u16string_view(
        reinterpret_cast<const char16_t*>(name),
        std::min<std::size_t>(static_cast<std::size_t>(std::max<SQLSMALLINT>(nameLength, 0)), std::size(name) - 1)));
    m_Columns.push_back(column);
  }
}

// The cursor must be closed before the same handle can execute again; afterwards the position is
// before the first row and no row is held.
void COdbcRecordset::Run()
{
  m_Statement.CloseCursor();
  m_Statement.Execute(m_Sql);
  m_Position = -1;
  m_bPastEnd = false;
  m_Row.clear();
}

std::string COdbcRecordset::GetFieldName(int index)
{
  if (index < 0 || index >= GetFieldCount())
    throw CDaoException::NoSuchField();
  return m_Columns[static_cast<std::size_t>(index)].m_Name;
}

long COdbcRecordset::GetRecordCount()
{
  // m_Count is -1 until the rows are first counted; after that the cached count is returned, and
  // counting stops at COUNTED_RECORDS.
  if (m_Count < 0) {
    // Counting reads past every row; the list never holds more than MAX_RECORDS.
    Run();
    long count = 0;
    while (count < COUNTED_RECORDS && m_Statement.Fetch())
      ++count;
    m_Count = count;
    // The fetches above moved the cursor beyond any row that could be read, so the next
    // SetAbsolutePosition has to run the statement again.
    m_bPastEnd = true;
  }
  return m_Count;
}

void COdbcRecordset::SetAbsolutePosition(long index)
{
  // Once the rows are counted, an index past the count is refused without fetching; before
  // counting, only a negative index is refused here.
  if (index < 0 || (m_Count >= 0 && index >= m_Count))
    throw CDaoException::NoCurrentRecord();
  // The driver cannot give the same row's values again, so a request for the row already held
  // returns at once.
  if (index == m_Position && !m_Row.empty())
    return;
  // The cursor only moves forward. For example, at row 5 a request for row 3 runs the statement
  // again and fetches 4 rows, from position -1 to 3.
  if (m_bPastEnd || index < m_Position)
    Run();
  m_Row.clear();
  while (m_Position < index) {
    if (!m_Statement.Fetch()) {
      m_bPastEnd = true;
      // m_Row stays empty, so GetFieldValue throws NoCurrentRecord until a later positioning
      // succeeds.
      throw CDaoException::NoCurrentRecord();
    }
    ++m_Position;
  }
  // The driver may give each value only once and in column order: read them all now.
  for (std::size_t i = 0; i < m_Columns.size(); ++i) {
    // A column that cannot be read is stored as an empty entry, so the other columns are still
    // kept; GetFieldValue throws only when that one is asked for.
    try {
      m_Row.emplace_back(ReadColumn(static_cast<SQLUSMALLINT>(i + 1), m_Columns[i].m_Type));
    } catch (const CDaoException&) {
      m_Row.emplace_back(std::nullopt);
    }
  }
}

CFieldValue COdbcRecordset::GetFieldValue(int index)
{
  if (m_Row.empty())
    throw CDaoException::NoCurrentRecord();
  if (index < 0 || index >= GetFieldCount())
    throw CDaoException::NoSuchField();
  const std::optional<CFieldValue>& value = m_Row[static_cast<std::size_t>(index)];
  if (!value)
    throw CDaoException("A value of the record cannot be read.");
  return *value;
}

// Chooses the C type the driver converts the column to. Every integer type is widened to 64 bits,
// and a type not listed is read as text.
CFieldValue COdbcRecordset::ReadColumn(SQLUSMALLINT column, SQLSMALLINT type)
{
  const SQLHSTMT stmt = m_Statement.Handle();
  switch (type) {
  case SQL_TINYINT:
  case SQL_SMALLINT:
  case SQL_INTEGER:
  case SQL_BIGINT: {
    SQLBIGINT value = 0;
    return GetFixed(stmt, column, SQL_C_SBIGINT, value) ? CFieldValue::Integer(value) : CFieldValue();
  }
  case SQL_BIT: {
    unsigned char value = 0;
    return GetFixed(stmt, column, SQL_C_BIT, value) ? CFieldValue::Boolean(value != 0) : CFieldValue();
  }
  case SQL_REAL: {
    SQLREAL value = 0;
    return GetFixed(stmt, column, SQL_C_FLOAT, value) ? CFieldValue::Single(value) : CFieldValue();
  }
  case SQL_FLOAT:
  case SQL_DOUBLE: {
    SQLDOUBLE value = 0;
    return GetFixed(stmt, column, SQL_C_DOUBLE, value) ? CFieldValue::Double(value) : CFieldValue();
  }
  case SQL_DECIMAL:
  case SQL_NUMERIC: {
    // Exact numbers keep every digit as the driver writes them.
    const std::optional<std::string> text = m_Statement.Text(column);
    return text ? CFieldValue::Number(*text) : CFieldValue();
  }
  case SQL_TYPE_DATE:
  case SQL_DATE: {
    SQL_DATE_STRUCT d{};
    if (!GetFixed(stmt, column, SQL_C_TYPE_DATE, d))
      return {};
    CDateTime t;
    t.m_Year = d.year;
    t.m_Month = d.month;
    t.m_Day = d.day;
    return CFieldValue::Date(t);
  }
  // A time value is kept as a CDateTime flagged as having no date.
  case SQL_TYPE_TIME:
  case SQL_TIME: {
    SQL_TIME_STRUCT d{};
    if (!GetFixed(stmt, column, SQL_C_TYPE_TIME, d))
      return {};
    CDateTime t;
    t.m_bHasDate = false;
    t.m_Hour = d.hour;
    t.m_Minute = d.minute;
    t.m_Second = d.second;
    return CFieldValue::Date(t);
  }
  case SQL_TYPE_TIMESTAMP:
  case SQL_TIMESTAMP: {
    SQL_TIMESTAMP_STRUCT d{};
    if (!GetFixed(stmt, column, SQL_C_TYPE_TIMESTAMP, d))
      return {};
    CDateTime t;
    t.m_Year = d.year;
    t.m_Month = d.month;
    t.m_Day = d.day;
    t.m_Hour = d.hour;
    t.m_Minute = d.minute;
    t.m_Second = d.second;
    return CFieldValue::Date(t);
  }
  // Binary columns are never read from the driver; only a binary marker is returned.
  case SQL_BINARY:
  case SQL_VARBINARY:
  case SQL_LONGVARBINARY:
    return CFieldValue::Binary();
  default: {
    const std::optional<std::string> text = m_Statement.Text(column);
    return text ? CFieldValue::Text(*text) : CFieldValue();
  }
  }
}
