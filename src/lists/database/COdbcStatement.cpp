/*
 * Wraps one ODBC statement handle: it is allocated from a connection handle and freed in the
 * destructor, and every failed call becomes a CDaoException with the driver's diagnostic. Execute
 * or Tables starts a result, Fetch steps through its rows, and Text reads a column of the current
 * row. CloseCursor must come between two runs on the same handle.
 */
#include "lists/database/COdbcStatement.h"

#include <sqlext.h>

#include "lists/database/CDaoException.h"
#include "lists/database/COdbcConnection.h"
#include "lists/database/Utf16.h"

namespace {

// No list value needs more; a longer text is cut.
constexpr std::size_t MAX_TEXT_UNITS = 1u << 20;

}  // namespace

COdbcStatement::COdbcStatement(SQLHDBC connection)
{
  // No statement handle exists yet, so the diagnostic is taken from the connection handle.
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, connection, &m_Stmt)))
    throw CDaoException(COdbcConnection::Diagnostic(SQL_HANDLE_DBC, connection));
}

COdbcStatement::~COdbcStatement()
{
  SQLFreeHandle(SQL_HANDLE_STMT, m_Stmt);
}

void COdbcStatement::Fail() const
{
  throw CDaoException(COdbcConnection::Diagnostic(SQL_HANDLE_STMT, m_Stmt));
}

void COdbcStatement::Execute(const std::string& sql)
{
  std::u16string wide = Utf8ToUtf16(sql);
  const SQLRETURN rc = SQLExecDirectW(m_Stmt, reinterpret_cast<SQLWCHAR*>(wide.data()), SQL_NTS);
  // SQL_NO_DATA, for example an update that matches no rows, is not treated as a failure.
  if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA)
    Fail();
}

void COdbcStatement::Tables()
{
  std::u16string types = u"TABLE,VIEW";
  if (!SQL_SUCCEEDED(SQLTablesW(m_Stmt, nullptr, 0, nullptr, 0, nullptr, 0,
                                reinterpret_cast<SQLWCHAR*>(types.data()), SQL_NTS)))
    Fail();
}

bool COdbcStatement::Fetch()
{
  const SQLRETURN rc = SQLFetch(m_Stmt);
  if (rc == SQL_NO_DATA)
    return false;
  if (!SQL_SUCCEEDED(rc))
    Fail();
  return true;
}

void COdbcStatement::CloseCursor()
{
  SQLFreeStmt(m_Stmt, SQL_CLOSE);
}

// Reads the value in parts of up to 2047 units until the driver returns SQL_SUCCESS, or until
// MAX_TEXT_UNITS are held. For example, 5000 characters come as 2047, 2047 and 906 units.
std::optional<std::string> COdbcStatement::Text(SQLUSMALLINT column)
{
  std::u16string text;
  SQLWCHAR buffer[2048];
  for (;;) {
    SQLLEN indicator = 0;
    const SQLRETURN rc = SQLGetData(m_Stmt, column, SQL_C_WCHAR, buffer, sizeof buffer, &indicator);
    // No data is left to read for this column.
    if (rc == SQL_NO_DATA)
      break;
    if (!SQL_SUCCEEDED(rc))
      Fail();
    if (indicator == SQL_NULL_DATA)
      return std::nullopt;
    // A part that did not fit fills the buffer but for its terminating zero.
    const std::size_t units = indicator == SQL_NO_TOTAL || indicator >= static_cast<SQLLEN>(sizeof buffer)
                                  ? std::size(buffer) - 1
                                  : static_cast<std::size_t>(indicator) / sizeof(SQLWCHAR);
    text.append(reinterpret_cast<const char16_t*>(buffer), units);
    if (rc == SQL_SUCCESS || text.size() >= MAX_TEXT_UNITS)
      break;
  }
  return Utf16ToUtf8(text);
}
