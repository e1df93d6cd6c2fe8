// The Mailing List page over a real document and a small comma list.
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "MailingListFixture.h"
#include "project/FilterComparison.h"
#include "ui/CommandIds.h"
#include "project/RecordStatus.h"
#include "ui/mailinglist/CMailingListModel.h"
#include "ui/mailinglist/CMailingListTable.h"
#include "ui/mailinglist/CPathCaption.h"
#include "ui/mailinglist/CRowImages.h"
#include "ui/mailinglist/PathElision.h"

using Records = std::vector<int>;
// A click on a row, with or without Shift.
struct CClick
{
  // Model row to click; in these tests the row number equals the record number.
  int m_Row;
  bool m_bShift;
};
using Clicks = std::vector<CClick>;

// Needed so Records and Clicks can be data columns in QTest::addColumn and be fetched with QFETCH.
Q_DECLARE_METATYPE(Records)
Q_DECLARE_METATYPE(Clicks)

namespace {

// Both ends are included, so Range(10, 20) gives 11 records; a first greater than last gives an
// empty list.
Records Range(int first, int last)
{
  Records records;
  for (int i = first; i <= last; ++i)
    records.push_back(i);
  return records;
}

// Numbers from 0 to count-1 that are not in left, ascending; for example, AllBut(30, Range(10,
// 20)) gives 0 to 9 and 21 to 29, 19 records.
Records AllBut(int count, const Records& left)
{
  Records records;
  for (int i = 0; i < count; ++i) {
    if (std::find(left.begin(), left.end(), i) == left.end())
      records.push_back(i);
  }
  return records;
}

}  // namespace

class MailingListViewTest : public QObject
{
  Q_OBJECT

private:
  // Profile and data folders for the whole run, set once in initTestCase; list files go to
  // m_Folder, which every test reuses and whose files get overwritten.
  QTemporaryDir m_Home;
  QTemporaryDir m_Folder;

  // Clicks the row as a person does, with the mouse, scrolled into sight first.
  static void ClickRow(CMailingListView& page, int row, bool bShift)
  {
    CMailingListTable* pTable = page.GetListControl();
    const QModelIndex index = pTable->model()->index(row, 1);
    // Scrolling first keeps visualRect inside the viewport; for a row out of sight, the rectangle
    // would lie outside it and the click would miss.
    pTable->scrollTo(index);
    QTest::mouseClick(pTable->viewport(), Qt::LeftButton, bShift ? Qt::ShiftModifier : Qt::NoModifier,
                      pTable->visualRect(index).center());
  }
  static void ShowPage(CMailingListView& page)
  {
    page.resize(600, 300);
    page.show();
    // Clicks and paints are meaningful only once the window is really shown, so each test waits
    // for the expose.
    QVERIFY(QTest::qWaitForWindowExposed(&page));
  }
  static QImage RowImageOf(CMailingListView& page, int row)
  {
    const QIcon icon = page.GetModel()->index(row, 0).data(Qt::DecorationRole).value<QIcon>();
    // The pixmap is taken at the screen's device pixel ratio, the same ratio the compared
    // CRowImages are built with, so equal pictures compare equal.
    return icon.pixmap(QSize(CRowImages::WIDTH, CRowImages::HEIGHT), qGuiApp->devicePixelRatio()).toImage();
  }

private slots:
  // Points the XDG config and data folders into m_Home before any fixture reads a profile.
  void initTestCase() { UseTemporaryHome(m_Home); }

  void showsTheListWithoutCopyingIt()
  {
    CMailingListFixture fixture(m_Folder, 30);
    CMailingListModel* pModel = fixture.m_Page.GetModel();
    // 30 records from the comma list, and three columns from the Name,Email,City header.
    QCOMPARE(pModel->rowCount(), 30);
    QCOMPARE(pModel->columnCount(), 3);
    QCOMPARE(pModel->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Email"));
    // Filling the page reads no record: rows are read when they are drawn.
    QCOMPARE(pModel->GetRecordReads(), 0L);
    QCOMPARE(pModel->index(17, 0).data().toString(), QStringLiteral("Name17"));
    QCOMPARE(pModel->index(17, 1).data().toString(), QStringLiteral("name17@example.com"));
    // WriteCommaList writes City(i % 3), so record 29 has City2.
    QCOMPARE(pModel->index(29, 2).data().toString(), QStringLiteral("City2"));
    // Three cells from two records count two reads: the second cell of record 17 is served without
    // reading that record again.
    QCOMPARE(pModel->GetRecordReads(), 2L);
  }

  void aRepaintReadsEachShownRecordOnce()
  {
    CMailingListFixture fixture(m_Folder, 200);
    CMailingListModel* pModel = fixture.m_Page.GetModel();
    ShowPage(fixture.m_Page);
    // grab forces a paint, which is when rows in sight are read.
    fixture.m_Page.grab();
    const long firstPaint = pModel->GetRecordReads();
    // Rows in sight are the viewport height divided by the row height, plus one for a partly shown
    // row; for example, 270 pixels over 30-pixel rows gives 10.
    const int shown = fixture.m_Page.GetListControl()->viewport()->height() /
                          fixture.m_Page.GetListControl()->verticalHeader()->defaultSectionSize() + 1;
    QVERIFY(firstPaint > 0);
    QVERIFY2(firstPaint <= shown, qPrintable(QStringLiteral("%1 reads for %2 rows").arg(firstPaint).arg(shown)));
    // A selection change redraws the pictures without reading the list again.
    fixture.m_Doc.OnInvertSelection();
    fixture.m_Page.grab();
    // Inverting every selection changes the pictures of all shown rows, but the read count must
    // stay as it was after the first paint.
    QCOMPARE(pModel->GetRecordReads(), firstPaint);
  }

  void rowImagesFollowTheStatusByte_data()
  {
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("image");
    // The rows show the status byte's layout as the page uses it: 0x80 marks selection, and the
    // low bits carry the result. A selected result of 1 shows as sent, while 2 and 3 both show as
    // failed. A record that is not selected shows the same picture whatever its result, and higher
    // bits such as those in 0xF1 do not change the picture.
    QTest::newRow("not selected") << 0x00 << int(CRowImages::RI_NOT_SELECTED);
    QTest::newRow("not selected, sent") << 0x01 << int(CRowImages::RI_NOT_SELECTED);
    QTest::newRow("selected") << 0x80 << int(CRowImages::RI_SELECTED);
    QTest::newRow("selected, sent") << 0x81 << int(CRowImages::RI_SENT);
    QTest::newRow("selected, failed") << 0x82 << int(CRowImages::RI_FAILED);
    QTest::newRow("selected, result 3") << 0x83 << int(CRowImages::RI_FAILED);
    QTest::newRow("unused bits kept, sent") << 0xF1 << int(CRowImages::RI_SENT);
  }
  void rowImagesFollowTheStatusByte()
  {
    QFETCH(int, status);
    QFETCH(int, image);
    CMailingListFixture fixture(m_Folder, 5);
    // Built at the screen's ratio to match how RowImageOf renders the model's icon.
    const CRowImages images(qGuiApp->devicePixelRatio());
    fixture.m_Doc.GetRecordTable().SetStatus(3, static_cast<std::uint8_t>(status));
    QCOMPARE(RowImageOf(fixture.m_Page, 3), images.Image(image).toImage());
    // Only the first column carries the picture.
    QVERIFY(!fixture.m_Page.GetModel()->index(3, 1).data(Qt::DecorationRole).isValid());
  }

  void theFourRowImagesDiffer()
  {
    // Default-built images, whose device-independent size must still be WIDTH by HEIGHT.
    const CRowImages images;
    for (int a = 0; a < CRowImages::RI_COUNT; ++a) {
      QCOMPARE(images.Image(a).deviceIndependentSize(), QSizeF(CRowImages::WIDTH, CRowImages::HEIGHT));
      // b starts after a, so each pair of pictures is compared once.
      for (int b = a + 1; b < CRowImages::RI_COUNT; ++b)
        QVERIFY(images.Image(a).toImage() != images.Image(b).toImage());
    }
  }

  void clicksSelectRecords_data()
  {
    QTest::addColumn<Records>("selectedBefore");
    QTest::addColumn<Clicks>("clicks");
    QTest::addColumn<Records>("selectedAfter");
    QTest::newRow("a click selects") << Records{} << Clicks{{3, false}} << Records{3};
    QTest::newRow("a second click unselects") << Records{} << Clicks{{3, false}, {3, false}} << Records{};
    QTest::newRow("shift selects the range") << Records{} << Clicks{{10, false}, {20, true}} << Range(10, 20);
    // A range from a higher row to a lower one covers the same records as the other way round.
    QTest::newRow("shift selects the range upwards") << Records{} << Clicks{{20, false}, {10, true}} << Range(10, 20);
    // Every record starts selected; the click on 10 unselects it, and the shift-click on 20 gives
    // the whole range 10 to 20 the anchor's new state.
    QTest::newRow("shift unselects the range") << Range(0, 29) << Clicks{{10, false}, {20, true}}
                                               << AllBut(30, Range(10, 20));
    // Record 20 starts selected and the click on 10 selects 10, so both ends are selected at the
    // shift-click; only record 20 changes, to unselected, and nothing in between is filled.
    QTest::newRow("ends that disagree change one record") << Records{20} << Clicks{{10, false}, {20, true}}
                                                          << Records{10};
    // With no earlier click there is no anchor, so a shift-click acts as a plain click and toggles
    // just that record.
    QTest::newRow("the first click has no anchor") << Records{} << Clicks{{20, true}} << Records{20};
    // Shift-click on the anchor toggles it back, leaving nothing selected.
    QTest::newRow("shift on the anchor itself") << Records{} << Clicks{{10, false}, {10, true}} << Records{};
    // Each plain click moves the anchor: 2 and 5 are toggled on their own, and the shift-click on
    // 8 fills 5 to 8 from the latest anchor, leaving 2 as it was.
    QTest::newRow("the anchor moves with each click")
        << Records{} << Clicks{{2, false}, {5, false}, {8, true}} << Records{2, 5, 6, 7, 8};
    // Every record starts with result 2; selecting all 30 through a range must keep that result,
    // which the body checks on record 15.
    QTest::newRow("the range keeps a record's result") << Records{} << Clicks{{0, false}, {29, true}}
                                                       << Range(0, 29);
  }
  void clicksSelectRecords()
  {
    QFETCH(Records, selectedBefore);
    QFETCH(Clicks, clicks);
    QFETCH(Records, selectedAfter);
    CMailingListFixture fixture(m_Folder, 30);
    // Every slot gets result 2 and no selection, so the checks can tell a kept result from a
    // cleared one and expect the failed picture for a selected record.
    fixture.SetAllStatus(0x02);
    for (int record : selectedBefore)
      fixture.m_Doc.GetRecordTable().SetStatus(record, fixture.m_Doc.GetRecordTable().GetStatus(record) | RS_SELECTED);
    ShowPage(fixture.m_Page);
    // The flag is cleared after setup, so IsModified afterwards shows that the clicks themselves
    // marked the document changed.
    fixture.m_Doc.SetModifiedFlag(false);

    for (const CClick& click : clicks)
      ClickRow(fixture.m_Page, click.m_Row, click.m_bShift);

    QCOMPARE(fixture.SelectedRecords(), selectedAfter);
    // The frame's latest shown count must match the selection the clicks produced.
    QCOMPARE(fixture.m_Frame.m_Shown.back(), long(selectedAfter.size()));
    QCOMPARE(fixture.m_Doc.GetSelectedCount(), int(selectedAfter.size()));
    QVERIFY(fixture.m_Doc.IsModified());
    QCOMPARE(fixture.m_Doc.GetRecordResult(15), 2);
    const CRowImages images(qGuiApp->devicePixelRatio());
    const int last = clicks.back().m_Row;
    const bool bSelected = fixture.m_Doc.IsRecordSelected(last) != 0;
    // The last clicked row shows the failed picture when it ends up selected, since its result is
    // 2, and the not-selected picture otherwise.
    QCOMPARE(RowImageOf(fixture.m_Page, last),
             images.Image(bSelected ? CRowImages::RI_FAILED : CRowImages::RI_NOT_SELECTED).toImage());
  }

  void clicksOutsideTheRowsSelectNothing()
  {
    CMailingListFixture fixture(m_Folder, 3);
    fixture.SetAllStatus(0x00);
    ShowPage(fixture.m_Page);
    // Below the last row.
    QTest::mouseClick(fixture.m_Page.GetListControl()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(20, fixture.m_Page.GetListControl()->viewport()->height() - 5));
    // Direct calls with row -1, and with row 3, one past the last of three records, are ignored as
    // well; the check covers all MAX_RECORDS slots, so nothing beyond the list may change.
    fixture.m_Page.OnRecordClicked(-1, false);
    fixture.m_Page.OnRecordClicked(3, true);
    QCOMPARE(fixture.SelectedRecords(MAX_RECORDS), Records{});
  }

  void theAnchorIsForgotten_data()
  {
    QTest::addColumn<QString>("how");
    QTest::newRow("the list is refilled") << QStringLiteral("refill");
    QTest::newRow("another, shorter list opens") << QStringLiteral("shorter");
    QTest::newRow("the project is reset") << QStringLiteral("reset");
  }
  void theAnchorIsForgotten()
  {
    QFETCH(QString, how);
    CMailingListFixture fixture(m_Folder, 30);
    fixture.SetAllStatus(0x00);
    ShowPage(fixture.m_Page);
    ClickRow(fixture.m_Page, 25, false);
    // The plain click on 25 made it the anchor.
    QCOMPARE(fixture.m_Page.GetLastClickedRecord(), 25);

    if (how == QStringLiteral("refill")) {
      // A full refill of the page, with the same list.
      fixture.m_Doc.LoadViews(true);
    } else {
      fixture.m_Doc.ResetProject();
      // The old anchor's slot stays selected beyond the new list's end.
      fixture.SetAllStatus(0x00);
      fixture.m_Doc.GetRecordTable().SetStatus(25, RS_SELECTED);
      if (how == QStringLiteral("shorter"))
        fixture.LoadList(WriteCommaList(m_Folder.filePath(QStringLiteral("short.csv")), 10));
    }
    // Each way of rebuilding the list forgets the anchor.
    QCOMPARE(fixture.m_Page.GetLastClickedRecord(), -1);
    if (how == QStringLiteral("reset")) {
      // The reset list has no rows to click.
      QCOMPARE(fixture.m_Page.GetModel()->rowCount(), 0);
      fixture.m_Page.OnRecordClicked(5, true);
      // With no rows, a shift-click on 5 changes nothing, and record 25 keeps the selection set
      // directly in the table.
      QCOMPARE(fixture.SelectedRecords(MAX_RECORDS), Records{25});
      return;
    }
    ClickRow(fixture.m_Page, 5, true);
    // Only the clicked record changes: no range from the old anchor (record 25, still
    // selected), and nothing past the list's end.
    QCOMPARE(fixture.SelectedRecords(MAX_RECORDS), (Records{5, 25}));
    // Record 25 lies beyond the shorter list's 10 records, so the count takes only record 5; after
    // a refill, both records are inside the 30.
    QCOMPARE(fixture.m_Doc.GetSelectedCount(), how == QStringLiteral("shorter") ? 1 : 2);
  }

  void aStaleAnchorNeverReachesPastTheList()
  {
    // The rows stay while the document's list shrinks under them (no refill):
    // neither a click nor a range may touch records the list no longer has.
    CMailingListFixture fixture(m_Folder, 30);
    fixture.SetAllStatus(0x00);
    // Trace: the click on 25 selects it and makes it the anchor. The list then shrinks to 10
    // records, and the shift-click on 5 gets no range from the anchor past the end, so it only
    // selects 5. Record 12 lies past the end, so that click is ignored, and records 6 to 9 are not
    // filled.
    fixture.m_Page.OnRecordClicked(25, false);
    fixture.m_Doc.GetRecordTable().SetRecordCount(10);
    fixture.m_Page.OnRecordClicked(5, true);
    fixture.m_Page.OnRecordClicked(12, true);
    QCOMPARE(fixture.SelectedRecords(MAX_RECORDS), (Records{5, 25}));
  }

  void spaceTogglesTheSelectedRow()
  {
    CMailingListFixture fixture(m_Folder, 30);
    fixture.SetAllStatus(0x00);
    ShowPage(fixture.m_Page);
    CMailingListTable* pTable = fixture.m_Page.GetListControl();
    ClickRow(fixture.m_Page, 2, false);

    // selectRow moves the table's own row selection without a click, so the anchor stays on record
    // 2.
    pTable->selectRow(8);
    QTest::keyClick(pTable, Qt::Key_Space);
    QCOMPARE(fixture.SelectedRecords(), (Records{2, 8}));
    QCOMPARE(fixture.m_Frame.m_Shown.back(), 2L);
    // Space moves no anchor: the range still starts at the clicked record.
    QCOMPARE(fixture.m_Page.GetLastClickedRecord(), 2);
    QTest::keyClick(pTable, Qt::Key_Space);
    // A second Space on the same row toggles record 8 back.
    QCOMPARE(fixture.SelectedRecords(), (Records{2}));

    // With no table row selected, Space changes no record.
    pTable->clearSelection();
    QTest::keyClick(pTable, Qt::Key_Space);
    QCOMPARE(fixture.SelectedRecords(), (Records{2}));
  }

  void clearStatus_data()
  {
    QTest::addColumn<int>("lastIndexSent");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("cleared");
    // A stored resume index of 0 means the last run finished, and the status is cleared without a
    // question; with 5 stored, the run counts as interrupted and the user's answer decides.
    QTest::newRow("finished run: no question") << 0 << int(IDNO) << false << true;
    QTest::newRow("interrupted run, Yes") << 5 << int(IDYES) << true << true;
    QTest::newRow("interrupted run, No") << 5 << int(IDNO) << true << false;
  }
  void clearStatus()
  {
    QFETCH(int, lastIndexSent);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, cleared);
    CMailingListFixture fixture(m_Folder, 10);
    // Every record is selected and sent except record 4, which is failed and not selected, so the
    // selection before and after is all but 4.
    fixture.SetAllStatus(0x81);
    fixture.m_Doc.GetRecordTable().SetStatus(4, 0x02);
    fixture.m_Doc.GetRecordTable().SetStoredResumeIndex(lastIndexSent);
    // The answer the recording box gives to the question.
    fixture.m_Box.m_Answer = answer;

    // The button is found by its text, & mnemonic included; if none matches, nothing is clicked
    // and the checks fail.
    for (QPushButton* pButton : fixture.m_Page.findChildren<QPushButton*>()) {
      if (pButton->text() == QStringLiteral("&Clear Status"))
        pButton->click();
    }

    QCOMPARE(!fixture.m_Box.m_Texts.empty(), asked);
    if (asked) {
      QCOMPARE(fixture.m_Box.m_Texts[0], std::string("Your last send operation did not complete.  Are you sure you "
                                                     "want to clear all status flags?  "));
      // Only the button bits of the message type are compared.
      QCOMPARE(fixture.m_Box.m_Types[0] & MB_BUTTON_MASK, unsigned(MB_YESNO));
    }
    QCOMPARE(fixture.m_Doc.GetLastIndexSent(), cleared ? 0 : lastIndexSent);
    // Record 0's result of 1 drops to 0 only when the status is cleared.
    QCOMPARE(fixture.m_Doc.GetRecordResult(0), cleared ? 0 : 1);
    // The selection stays either way.
    QCOMPARE(fixture.SelectedRecords(), AllBut(10, {4}));
    if (cleared) {
      // Nine selected: the ten records minus record 4.
      QCOMPARE(fixture.m_Frame.m_Shown.back(), 9L);
      const CRowImages images(qGuiApp->devicePixelRatio());
      // Record 0 is still selected but has no result, so it shows the plain selected picture.
      QCOMPARE(RowImageOf(fixture.m_Page, 0), images.Image(CRowImages::RI_SELECTED).toImage());
    }
  }

  void changeDB_data()
  {
    QTest::addColumn<int>("confirm");
    QTest::addColumn<QString>("header");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<int>("fileDialogs");
    QTest::addColumn<int>("messages");
    // Matching field names give one message, the confirmation; other names or fewer fields give a
    // second message rejecting the file; Cancel at the confirmation opens no file dialog.
    QTest::newRow("same fields") << int(IDOK) << "Name,Email,City" << true << 1 << 1;
    QTest::newRow("other field names") << int(IDOK) << "Name,Mail,City" << false << 1 << 2;
    QTest::newRow("fewer fields") << int(IDOK) << "Name,Email" << false << 1 << 2;
    QTest::newRow("cancelled before the file dialog") << int(IDCANCEL) << "Name,Email,City" << false << 0 << 1;
  }
  void changeDB()
  {
    QFETCH(int, confirm);
    QFETCH(QString, header);
    QFETCH(bool, changed);
    QFETCH(int, fileDialogs);
    QFETCH(int, messages);
    CMailingListFixture fixture(m_Folder, 30);
    fixture.SetAllStatus(0x00);
    // Record 3 is selected and sent, so the checks can show statuses staying with record numbers
    // across the change.
    fixture.m_Doc.GetRecordTable().SetStatus(3, 0x81);
    const std::string oldFile = fixture.m_Doc.GetListSource().m_DBFile;
    const std::string newFile =
        WriteCommaList(m_Folder.filePath(QStringLiteral("new.csv")), 12, header.toStdString());
    fixture.m_Box.m_Answer = confirm;
    fixture.m_Host.m_OpenFileAnswer = newFile;

    fixture.m_Page.OnChangeDB();

    QCOMPARE(int(fixture.m_Host.m_FileDialogs.size()), fileDialogs);
    QCOMPARE(int(fixture.m_Box.m_Texts.size()), messages);
    // The confirmation comes first in every row, even when the change is then cancelled or
    // rejected.
    QCOMPARE(fixture.m_Box.m_Texts[0],
             std::string("Press OK to select a new database file for this project.  Please note that the new "
                         "database must be of the same type and structure as the existing database file."));
    QCOMPARE(fixture.m_Box.m_Types[0], unsigned(MB_OKCANCEL | MB_ICONINFORMATION));
    if (fileDialogs > 0)
      QVERIFY(fixture.m_Host.m_FileDialogs[0].startsWith(QStringLiteral("Select Database File|All Files (*);;")));
    QCOMPARE(fixture.m_Doc.GetListSource().m_DBFile, changed ? newFile : oldFile);
    QCOMPARE(fixture.m_Page.GetModel()->rowCount(), changed ? 12 : 30);
    QCOMPARE(fixture.m_Doc.GetRecordCount(), changed ? 12 : 30);
    // Field 1 is Email in every row: a rejected list leaves the old fields, and the accepted one
    // has the same fields.
    QCOMPARE(fixture.m_Doc.GetFieldNames()[1], std::string("Email"));
    QCOMPARE(fixture.m_Page.GetCaption()->GetPath().toStdString(), changed ? newFile : oldFile);
    // The statuses stay with the record numbers.
    QCOMPARE(fixture.SelectedRecords(), Records{3});
    QCOMPARE(fixture.m_Doc.GetRecordResult(3), 1);
    if (messages == 2) {
      QVERIFY(fixture.m_Box.m_Texts[1].find("Please note that the new database must be of the same type and "
                                            "structure as the existing database file.") != std::string::npos);
      // The rejection names the chosen file.
      QVERIFY(fixture.m_Box.m_Texts[1].find(newFile) != std::string::npos);
    }
  }

  void changeDBToAFileThatCannotBeRead()
  {
    CMailingListFixture fixture(m_Folder, 30);
    const std::string oldFile = fixture.m_Doc.GetListSource().m_DBFile;
    fixture.m_Host.m_OpenFileAnswer = m_Folder.filePath(QStringLiteral("missing.csv")).toStdString();
    fixture.m_Page.OnChangeDB();
    // The loader said why; the project keeps its list.
    QCOMPARE(int(fixture.m_Box.m_Texts.size()), 2);
    QCOMPARE(fixture.m_Doc.GetListSource().m_DBFile, oldFile);
    QCOMPARE(fixture.m_Doc.GetRecordCount(), 30);
    QCOMPARE(fixture.m_Page.GetModel()->index(29, 0).data().toString(), QStringLiteral("Name29"));
  }

  void changeDBForAFolderOfTables_data()
  {
    QTest::addColumn<QString>("tableFile");
    QTest::addColumn<bool>("changed");
    // The chosen file always gets the old table's name; only its content differs, being either a
    // copy of the same table or another table with other fields.
    QTest::newRow("the same table in another folder") << QStringLiteral("pydbf-contacts-db3.dbf") << true;
    QTest::newRow("a table of that name with other fields") << QStringLiteral("dbase_03.dbf") << false;
  }
  void changeDBForAFolderOfTables()
  {
    // A dBASE list's database is the folder of its table files: the folder of the
    // chosen file becomes the project's.
    QFETCH(QString, tableFile);
    QFETCH(bool, changed);
    const QString fixtures = QStringLiteral(RQ_TEST_FIXTURES "/lists/dbf/");
    const QString table = QStringLiteral("pydbf-contacts-db3");
    QDir(m_Folder.path()).mkpath(QStringLiteral("old"));
    QDir(m_Folder.path()).mkpath(QStringLiteral("new"));
    const QString oldFolder = m_Folder.filePath(QStringLiteral("old"));
    const QString chosen = m_Folder.filePath(QStringLiteral("new/") + table + QStringLiteral(".dbf"));
    // QFile::copy does not overwrite an existing file, so the target is removed first; this lets
    // rows rerun in the same m_Folder.
    const auto copyFresh = [](const QString& from, const QString& to) {
      QFile::remove(to);
      return QFile::copy(from, to);
    };
    QVERIFY(copyFresh(fixtures + table + QStringLiteral(".dbf"), oldFolder + QStringLiteral("/") + table +
                                                                     QStringLiteral(".dbf")));
    QVERIFY(copyFresh(fixtures + tableFile, chosen));

    // The fixture starts on a 3-record comma list and is switched to the dBASE folder below.
    CMailingListFixture fixture(m_Folder, 3);
    fixture.m_Doc.SetListSource(LSK_DBASE, oldFolder.toStdString(), "dBASE 5.0;");
    fixture.m_Doc.SetListTable(table.toStdString(), "Select * From [" + table.toStdString() + "]");
    QVERIFY(ShowOutcome(fixture.m_Doc.LoadMailingList(), fixture.m_Doc.GetMessageBox()));
    fixture.m_Doc.LoadViews(true);
    QCOMPARE(fixture.m_Page.GetModel()->rowCount(), 8);
    fixture.m_Host.m_OpenFileAnswer = chosen.toStdString();

    fixture.m_Page.OnChangeDB();

    QCOMPARE(fixture.m_Doc.GetListSource().m_DBFile,
             (changed ? m_Folder.filePath(QStringLiteral("new")) : oldFolder).toStdString());
    QCOMPARE(int(fixture.m_Box.m_Texts.size()), changed ? 1 : 2);
    // Either way the first row is the same record: the new folder holds a copy of the same table,
    // or the old list was kept.
    QCOMPARE(fixture.m_Page.GetModel()->index(0, 0).data().toString(), QStringLiteral("Anna"));
  }

  void theSelectionMenuCarriesItsCommands_data()
  {
    QTest::addColumn<int>("command");
    QTest::addColumn<Records>("selectedAfter");
    // Before: records 0-2 sent and selected, 3-5 failed and not selected, 6-9 neither.
    QTest::newRow("Select All") << int(ID_SELECT_ALL_RECIPIENTS) << Range(0, 9);
    QTest::newRow("Unselect All") << int(ID_UNSELECT_ALL_RECIPIENTS) << Records{};
    QTest::newRow("Select Failed") << int(ID_SELECT_FAILED) << Range(3, 5);
    QTest::newRow("Unselect Succesful") << int(ID_UNSELECT_SUCCESSFUL) << Records{};
    QTest::newRow("Invert") << int(ID_INVERT_SELECTION) << Range(3, 9);
    QTest::newRow("nothing chosen") << 0 << Range(0, 2);
  }
  void theSelectionMenuCarriesItsCommands()
  {
    QFETCH(int, command);
    QFETCH(Records, selectedAfter);
    CMailingListFixture fixture(m_Folder, 10);
    fixture.SetAllStatus(0x00);
    for (int i = 0; i < 3; ++i)
      fixture.m_Doc.GetRecordTable().SetStatus(i, 0x81);
    for (int i = 3; i < 6; ++i)
      fixture.m_Doc.GetRecordTable().SetStatus(i, 0x02);
    fixture.m_Host.m_MenuChoice = command;

    // The click opens the menu through the host's PopupMenu, which records the entries and returns
    // the action for m_MenuChoice.
    fixture.m_Page.GetSelectRecipientsButton()->click();

    // "|" is how the scripted host records a separator.
    QCOMPARE(fixture.m_Host.m_MenuTexts,
             QStringList({"&Select All", "&Unselect All", "|", "Select &Failed", "U&nselect Succesful", "|",
                          "&Invert", "Fi&lter..."}));
    QCOMPARE(fixture.SelectedRecords(), selectedAfter);
    if (command != 0)
      QCOMPARE(fixture.m_Frame.m_Shown.back(), long(selectedAfter.size()));
  }

  void theCaptionNamesTheSource()
  {
    CMailingListFixture fixture(m_Folder, 3);
    CPathCaption* pCaption = fixture.m_Page.GetCaption();
    QCOMPARE(pCaption->GetPath().toStdString(), fixture.m_Doc.GetListSource().m_DBFile);
    // A caption set again without a rebuild keeps the rows.
    CListSource outlook = fixture.m_Doc.GetListSource();
    outlook.m_DBFileType = LSK_OUTLOOK;
    outlook.m_DBTable = "Contacts";
    fixture.m_Doc.SetListSource(outlook);
    // FillList(false) resets the caption without a full rebuild; the Outlook source is shown by
    // its table name, and the three rows stay.
    fixture.m_Page.FillList(false);
    QCOMPARE(pCaption->GetPath(), QStringLiteral("Contacts"));
    QCOMPARE(fixture.m_Page.GetModel()->rowCount(), 3);
  }

  void longPathsAreShortenedInTheMiddle_data()
  {
    // The room is the width of a text in the application's font, so that the cut
    // does not depend on which font the system has.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("room");
    QTest::addColumn<QString>("shown");
    const QString path = QStringLiteral("/home/someone/Documents/mailings/2024/spring/customers-europe.csv");
    // The room is the path's own width, so it fits and is shown unchanged.
    QTest::newRow("fits") << path << path << path;
    // Room for exactly this shortened text: the folder part is cut in the middle with an ellipsis,
    // and the file name is kept whole.
    QTest::newRow("folder shortened, file name whole")
        << path << QStringLiteral("/ho…/customers-europe.csv") << QStringLiteral("/ho…/customers-europe.csv");
    // The room is too short even for the file name, so only the general rule below is checked.
    QTest::newRow("file name too long for the room") << path << QStringLiteral("/home/someone") << QString();
    QTest::newRow("no folder") << QStringLiteral("Contacts in the personal folders") << QStringLiteral("Contacts in")
                               << QString();
  }
  void longPathsAreShortenedInTheMiddle()
  {
    QFETCH(QString, path);
    QFETCH(QString, room);
    QFETCH(QString, shown);
    const QFontMetrics metrics(QApplication::font());
    const int width = metrics.horizontalAdvance(room);
    const QString elided = ElidePath(path, metrics, width);
    // Whatever the case, the result is never wider than the room.
    QVERIFY(metrics.horizontalAdvance(elided) <= width);
    if (!shown.isEmpty()) {
      QCOMPARE(elided, shown);
      return;
    }
    // Too narrow for a whole file name: shortened in the middle, both ends kept.
    QVERIFY(elided.contains(QChar(0x2026)));
    // The first and last characters of the path survive the cut.
    QCOMPARE(elided.front(), path.front());
    QCOMPARE(elided.back(), path.back());
  }

  void theCaptionShortensToItsWidth()
  {
    const QString longPath = QStringLiteral("/home/someone/Documents/mailings/2024/spring/very/deep/folder/"
                                            "customers.csv");
    CPathCaption caption;
    CPathCaption* pCaption = &caption;
    pCaption->SetPath(longPath);
    pCaption->show();
    QVERIFY(QTest::qWaitForWindowExposed(pCaption));
    // Three times the width of /customers.csv leaves room for the file name but not for the whole
    // path.
    pCaption->resize(pCaption->fontMetrics().horizontalAdvance(QStringLiteral("/customers.csv")) * 3, 20);
    QVERIFY(pCaption->text().contains(QChar(0x2026)));
    QVERIFY(pCaption->text().endsWith(QStringLiteral("/customers.csv")));
    QVERIFY(pCaption->text().startsWith(QStringLiteral("/h")));
    // The tooltip keeps the full path while the text is shortened.
    QCOMPARE(pCaption->toolTip(), longPath);
    // Widening past the size hint shows the whole path again.
    pCaption->resize(pCaption->sizeHint().width() + 10, 20);
    QCOMPARE(pCaption->text(), longPath);
  }

  void longValuesAreCutOnScreen()
  {
    const std::string path = m_Folder.filePath(QStringLiteral("long.csv")).toStdString();
    QFile file(QString::fromStdString(path));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A 5000-character value in the Notes field of the only record.
    file.write("Name,Notes\r\nAnn," + QByteArray(5000, 'n') + "\r\n");
    file.close();
    CMailingListFixture fixture(m_Folder, 1);
    fixture.LoadList(path);
    const QString shown = fixture.m_Page.GetModel()->index(0, 1).data().toString();
    // The shown value is cut to MAX_CELL_CHARS characters, counting the trailing ellipsis.
    QCOMPARE(shown.size(), qsizetype(CMailingListModel::MAX_CELL_CHARS));
    QVERIFY(shown.endsWith(QChar(0x2026)));
    // Short values in the same record are shown whole.
    QCOMPARE(fixture.m_Page.GetModel()->index(0, 0).data().toString(), QStringLiteral("Ann"));
  }
};

QTEST_MAIN(MailingListViewTest)
#include "MailingListViewTest.moc"
