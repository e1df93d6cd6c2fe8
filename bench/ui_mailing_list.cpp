// The Mailing List page over a generated comma list of 200000 records with 10
// fields, on the offscreen platform: opening until the first rows are painted,
// painting pages of rows while scrolling through the whole list, scrolling to the
// end, Select All and a Shift+click over the whole list with their redraws. Prints
// each time, the records read per painted page and the resident memory, which must
// stay flat while the list scrolls by (the page keeps no copy of the list).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include <QApplication>
#include <QScrollBar>

#include "BenchList.h"
#include "BenchMeasure.h"
#include "platform/CHeadlessMessageBox.h"
#include "project/CRavenqulDoc.h"
#include "project/IProjectView.h"
#include "ui/mailinglist/CMailingListModel.h"
#include "ui/mailinglist/CMailingListTable.h"
#include "ui/mailinglist/CMailingListView.h"
#include "ui/mailinglist/CQtMailingListHost.h"

namespace {

// The project view's bridges that reach the Mailing List page.
class CListPageView : public CNullProjectView
{
public:
  explicit CListPageView(CMailingListView& page) : m_Page(page) {}
  void ClearPages() override { m_Page.ClearList(); }
  void LoadPages(bool bFull) override { m_Page.FillList(bFull); }
  void RedrawMailingList() override { m_Page.RedrawVisibleRows(); }

private:
  CMailingListView& m_Page;
};

// Paints what the table shows now, as the screen would.
void Paint(CMailingListView& page)
{
  QApplication::processEvents();
  page.GetListControl()->viewport()->repaint();
}

}  // namespace

int main(int argc, char** argv)
{
  const std::string root = MakeBenchHome();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);

  constexpr int RECORDS = 200000;
  const std::string path = root + "/list.csv";
  const std::uintmax_t bytes = WriteBenchList(path, RECORDS);

  CHeadlessMessageBox box(std::cerr);
  CRavenqulDoc doc(box);
  CQtMailingListHost host;
  CMailingListView page(host);
  CListPageView view(page);
  page.SetDocument(&doc);
  doc.AddView(view);
  page.resize(1000, 700);
  page.show();
  QApplication::processEvents();
  const long baseKiB = StatusKiB("VmRSS:");

  // Opening: the list is indexed, the page filled and its first rows painted.
  auto start = BenchClock::now();
  doc.SetListSource(LSK_COMMA_TEXT, path, "");
  if (!doc.LoadMailingList().Succeeded() || doc.GetRecordCount() != RECORDS)
    return 1;
  const double indexSeconds = SecondsSince(start);
  const long indexedKiB = StatusKiB("VmRSS:");
  doc.LoadViews(true);
  Paint(page);
  const double openSeconds = SecondsSince(start);
  const long openKiB = StatusKiB("VmRSS:");

  CMailingListTable* pTable = page.GetListControl();
  CMailingListModel* pModel = page.GetModel();
  const int rowsPerPage = pTable->viewport()->height() / pTable->rowHeight(0);

  // Scrolling from the top to the end of the list, 1000 pages spread evenly over it,
  // each page painted whole.
  constexpr int PAGES = 1000;
  QScrollBar* pScroll = pTable->verticalScrollBar();
  const long readsBefore = pModel->GetRecordReads();
  int pages = 0;
  start = BenchClock::now();
  for (; pages < PAGES; ++pages) {
    pScroll->setValue(int(std::int64_t(pages) * (RECORDS - rowsPerPage) / (PAGES - 1)));
    Paint(page);
  }
  const double scrollSeconds = SecondsSince(start);
  const double readsPerPage = double(pModel->GetRecordReads() - readsBefore) / pages;
  const long scrolledKiB = StatusKiB("VmRSS:");

  // Back to the top and straight to the end.
  pTable->scrollToTop();
  Paint(page);
  start = BenchClock::now();
  pTable->scrollToBottom();
  Paint(page);
  const double endSeconds = SecondsSince(start);

  // Select All, then a Shift+click from the first record to the last, each redrawn.
  doc.OnUnselectAllRecipients();
  Paint(page);
  start = BenchClock::now();
  doc.OnSelectAllRecipients();
  Paint(page);
  const double selectAllSeconds = SecondsSince(start);
  pTable->scrollToTop();
  page.OnRecordClicked(0, false);
  pTable->scrollToBottom();
  Paint(page);
  start = BenchClock::now();
  page.OnRecordClicked(RECORDS - 1, true);
  Paint(page);
  const double rangeSeconds = SecondsSince(start);
  if (doc.GetSelectedCount() != 0)
    return 1;

  std::printf("list: %d records, 10 fields, %.1f MB; page of %d rows\n", RECORDS, bytes / 1e6, rowsPerPage);
  std::printf("open until the first rows are painted: %7.3f s (index %.3f s, fill and paint %.3f s)\n", openSeconds,
              indexSeconds, openSeconds - indexSeconds);
  std::printf("scroll through the list:               %7.3f s for %d pages, %.3f ms a page, %.1f records read a page\n",
              scrollSeconds, pages, 1000 * scrollSeconds / pages, readsPerPage);
  std::printf("scroll to the end:                     %7.3f s\n", endSeconds);
  std::printf("Select All with its redraw:            %7.3f s\n", selectAllSeconds);
  std::printf("Shift+click over the whole list:       %7.3f s\n", rangeSeconds);
  std::printf("resident memory: %ld KiB with the page shown and no list; +%ld KiB for the document's index "
              "(%ld KiB of record positions), +%ld KiB for the filled and painted page, +%ld KiB after scrolling "
              "through\n",
              baseKiB, indexedKiB - baseKiB, long((RECORDS + 1) * sizeof(std::int64_t) / 1024), openKiB - indexedKiB,
              scrolledKiB - openKiB);
  std::printf("peak resident memory: %ld KiB\n", StatusKiB("VmHWM:"));
  std::filesystem::remove_all(root);
  return 0;
}
