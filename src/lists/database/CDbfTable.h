#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "lists/database/CCodePage.h"
#include "lists/database/CFieldValue.h"
#include "lists/database/FilePtr.h"

// One dBASE or FoxPro table file (.dbf) with its memo file (.dbt or .fpt), read in
// place: a record is read from the file when it is asked for. Covers dBASE III to V
// and FoxPro up to Visual FoxPro (Integer, Currency, Double, DateTime, Varchar and
// null flags). Throws CDaoException for a file it cannot read.
class CDbfTable
{
public:
  struct CField
  {
    std::string m_Name;
    char m_Type = 'C';
    int m_Offset = 0;  // within the record
    int m_Length = 0;
    int m_Decimals = 0;
    int m_NullBit = -1;       // bit of _NullFlags that marks a null value
    int m_VarLengthBit = -1;  // bit of _NullFlags that marks a short Varchar value
    bool m_bBinary = false;
  };

  // dbf is the table; memo the memo file, or null when there is none.
  CDbfTable(FilePtr dbf, FilePtr memo);

  // True for a FoxPro table, whose memo file is an .fpt file (else a .dbt file).
  static bool IsFoxProVersion(unsigned char version);

  // The fields of the list, in table order (the null-flags field is not one of them).
  const std::vector<CField>& Fields() const { return m_Fields; }
  // Records in the file, deleted ones included.
  long PhysicalRecordCount() const { return m_RecordCount; }

  // Reads record index into the current record; false when it is marked deleted.
  bool ReadRecord(long index);
  // A value of the current record.
  CFieldValue Value(int field) const;

private:
  void ReadHeader();
  bool NullFlag(int bit) const;
  CFieldValue MemoValue(const CField& field, const char* data) const;
  std::string ReadMemo(std::uint32_t block) const;

  FilePtr m_Dbf;
  FilePtr m_Memo;
  std::uint64_t m_FileSize = 0;
  std::uint64_t m_MemoSize = 0;
  unsigned char m_Version = 0;
  long m_RecordCount = 0;
  std::uint32_t m_HeaderLength = 0;
  std::uint32_t m_RecordLength = 0;
  std::uint32_t m_MemoBlockSize = 512;
  bool m_bFoxProMemo = false;
  std::vector<CField> m_Fields;
  CField m_NullFlags;  // m_Length 0 when the table has none
  std::unique_ptr<CCodePage> m_CodePage;
  std::string m_Record;
};
