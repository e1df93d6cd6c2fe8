#pragma once

#include <optional>
#include <string>

// The statement a project stores for a table: "Select * From [" + name + "]".
std::string MakeTableStatement(const std::string& tableName);

// The table a statement of that form names (any case, blanks and a final ';'
// allowed); nothing when the statement has another form.
std::optional<std::string> ParseTableStatement(const std::string& statement);

// True when the statement is the one stored for that table (letter case aside).
bool IsStatementForTable(const std::string& statement, const std::string& tableName);
