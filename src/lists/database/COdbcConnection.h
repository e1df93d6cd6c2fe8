#pragma once

#include <string>
#include <vector>

#include <sql.h>

// An ODBC environment and connection, opened read-only. The database and its
// recordsets share it.
class COdbcConnection
{
public:
  // Connects with the attributes of a connect string (without "ODBC;") and without
  // prompting; throws CDaoException with the driver's message when it cannot, or
  // with the reason when the string may not be used (OdbcConnectRefusal).
  explicit COdbcConnection(const std::string& connect);
  ~COdbcConnection();
  COdbcConnection(const COdbcConnection&) = delete;
  COdbcConnection& operator=(const COdbcConnection&) = delete;

  SQLHDBC Handle() const { return m_Dbc; }
  // The complete connect string the driver reports for the connection.
  const std::string& CompletedConnect() const { return m_Completed; }
  // The driver's identifier quote ("\"", "`", ...); empty when it quotes none.
  const std::string& IdentifierQuote() const { return m_Quote; }

  // The data sources the user and the system define.
  static std::vector<std::string> DataSources();

  // The driver's first diagnostic message for a handle, as a failure to report.
  static std::string Diagnostic(SQLSMALLINT handleType, SQLHANDLE handle);

private:
  // True when the user or the system defines a data source of this name.
  static bool IsRegisteredDataSource(const std::string& name);
  // True when the driver manager has a driver registered under this name.
  static bool IsRegisteredDriver(const std::string& name);
  void Release();
  std::string InfoText(SQLUSMALLINT info) const;

  SQLHENV m_Env = SQL_NULL_HENV;
  SQLHDBC m_Dbc = SQL_NULL_HDBC;
  bool m_bConnected = false;
  std::string m_Completed;
  std::string m_Quote;
};
