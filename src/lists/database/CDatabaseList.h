#pragma once

#include <memory>
#include <string>
#include <vector>

#include "lists/IMailingList.h"
#include "lists/ListFileStamp.h"
#include "lists/database/CDaoList.h"

// A list held open in a database (the database kinds of ListSourceKind): its records
// are read by position through the recordset kept open.
class CDatabaseList : public IMailingList
{
public:
  // Reports its failures itself, through the message box.
  [[nodiscard]] bool Open(const CListSource& source, IMessageBox& messageBox, CListOpenFailure& failure) override;
  const std::vector<std::string>& GetFieldNames() const override { return m_FieldNames; }
  int GetRecordCount() const override { return m_RecordCount; }
  bool IsCutAtLimit() const override { return m_bCutAtLimit; }
  // A database that is one file (not a folder of tables, not a data source) is
  // read only while it is the file that was opened.
  [[nodiscard]] bool ReadRecord(int record, std::vector<std::string>& values, int& count) override;
  std::string GetReadError() const override { return m_ReadError; }
  [[nodiscard]] bool BeginReads() override;
  void EndReads() override { m_bLookedForReads = false; }
  void Close() override;

private:
  // False, with the reason, once the database file is no longer the one opened.
  bool IsUnchanged();

  std::unique_ptr<CDaoList> m_pList;
  std::vector<std::string> m_FieldNames;
  int m_RecordCount = 0;
  bool m_bCutAtLimit = false;
  std::string m_DatabaseFile;  // "" when the database is no single file
  CListFileStamp m_Stamp;
  // BeginReads found the file unchanged, and no EndReads came since.
  bool m_bLookedForReads = false;
  std::string m_ReadError;
};
