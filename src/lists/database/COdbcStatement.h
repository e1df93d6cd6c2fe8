#pragma once

#include <optional>
#include <string>

#include <sql.h>

// One ODBC statement handle of a connection. Failures throw CDaoException with the
// driver's message.
class COdbcStatement
{
public:
  explicit COdbcStatement(SQLHDBC connection);
  ~COdbcStatement();
  COdbcStatement(const COdbcStatement&) = delete;
  COdbcStatement& operator=(const COdbcStatement&) = delete;

  SQLHSTMT Handle() const { return m_Stmt; }
  void Execute(const std::string& sql);
  // The tables and views of the data source (columns as SQLTables gives them).
  void Tables();
  // Moves to the next row; false after the last.
  bool Fetch();
  // Ends the current result so that the statement can be run again.
  void CloseCursor();
  // A column of the current row as text; nothing for a null value.
  std::optional<std::string> Text(SQLUSMALLINT column);

  [[noreturn]] void Fail() const;

private:
  SQLHSTMT m_Stmt = SQL_NULL_HSTMT;
};
