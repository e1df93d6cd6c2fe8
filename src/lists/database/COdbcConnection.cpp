/*
 * Opens an ODBC connection without prompting, after the connect string passes OdbcConnectRefusal.
 * It asks for read-only access both before and after connecting, and it records the driver's
 * completed connect string and identifier quote. Release undoes whatever the constructor reached,
 * so each failing step calls it before throwing. The static helpers list data sources, check
 * driver registrations and turn the first diagnostic record into text. Strings pass between UTF-8
 * and the UTF-16 that the wide ODBC calls use.
 */
#include "lists/database/COdbcConnection.h"

#include <algorithm>
#include <iterator>
#include <odbcinst.h>
#include <strings.h>
#include <sqlext.h>
#include <vector>

#include "lists/database/CDaoException.h"
#include "lists/database/OdbcConnectString.h"
#include "lists/database/Utf16.h"

namespace {

constexpr SQLULEN LOGIN_TIMEOUT_SECONDS = 30;

// The cast relies on SQLWCHAR holding UTF-16 code units of the same size as char16_t.
const SQLWCHAR* Wide(const std::u16string& s)
{
  return reinterpret_cast<const SQLWCHAR*>(s.c_str());
}

std::string Narrow(const SQLWCHAR* s, std::size_t length)
{
  return Utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(s), length));
}

}  // namespace

std::string COdbcConnection::Diagnostic(SQLSMALLINT handleType, SQLHANDLE handle)
{
  // Five state characters and a terminator.
  SQLWCHAR state[6] = {};
  SQLWCHAR message[1024] = {};
  SQLINTEGER native = 0;
  SQLSMALLINT length = 0;
  const SQLRETURN rc = SQLGetDiagRecW(handleType, handle, 1, state, &native, message,
                                      static_cast<SQLSMALLINT>(std::size(message)), &length);
  // When there is no diagnostic record, or only an empty one, a generic message is still returned
  // to throw.
  if (!SQL_SUCCEEDED(rc) || length <= 0)
    return "ODBC--call failed.";
  // length counts the whole message, so it is clamped to the buffer less its terminator. A length
  // of 2000 reads 1023 characters.
  return Narrow(message, std::min<std::size_t>(static_cast<std::size_t>(length), std::size(message) - 1));
}

COdbcConnection::COdbcConnection(const std::string& connect)
{
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_Env)) ||
      !SQL_SUCCEEDED(SQLSetEnvAttr(m_Env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0)) ||
      !SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, m_Env, &m_Dbc))) {
    Release();
    throw CDaoException("The ODBC driver manager cannot be used.");
  }
  // The list is only ever read; a driver that honours it refuses every change.
  SQLSetConnectAttrW(m_Dbc, SQL_ATTR_ACCESS_MODE, reinterpret_cast<SQLPOINTER>(SQL_MODE_READ_ONLY), 0);
  // The timeout travels by value in the pointer argument, as ODBC integer attributes do. Neither
  // attribute's result is checked, so a driver that rejects them still connects.
  SQLSetConnectAttrW(m_Dbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(LOGIN_TIMEOUT_SECONDS), 0);

  // The check runs before SQLDriverConnectW, so a refused string never reaches a driver. The two
  // lookups tell it whether a named data source or driver is registered.
  const std::string refusal = OdbcConnectRefusal(connect, {IsRegisteredDataSource, IsRegisteredDriver});
  if (!refusal.empty()) {
    Release();
    throw CDaoException(refusal);
  }

  const std::u16string in = Utf8ToUtf16(connect);
  // Room for 4096 characters of completed connect string. A longer one is cut to the buffer by the
  // clamp below.
  std::vector<SQLWCHAR> out(4096);
  SQLSMALLINT outLength = 0;
  const SQLRETURN rc = SQLDriverConnectW(m_Dbc, nullptr, const_cast<SQLWCHAR*>(Wide(in)), SQL_NTS, out.data(),
                                         static_cast<SQLSMALLINT>(out.size()), &outLength, SQL_DRIVER_NOPROMPT);
  if (!SQL_SUCCEEDED(rc)) {
    const std::string message = Diagnostic(SQL_HANDLE_DBC, m_Dbc);
    Release();
    throw CDaoException(message);
  }
  m_bConnected = true;
  // Some drivers take the access mode only once connected.
  SQLSetConnectAttrW(m_Dbc, SQL_ATTR_ACCESS_MODE, reinterpret_cast<SQLPOINTER>(SQL_MODE_READ_ONLY), 0);
  // When the driver reports no completed string, the given one is kept.
  m_Completed = outLength > 0 ? Narrow(out.data(), std::min<std::size_t>(static_cast<std::size_t>(outLength),
                                                                          out.size() - 1))
                              : connect;
  m_Quote = InfoText(SQL_IDENTIFIER_QUOTE_CHAR);
  // ODBC reports a single space when the driver quotes no identifiers, and that space becomes an
  // empty string here.
  if (m_Quote == " ")
    m_Quote.clear();
}

COdbcConnection::~COdbcConnection()
{
  Release();
}

void COdbcConnection::Release()
{
  // The disconnect comes before the connection handle is freed. Each handle is reset after it is
  // freed, so a second Release does nothing.
  if (m_bConnected)
    SQLDisconnect(m_Dbc);
  m_bConnected = false;
  if (m_Dbc != SQL_NULL_HDBC)
    SQLFreeHandle(SQL_HANDLE_DBC, m_Dbc);
  m_Dbc = SQL_NULL_HDBC;
  if (m_Env != SQL_NULL_HENV)
    SQLFreeHandle(SQL_HANDLE_ENV, m_Env);
  m_Env = SQL_NULL_HENV;
}

std::string COdbcConnection::InfoText(SQLUSMALLINT info) const
{
  SQLWCHAR value[64] = {};
  SQLSMALLINT length = 0;
  // SQLGetInfoW takes the buffer size and reports the length in bytes, hence the division by
  // sizeof(SQLWCHAR) below. A one-character quote reports 2.
  if (!SQL_SUCCEEDED(SQLGetInfoW(m_Dbc, info, value, sizeof value, &length)) || length <= 0)
    return {};
  return Narrow(value, std::min<std::size_t>(static_cast<std::size_t>(length) / sizeof(SQLWCHAR),
                                             std::size(value) - 1));
}

bool COdbcConnection::IsRegisteredDriver(const std::string& name)
{
  // Looked up as the driver manager looks a driver name up before it takes the name
  // for a library file.
  for (const char* entry : {"Driver64", "Driver"}) {
    char library[1024] = {};
    // With an empty default, an absent key leaves library[0] zero.
    SQLGetPrivateProfileString(name.c_str(), entry, "", library, sizeof library, "ODBCINST.INI");
    if (library[0] != '\0')
      return true;
  }
  return false;
}

bool COdbcConnection::IsRegisteredDataSource(const std::string& name)
{
  const std::vector<std::string> names = DataSources();
  // Names are compared without regard to case. An empty name never counts as registered.
  return !name.empty() && std::any_of(names.begin(), names.end(), [&](const std::string& registered) {
           return strcasecmp(registered.c_str(), name.c_str()) == 0;
         });
}

std::vector<std::string> COdbcConnection::DataSources()
{
  std::vector<std::string> names;
  SQLHENV env = SQL_NULL_HENV;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)))
    return names;
  SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  SQLWCHAR name[SQL_MAX_DSN_LENGTH + 1];
  SQLWCHAR description[256];
  SQLSMALLINT nameLength = 0;
  SQLSMALLINT descriptionLength = 0;
  SQLUSMALLINT direction = SQL_FETCH_FIRST;
  // The loop ends at the first call that does not succeed, which includes SQL_NO_DATA after the
  // last source.
  while (SQL_SUCCEEDED(SQLDataSourcesW(env, direction, name, static_cast<SQLSMALLINT>(std::size(name)), &nameLength,
                                       description, static_cast<SQLSMALLINT>(std::size(description)),
                                       &descriptionLength))) {
    names.push_back(Narrow(name, std::min<std::size_t>(static_cast<std::size_t>(nameLength), std::size(name) - 1)));
    direction = SQL_FETCH_NEXT;
  }
  SQLFreeHandle(SQL_HANDLE_ENV, env);
  return names;
}
