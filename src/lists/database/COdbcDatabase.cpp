/*
 * Settles which data source to connect to, asking the user when the string names none. It offers
 * the driver's table list as the list's tables. A table is opened only through a SELECT built from
 * that table's quoted name. Every recordset shares the one COdbcConnection. GetConnect rebuilds a
 * storable string from the driver's completed connect string.
 */
#include "lists/database/COdbcDatabase.h"

#include <algorithm>
#include <cctype>

#include "lists/database/CDaoException.h"
#include "lists/database/COdbcRecordset.h"
#include "lists/database/COdbcStatement.h"
#include "lists/database/FindByName.h"
#include "lists/database/OdbcConnectString.h"
#include "lists/database/TableStatement.h"

namespace {

// Accepts names such as _a1 or Town, which need no quoting. A name that starts with a digit, or
// that holds a space, dot or hyphen, is refused.
bool IsPlainIdentifier(const std::string& name)
{
  return !name.empty() && (std::isalpha(static_cast<unsigned char>(name[0])) != 0 || name[0] == '_') &&
         std::all_of(name.begin(), name.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; });
}

std::string ConnectToUse(const std::string& connect, IOdbcSourceChooser* sourceChooser)
{
  COdbcAttributes attributes = ParseOdbcConnectString(StripOdbcPrefix(connect));
  if (!NamesOdbcSource(attributes)) {
    std::string chosen;
    if (sourceChooser == nullptr || !sourceChooser->ChooseDataSource(COdbcConnection::DataSources(), chosen))
      throw CDaoException("No ODBC data source was chosen.");
    // Inserted first, so the DSN leads the formatted string.
    attributes.insert(attributes.begin(), {"DSN", chosen});
  }
  return FormatOdbcConnectString(attributes);
}

}  // namespace

COdbcDatabase::COdbcDatabase(const std::string& connect, IOdbcSourceChooser* sourceChooser)
  : m_Connection(std::make_shared<COdbcConnection>(ConnectToUse(connect, sourceChooser)))
{
}

std::string COdbcDatabase::GetConnect()
{
  return "ODBC;" + FormatOdbcConnectString(StorableOdbcAttributes(
                       WithoutOdbcPassword(ParseOdbcConnectString(m_Connection->CompletedConnect()))));
}

std::vector<COdbcDatabase::CTable> COdbcDatabase::Tables()
{
  std::vector<CTable> tables;
  COdbcStatement statement(m_Connection->Handle());
  statement.Tables();
  while (statement.Fetch()) {
    CTable table;
    // Columns 2 and 3 of the SQLTables result are the schema and the table name. A null column
    // counts as empty.
    table.m_Schema = statement.Text(2).value_or("");
    table.m_Table = statement.Text(3).value_or("");
    table.m_Name = table.m_Schema.empty() ? table.m_Table : table.m_Schema + "." + table.m_Table;
    // Rows without a table name are skipped.
    if (!table.m_Table.empty())
      tables.push_back(table);
  }
  return tables;
}

std::vector<CDaoObjectInfo> COdbcDatabase::GetTableDefs()
{
  std::vector<CDaoObjectInfo> infos;
  for (const CTable& table : Tables())
    infos.push_back({table.m_Name, {}, 0});
  return infos;
}

std::string COdbcDatabase::QuotedName(const CTable& table) const
{
  const std::string& quote = m_Connection->IdentifierQuote();
  auto quoted = [&](const std::string& name) {
    if (quote.empty()) {
      if (!IsPlainIdentifier(name))
        throw CDaoException("The table \"" + name + "\" cannot be read: the ODBC driver cannot quote its name.");
      return name;
    }
    // An opening bracket is closed by a right bracket, and any other quote closes itself. With "["
    // the name a]b becomes [a]]b], and with a double quote the name a"b becomes "a""b".
    const std::string close = quote == "[" ? "]" : quote;
    std::string out = quote;
    for (std::size_t i = 0; i < name.size(); ++i) {
      // A closing quote inside the name is doubled, so the name stays one name.
      if (name.compare(i, close.size(), close) == 0) {
        out += close + close;
        i += close.size() - 1;
      } else {
        out += name[i];
      }
    }
    return out + close;
  };
  // Schema and table are quoted separately, so the dot between them stays a separator.
  return table.m_Schema.empty() ? quoted(table.m_Table) : quoted(table.m_Schema) + "." + quoted(table.m_Table);
}

std::unique_ptr<IDaoRecordset> COdbcDatabase::OpenRecordset(const std::string& statement)
{
  const std::optional<std::string> name = ParseTableStatement(statement);
  // A driver's SQL can load libraries and write files: nothing is sent to it but the
  // statement composed here from a table's quoted name.
  if (!name)
    throw CDaoException("Only a table or view of the ODBC data source can give a mailing list; no other statement "
                        "is run on a data source.");
  // The driver's table list is read again on each open. The statement is built from the found
  // entry's schema and table, not from the caller's text.
  const std::vector<CTable> tables = Tables();
  const CTable* found = FindByName(tables, *name, [](const CTable& t) { return t.m_Name; });
  if (found == nullptr)
    throw CDaoException("The table \"" + *name + "\" cannot be found in the data source.");
  return std::make_unique<COdbcRecordset>(m_Connection, "SELECT * FROM " + QuotedName(*found));
}
