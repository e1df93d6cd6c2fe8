#pragma once

#include <memory>
#include <string>
#include <vector>

#include "lists/IMailingList.h"

// A mailing list of any kind: each open takes the reader of the source's kind, a
// text list or a database list. A kind without a list (none chosen yet) opens as an
// empty list.
class CMailingList : public IMailingList
{
public:
  [[nodiscard]] bool Open(const CListSource& source, IMessageBox& messageBox, CListOpenFailure& failure) override;
  const std::vector<std::string>& GetFieldNames() const override;
  int GetRecordCount() const override;
  bool IsCutAtLimit() const override;
  [[nodiscard]] bool ReadRecord(int record, std::vector<std::string>& values, int& count) override;
  std::string GetReadError() const override;
  [[nodiscard]] bool BeginReads() override { return m_pOpen == nullptr || m_pOpen->BeginReads(); }
  void EndReads() override
  {
    if (m_pOpen != nullptr)
      m_pOpen->EndReads();
  }
  void Close() override { m_pOpen.reset(); }

private:
  std::unique_ptr<IMailingList> m_pOpen;  // null while no list is open
};
