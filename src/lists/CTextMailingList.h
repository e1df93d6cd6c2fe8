#pragma once

#include <string>
#include <vector>

#include "lists/CTextList.h"
#include "lists/IMailingList.h"

// A list in a text file: tab-delimited (also the export the Outlook kinds read),
// comma-delimited, or a Eudora address book. Each kind cuts its lines by its own rule
// (ListSplitters.h).
class CTextMailingList : public IMailingList
{
public:
  [[nodiscard]] bool Open(const CListSource& source, IMessageBox& messageBox, CListOpenFailure& failure) override;
  const std::vector<std::string>& GetFieldNames() const override { return m_FieldNames; }
  int GetRecordCount() const override { return m_List.GetRecordCount(); }
  bool IsCutAtLimit() const override { return m_List.IsCutAtLimit(); }
  [[nodiscard]] bool ReadRecord(int record, std::vector<std::string>& values, int& count) override;
  std::string GetReadError() const override { return m_List.GetReadError(); }
  [[nodiscard]] bool BeginReads() override { return m_List.BeginReads(); }
  void EndReads() override { m_List.EndReads(); }
  void Close() override;

private:
  CTextList m_List;
  int m_Kind = LSK_TAB_TEXT;
  std::vector<std::string> m_FieldNames;
  // The line of the record being read, kept so that reading a record does not
  // allocate it anew.
  std::string m_Line;
};

// The fields of a Eudora address book: the nickname and the first address.
std::vector<std::string> EudoraFieldNames();
