/*
 * Rebuilds the SQL of an Access database's saved select queries. SystemRows reads the MSysQueries
 * table into text maps, and SelectQueries groups those rows by query and matches them with the
 * catalogue's query entries. SelectStatement turns one query's rows into a statement, and
 * FromClause builds its FROM part with the joins. ReadAccessQueries turns a CDaoException from any
 * of these into an empty list.
 */
#include "project/database/AccessQueries.h"

#include <charconv>
#include <map>
#include <strings.h>

#include "project/database/CDaoException.h"
#include "project/database/CMdbRecordset.h"
#include "project/database/VariantToText.h"

namespace {

// The low 24 bits of an MSysQueries ObjectId; they are compared with the catalogue entry's
// table_pg.
constexpr long OBJECT_NUMBER_MASK = 0x00FFFFFF;
constexpr long QUERY_KIND_MASK = 0xF0;  // 0 is a select query

// Values of the Attribute column. Each row adds one piece of the statement according to its
// attribute, and rows with other values are passed over.
enum EAttribute
{
  ATTR_PARAMETER = 2,
  ATTR_FLAG = 3,
  ATTR_TABLE = 5,
  ATTR_COLUMN = 6,
  ATTR_JOIN = 7,
  ATTR_WHERE = 8,
  ATTR_GROUP_BY = 9,
  ATTR_HAVING = 10,
  ATTR_ORDER_BY = 11,
};

// Bits of the Flag column of the ATTR_FLAG row; they are tested one by one, so several can be set
// together.
constexpr long FLAG_SELECT_STAR = 1;
constexpr long FLAG_DISTINCT = 2;
constexpr long FLAG_DISTINCT_ROW = 8;
constexpr long FLAG_TOP = 16;
constexpr long FLAG_PERCENT = 32;

// One MSysQueries row. What Name1 and Name2 hold depends on the attribute: a parameter name, a
// table and its alias, the two joined tables, a column alias, the TOP count, or "D" for a
// descending order.
struct CQueryRow
{
  long m_Attribute = 0;
  std::string m_Name1;
  std::string m_Name2;
  std::string m_Expression;
  long m_Flag = 0;
};

// The rows of a system table as text, by column name.
std::vector<std::map<std::string, std::string>> SystemRows(const std::shared_ptr<MdbHandle>& mdb, const char* name)
{
  std::vector<std::map<std::string, std::string>> rows;
  // A database without this system table gives no rows instead of an error.
  MdbCatalogEntry* entry = mdb_get_catalogentry_by_name(mdb.get(), name);
  if (entry == nullptr)
    return rows;
  CMdbRecordset recordset(mdb, entry);
  const long count = recordset.GetRecordCount();
  for (long i = 0; i < count; ++i) {
    recordset.SetAbsolutePosition(i);
    std::map<std::string, std::string> row;
    for (int j = 0; j < recordset.GetFieldCount(); ++j)
      row[recordset.GetFieldName(j)] = VariantToText(recordset.GetFieldValue(j));
    rows.push_back(std::move(row));
  }
  return rows;
}

// Text that does not start with digits yields 0, as does the "" that operator[] gives for a
// missing column; "12x" yields 12.
long Number(const std::string& text)
{
  long value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// The separator goes only between parts: {"a", "b"} with ", " gives "a, b", and an empty list
// gives "".
std::string Joined(const std::vector<std::string>& parts, const char* separator)
{
  std::string out;
  for (const std::string& part : parts)
    out += (out.empty() ? "" : separator) + part;
  return out;
}

// Maps a PARAMETERS row's Flag to the type name written after the parameter; any code not listed
// is written as Text.
std::string TypeName(long type)
{
  switch (type) {
  case 1: return "Bit";
  case 2: return "Byte";
  case 3: return "Short";
  case 4: return "Long";
  case 5: return "Currency";
  case 6: return "IEEESingle";
  case 7: return "IEEEDouble";
  case 8: return "DateTime";
  case 11: return "LongBinary";
  case 12: return "Memo";
  default: return "Text";
  }
}

// The FROM clause: the tables, those that are joined put together with their join.
std::string FromClause(const std::vector<CQueryRow>& rows)
{
  struct CSource
  {
    std::vector<std::string> m_Names;  // tables and aliases it holds
    std::string m_Text;
  };
  // Each source starts as one table or subquery, and each join merges two sources into one;
  // whatever is left at the end is listed with commas. For example, the tables Orders and
  // Customers AS C with the join row (Orders, C, flag 2, "Orders.Id = C.Id") give "([Orders] LEFT
  // JOIN [Customers] AS [C] ON Orders.Id = C.Id)".
  std::vector<CSource> sources;
  for (const CQueryRow& row : rows) {
    if (row.m_Attribute != ATTR_TABLE)
      continue;
    std::string text = row.m_Expression.empty() ? "[" + row.m_Name1 + "]" : "(" + row.m_Expression + ")";
    if (!row.m_Name2.empty())
      text += " AS [" + row.m_Name2 + "]";
    sources.push_back({{row.m_Name2.empty() ? row.m_Name1 : row.m_Name2}, text});
  }
  // Looks a name up among the tables and aliases of every source, ignoring case; gives -1 when no
  // source holds it.
  auto find = [&](const std::string& name) {
    for (std::size_t i = 0; i < sources.size(); ++i)
      for (const std::string& n : sources[i].m_Names)
        if (strcasecmp(n.c_str(), name.c_str()) == 0)
          return static_cast<long>(i);
    return -1L;
  };
  for (const CQueryRow& row : rows) {
    if (row.m_Attribute != ATTR_JOIN)
      continue;
    const long left = find(row.m_Name1);
    const long right = find(row.m_Name2);
    const char* kind = row.m_Flag == 2 ? " LEFT JOIN " : row.m_Flag == 3 ? " RIGHT JOIN " : " INNER JOIN ";
    // A join that names a table missing from the FROM list is skipped.
    if (left < 0 || right < 0)
      continue;
    if (left == right) {
      // A further condition of a join already made joins its ON clause.
      std::string& text = sources[static_cast<std::size_t>(left)].m_Text;
      // The joined text ends in its closing parenthesis, so the condition goes in just before it:
      // "(A INNER JOIN B ON x)" becomes "(A INNER JOIN B ON x AND y)".
      text.insert(text.size() - 1, " AND " + row.m_Expression);
      continue;
    }
    CSource& l = sources[static_cast<std::size_t>(left)];
    CSource& r = sources[static_cast<std::size_t>(right)];
    l.m_Text = "(" + l.m_Text + kind + r.m_Text + " ON " + row.m_Expression + ")";
    // The merged source takes over the right side's names, so later joins that name either table
    // find it. The right source is then removed; find searches afresh on each row, so the shifted
    // indexes do no harm.
    l.m_Names.insert(l.m_Names.end(), r.m_Names.begin(), r.m_Names.end());
    sources.erase(sources.begin() + right);
  }
  std::vector<std::string> texts;
  for (const CSource& source : sources)
    texts.push_back(source.m_Text);
  return Joined(texts, ", ");
}

std::string SelectStatement(const std::vector<CQueryRow>& rows)
{
  std::vector<std::string> parameters, columns, groups, orders;
  std::string where, having, top;
  long flags = 0;
  // Later rows of a kind that is kept once (flag, WHERE, HAVING) replace earlier ones; the list
  // kinds keep the row order.
  for (const CQueryRow& row : rows) {
    switch (row.m_Attribute) {
    case ATTR_PARAMETER:
      parameters.push_back(row.m_Name1 + " " + TypeName(row.m_Flag));
      break;
    case ATTR_FLAG:
      flags = row.m_Flag;
      top = row.m_Name1;
      break;
    case ATTR_COLUMN:
      columns.push_back(row.m_Expression + (row.m_Name1.empty() ? "" : " AS " + row.m_Name1));
      break;
    case ATTR_WHERE:
      where = row.m_Expression;
      break;
    case ATTR_GROUP_BY:
      groups.push_back(row.m_Expression);
      break;
    case ATTR_HAVING:
      having = row.m_Expression;
      break;
    case ATTR_ORDER_BY:
      orders.push_back(row.m_Expression + (strcasecmp(row.m_Name1.c_str(), "D") == 0 ? " DESC" : ""));
      break;
    default:
      break;
    }
  }
  std::string sql = parameters.empty() ? "" : "PARAMETERS " + Joined(parameters, ", ") + "; ";
  sql += "SELECT ";
  if ((flags & FLAG_DISTINCT) != 0)
    sql += "DISTINCT ";
  if ((flags & FLAG_DISTINCT_ROW) != 0)
    sql += "DISTINCTROW ";
  // TOP needs both its flag bit and a count: flags 48 with Name1 "10" give "TOP 10 PERCENT ".
  if ((flags & FLAG_TOP) != 0 && !top.empty())
    sql += "TOP " + top + ((flags & FLAG_PERCENT) != 0 ? " PERCENT " : " ");
  // With the star flag, "*" comes before any listed columns; with no columns at all, "*" alone is
  // selected.
  if ((flags & FLAG_SELECT_STAR) != 0)
    columns.insert(columns.begin(), "*");
  sql += columns.empty() ? "*" : Joined(columns, ", ");
  sql += " FROM " + FromClause(rows);
  if (!where.empty())
    sql += " WHERE " + where;
  if (!groups.empty())
    sql += " GROUP BY " + Joined(groups, ", ");
  if (!having.empty())
    sql += " HAVING " + having;
  if (!orders.empty())
    sql += " ORDER BY " + Joined(orders, ", ");
  return sql;
}

std::vector<CDaoObjectInfo> SelectQueries(const std::shared_ptr<MdbHandle>& mdb)
{
  // Rows by the object number the catalogue keeps (the low 24 bits of the id).
  std::map<long, std::vector<CQueryRow>> rowsByQuery;
  for (auto& row : SystemRows(mdb, "MSysQueries")) {
    rowsByQuery[Number(row["ObjectId"]) & OBJECT_NUMBER_MASK].push_back(
        {Number(row["Attribute"]), row["Name1"], row["Name2"], row["Expression"], Number(row["Flag"])});
  }
  std::vector<CDaoObjectInfo> queries;
  // Only select queries are offered: entries of query type with no bit of QUERY_KIND_MASK set, a
  // name, and no leading '~'.
  for (unsigned i = 0; i < mdb->num_catalog; ++i) {
    const auto* entry = static_cast<const MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
    const std::string name = entry->object_name;
    // Access keeps the record sources of its forms as hidden queries named "~sq_...".
    if (entry->object_type != MDB_QUERY || (entry->flags & QUERY_KIND_MASK) != 0 || name.empty() || name[0] == '~')
      continue;
    // A query whose definition cannot be found is not offered.
    const auto rows = rowsByQuery.find(static_cast<long>(entry->table_pg));
    if (rows != rowsByQuery.end())
      queries.push_back({name, SelectStatement(rows->second), 0});
  }
  return queries;
}

}  // namespace

std::vector<CDaoObjectInfo> ReadAccessQueries(const std::shared_ptr<MdbHandle>& mdb)
{
  // Only CDaoException is caught; any other exception reaches the caller.
  try {
    return SelectQueries(mdb);
  } catch (const CDaoException&) {
    // A query catalogue that cannot be read offers no queries; the tables remain.
    return {};
  }
}
