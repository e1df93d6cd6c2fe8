/*
 * Tests the sent-items status page against a real project document, with a fixed clock, scripted
 * message boxes and a report-file chooser that is only a lambda. For each test slot, init() builds
 * a new temporary home, box, document and page, and cleanup() destroys them again. Results arrive
 * the way a send run delivers them: the document records each one, then the page is told through
 * OnEntryAdded. The tests then check the list's rows, the status file, the archive file and which
 * boxes were shown and how they were answered. The chooser lambda counts how often it is asked and
 * returns a path set by the test.
 */
#include <QItemSelectionModel>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "CScriptedMessageBox.h"
#include "platform/IClock.h"
#include "project/CRavenqulDoc.h"
#include "project/SendResult.h"
#include "support/TestHome.h"
#include "ui/sentitems/CSentItemsModel.h"
#include "ui/sentitems/StatusView.h"

namespace {

using namespace std::string_literals;

// Friday 11 December 2026, 17:20 UTC.
constexpr std::time_t FRIDAY_EVENING = 1797009600;

// A clock with a settable time, so that every recorded result carries the same minute and the
// expected time strings can be written out in full.
class CFixedClock : public IClock
{
public:
  std::time_t Now() override { return m_Now; }
  // Tests move this to give results another time; init sets it back, because the test object and
  // this member last across all slots.
  std::time_t m_Now = FRIDAY_EVENING;
};

// Folder of the fixture files, taken from the RQ_UI_SENTITEMS_FIXTURES macro.
const std::string FIXTURES = RQ_UI_SENTITEMS_FIXTURES;

}  // namespace

class StatusViewTest : public QObject
{
  Q_OBJECT

private:
  std::unique_ptr<CTestHome> m_pHome;
  std::unique_ptr<CScriptedMessageBox> m_pBox;
  std::unique_ptr<CRavenqulDoc> m_pDoc;
  std::unique_ptr<StatusView> m_pPage;
  CFixedClock m_Clock;
  // The path the chooser lambda hands back; an empty string plays the user cancelling the dialog.
  std::string m_ChosenReport;
  // How many times the page asked for a report file; the report tests expect exactly one ask per
  // OnSave.
  int m_ReportQuestions = 0;
  // Title and filter of the last ask, joined by "|", so one comparison checks both.
  std::string m_ReportDialog;

  // The file the tests expect the page to keep the results of the News.prj project in.
  std::string StatusPath() const { return m_pHome->Path("News-SendItemStatus.txt"); }
  std::string ArchivePath() const { return m_pHome->Path("News-SendItemStatus-Archive.txt"); }

  // Builds a page over the current box and document. Calling it again plays the project being
  // opened again: a new page over the same document.
  std::unique_ptr<StatusView> MakePage()
  {
    // Stands in for the file dialog. The lambda captures this, so the page must not outlive the
    // test object; cleanup ensures that.
    auto chooseReport = [this](const std::string& title, const std::string& filter) {
      ++m_ReportQuestions;
      m_ReportDialog = title + "|" + filter;
      return m_ChosenReport;
    };
    auto page = std::make_unique<StatusView>(*m_pBox, chooseReport);
    page->SetDocument(m_pDoc.get());
    page->resize(700, 300);
    return page;
  }

  // One result as a send run gives it: recorded by the document, then shown by the
  // page, as the project view passes it on.
  void AddResult(StatusView& page, int record, const std::string& address, int code, const std::string& statusText)
  {
    // QVERIFY in a void helper returns only from the helper: a refused record skips OnEntryAdded,
    // and QTest still marks the slot failed.
    QVERIFY(m_pDoc->SetRecordResult(record, address, code, statusText));
    page.OnEntryAdded();
  }

  void AddResults(StatusView& page, int count)
  {
    for (int i = 0; i < count; ++i)
      AddResult(page, i, "r" + std::to_string(i) + "@example.com", SR_SENT, "Success");
  }

  // The rows the page shows: the first of the project's sent items, as many as its
  // list has rows.
  std::vector<CSentItem> Rows(const StatusView& page) const
  {
    // Takes the document's items in order, as many as the list has rows, so results the page still
    // holds back are left out.
    const std::vector<CSentItem>& items = m_pDoc->GetSentItems().Items();
    return {items.begin(), items.begin() + page.List()->model()->rowCount()};
  }

  // Matches the text including its mnemonic, such as "&Delete"; returns null when no button has
  // that text.
  QPushButton* Button(const char* text) const
  {
    for (QPushButton* button : m_pPage->findChildren<QPushButton*>())
      if (button->text() == QLatin1String(text))
        return button;
    return nullptr;
  }

  QString Cell(int row, int column) const
  {
    return m_pPage->List()->model()->index(row, column).data().toString();
  }

private slots:
  void init()
  {
    // Through Qt, which holds the lock its test watchdog thread reads the environment under.
    qputenv("TZ", "UTC");
    // tzset makes the C library read TZ again, so the page formats FRIDAY_EVENING as 05:20 PM in
    // UTC.
    tzset();
    m_pHome = std::make_unique<CTestHome>();
    m_pBox = std::make_unique<CScriptedMessageBox>();
    m_pDoc = std::make_unique<CRavenqulDoc>(*m_pBox);
    // The project path places the files the tests read: the status file and archive paths above
    // sit beside it in the home.
    m_pDoc->SetPathName(m_pHome->Path("News.prj"));
    m_pDoc->SetClock(m_Clock);
    m_pPage = MakePage();
    // The report state is reset after MakePage, which is fine because the lambda reads these
    // members only when it is called.
    m_ChosenReport.clear();
    m_ReportQuestions = 0;
    m_Clock.m_Now = FRIDAY_EVENING;
  }

  // Destroys in reverse order of creation: the page refers to the document and box, and the
  // document to the box, so each goes before what it uses.
  void cleanup()
  {
    m_pPage.reset();
    m_pDoc.reset();
    m_pBox.reset();
    m_pHome.reset();
  }

  void ResultsShowAsTheyArriveWithTickOrCross()
  {
    // A page on screen shows each result at once, unlike the hidden page in the next test.
    m_pPage->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_pPage.get()));
    AddResult(*m_pPage, 0, "ann@example.com", SR_SENT, "Success");
    QCOMPARE(m_pPage->List()->model()->rowCount(), 1);
    AddResult(*m_pPage, 1, "bob@example.com", SR_FAILED, "550 user unknown");
    AddResult(*m_pPage, 2, "cy@example.com", SR_NONE, "Address excluded");
    QCOMPARE(m_pPage->List()->model()->rowCount(), 3);

    QAbstractItemModel* model = m_pPage->List()->model();
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("To"));
    QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Sent"));
    QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Status"));
    QCOMPARE(Cell(1, 0), QStringLiteral("bob@example.com"));
    // FRIDAY_EVENING formatted in UTC, with weekday, month/day/year and a 12-hour clock.
    QCOMPARE(Cell(1, 1), QStringLiteral("Fri 12/11/2026 05:20 PM"));
    QCOMPARE(Cell(1, 2), QStringLiteral("550 user unknown"));
    // Only a message that went out has the tick; failed and excluded have the cross.
    const auto image = [&](int row) { return model->index(row, 0).data(Qt::DecorationRole).value<QIcon>().cacheKey(); };
    QVERIFY(image(0) != image(1));
    QCOMPARE(image(1), image(2));
    const std::vector<CSentItem> rows = Rows(*m_pPage);
    QVERIFY(rows[0].m_bSent);
    QVERIFY(!rows[1].m_bSent && !rows[2].m_bSent);
    // The rows are what the status file keeps: each result once, with one time.
    std::vector<CSentItem> inFile;
    // The file is read without any save: adding a result already appended it.
    QVERIFY(CSentItemsFile::Read(StatusPath(), inFile));
    QCOMPARE(inFile.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      QCOMPARE(inFile[i].m_bSent, rows[i].m_bSent);
      QCOMPARE(inFile[i].m_Address, rows[i].m_Address);
      QCOMPARE(inFile[i].m_Time, rows[i].m_Time);
      QCOMPARE(inFile[i].m_StatusText, rows[i].m_StatusText);
    }
  }

  void HiddenPageGathersResultsUntilShownFullOrSaved()
  {
    // With capacity N, N-1 results stay pending and show no rows; the Nth fills the buffer and
    // flushes all N at once.
    AddResults(*m_pPage, StatusView::PENDING_CAPACITY - 1);
    QCOMPARE(m_pPage->List()->model()->rowCount(), 0);
    QCOMPARE(m_pPage->PendingCount(), StatusView::PENDING_CAPACITY - 1);
    AddResult(*m_pPage, 0, "last@example.com", SR_SENT, "Success");
    QCOMPARE(m_pPage->List()->model()->rowCount(), StatusView::PENDING_CAPACITY);
    QCOMPARE(m_pPage->PendingCount(), 0);

    AddResults(*m_pPage, 2);
    // Showing the page flushes the two results gathered since.
    m_pPage->show();
    QCOMPARE(m_pPage->List()->model()->rowCount(), StatusView::PENDING_CAPACITY + 2);

    m_pPage->hide();
    AddResults(*m_pPage, 1);
    // A save flushes pending results even while the page is hidden.
    m_pPage->SaveStatusList(true);
    QCOMPARE(m_pPage->List()->model()->rowCount(), StatusView::PENDING_CAPACITY + 3);
  }

  void SaveAndLoadGoRoundTheStatusFile()
  {
    // 300 characters, longer than the 255 a save keeps.
    const std::string longText(300, 's');
    AddResult(*m_pPage, 0, "ann@example.com", SR_SENT, "Success");
    AddResult(*m_pPage, 1, "bob@example.com", SR_FAILED, longText);
    // Each result reached the file whole; only a save rewrites it from the list.
    const std::string appended = ReadTestFile(StatusPath());
    // The appended line holds all 300 characters; the cut happens only when the list is written.
    QVERIFY(appended.find("," + longText + "\r\n") != std::string::npos);
    // A save with false leaves the file byte for byte as the appends made it.
    m_pPage->SaveStatusList(false);
    QCOMPARE(ReadTestFile(StatusPath()), appended);
    m_pPage->SaveStatusList(true);
    // A save with true rewrites the file from the list and cuts the status to 255 characters.
    QCOMPARE(ReadTestFile(StatusPath()), "1,ann@example.com,Fri 12/11/2026 05:20 PM,Success\r\n"
                                         "0,bob@example.com,Fri 12/11/2026 05:20 PM," +
                                             std::string(255, 's') + "\r\n");

    // The project opened again, with a result in the list that is not in the file
    // and no row yet: the list becomes what the file holds.
    m_pPage = MakePage();
    StatusView& reopened = *m_pPage;
    std::string reason;
    // An entry in the document's list only, pending on the new page, that the file does not hold.
    QVERIFY(m_pDoc->GetSentItems().Add("", {true, "stale@example.com", "t", "waiting"}, reason));
    reopened.OnEntryAdded();
    QCOMPARE(reopened.PendingCount(), 1);
    // Loading replaces the list with the file's two rows and drops the pending entry.
    reopened.LoadStatusList(true);
    QCOMPARE(reopened.PendingCount(), 0);
    QCOMPARE(Rows(reopened).size(), std::size_t(2));
    QCOMPARE(Rows(reopened)[1].m_Address, std::string("bob@example.com"));
    QVERIFY(!Rows(reopened)[1].m_bSent);
    QCOMPARE(Rows(reopened)[1].m_StatusText, std::string(255, 's'));

    // Without a document nothing is read; a project without a file shows no rows.
    auto noDocument = MakePage();
    noDocument->SetDocument(nullptr);
    noDocument->LoadStatusList(true);
    QCOMPARE(Rows(*noDocument).size(), std::size_t(0));
    // A project whose status file does not exist loads no rows, and, as checked below, shows no
    // box either.
    m_pDoc->SetPathName(m_pHome->Path("Other.prj"));
    reopened.LoadStatusList(true);
    QCOMPARE(Rows(reopened).size(), std::size_t(0));
    QVERIFY(m_pBox->m_Texts.empty());

    AddResult(reopened, 0, "x@example.com", SR_SENT, "Success");
    // Clearing drops the pending result as well, so showing the page afterwards adds nothing.
    reopened.ClearStatusList();
    reopened.show();
    QCOMPARE(Rows(reopened).size(), std::size_t(0));
  }

  void LineBreaksInTextsBecomeBlanks()
  {
    m_pPage->show();
    AddResult(*m_pPage, 0, "ann@example.com\r\n", SR_FAILED, "421 Service not available\r\nclosing channel");
    AddResult(*m_pPage, 1, "bob@\nexample.com", SR_FAILED, "550\rrejected");
    QCOMPARE(Cell(0, 2), QStringLiteral("421 Service not available  closing channel"));
    QCOMPARE(Cell(1, 0), QStringLiteral("bob@ example.com"));
    m_pPage->SaveStatusList(true);
    QCOMPARE(ReadTestFile(StatusPath()),
             std::string("0,ann@example.com  ,Fri 12/11/2026 05:20 PM,421 Service not available  closing channel\r\n"
                         "0,bob@ example.com,Fri 12/11/2026 05:20 PM,550 rejected\r\n"));
    // The blanked texts read back unchanged.
    m_pPage->LoadStatusList(true);
    QCOMPARE(Rows(*m_pPage).size(), std::size_t(2));
    QCOMPARE(Rows(*m_pPage)[1].m_StatusText, std::string("550 rejected"));
  }

  void FileOfTheWindowsProgramReads()
  {
    // Windows-1252, CR LF, a status text that held a line break, a comma in a reply.
    std::filesystem::copy_file(FIXTURES + "/Windows-SendItemStatus.txt", StatusPath());
    m_pPage->LoadStatusList(true);
    const std::vector<CSentItem> rows = Rows(*m_pPage);
    QCOMPARE(rows.size(), std::size_t(6));
    QCOMPARE(rows[0].m_Address, std::string("ann@example.com"));
    QVERIFY(rows[0].m_bSent);
    QCOMPARE(rows[0].m_Time, std::string("Fri 12/11/2026 05:20 AM"));
    QVERIFY(!rows[1].m_bSent);
    QCOMPARE(rows[2].m_StatusText,
             std::string("550 5.1.1 <cy@example.com>: Recipient address rejected: User unknown, sorry"));
    QCOMPARE(rows[3].m_Address, std::string("dee@example.com"));
    QCOMPARE(rows[3].m_StatusText, std::string("421 Service not available"));
    // The Windows-1252 bytes come back as UTF-8.
    QCOMPARE(rows[4].m_Address, std::string("j\u00fcrgen@m\u00fcller.example"));
    QCOMPARE(rows[4].m_StatusText, std::string("Success \u2013 gr\u00fc\u00dfe"));
    // An empty status reads as one blank, which the save below writes back.
    QCOMPARE(rows[5].m_StatusText, std::string(" "));

    // Written out again, the file is UTF-8 and the empty status a blank.
    m_pPage->SaveStatusList(true);
    const std::string bytes = ReadTestFile(StatusPath());
    QVERIFY(bytes.find("1,j\u00fcrgen@m\u00fcller.example,") != std::string::npos);
    // The file ends with the blank status and CR LF.
    QVERIFY(bytes.size() > 2 && bytes.substr(bytes.size() - 4) == ", \r\n");
  }

  void DamagedAndLongLinesRead()
  {
    const std::string longStatus(100000, 'x');
    // Traced line by line: a@ is kept; the line without commas, the line of nul bytes, the line
    // whose flag is not a number and the bare "1" are dropped; c@ is kept with its status whole;
    // d@, ending in LF alone and missing fields, is kept with an empty time; e@, without a final
    // line break, is kept. That gives 4 rows.
    WriteTestFile(StatusPath(), "1,a@example.com,t,ok\r\n"
                                "garbage without commas\r\n"
                                "\0\0\0\0\0\0,\0\0\r\n"
                                "x,b@example.com,t,flag is no number\r\n"
                                "1\r\n"
                                "0,c@example.com,t,"s +
                                    longStatus + "\r\n1,d@example.com\n0,e@example.com,t,end");
    m_pPage->LoadStatusList(true);
    const std::vector<CSentItem> rows = Rows(*m_pPage);
    QCOMPARE(rows.size(), std::size_t(4));
    QCOMPARE(rows[1].m_Address, std::string("c@example.com"));
    QCOMPARE(rows[1].m_StatusText, longStatus);
    QCOMPARE(rows[2].m_Address, std::string("d@example.com"));
    QCOMPARE(rows[2].m_Time, std::string());
    QCOMPARE(rows[3].m_StatusText, std::string("end"));

    // A status file that is there but cannot be read is said, as the next save
    // would write over it.
    std::filesystem::remove(StatusPath());
    // A folder in place of the status file: it exists but cannot be read.
    std::filesystem::create_directory(StatusPath());
    m_pPage->LoadStatusList(true);
    QCOMPARE(m_pBox->m_Texts.size(), std::size_t(1));
    QVERIFY(m_pBox->m_Texts[0].find(StatusPath()) != std::string::npos);
  }

  void ArchiveIsOfferedAboveTheThreshold_data()
  {
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("asked");
    // Three rows at threshold 3 ask nothing, and four rows do: the question comes only when the
    // rows are above the threshold.
    QTest::newRow("at the threshold") << 3 << false;
    QTest::newRow("one above") << 4 << true;
  }

  void ArchiveIsOfferedAboveTheThreshold()
  {
    QFETCH(int, rows);
    QFETCH(bool, asked);
    m_pPage->SetArchiveThreshold(3);
    AddResults(*m_pPage, rows);
    // No to the archive question; any further box gets OK.
    m_pBox->m_Answers = {IDNO};
    m_pPage->SaveStatusList(true);
    QCOMPARE(m_pBox->m_Texts.size(), std::size_t(asked ? 1 : 0));
    if (asked) {
      QCOMPARE(m_pBox->m_Texts[0], std::string(CSentItems::MSG_ARCHIVE_NOW));
      QCOMPARE(m_pBox->m_Types[0], unsigned(MB_YESNO | MB_NOICON));
    }
    // Answered No, or not asked: the status file holds the rows, nothing is archived.
    std::vector<CSentItem> written;
    QVERIFY(CSentItemsFile::Read(StatusPath(), written));
    QCOMPARE(written.size(), std::size_t(rows));
    QVERIFY(!std::filesystem::exists(ArchivePath()));
    QCOMPARE(Rows(*m_pPage).size(), std::size_t(rows));
  }

  void ArchivingMovesTheEntriesOnce()
  {
    // Two answers for three boxes: Yes to archiving, No to deleting all, and the scripted default
    // OK for the archived notice.
    m_pPage->SetArchiveThreshold(2);
    AddResults(*m_pPage, 3);
    // Archive, then keep the entries in the list.
    m_pBox->m_Answers = {IDYES, IDNO};
    m_pPage->SaveStatusList(true);
    QCOMPARE(m_pBox->m_Texts.size(), std::size_t(3));
    QCOMPARE(m_pBox->m_Texts[1], std::string(StatusView::MSG_DELETE_ALL));
    QCOMPARE(m_pBox->m_Texts[2], CSentItems::MSG_ARCHIVED + ArchivePath());
    QCOMPARE(m_pBox->m_Types[2], unsigned(MB_OK | MB_NOICON));
    QCOMPARE(Rows(*m_pPage).size(), std::size_t(3));
    const std::string firstThree = ReadTestFile(StatusPath());
    // The first archive takes every row, so it equals the status file.
    QCOMPARE(ReadTestFile(ArchivePath()), firstThree);

    // Archived again later: only the new entry is added.
    AddResult(*m_pPage, 3, "new@example.com", SR_FAILED, "Failed");
    m_pBox->m_Answers = {IDYES, IDNO};
    m_pPage->SaveStatusList(true);
    QCOMPARE(ReadTestFile(ArchivePath()), firstThree + "0,new@example.com,Fri 12/11/2026 05:20 PM,Failed\r\n");

    // Archived and deleted: the list and the status file are empty.
    m_pBox->m_Texts.clear();
    // Yes to both questions: three boxes again, nothing new to archive, and both the list and the
    // status file end up empty.
    m_pBox->m_Answers = {IDYES, IDYES};
    m_pPage->SaveStatusList(true);
    QCOMPARE(m_pBox->m_Texts.size(), std::size_t(3));
    QCOMPARE(Rows(*m_pPage).size(), std::size_t(0));
    QCOMPARE(ReadTestFile(StatusPath()), std::string());
    QCOMPARE(ReadTestFile(ArchivePath()), firstThree + "0,new@example.com,Fri 12/11/2026 05:20 PM,Failed\r\n");
  }

  void AResultThatComesInDuringTheDeleteQuestionStays()
  {
    // The page is hidden: its results are no rows yet when the project is saved.
    m_pPage->SetArchiveThreshold(2);
    AddResults(*m_pPage, 3);
    m_pBox->m_Answers = {IDYES, IDYES};
    // Plays the event loop running while the delete-all box is open: a result arrives at that
    // moment and must survive the delete.
    m_pBox->m_WhileShown = [this](const std::string& text) {
      if (text == StatusView::MSG_DELETE_ALL)
        AddResult(*m_pPage, 3, "late@example.com", SR_SENT, "Success");
    };
    m_pPage->SaveStatusList(true);
    // Cleared so that later boxes do not add the result again.
    m_pBox->m_WhileShown = nullptr;
    // The late result is pending on the hidden page until it is flushed.
    m_pPage->FlushPendingEntries();
    const std::vector<CSentItem> rows = Rows(*m_pPage);
    QCOMPARE(rows.size(), std::size_t(1));
    QCOMPARE(rows[0].m_Address, std::string("late@example.com"));
    QCOMPARE(ReadTestFile(StatusPath()), std::string("1,late@example.com,Fri 12/11/2026 05:20 PM,Success\r\n"));
  }

  void ArchivingKnowsArchivedRowsByTheirPlace()
  {
    // Every result reads the same: one address, one text, one minute.
    m_pPage->show();
    // Threshold 1 with two identical rows triggers the archive question; identical lines show that
    // archived rows are known by position, not content.
    m_pPage->SetArchiveThreshold(1);
    const std::string line = "1,ann@example.com,Fri 12/11/2026 05:20 PM,Success\r\n";
    auto addResult = [this] { AddResult(*m_pPage, 0, "ann@example.com", SR_SENT, "Success"); };
    addResult();
    addResult();
    m_pBox->m_Answers = {IDYES, IDNO};
    m_pPage->SaveStatusList(true);
    QCOMPARE(ReadTestFile(ArchivePath()), line + line);

    // One kept row deleted, a new result like the others: only the new one is new.
    m_pPage->List()->selectionModel()->select(m_pPage->List()->model()->index(0, 0),
                                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Deleting kept row 0 leaves one archived row and the new one, so the next archive adds a
    // single line.
    m_pPage->OnDelete();
    addResult();
    m_pBox->m_Answers = {IDYES, IDNO};
    m_pPage->SaveStatusList(true);
    QCOMPARE(ReadTestFile(ArchivePath()), line + line + line);

    // The project opened again knows its archived rows from the project document.
    QCOMPARE(m_pDoc->GetSentItems().GetSavedArchivedRows(), 2);
    m_pPage = MakePage();
    m_pPage->SetArchiveThreshold(1);
    m_pPage->LoadStatusList(true);
    QCOMPARE(Rows(*m_pPage).size(), std::size_t(2));
    addResult();
    m_pPage->show();
    m_pBox->m_Answers = {IDYES, IDYES};
    // Reopened: the 2 loaded rows count as archived and only the added one is new (fourth line);
    // deleting all resets the count to 0.
    m_pPage->SaveStatusList(true);
    QCOMPARE(ReadTestFile(ArchivePath()), line + line + line + line);
    QCOMPARE(m_pDoc->GetSentItems().GetSavedArchivedRows(), 0);

    // Archived after the delete-all: every row is new again.
    addResult();
    addResult();
    m_pBox->m_Answers = {IDYES, IDNO};
    m_pPage->SaveStatusList(true);
    // After the delete-all, both new rows are archived: lines five and six.
    QCOMPARE(ReadTestFile(ArchivePath()), line + line + line + line + line + line);
  }

  void ArchiveThatCannotBeWrittenIsSaid()
  {
    // Threshold 0 makes a single row enough to ask.
    m_pPage->SetArchiveThreshold(0);
    AddResults(*m_pPage, 1);
    std::filesystem::create_directory(ArchivePath());
    m_pBox->m_Answers = {IDYES};
    m_pPage->SaveStatusList(true);
    // The archive question and one box naming the archive path; the rows and the status file are
    // still kept.
    QCOMPARE(m_pBox->m_Texts.size(), std::size_t(2));
    QVERIFY(m_pBox->m_Texts[1].find(ArchivePath()) != std::string::npos);
    QCOMPARE(Rows(*m_pPage).size(), std::size_t(1));
    QVERIFY(ReadTestFile(StatusPath()).find("r0@example.com") != std::string::npos);
  }

  void TimeStaysEnglishInAGermanLocale()
  {
    QTemporaryDir locales;
    // If the German locale is not installed, localedef compiles it into a temporary folder,
    // LOCPATH points the C library there, and the test is skipped if that fails too.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
      // The test machine may have the German locale only as a source.
      QProcess localedef;
      const QString target = locales.filePath(QStringLiteral("de_DE.UTF-8"));
      localedef.start(QStringLiteral("localedef"), {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                                                    QStringLiteral("UTF-8"), target});
      // Waits at most 60000 ms for localedef.
      localedef.waitForFinished(60000);
      qputenv("LOCPATH", locales.path().toLocal8Bit());
      if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
        QSKIP("no German locale on this machine");
    }
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    char weekday[32];
    const std::tm friday = *std::gmtime(&FRIDAY_EVENING);
    // "Fr" from strftime proves the German locale is in force before the page formats times.
    std::strftime(weekday, sizeof weekday, "%a", &friday);
    QVERIFY2(std::string(weekday) == "Fr", "the German locale is in force");

    m_pPage->show();
    AddResult(*m_pPage, 0, "ann@example.com", SR_SENT, "Success");
    // 17 hours before 17:20 is 00:20, which must show as 12:20 AM, still in English.
    m_Clock.m_Now = FRIDAY_EVENING - 17 * 3600;
    AddResult(*m_pPage, 1, "bob@example.com", SR_SENT, "Success");
    QCOMPARE(Cell(0, 1), QStringLiteral("Fri 12/11/2026 05:20 PM"));
    QCOMPARE(Cell(1, 1), QStringLiteral("Fri 12/11/2026 12:20 AM"));

    // Restores the C locale and the Qt default so later slots format in English.
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(QLocale::c());
    qunsetenv("LOCPATH");
  }

  void DeleteRemovesSelectedRowsAndDeleteAllAsks()
  {
    m_pPage->show();
    AddResults(*m_pPage, 4);
    // Saved first, so the file can be compared after the deletes below.
    m_pPage->SaveStatusList(true);
    const std::string saved = ReadTestFile(StatusPath());
    QItemSelectionModel* selection = m_pPage->List()->selectionModel();
    QAbstractItemModel* model = m_pPage->List()->model();
    for (const int row : {0, 2, 3})
      selection->select(model->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Rows 0, 2 and 3 go, leaving r1.
    QTest::mouseClick(Button("&Delete"), Qt::LeftButton);
    QCOMPARE(Rows(*m_pPage).size(), std::size_t(1));
    QCOMPARE(Rows(*m_pPage)[0].m_Address, std::string("r1@example.com"));
    QVERIFY2(m_pBox->m_Texts.empty(), "Delete asks nothing");

    m_pBox->m_Answers = {IDNO};
    m_pPage->OnDeleteAll();
    QCOMPARE(Rows(*m_pPage).size(), std::size_t(1));
    QCOMPARE(m_pBox->m_Texts.back(), std::string(StatusView::MSG_DELETE_ALL));
    // No keeps the row; Yes empties the list.
    m_pBox->m_Answers = {IDYES};
    m_pPage->OnDeleteAll();
    QCOMPARE(Rows(*m_pPage).size(), std::size_t(0));
    // The file changes only at the next save.
    QCOMPARE(ReadTestFile(StatusPath()), saved);
  }

  void ReportGoesToTheChosenFile_data()
  {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    // A bare name gets .txt added; a name with its own extension is kept; an empty path plays
    // cancel and writes nothing.
    QTest::newRow("no extension") << "report" << "report.txt";
    QTest::newRow("own extension") << "report.log" << "report.log";
    QTest::newRow("cancelled") << "" << "";
  }

  void ReportGoesToTheChosenFile()
  {
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    AddResults(*m_pPage, 2);
    m_pPage->FlushPendingEntries();
    // Kept empty rather than passed through Path, so cancel really returns an empty path.
    m_ChosenReport = chosen.isEmpty() ? std::string() : m_pHome->Path(chosen.toStdString());
    m_pPage->OnSave();
    QCOMPARE(m_ReportQuestions, 1);
    QCOMPARE(m_ReportDialog, std::string("Report File|Text files (*.txt);;All Files (*)"));
    std::size_t files = 0;
    // Counts regular files other than the status file, which the results already wrote: 1 when a
    // report was written, 0 when cancelled.
    for (const auto& entry : std::filesystem::directory_iterator(m_pHome->Root()))
      files += entry.is_regular_file() && entry.path() != StatusPath() ? 1 : 0;
    QCOMPARE(files, std::size_t(written.isEmpty() ? 0 : 1));
    if (!written.isEmpty())
      QCOMPARE(ReadTestFile(m_pHome->Path(written.toStdString())),
               std::string("1,r0@example.com,Fri 12/11/2026 05:20 PM,Success\r\n"
                           "1,r1@example.com,Fri 12/11/2026 05:20 PM,Success\r\n"));
  }

  // The dialog asks before it hands out a name that exists; the extension the page
  // adds must not bypass that question.
  void AnExistingReportIsReplacedOnlyWhenTheUserSaysSo_data()
  {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("questions");
    QTest::addColumn<bool>("replaced");
    // When the page adds .txt, the dialog never saw that name, so the page itself must ask; a name
    // the user typed with .txt was already asked about by the dialog.
    QTest::newRow("extension added, Yes") << "report" << true << int(IDYES) << 1 << true;
    QTest::newRow("extension added, No") << "report" << true << int(IDNO) << 1 << false;
    QTest::newRow("extension added, no such file") << "report" << false << int(IDNO) << 0 << true;
    QTest::newRow("extension chosen: the dialog has asked") << "report.txt" << true << int(IDNO) << 0 << true;
  }

  void AnExistingReportIsReplacedOnlyWhenTheUserSaysSo()
  {
    QFETCH(QString, chosen);
    QFETCH(bool, exists);
    QFETCH(int, answer);
    QFETCH(bool, replaced);
    const std::string report = m_pHome->Path("report.txt");
    if (exists)
      WriteTestFile(report, "earlier report\r\n");
    AddResults(*m_pPage, 1);
    m_pPage->FlushPendingEntries();
    m_ChosenReport = m_pHome->Path(chosen.toStdString());
    m_pBox->m_Answers = {answer};
    m_pPage->OnSave();
    // QTEST compares against the data column "questions" without fetching it.
    QTEST(static_cast<int>(m_pBox->m_Texts.size()), "questions");
    if (!m_pBox->m_Texts.empty()) {
      QCOMPARE(m_pBox->m_Texts[0], report + " already exists.\nDo you want to replace it?");
      QCOMPARE(m_pBox->m_Types[0], unsigned(MB_YESNO | MB_ICONEXCLAMATION));
    }
    QCOMPARE(ReadTestFile(report), replaced ? std::string("1,r0@example.com,Fri 12/11/2026 05:20 PM,Success\r\n")
                                            : std::string("earlier report\r\n"));
  }

  void ReportThatCannotBeWrittenIsSaid()
  {
    // A folder that does not exist, so writing the report fails.
    m_ChosenReport = m_pHome->Path("no-such-folder/report.txt");
    m_pPage->OnSave();
    QCOMPARE(m_pBox->m_Texts.size(), std::size_t(1));
    QVERIFY(m_pBox->m_Texts[0].find(m_ChosenReport) != std::string::npos);
  }
};

// QTEST_MAIN builds main(), runs each private slot with init before and cleanup after it, and the
// .moc include provides the meta-object for a Q_OBJECT class declared in a .cpp.
QTEST_MAIN(StatusViewTest)
#include "StatusViewTest.moc"
