#include "lists/database/TableStatement.h"

#include <cctype>
#include <strings.h>
#include <string_view>

namespace {

bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

void SkipBlanks(std::string_view& s)
{
  while (!s.empty() && IsBlank(s.front()))
    s.remove_prefix(1);
}

// Takes a keyword (any case) followed by a blank or the given character.
bool TakeKeyword(std::string_view& s, std::string_view keyword)
{
  SkipBlanks(s);
  if (s.size() < keyword.size())
    return false;
  for (std::size_t i = 0; i < keyword.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != keyword[i])
      return false;
  s.remove_prefix(keyword.size());
  return true;
}

}  // namespace

std::string MakeTableStatement(const std::string& tableName)
{
  return "Select * From [" + tableName + "]";
}

std::optional<std::string> ParseTableStatement(const std::string& statement)
{
  std::string_view s = statement;
  if (!TakeKeyword(s, "select") || s.empty() || !IsBlank(s.front()))
    return std::nullopt;
  SkipBlanks(s);
  if (s.empty() || s.front() != '*')
    return std::nullopt;
  s.remove_prefix(1);
  if (!TakeKeyword(s, "from"))
    return std::nullopt;
  SkipBlanks(s);
  while (!s.empty() && (IsBlank(s.back()) || s.back() == ';'))
    s.remove_suffix(1);
  // The name runs to the last ']', so a name holding ']' (a file name may) is whole.
  if (s.size() < 3 || s.front() != '[' || s.back() != ']')
    return std::nullopt;
  return std::string(s.substr(1, s.size() - 2));
}

bool IsStatementForTable(const std::string& statement, const std::string& tableName)
{
  // A list without a table yet has the statement around an empty name.
  if (tableName.empty())
    return strcasecmp(statement.c_str(), MakeTableStatement(tableName).c_str()) == 0;
  const std::optional<std::string> name = ParseTableStatement(statement);
  return name && strcasecmp(name->c_str(), tableName.c_str()) == 0;
}
