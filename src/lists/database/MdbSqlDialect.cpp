/*
 * Rewrites a saved Access query into the form the mdbtools SQL reader takes. Tokens splits the
 * statement, then IsAction and FromTable turn away statements that change data or read anything
 * but one table. ToMdbSql then rebuilds the text from the tokens: it drops brackets, table
 * prefixes and parentheses and puts strings in single quotes. It refuses whenever dropping the
 * parentheses could change what the conditions mean. Every refusal is a CDaoException that carries
 * the reason.
 */
#include "lists/database/MdbSqlDialect.h"

#include <cctype>
#include <strings.h>
#include <vector>

#include "lists/database/CDaoException.h"

namespace {

// WORD is an unbracketed identifier or keyword and NAME is a bracketed name; only WORD tokens can
// match a keyword in Is.
enum class ETokenKind { WORD, NAME, STRING, NUMBER, SYMBOL };

struct CToken
{
  ETokenKind m_Kind;
  std::string m_Text;  // a name without brackets, a string without quotes
};

[[noreturn]] void CannotRun(const std::string& reason)
{
  throw CDaoException("The query cannot be run on this system: " + reason + ".");
}

// Keywords match without regard to case, and only as WORD tokens, so a bracketed [From] is never
// taken for FROM.
bool Is(const CToken& token, const char* word)
{
  return token.m_Kind == ETokenKind::WORD && strcasecmp(token.m_Text.c_str(), word) == 0;
}

// A name the reader can take without brackets: letters, digits and underscores only, not starting
// with a digit, so "Last Name" or "2nd" fails.
bool IsPlainName(const std::string& name)
{
  if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0])) != 0)
    return false;
  for (char c : name)
    if (std::isalnum(static_cast<unsigned char>(c)) == 0 && c != '_')
      return false;
  return true;
}

// A quoted text, its closing quote doubled inside.
std::string Quoted(const std::string& sql, std::size_t& i)
{
  // i points at the opening quote and is left just past the closing one; for example 'it''s' gives
  // it's.
  const char quote = sql[i++];
  std::string text;
  while (i < sql.size()) {
    if (sql[i] == quote) {
      if (i + 1 < sql.size() && sql[i + 1] == quote) {
        text += quote;
        i += 2;
        continue;
      }
      ++i;
      return text;
    }
    text += sql[i++];
  }
  // Reached only when the statement ends before the closing quote.
  CannotRun("a quoted text is not closed");
}

std::vector<CToken> Tokens(const std::string& sql)
{
  std::vector<CToken> tokens;
  std::size_t i = 0;
  while (i < sql.size()) {
    const char c = sql[i];
    if (std::isspace(static_cast<unsigned char>(c)) != 0) {
      ++i;
    } else if (c == '[') {
      // A "]" cannot be doubled inside a bracketed name: the first one ends the name.
      const std::size_t end = sql.find(']', i);
      if (end == std::string::npos)
        CannotRun("a name in brackets is not closed");
      tokens.push_back({ETokenKind::NAME, sql.substr(i + 1, end - i - 1)});
      i = end + 1;
    } else if (c == '"' || c == '\'') {
      tokens.push_back({ETokenKind::STRING, Quoted(sql, i)});
    } else if (std::isdigit(static_cast<unsigned char>(c)) != 0) {
      std::size_t end = i;
      // Digits and dots form one token, so 1.5 stays a single NUMBER.
      while (end < sql.size() && (std::isdigit(static_cast<unsigned char>(sql[end])) != 0 || sql[end] == '.'))
        ++end;
      tokens.push_back({ETokenKind::NUMBER, sql.substr(i, end - i)});
      i = end;
    } else if (std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_') {
      std::size_t end = i;
      while (end < sql.size() && (std::isalnum(static_cast<unsigned char>(sql[end])) != 0 || sql[end] == '_'))
        ++end;
      tokens.push_back({ETokenKind::WORD, sql.substr(i, end - i)});
      i = end;
    } else {
      std::string symbol(1, c);
      // Only <=, >= and <> are joined into two-character symbols; "=", "," and any other character
      // stand alone.
      if ((c == '<' || c == '>') && i + 1 < sql.size() && (sql[i + 1] == '=' || sql[i + 1] == '>'))
        symbol += sql[i + 1];
      tokens.push_back({ETokenKind::SYMBOL, symbol});
      i += symbol.size();
    }
  }
  // Trailing semicolons are dropped, so ";" neither reaches the rewritten text nor counts as a
  // token after the table in FromTable.
  while (!tokens.empty() && tokens.back().m_Kind == ETokenKind::SYMBOL && tokens.back().m_Text == ";")
    tokens.pop_back();
  return tokens;
}

// The one table after FROM; nothing may follow it but a WHERE clause.
std::string FromTable(const std::vector<CToken>& tokens, std::size_t& fromIndex)
{
  // fromIndex stops at the first FROM, or at tokens.size() when there is none, which the next
  // check refuses.
  for (fromIndex = 0; fromIndex < tokens.size() && !Is(tokens[fromIndex], "FROM"); ++fromIndex) {
  }
  if (fromIndex + 1 >= tokens.size())
    CannotRun("it names no table");
  // A join starts with a parenthesis; more tables, a join or a clause follow the first.
  if (tokens[fromIndex + 1].m_Kind == ETokenKind::SYMBOL ||
      (fromIndex + 2 < tokens.size() && !Is(tokens[fromIndex + 2], "WHERE")))
    CannotRun("the Access reader runs only a SELECT of the columns of one table, with simple conditions");
  // SELECT * FROM Contacts WHERE x = 1 gives Contacts; FROM Contacts ORDER BY x is refused because
  // ORDER follows the table.
  return tokens[fromIndex + 1].m_Text;
}

// A statement that changes the database: it gives no records to read, and the
// Access reader, which opens the file read-only, never runs it.
bool IsAction(const std::vector<CToken>& tokens)
{
  std::size_t first = 0;
  // The statement proper begins after the first ";", so "PARAMETERS p Text; DELETE FROM t" still
  // counts as an action.
  if (!tokens.empty() && Is(tokens[0], "PARAMETERS")) {
    while (first < tokens.size() && !(tokens[first].m_Kind == ETokenKind::SYMBOL && tokens[first].m_Text == ";"))
      ++first;
    ++first;
  }
  // Nothing after the parameter list means no action.
  if (first >= tokens.size())
    return false;
  for (const char* word : {"INSERT", "UPDATE", "DELETE", "CREATE", "ALTER", "DROP"})
    if (Is(tokens[first], word))
      return true;
  // SELECT ... INTO makes a table.
  for (std::size_t i = first; i < tokens.size() && !Is(tokens[i], "FROM"); ++i)
    if (Is(tokens[i], "INTO"))
      return true;
  return false;
}

}  // namespace

std::string ToMdbSql(const std::string& accessSql)
{
  const std::vector<CToken> tokens = Tokens(accessSql);
  // The action check comes before the PARAMETERS check, so a parameterised action query gets the
  // action message.
  if (IsAction(tokens))
    throw CDaoException("The query returns no records: it is an action query, which changes the database.");
  if (!tokens.empty() && Is(tokens[0], "PARAMETERS"))
    CannotRun("it asks for parameter values");
  if (tokens.empty() || !Is(tokens[0], "SELECT"))
    CannotRun("it is not a SELECT statement");
  std::size_t fromIndex = 0;
  const std::string table = FromTable(tokens, fromIndex);
  if (!IsPlainName(table))
    CannotRun("the Access reader cannot use the table name \"" + table + "\"");

  // Records what the dropped parentheses grouped, so the check after the loop can tell whether the
  // meaning survives.
  bool parentheses = false;
  bool hasAnd = false;
  bool hasOr = false;
  bool hasNot = false;
  std::string out;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const CToken& token = tokens[i];
    // "Table.column" and "Table.*" of the one table lose the table.
    if ((token.m_Kind == ETokenKind::WORD || token.m_Kind == ETokenKind::NAME) && i + 2 < tokens.size() &&
        tokens[i + 1].m_Text == "." && tokens[i + 1].m_Kind == ETokenKind::SYMBOL) {
      // A prefix naming a different table means a second table is read.
      if (strcasecmp(token.m_Text.c_str(), table.c_str()) != 0)
        CannotRun("it reads more than one table");
      // Skips the prefix and the dot; the column after them is rewritten on the next pass, so
      // [Contacts].[City] becomes City.
      ++i;
      continue;
    }
    std::string text;
    switch (token.m_Kind) {
    case ETokenKind::NAME:
      if (!IsPlainName(token.m_Text))
        CannotRun("the Access reader cannot use the name \"" + token.m_Text + "\"");
      text = token.m_Text;
      break;
    case ETokenKind::STRING:
      // The text is put back in single quotes, and no quote inside it can be carried that way.
      if (token.m_Text.find('\'') != std::string::npos)
        CannotRun("a text in it holds a quote");
      text = "'" + token.m_Text + "'";
      break;
    case ETokenKind::SYMBOL:
      // Parentheses are left out of the output and only noted.
      if (token.m_Text == "(" || token.m_Text == ")") {
        parentheses = true;
        continue;
      }
      text = token.m_Text;
      break;
    default:
      // This case takes WORD and NUMBER tokens; Is matches only words, so numbers never set the
      // flags.
      hasAnd = hasAnd || Is(token, "AND");
      hasOr = hasOr || Is(token, "OR");
      // "Is Not Null" negates no condition.
      hasNot = hasNot || (Is(token, "NOT") && (i == 0 || !Is(tokens[i - 1], "IS")));
      text = token.m_Text;
      break;
    }
    // Tokens are joined by single spaces: SELECT [Name] FROM [Contacts] WHERE City="Leeds" becomes
    // SELECT Name FROM Contacts WHERE City = 'Leeds'.
    out += (out.empty() ? "" : " ") + text;
  }
  // Without parentheses the conditions must still mean what they meant.
  if (parentheses && ((hasAnd && hasOr) || hasNot))
    CannotRun("its conditions need parentheses, which the Access reader does not know");
  // WHERE (a = 1 OR b = 2) AND c = 3 would have been refused above, because it mixes AND and OR
  // with parentheses.
  return out;
}
