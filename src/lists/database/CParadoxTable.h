#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "lists/database/CCodePage.h"
#include "lists/database/CFieldValue.h"
#include "lists/database/CPxArena.h"
#include "lists/database/FilePtr.h"

// One Paradox table (.db) through pxlib, with its memo file (.mb) read here: the
// library's own memo reader aborts the program on this system. Throws
// CDaoException for a file that cannot be read.
class CParadoxTable
{
public:
  struct CField
  {
    std::string m_Name;
    int m_Type = 0;
    int m_Offset = 0;
    int m_Length = 0;
    int m_Decimals = 0;
  };

  // table is the .db file; blobs the .mb file, or null when there is none.
  CParadoxTable(FilePtr table, FilePtr blobs);
  ~CParadoxTable();
  CParadoxTable(const CParadoxTable&) = delete;
  CParadoxTable& operator=(const CParadoxTable&) = delete;

  const std::vector<CField>& Fields() const { return m_Fields; }
  long RecordCount() const { return m_RecordCount; }
  // Makes record index (from 0) the current one.
  void ReadRecord(long index);
  // A value of the current record.
  CFieldValue Value(int field);

private:
  void Release();
  CFieldValue MemoValue(const CField& field, char* data);
  std::string ReadBlob(std::uint32_t offset, std::uint32_t size);

  CPxArena m_Arena;
  pxdoc_t* m_Doc = nullptr;
  FilePtr m_Table;
  FilePtr m_Blobs;
  std::vector<CField> m_Fields;
  long m_RecordCount = 0;
  std::vector<char> m_Record;
  bool m_bHasRecord = false;
  std::unique_ptr<CCodePage> m_CodePage;
};
