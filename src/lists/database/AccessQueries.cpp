/*
 * Rebuilds the SQL of an Access database's saved queries from its query catalogue. SystemRows
 * reads every MSysQueries row as text, and SavedQueries groups those rows by object number and
 * walks the database catalogue for query entries. Statement sends each query's rows through Parts,
 * which sorts them into clauses, then joins the clauses in the order the query's kind needs.
 * FromClause builds the tables and joins from the same rows. A CDaoException anywhere in the
 * reading gives an empty list rather than a failure.
 */
#include "lists/database/AccessQueries.h"

#include <charconv>
#include <map>
#include <strings.h>

#include "lists/database/CDaoException.h"
#include "lists/database/CMdbRecordset.h"
#include "lists/database/VariantToText.h"

namespace {

// SavedQueries keeps only the low 24 bits of an ObjectId to match a catalogue entry's table_pg;
// for example 0x05000123 keeps 0x123.
constexpr long OBJECT_NUMBER_MASK = 0x00FFFFFF;
// Bits 4 to 7 of a catalogue entry's flags give the query kind: flags 0x53 masked give 0x50, a
// make-table query.
constexpr long QUERY_KIND_MASK = 0xF0;

// The kind of a saved query, as the catalogue's flags give it.
enum EQueryKind
{
  // Select, and any value not listed below, fall to the default case of Statement.
  KIND_SELECT = 0x00,
  KIND_CROSSTAB = 0x10,
  KIND_DELETE = 0x20,
  KIND_UPDATE = 0x30,
  KIND_APPEND = 0x40,
  KIND_MAKE_TABLE = 0x50,
  KIND_DATA_DEFINITION = 0x60,
  KIND_PASS_THROUGH = 0x70,
  KIND_UNION = 0x80,
};

// The Attribute column of an MSysQueries row: Parts files each row into a clause by it, and
// FromClause reads only the table and join rows; a row with any other value is ignored.
enum EAttribute
{
  ATTR_TYPE = 1,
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

// Bits of the Flag of the ATTR_FLAG row; SelectList tests them to choose the select list's
// keywords.
constexpr long FLAG_SELECT_STAR = 1;
constexpr long FLAG_DISTINCT = 2;
constexpr long FLAG_DISTINCT_ROW = 8;
constexpr long FLAG_TOP = 16;
constexpr long FLAG_PERCENT = 32;
// Shares the value 2 with FLAG_DISTINCT; Statement reads it only for union queries, where it picks
// UNION over UNION ALL.
constexpr long FLAG_UNION_DISTINCT = 2;

// The role of a crosstab's column and grouping.
constexpr long CROSSTAB_VALUE = 0;
// Values of a crosstab column's Flag; group rows flagged CROSSTAB_ROW_HEADING are the only ones
// the crosstab's GROUP BY keeps.
constexpr long CROSSTAB_PIVOT = 1;
constexpr long CROSSTAB_ROW_HEADING = 2;

// The two halves of a union query are table rows of these names.
constexpr const char* UNION_PART = "X7YZ_____";

// One MSysQueries row with its numeric columns parsed; whether a text column holds a name, an
// alias or an expression depends on the attribute.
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
  // A database without this table gives no rows, so no query finds its definition.
  MdbCatalogEntry* entry = mdb_get_catalogentry_by_name(mdb.get(), name);
  if (entry == nullptr)
    return rows;
  CMdbRecordset recordset(mdb, entry);
  const long count = recordset.GetRecordCount();
  for (long i = 0; i < count; ++i) {
    // Rows are fetched by position one at a time, and every field becomes text, so the numeric
    // columns are parsed afterwards by Number.
    recordset.SetAbsolutePosition(i);
    std::map<std::string, std::string> row;
    for (int j = 0; j < recordset.GetFieldCount(); ++j)
      row[recordset.GetFieldName(j)] = VariantToText(recordset.GetFieldValue(j));
    rows.push_back(std::move(row));
  }
  return rows;
}

// from_chars leaves the value at 0 when the text is empty or starts with neither a digit nor a
// minus sign, so a missing column gives 0; trailing text is ignored, so "12x" gives 12.
long Number(const std::string& text)
{
  long value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// The separator is skipped while the text so far is empty: {"", "a"} gives "a", while {"a", "",
// "b"} gives "a, , b" with ", ".
std::string Joined(const std::vector<std::string>& parts, const char* separator)
{
  std::string out;
  for (const std::string& part : parts)
    out += (out.empty() ? "" : separator) + part;
  return out;
}

// Names the type of a parameter from its row's Flag; any code not listed here becomes Text.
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
  // One FROM item, a single table or a join tree; m_Names lets later join rows find it by any
  // table or alias inside it.
  struct CSource
  {
    std::vector<std::string> m_Names;  // tables and aliases it holds
    std::string m_Text;
  };
  std::vector<CSource> sources;
  for (const CQueryRow& row : rows) {
    if (row.m_Attribute != ATTR_TABLE)
      continue;
    // A table row with an expression is a subquery, written in parentheses; otherwise Name1 is the
    // table name and Name2 an optional alias.
    std::string text = row.m_Expression.empty() ? "[" + row.m_Name1 + "]" : "(" + row.m_Expression + ")";
    if (!row.m_Name2.empty())
      text += " AS [" + row.m_Name2 + "]";
    // A table with an alias is found by the alias only.
    sources.push_back({{row.m_Name2.empty() ? row.m_Name1 : row.m_Name2}, text});
  }
  // The index of the source holding the name, compared without regard to case, or -1.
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
    // Join flag 2 gives LEFT JOIN, 3 gives RIGHT JOIN, and any other value INNER JOIN.
    const char* kind = row.m_Flag == 2 ? " LEFT JOIN " : row.m_Flag == 3 ? " RIGHT JOIN " : " INNER JOIN ";
    // A join naming a table absent from the FROM list is dropped, so its tables stay separate
    // comma-separated items.
    if (left < 0 || right < 0)
      continue;
    if (left == right) {
      // A further condition of a join already made joins its ON clause.
      std::string& text = sources[static_cast<std::size_t>(left)].m_Text;
      // The text ends in the ')' that the join below wrapped it in, so the condition lands inside
      // the ON clause: "(A INNER JOIN B ON A.x = B.x)" becomes "(A INNER JOIN B ON A.x = B.x AND
      // c)".
      text.insert(text.size() - 1, " AND " + row.m_Expression);
      continue;
    }
    CSource& l = sources[static_cast<std::size_t>(left)];
    CSource& r = sources[static_cast<std::size_t>(right)];
    // The left source absorbs the right one and takes its names, so later join rows naming either
    // table find the merged source; the right one is then removed.
    l.m_Text = "(" + l.m_Text + kind + r.m_Text + " ON " + row.m_Expression + ")";
    l.m_Names.insert(l.m_Names.end(), r.m_Names.begin(), r.m_Names.end());
    sources.erase(sources.begin() + right);
  }
  // Sources that no join linked stay separate items of the FROM list.
  std::vector<std::string> texts;
  for (const CSource& source : sources)
    texts.push_back(source.m_Text);
  return Joined(texts, ", ");
}

// The pieces of a saved query, gathered from its rows.
struct CQueryParts
{
  std::string m_Parameters;  // "PARAMETERS ...; " or empty
  // The Flag of the ATTR_FLAG row, tested against the FLAG_ bits.
  long m_Flags = 0;
  // The TOP count as text, from the flag row's Name1.
  std::string m_Top;
  std::string m_Target;      // the table an append or make-table query writes
  std::string m_Text;        // the statement of a pass-through or data-definition query
  // Columns, groups and union parts point into the rows given to Parts, which must outlive these
  // parts and stay unchanged.
  std::vector<const CQueryRow*> m_Columns;
  std::vector<const CQueryRow*> m_Groups;
  std::vector<const CQueryRow*> m_UnionParts;
  std::string m_Where;
  std::string m_Having;
  std::vector<std::string> m_Orders;
};

// One pass over the rows. For row kinds read once (type, flag, where, having), a later row
// replaces an earlier one, while columns, groups, union parts, parameters and orders keep row
// order.
CQueryParts Parts(const std::vector<CQueryRow>& rows)
{
  CQueryParts parts;
  std::vector<std::string> parameters;
  for (const CQueryRow& row : rows) {
    switch (row.m_Attribute) {
    case ATTR_TYPE:
      parts.m_Target = row.m_Name1;
      parts.m_Text = row.m_Expression;
      break;
    case ATTR_PARAMETER:
      // A name with a blank needs its brackets; some databases store them, some do not.
      parameters.push_back((row.m_Name1.starts_with('[') ? row.m_Name1 : "[" + row.m_Name1 + "]") + " " +
                           TypeName(row.m_Flag));
      break;
    case ATTR_FLAG:
      parts.m_Flags = row.m_Flag;
      parts.m_Top = row.m_Name1;
      break;
    // Only union halves are taken here; the other table rows are read by FromClause.
    case ATTR_TABLE:
      if (row.m_Name2.starts_with(UNION_PART))
        parts.m_UnionParts.push_back(&row);
      break;
    case ATTR_COLUMN:
      parts.m_Columns.push_back(&row);
      break;
    case ATTR_WHERE:
      parts.m_Where = row.m_Expression;
      break;
    case ATTR_GROUP_BY:
      parts.m_Groups.push_back(&row);
      break;
    case ATTR_HAVING:
      parts.m_Having = row.m_Expression;
      break;
    case ATTR_ORDER_BY:
      // Name1 "D", in either case, marks a descending order; anything else keeps the default
      // ascending order.
      parts.m_Orders.push_back(row.m_Expression + (strcasecmp(row.m_Name1.c_str(), "D") == 0 ? " DESC" : ""));
      break;
    default:
      break;
    }
  }
  // Parameters go first, ended by "; " so that the statement follows directly.
  if (!parameters.empty())
    parts.m_Parameters = "PARAMETERS " + Joined(parameters, ", ") + "; ";
  return parts;
}

// The column's expression, with Name1 as its alias when there is one.
std::string Column(const CQueryRow& column)
{
  return column.m_Expression + (column.m_Name1.empty() ? "" : " AS " + column.m_Name1);
}

// "SELECT [DISTINCT] [TOP n] columns", of the columns that pass the test.
template <typename Keep>
std::string SelectList(const CQueryParts& parts, Keep keep)
{
  // The keep test filters only the columns; a crosstab uses it to list just its row headings.
  std::string sql = "SELECT ";
  if ((parts.m_Flags & FLAG_DISTINCT) != 0)
    sql += "DISTINCT ";
  if ((parts.m_Flags & FLAG_DISTINCT_ROW) != 0)
    sql += "DISTINCTROW ";
  // TOP needs both the flag and a count: flags 48 (TOP and PERCENT) with count "10" give "TOP 10
  // PERCENT ".
  if ((parts.m_Flags & FLAG_TOP) != 0 && !parts.m_Top.empty())
    sql += "TOP " + parts.m_Top + ((parts.m_Flags & FLAG_PERCENT) != 0 ? " PERCENT " : " ");
  std::vector<std::string> columns;
  // With the star flag, * comes before any listed columns; with no columns at all the list is *
  // alone.
  if ((parts.m_Flags & FLAG_SELECT_STAR) != 0)
    columns.push_back("*");
  for (const CQueryRow* column : parts.m_Columns)
    if (keep(*column))
      columns.push_back(Column(*column));
  return sql + (columns.empty() ? "*" : Joined(columns, ", "));
}

std::string SelectList(const CQueryParts& parts)
{
  return SelectList(parts, [](const CQueryRow&) { return true; });
}

// " FROM ... WHERE ...": a query without tables (an append of parameter values) has no FROM.
std::string FromWhere(const CQueryParts& parts, const std::vector<CQueryRow>& rows)
{
  // No FROM is written when there are no tables, and WHERE is added only when there is a
  // condition.
  const std::string from = FromClause(rows);
  return (from.empty() ? "" : " FROM " + from) + (parts.m_Where.empty() ? "" : " WHERE " + parts.m_Where);
}

// The keep test filters only the GROUP BY expressions; HAVING and ORDER BY are always written when
// present.
template <typename Keep>
std::string GroupHavingOrder(const CQueryParts& parts, Keep keep)
{
  std::vector<std::string> groups;
  for (const CQueryRow* group : parts.m_Groups)
    if (keep(*group))
      groups.push_back(group->m_Expression);
  std::string sql;
  if (!groups.empty())
    sql += " GROUP BY " + Joined(groups, ", ");
  if (!parts.m_Having.empty())
    sql += " HAVING " + parts.m_Having;
  if (!parts.m_Orders.empty())
    sql += " ORDER BY " + Joined(parts.m_Orders, ", ");
  return sql;
}

std::string GroupHavingOrder(const CQueryParts& parts)
{
  return GroupHavingOrder(parts, [](const CQueryRow&) { return true; });
}

// Name2 of each column, in column order, names the field of the target table that the column
// fills.
std::string Targets(const CQueryParts& parts)
{
  std::vector<std::string> targets;
  for (const CQueryRow* column : parts.m_Columns)
    targets.push_back(column->m_Name2);
  return Joined(targets, ", ");
}

// The plain select statement, used for select queries and as the source of an append query.
std::string SelectStatement(const CQueryParts& parts, const std::vector<CQueryRow>& rows)
{
  return SelectList(parts) + FromWhere(parts, rows) + GroupHavingOrder(parts);
}

// The statement of a saved query of the given kind, in Access's SQL.
std::string Statement(long kind, const std::vector<CQueryRow>& rows)
{
  // The parts hold pointers into rows, which stays alive for the whole call.
  const CQueryParts parts = Parts(rows);
  switch (kind) {
  // INTO sits between the select list and FROM.
  case KIND_MAKE_TABLE:
    return parts.m_Parameters + SelectList(parts) + " INTO [" + parts.m_Target + "]" + FromWhere(parts, rows) +
           GroupHavingOrder(parts);
  // Targets a, b with columns x, y give "INSERT INTO [T] (a, b) SELECT x, y FROM ...".
  case KIND_APPEND:
    return parts.m_Parameters + "INSERT INTO [" + parts.m_Target + "] (" + Targets(parts) + ") " +
           SelectStatement(parts, rows);
  // Each column row assigns its Expression to the field named in Name2; an update gets no GROUP
  // BY, HAVING or ORDER BY.
  case KIND_UPDATE: {
    std::vector<std::string> assignments;
    for (const CQueryRow* column : parts.m_Columns)
      assignments.push_back(column->m_Name2 + " = " + column->m_Expression);
    return parts.m_Parameters + "UPDATE " + FromClause(rows) + " SET " + Joined(assignments, ", ") +
           (parts.m_Where.empty() ? "" : " WHERE " + parts.m_Where);
  }
  // Listed columns name what is deleted, and * stands in when there are none.
  case KIND_DELETE: {
    std::vector<std::string> columns;
    for (const CQueryRow* column : parts.m_Columns)
      columns.push_back(column->m_Expression);
    return parts.m_Parameters + "DELETE " + (columns.empty() ? "*" : Joined(columns, ", ")) + FromWhere(parts, rows);
  }
  case KIND_CROSSTAB: {
    // The value is the column without a role; the pivot heads the columns, the rest the rows.
    std::string value, pivot;
    // Of several columns with the same role, the last one wins.
    for (const CQueryRow* column : parts.m_Columns) {
      if (column->m_Flag == CROSSTAB_VALUE)
        value = Column(*column);
      else if (column->m_Flag == CROSSTAB_PIVOT)
        pivot = column->m_Expression;
    }
    // Only row headings are selected and grouped; the value goes after TRANSFORM and the pivot
    // after PIVOT.
    auto isRowHeading = [](const CQueryRow& row) { return row.m_Flag == CROSSTAB_ROW_HEADING; };
    return parts.m_Parameters + "TRANSFORM " + value + " " + SelectList(parts, isRowHeading) +
           FromWhere(parts, rows) + GroupHavingOrder(parts, isRowHeading) + " PIVOT " + pivot;
  }
  // Each half's SQL is stored whole in its table row's Expression; the halves are joined in row
  // order, and no parameters are put in front.
  case KIND_UNION: {
    std::vector<std::string> texts;
    for (const CQueryRow* part : parts.m_UnionParts)
      texts.push_back(part->m_Expression);
    const std::string joint = (parts.m_Flags & FLAG_UNION_DISTINCT) != 0 ? " UNION " : " UNION ALL ";
    return Joined(texts, joint.c_str()) + GroupHavingOrder(parts);
  }
  // These kinds store their whole statement in the type row, which is returned as it is.
  case KIND_DATA_DEFINITION:
  case KIND_PASS_THROUGH:
    return parts.m_Text;
  // Select queries, and any kind not handled above.
  default:
    return parts.m_Parameters + SelectStatement(parts, rows);
  }
}

std::vector<CDaoObjectInfo> SavedQueries(const std::shared_ptr<MdbHandle>& mdb)
{
  // Rows by the object number the catalogue keeps (the low 24 bits of the id).
  std::map<long, std::vector<CQueryRow>> rowsByQuery;
  // Every MSysQueries row is read once and filed under its query, so each catalogue entry below
  // needs only a map lookup.
  for (auto& row : SystemRows(mdb, "MSysQueries")) {
    rowsByQuery[Number(row["ObjectId"]) & OBJECT_NUMBER_MASK].push_back(
        {Number(row["Attribute"]), row["Name1"], row["Name2"], row["Expression"], Number(row["Flag"])});
  }
  std::vector<CDaoObjectInfo> queries;
  // Walks the whole catalogue of the database and keeps only query entries.
  for (unsigned i = 0; i < mdb->num_catalog; ++i) {
    const auto* entry = static_cast<const MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
    const std::string name = entry->object_name;
    // Access keeps the record sources of its forms as hidden queries named "~sq_...".
    if (entry->object_type != MDB_QUERY || name.empty() || name[0] == '~')
      continue;
    // A query whose definition cannot be found is not offered.
    const auto rows = rowsByQuery.find(static_cast<long>(entry->table_pg));
    if (rows != rowsByQuery.end())
      queries.push_back({name, Statement(entry->flags & QUERY_KIND_MASK, rows->second), 0});
  }
  return queries;
}

}  // namespace

std::vector<CDaoObjectInfo> ReadAccessQueries(const std::shared_ptr<MdbHandle>& mdb)
{
  // Only CDaoException is caught; any other exception passes to the caller.
  try {
    return SavedQueries(mdb);
  } catch (const CDaoException&) {
    // A query catalogue that cannot be read offers no queries; the tables remain.
    return {};
  }
}
