/*
 * Opens an .xls workbook with libfreexl, rejects password-protected ones, and records the sheet
 * names in the library's order, so a name's index in m_Sheets is the sheet's index in the library.
 * OpenRecordset accepts only a whole sheet named with a trailing "$", makes that sheet active to
 * measure it, trims the size to the cells actually used, and hands the shared workbook handle and
 * the Boolean and error cell table to a CXlsRecordset.
 */
#include "lists/database/CXlsDatabase.h"

#include <algorithm>
#include <freexl.h>

#include "lists/database/CDaoException.h"
#include "lists/database/CXlsRecordset.h"
#include "lists/database/DatabaseFile.h"
#include "lists/database/FindByName.h"
#include "lists/database/TableStatement.h"

namespace {

// Cuts the sheet's declared size to its last row and column that hold a cell:
// formatting alone makes a sheet declare empty rows and columns, which would become
// empty records and fields.
void UsedExtent(const void* workbook, unsigned int& rows, unsigned short& columns)
{
  // Every cell inside the declared size is visited; a cell that cannot be read counts as empty.
  // Declared 100 rows by 10 columns with the last value at row 4, column 2 gives 5 rows and 3
  // columns.
  unsigned int usedRows = 0;
  unsigned short usedColumns = 0;
  for (unsigned int r = 0; r < rows; ++r) {
    for (unsigned short c = 0; c < columns; ++c) {
      FreeXL_CellValue cell;
      if (freexl_get_cell_value(workbook, r, c, &cell) == FREEXL_OK && cell.type != FREEXL_CELL_NULL) {
        usedRows = r + 1;
        usedColumns = std::max<unsigned short>(usedColumns, static_cast<unsigned short>(c + 1));
      }
    }
  }
  rows = usedRows;
  columns = usedColumns;
}

// Only a missing file gets its own message; every other code, FREEXL_UNKNOWN included, gets the
// unreadable-or-damaged one.
CDaoException OpenFailure(const std::string& path, int code)
{
  switch (code) {
  case FREEXL_FILE_NOT_FOUND:
    return CDaoException("The workbook \"" + path + "\" cannot be found.");
  default:
    return CDaoException("The workbook \"" + path + "\" cannot be read: it is not an Excel 97-2003 "
                         "workbook (.xls) or it is damaged.");
  }
}

}  // namespace

CXlsDatabase::CXlsDatabase(const std::string& path, std::string connect) : m_Connect(std::move(connect))
{
  RequireRegularFile("The workbook", path);
  const void* handle = nullptr;
  const int rc = freexl_open(path.c_str(), &handle);
  // The handle is owned before any check, so a throw later in the constructor still closes it; the
  // deleter skips a null handle left by a failed open.
  m_Workbook = std::shared_ptr<const void>(handle, [](const void* h) {
    if (h != nullptr)
      freexl_close(h);
  });
  unsigned int sheets = 0;
  // A sheet count that cannot be read is reported with rc, which is FREEXL_OK at that point and so
  // gives the unreadable-or-damaged message.
  if (rc != FREEXL_OK || handle == nullptr ||
      freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK)
    throw OpenFailure(path, rc);
  if (unsigned int password = 0;
      freexl_get_info(handle, FREEXL_BIFF_PASSWORD, &password) == FREEXL_OK && password == FREEXL_BIFF_OBFUSCATED)
    throw CDaoException("The workbook \"" + path + "\" is protected by a password.");
  for (unsigned short i = 0; i < sheets; ++i) {
    const char* name = nullptr;
    if (freexl_get_worksheet_name(handle, i, &name) != FREEXL_OK || name == nullptr)
      throw OpenFailure(path, FREEXL_UNKNOWN);
    m_Sheets.emplace_back(name);
  }
  // The Boolean and error cells are read from the file by path, separately from libfreexl, and
  // shared with every recordset opened later.
  m_BoolErrCells = std::make_shared<const CXlsBoolErrCells>(CXlsBoolErrCells::Read(path));
}

std::vector<CDaoObjectInfo> CXlsDatabase::GetTableDefs()
{
  std::vector<CDaoObjectInfo> tables;
  for (const std::string& sheet : m_Sheets)
    tables.push_back({sheet + "$", {}, 0});
  return tables;
}

std::unique_ptr<IDaoRecordset> CXlsDatabase::OpenRecordset(const std::string& statement)
{
  const std::optional<std::string> table = ParseTableStatement(statement);
  // Only a statement naming one table that ends in "$" is accepted; an empty table name is
  // rejected before back() could be called on it.
  if (!table || table->empty() || table->back() != '$')
    throw CDaoException("The statement \"" + statement + "\" cannot be run on a workbook; "
                        "only whole worksheets can be read.");
  const std::string sheetName = table->substr(0, table->size() - 1);
  const std::string* sheet = FindByName(m_Sheets, sheetName, [](const std::string& s) { return s; });
  if (sheet != nullptr) {
    // The pointer difference is the sheet's index in the library, because m_Sheets was filled in
    // the library's order.
    const auto i = static_cast<unsigned short>(sheet - m_Sheets.data());
    unsigned int rows = 0;
    unsigned short columns = 0;
    // The dimensions belong to the active sheet, so the sheet is selected first.
    if (freexl_select_active_worksheet(m_Workbook.get(), i) != FREEXL_OK ||
        freexl_worksheet_dimensions(m_Workbook.get(), &rows, &columns) != FREEXL_OK)
      throw CDaoException("The worksheet \"" + sheetName + "\" cannot be read.");
    UsedExtent(m_Workbook.get(), rows, columns);
    // The recordset holds its own share of the handle, so the workbook stays open while the
    // recordset lives, even after this database is destroyed.
    return std::make_unique<CXlsRecordset>(m_Workbook, m_BoolErrCells, i, static_cast<long>(rows),
                                           static_cast<int>(columns));
  }
  throw CDaoException("The worksheet \"" + sheetName + "\" cannot be found in the workbook.");
}
