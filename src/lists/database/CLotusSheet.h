/*
 * Collects the cells of a worksheet's first sheet while libwps reads the file and calls back
 * through librevenge. openSheet counts sheets, and openSheetCell accepts only cells of sheet 1
 * that lie inside the row and column limits. A typed value is stored as soon as the cell opens.
 * Text callbacks add to a buffer unless a comment or text box is open. closeSheetCell stores that
 * text only when the cell got no typed value, and it widens the row and column counts. Cells() and
 * the counts are complete only after the library has finished its callbacks.
 */
#pragma once

#include <map>
#include <string>
#include <utility>

#include <librevenge/librevenge.h>

#include "lists/database/CFieldValue.h"

// The cells of the first sheet of a worksheet file, as libwps hands them over while
// it reads the file. Everything else the library describes (pages, styles, charts)
// is of no use to a list and is let pass.
class CLotusSheet : public librevenge::RVNGSpreadsheetInterface
{
public:
  // Cells by (row, column), both from 0.
  const std::map<std::pair<long, int>, CFieldValue>& Cells() const { return m_Cells; }
  // One past the highest row that holds a stored cell. Stored cells at rows 0 and 4 give 5, and
  // rows 1 to 3 stay empty.
  long RowCount() const { return m_Rows; }
  int ColumnCount() const { return m_Columns; }

  // The counter only rises. Once a second sheet opens, m_Sheet becomes 2 and openSheetCell ignores
  // every later cell.
  void openSheet(const librevenge::RVNGPropertyList&) override { ++m_Sheet; }
  void openSheetCell(const librevenge::RVNGPropertyList& cell) override;
  void closeSheetCell() override;
  void insertText(const librevenge::RVNGString& text) override;
  // Spaces, tabs and line breaks go through AddText like text, so they are dropped outside an
  // accepted cell and inside a comment or text box.
  void insertSpace() override { AddText(" "); }
  void insertTab() override { AddText("\t"); }
  void insertLineBreak() override { AddText("\n"); }

  // The remaining callbacks carry nothing a list needs, so they do nothing.
  void setDocumentMetaData(const librevenge::RVNGPropertyList&) override {}
  void startDocument(const librevenge::RVNGPropertyList&) override {}
  void endDocument() override {}
  void definePageStyle(const librevenge::RVNGPropertyList&) override {}
  void defineEmbeddedFont(const librevenge::RVNGPropertyList&) override {}
  void openPageSpan(const librevenge::RVNGPropertyList&) override {}
  void closePageSpan() override {}
  void openHeader(const librevenge::RVNGPropertyList&) override {}
  void closeHeader() override {}
  void openFooter(const librevenge::RVNGPropertyList&) override {}
  void closeFooter() override {}
  void defineSheetNumberingStyle(const librevenge::RVNGPropertyList&) override {}
  void closeSheet() override {}
  void openSheetRow(const librevenge::RVNGPropertyList&) override {}
  void closeSheetRow() override {}
  void defineChartStyle(const librevenge::RVNGPropertyList&) override {}
  void openChart(const librevenge::RVNGPropertyList&) override {}
  void closeChart() override {}
  void openChartTextObject(const librevenge::RVNGPropertyList&) override {}
  void closeChartTextObject() override {}
  void openChartPlotArea(const librevenge::RVNGPropertyList&) override {}
  void closeChartPlotArea() override {}
  void insertChartAxis(const librevenge::RVNGPropertyList&) override {}
  void openChartSerie(const librevenge::RVNGPropertyList&) override {}
  void closeChartSerie() override {}
  void defineParagraphStyle(const librevenge::RVNGPropertyList&) override {}
  void openParagraph(const librevenge::RVNGPropertyList&) override {}
  void closeParagraph() override {}
  void defineCharacterStyle(const librevenge::RVNGPropertyList&) override {}
  void openSpan(const librevenge::RVNGPropertyList&) override {}
  void closeSpan() override {}
  void openLink(const librevenge::RVNGPropertyList&) override {}
  void closeLink() override {}
  void defineSectionStyle(const librevenge::RVNGPropertyList&) override {}
  void openSection(const librevenge::RVNGPropertyList&) override {}
  void closeSection() override {}
  void insertField(const librevenge::RVNGPropertyList&) override {}
  void openOrderedListLevel(const librevenge::RVNGPropertyList&) override {}
  void openUnorderedListLevel(const librevenge::RVNGPropertyList&) override {}
  void closeOrderedListLevel() override {}
  void closeUnorderedListLevel() override {}
  void openListElement(const librevenge::RVNGPropertyList&) override {}
  void closeListElement() override {}
  void openFootnote(const librevenge::RVNGPropertyList&) override {}
  void closeFootnote() override {}
  // Comments and text boxes may nest. A counter, rather than a flag, keeps their text ignored
  // until the outermost one closes.
  void openComment(const librevenge::RVNGPropertyList&) override { ++m_Aside; }
  void closeComment() override { --m_Aside; }
  void openFrame(const librevenge::RVNGPropertyList&) override {}
  void closeFrame() override {}
  void insertBinaryObject(const librevenge::RVNGPropertyList&) override {}
  void openTextBox(const librevenge::RVNGPropertyList&) override { ++m_Aside; }
  void closeTextBox() override { --m_Aside; }
  void openTable(const librevenge::RVNGPropertyList&) override {}
  void openTableRow(const librevenge::RVNGPropertyList&) override {}
  void closeTableRow() override {}
  void openTableCell(const librevenge::RVNGPropertyList&) override {}
  void closeTableCell() override {}
  void insertCoveredTableCell(const librevenge::RVNGPropertyList&) override {}
  void closeTable() override {}
  void openGroup(const librevenge::RVNGPropertyList&) override {}
  void closeGroup() override {}
  void defineGraphicStyle(const librevenge::RVNGPropertyList&) override {}
  void drawRectangle(const librevenge::RVNGPropertyList&) override {}
  void drawEllipse(const librevenge::RVNGPropertyList&) override {}
  void drawPolygon(const librevenge::RVNGPropertyList&) override {}
  void drawPolyline(const librevenge::RVNGPropertyList&) override {}
  void drawPath(const librevenge::RVNGPropertyList&) override {}
  void drawConnector(const librevenge::RVNGPropertyList&) override {}
  void insertEquation(const librevenge::RVNGPropertyList&) override {}

private:
  void AddText(const char* text);

  int m_Sheet = 0;       // sheets opened so far; the list is the first
  int m_Aside = 0;       // inside a comment or text box, whose text is no cell value
  // True only while an accepted cell of the first sheet is open. AddText and closeSheetCell do
  // nothing while it is false.
  bool m_bInCell = false;
  // The open cell's position. It is checked against the row and column limits before m_bInCell is
  // set.
  long m_Row = 0;
  int m_Column = 0;
  // Tells a cell that received empty text apart from one that received none. Only the first kind
  // is stored, as an empty Text value.
  bool m_bHasText = false;
  std::string m_Text;
  // Ordered by row, then by column. A typed value stored when the cell opens is never replaced by
  // the text shown for it.
  std::map<std::pair<long, int>, CFieldValue> m_Cells;
  // Grown only in closeSheetCell, and only for a cell that ended up in m_Cells.
  long m_Rows = 0;
  int m_Columns = 0;
};
