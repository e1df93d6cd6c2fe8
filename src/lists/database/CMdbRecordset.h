#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "lists/database/MdbTools.h"

#include "lists/database/IDaoRecordset.h"

// The rows of an Access table, or of a SELECT statement that the library's SQL
// reader can run, read in place. Counting notes where each row lies (page and row
// number), so that any record is read again directly from its page.
class CMdbRecordset : public IDaoRecordset
{
public:
  // Every column of a table.
  CMdbRecordset(std::shared_ptr<MdbHandle> mdb, MdbCatalogEntry* table);
  // The columns and rows a statement selects; throws CDaoException with the reader's
  // message when it cannot run it.
  CMdbRecordset(std::shared_ptr<MdbHandle> mdb, const std::string& statement);
  ~CMdbRecordset() override;
  CMdbRecordset(const CMdbRecordset&) = delete;
  CMdbRecordset& operator=(const CMdbRecordset&) = delete;

  int GetFieldCount() override { return static_cast<int>(m_Columns.size()); }
  std::string GetFieldName(int index) override;
  long GetRecordCount() override;
  void SetAbsolutePosition(long index) override;
  CFieldValue GetFieldValue(int index) override;

private:
  struct CRowPlace
  {
    std::uint32_t m_Page;
    std::uint16_t m_Row;
  };

  void IndexRows();
  void RestorePage();
  // Frees what the recordset holds of the library.
  void Release();

  std::shared_ptr<MdbHandle> m_Mdb;
  MdbTableDef* m_Table = nullptr;  // owned, unless m_Sql owns it
  MdbSQL* m_Sql = nullptr;
  std::vector<MdbColumn*> m_Columns;
  bool m_bIndexed = false;
  std::vector<CRowPlace> m_Rows;
  // The page of the current record, kept because reading a memo loads other pages.
  std::vector<unsigned char> m_Page;
  std::uint32_t m_PageNumber = 0;
  bool m_bPageMoved = false;
};
