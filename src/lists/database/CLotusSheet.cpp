#include "lists/database/CLotusSheet.h"

#include <algorithm>
#include <cstring>

namespace {

// Worksheet limits of the formats libwps reads; a cell beyond them is damage.
constexpr long MAX_ROWS = 1L << 20;
constexpr int MAX_COLUMNS = 1 << 14;

bool Has(const librevenge::RVNGPropertyList& list, const char* name)
{
  return list[name] != nullptr;
}

int IntOf(const librevenge::RVNGPropertyList& list, const char* name)
{
  return Has(list, name) ? list[name]->getInt() : 0;
}

// A date or time cell: by its parts where the library gives them, else by its
// serial number, which counts days from 1899-12-30 as in every spreadsheet.
CFieldValue DateCell(const librevenge::RVNGPropertyList& cell, bool isDate)
{
  CDateTime value = Has(cell, "librevenge:value") ? CDateTime::FromOleDate(cell["librevenge:value"]->getDouble())
                                                  : CDateTime();
  if (Has(cell, "librevenge:year")) {
    value.m_Year = IntOf(cell, "librevenge:year");
    value.m_Month = IntOf(cell, "librevenge:month");
    value.m_Day = IntOf(cell, "librevenge:day");
  }
  if (Has(cell, "librevenge:hours")) {
    value.m_Hour = IntOf(cell, "librevenge:hours");
    value.m_Minute = IntOf(cell, "librevenge:minutes");
    value.m_Second = IntOf(cell, "librevenge:seconds");
  }
  value.m_bHasDate = isDate;
  return CFieldValue::Date(value);
}

}  // namespace

void CLotusSheet::openSheetCell(const librevenge::RVNGPropertyList& cell)
{
  m_bInCell = false;
  if (m_Sheet != 1 || !Has(cell, "librevenge:row") || !Has(cell, "librevenge:column"))
    return;
  m_Row = cell["librevenge:row"]->getInt();
  m_Column = cell["librevenge:column"]->getInt();
  if (m_Row < 0 || m_Row >= MAX_ROWS || m_Column < 0 || m_Column >= MAX_COLUMNS)
    return;
  m_bInCell = true;
  m_bHasText = false;
  m_Text.clear();
  const std::string type = Has(cell, "librevenge:value-type") ? cell["librevenge:value-type"]->getStr().cstr() : "";
  if (type.empty() || !Has(cell, "librevenge:value"))
    return;
  const double value = cell["librevenge:value"]->getDouble();
  if (type == "date" || type == "time")
    m_Cells[{m_Row, m_Column}] = DateCell(cell, type == "date");
  else if (type == "boolean")
    m_Cells[{m_Row, m_Column}] = CFieldValue::Boolean(value != 0);
  else
    m_Cells[{m_Row, m_Column}] = CFieldValue::Double(value);
}

void CLotusSheet::AddText(const char* text)
{
  if (!m_bInCell || m_Aside > 0)
    return;
  m_bHasText = true;
  m_Text += text;
}

void CLotusSheet::insertText(const librevenge::RVNGString& text)
{
  AddText(text.cstr());
}

void CLotusSheet::closeSheetCell()
{
  if (!m_bInCell)
    return;
  m_bInCell = false;
  // A cell with a value also shows it as text; the value is what the list wants.
  const auto key = std::make_pair(m_Row, m_Column);
  if (m_bHasText && m_Cells.find(key) == m_Cells.end())
    m_Cells[key] = CFieldValue::Text(m_Text);
  if (m_Cells.find(key) != m_Cells.end()) {
    m_Rows = std::max(m_Rows, m_Row + 1);
    m_Columns = std::max(m_Columns, m_Column + 1);
  }
}
