#include "lists/database/CMdbRecordset.h"

#include <algorithm>
#include <cstring>

#include "lists/ListLimits.h"
#include "lists/database/CDaoException.h"
#include "lists/database/MdbCatalog.h"
#include "lists/database/MdbValue.h"

CMdbRecordset::CMdbRecordset(std::shared_ptr<MdbHandle> mdb, MdbCatalogEntry* table) : m_Mdb(std::move(mdb))
{
  m_Table = mdb_read_table(table);
  if (m_Table == nullptr || mdb_read_columns(m_Table) == nullptr) {
    // A constructor that throws gets no destructor.
    Release();
    throw CDaoException("The table \"" + std::string(table->object_name) + "\" cannot be read.");
  }
  for (unsigned i = 0; i < m_Table->num_cols; ++i)
    m_Columns.push_back(static_cast<MdbColumn*>(g_ptr_array_index(m_Table->columns, i)));
}

CMdbRecordset::CMdbRecordset(std::shared_ptr<MdbHandle> mdb, const std::string& statement) : m_Mdb(std::move(mdb))
{
  m_Sql = mdb_sql_init();
  m_Sql->mdb = m_Mdb.get();
  if (mdb_sql_run_query(m_Sql, statement.c_str()) == nullptr || m_Sql->cur_table == nullptr) {
    const std::string message = mdb_sql_has_error(m_Sql) ? mdb_sql_last_error(m_Sql) : "";
    // A constructor that throws gets no destructor.
    Release();
    throw CDaoException("The query cannot be run here" + (message.empty() ? std::string(".") : ": " + message));
  }
  MdbTableDef* table = m_Sql->cur_table;
  // Rows are counted and placed by a plain scan; an index would visit them in
  // another order and give no page and row to come back to.
  mdb_index_scan_free(table);
  table->strategy = MDB_TABLE_SCAN;
  for (unsigned i = 0; i < m_Sql->num_columns; ++i) {
    const auto* wanted = static_cast<MdbSQLColumn*>(g_ptr_array_index(m_Sql->columns, i));
    MdbColumn* column = FindMdbColumn(table, wanted->name);
    if (column == nullptr) {
      Release();
      throw CDaoException("The query names a column that its table does not have.");
    }
    m_Columns.push_back(column);
  }
}

CMdbRecordset::~CMdbRecordset() { Release(); }

void CMdbRecordset::Release()
{
  if (m_Sql != nullptr) {
    // The library hands the conditions to the table and frees them with neither.
    if (m_Sql->cur_table != nullptr && m_Sql->cur_table->sarg_tree != nullptr) {
      mdb_sql_free_tree(m_Sql->cur_table->sarg_tree);
      m_Sql->cur_table->sarg_tree = nullptr;
    }
    // The handle belongs to the database, not to the statement.
    m_Sql->mdb = nullptr;
    mdb_sql_exit(m_Sql);
  }
  if (m_Table != nullptr)
    mdb_free_tabledef(m_Table);
  m_Sql = nullptr;
  m_Table = nullptr;
}

std::string CMdbRecordset::GetFieldName(int index)
{
  if (index < 0 || index >= GetFieldCount())
    throw CDaoException::NoSuchField();
  return m_Columns[static_cast<std::size_t>(index)]->name;
}

void CMdbRecordset::IndexRows()
{
  if (m_bIndexed)
    return;
  MdbTableDef* table = m_Table != nullptr ? m_Table : m_Sql->cur_table;
  mdb_rewind_table(table);
  m_Rows.clear();
  while (static_cast<long>(m_Rows.size()) < COUNTED_RECORDS && mdb_fetch_row(table) != 0)
    m_Rows.push_back({table->cur_phys_pg, static_cast<std::uint16_t>(table->cur_row - 1)});
  m_bIndexed = true;
  m_Page.clear();
}

long CMdbRecordset::GetRecordCount()
{
  IndexRows();
  return static_cast<long>(m_Rows.size());
}

void CMdbRecordset::SetAbsolutePosition(long index)
{
  IndexRows();
  m_Page.clear();
  if (index < 0 || index >= static_cast<long>(m_Rows.size()))
    throw CDaoException::NoCurrentRecord();
  const CRowPlace place = m_Rows[static_cast<std::size_t>(index)];
  MdbHandle* mdb = m_Mdb.get();
  MdbTableDef* table = m_Table != nullptr ? m_Table : m_Sql->cur_table;
  mdb->cur_pg = 0;  // read the page again: a memo may have left another in the buffer
  if (mdb_read_pg(mdb, place.m_Page) <= 0 || mdb_read_row(table, place.m_Row) == 0)
    throw CDaoException("The record cannot be read; the database may be damaged.");
  m_Page.assign(mdb->pg_buf, mdb->pg_buf + sizeof mdb->pg_buf);
  m_PageNumber = place.m_Page;
  m_bPageMoved = false;
}

void CMdbRecordset::RestorePage()
{
  if (!m_bPageMoved)
    return;
  MdbHandle* mdb = m_Mdb.get();
  std::memcpy(mdb->pg_buf, m_Page.data(), m_Page.size());
  mdb->cur_pg = m_PageNumber;
  m_bPageMoved = false;
}

CFieldValue CMdbRecordset::GetFieldValue(int index)
{
  if (m_Page.empty())
    throw CDaoException::NoCurrentRecord();
  if (index < 0 || index >= GetFieldCount())
    throw CDaoException::NoSuchField();
  // The values lie in the record's page; a memo read before may have replaced it.
  RestorePage();
  const MdbColumn& column = *m_Columns[static_cast<std::size_t>(index)];
  m_bPageMoved = column.col_type == MDB_MEMO || column.col_type == MDB_OLE;
  return DecodeMdbValue(m_Mdb.get(), column);
}
