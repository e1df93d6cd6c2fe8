#pragma once

#include <memory>

#include "lists/database/CLotusSheet.h"
#include "lists/database/CSheetRecordset.h"

// A worksheet that libwps has read whole; its cells stay with the recordset.
class CLotusRecordset : public CSheetRecordset
{
public:
  explicit CLotusRecordset(std::unique_ptr<CLotusSheet> sheet);

protected:
  CFieldValue Cell(long row, int column) override;

private:
  std::unique_ptr<CLotusSheet> m_Sheet;
};
