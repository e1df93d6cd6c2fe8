#pragma once

#include "lists/database/CContactFolder.h"
#include "lists/database/IDaoRecordset.h"

// The contacts of one folder of an Outlook data file, held for the export.
class CPstContactRecordset : public IDaoRecordset
{
public:
  explicit CPstContactRecordset(const CContactFolder& folder) : m_Folder(folder) {}

  int GetFieldCount() override;
  std::string GetFieldName(int index) override;
  long GetRecordCount() override { return static_cast<long>(m_Folder.m_Contacts.size()); }
  void SetAbsolutePosition(long index) override;
  CFieldValue GetFieldValue(int index) override;

private:
  const CContactFolder& m_Folder;
  long m_Current = -1;
};
