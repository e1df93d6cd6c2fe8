#pragma once

#include <memory>
#include <string>

#include "lists/database/IDaoDatabase.h"
#include "lists/database/XlsBoolErrCells.h"

// An Excel workbook (.xls, Excel 5.0 to 2003) through libfreexl: each worksheet is a
// table named by the sheet's name followed by "$".
class CXlsDatabase : public IDaoDatabase
{
public:
  // Throws CDaoException when the workbook cannot be read.
  CXlsDatabase(const std::string& path, std::string connect);

  std::vector<CDaoObjectInfo> GetTableDefs() override;
  std::vector<CDaoObjectInfo> GetQueryDefs() override { return {}; }
  std::string GetConnect() override { return m_Connect; }
  std::unique_ptr<IDaoRecordset> OpenRecordset(const std::string& statement) override;

private:
  std::shared_ptr<const void> m_Workbook;  // the library's handle
  std::shared_ptr<const CXlsBoolErrCells> m_BoolErrCells;
  std::vector<std::string> m_Sheets;
  std::string m_Connect;
};
