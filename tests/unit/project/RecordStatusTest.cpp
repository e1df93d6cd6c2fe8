/*
 * Checks how a project document records send results and keeps each record's status byte. A result
 * changes the in-memory table, the helper file at the record's byte offset, a line of a sent-items
 * file named from the project path, and an in-memory sent-items list, and views are told only
 * after the file holds the line. CFixedClock fixes the time so expected lines can be built.
 * Further tests cover failing writes, files replaced while held open, indexes outside the table,
 * selection commands, and writing and reading the whole 200000-byte helper file.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "ProjectFakes.h"
#include "project/CRavenqulDoc.h"
#include "project/CSentItemsFile.h"
#include "project/RecordStatus.h"
#include "project/SendResult.h"
#include "support/TestHome.h"
#include "support/UnreadableFile.h"

namespace {

using Texts = std::vector<std::string>;

// Gives the document a fixed time, so expected lines can use the same formatted time; tests move
// m_Now forward by hand.
class CFixedClock : public IClock
{
public:
  std::time_t Now() override { return m_Now; }
  std::time_t m_Now = 1796966400;  // a Friday in December 2026
};

// Looks at the sent-items file at the moment a result is shown.
class CSentItemsView : public CNullProjectView
{
public:
  explicit CSentItemsView(std::string path) : m_Path(std::move(path)) {}
  // Copies the whole sent-items file at the moment a result is shown, so the test can compare it
  // with the finished file.
  void ShowRecordResult(int, const std::string&, int, const std::string&) override { m_Seen = ReadTestFile(m_Path); }
  std::string m_Path;
  std::string m_Seen;
};

class RecordStatusTest : public HomeTest
{
protected:
  // View and frame are attached first so they see every notification; the helper file and the
  // project path both sit in the test home.
  void SetUp() override
  {
    m_Doc.AddView(m_View);
    m_Doc.SetFrame(&m_Frame);
    m_Doc.GetFiles().SetHelperFile(m_Home.Path("Spring.prh"));
    m_Doc.SetPathName(m_Home.Path("Spring.prj"));
    m_Doc.SetClock(m_Clock);
  }

  // Named from the project path: its stem, then "-SendItemStatus.txt", as the Autumn project later
  // confirms.
  std::string SentItemsPath() const { return m_Home.Path("Spring-SendItemStatus.txt"); }

  std::uint8_t Status(int record) const { return m_Doc.GetRecordTable().GetStatus(record); }
  void SetStatus(int record, std::uint8_t status) { m_Doc.GetRecordTable().SetStatus(record, status); }

  std::string HelperBytes() { return ReadTestFile(m_Doc.GetFiles().GetHelperFile()); }

  CRecordingMessageBox m_Box;
  CRecordingView m_View;
  CRecordingFrame m_Frame;
  CFixedClock m_Clock;
  // Declared after m_Box, whose reference it keeps.
  CRavenqulDoc m_Doc{m_Box};
};

TEST_F(RecordStatusTest, AResultGoesToTheByteTheHelperFileTheSentItemsAndThenTheView)
{
  // The helper file is written first, because SetRecordResult updates an existing helper file and
  // fails when it is missing, as the last step of ResultsGoToTheFilesThatStandAtTheirPathsNow
  // shows.
  m_Doc.GetRecordTable().SetRecordCount(5);
  ASSERT_TRUE(m_Doc.WriteHelperFile());
  CSentItemsView sentItemsView(SentItemsPath());
  m_Doc.AddView(sentItemsView);
  // The upper bits set here show that a result replaces only the result bits: 0xF1 with result
  // 0x12 becomes 0xF2, and GetRecordResult reads back SR_FAILED.
  SetStatus(3, 0xF1);
  ASSERT_TRUE(m_Doc.SetRecordResult(3, "ann@example.com", 0x12, "550 no such user\r\nat all"))
      << m_Doc.GetLastFileError();
  ASSERT_TRUE(m_Doc.SetRecordResult(4, "bob@example.com", SR_SENT, "Success"));
  EXPECT_EQ(Status(3), 0xF2);
  EXPECT_EQ(m_Doc.GetRecordResult(3), SR_FAILED);
  // Both files hold the result as soon as the call returns; one result is one line.
  EXPECT_EQ(static_cast<std::uint8_t>(HelperBytes()[3]), 0xF2);
  const std::string time = CSentItemsFile::FormatTime(m_Clock.m_Now);
  // Each line starts with 0 for a failure and 1 for a send. The CR and the LF in the status text
  // each become a blank, while the view below still gets the raw text and the raw code 18.
  EXPECT_EQ(ReadTestFile(SentItemsPath()), "0,ann@example.com," + time + ",550 no such user  at all\r\n"
                                           "1,bob@example.com," + time + ",Success\r\n");
  EXPECT_EQ(sentItemsView.m_Seen, ReadTestFile(SentItemsPath())) << "the view is told after the file is written";
  EXPECT_EQ(m_View.m_Calls, (Texts{"ShowRecordResult 3 ann@example.com 18 550 no such user\r\nat all",
                                   "ShowRecordResult 4 bob@example.com 1 Success"}));
  // Writing results does not mark the document modified, and the selected count is not reported
  // again.
  EXPECT_FALSE(m_Doc.IsModified());
  EXPECT_TRUE(m_Frame.m_SelectedTexts.empty());
}

TEST_F(RecordStatusTest, AResultIsListedWithTheTimeOfItsLineInTheSentItemsFile)
{
  m_Doc.GetRecordTable().SetRecordCount(3);
  ASSERT_TRUE(m_Doc.WriteHelperFile());
  ASSERT_TRUE(m_Doc.SetRecordResult(0, "ann@example.com", SR_SENT, "Success"));
  // The clock moves an hour between results, so each listed item must carry the time of its own
  // line.
  m_Clock.m_Now += 3600;
  ASSERT_TRUE(m_Doc.SetRecordResult(1, "bob@example.com", SR_FAILED, "550 no such user"));
  // A project not yet saved has no file; its results are listed all the same.
  m_Doc.SetPathName("");
  // With no project path no line reaches the file, so the file holds two items while the list
  // holds three.
  ASSERT_TRUE(m_Doc.SetRecordResult(2, "cy@example.com", SR_NONE, "Address excluded"));

  std::vector<CSentItem> inFile;
  ASSERT_TRUE(CSentItemsFile::Read(SentItemsPath(), inFile));
  const std::vector<CSentItem>& list = m_Doc.GetSentItems().Items();
  ASSERT_EQ(inFile.size(), 2u);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].m_Time, CSentItemsFile::FormatTime(m_Clock.m_Now - 3600));
  EXPECT_EQ(list[1].m_Time, CSentItemsFile::FormatTime(m_Clock.m_Now));
  // The first two listed items must agree field by field with what the file reader parses back.
  for (std::size_t i = 0; i < inFile.size(); ++i) {
    EXPECT_EQ(list[i].m_bSent, inFile[i].m_bSent);
    EXPECT_EQ(list[i].m_Address, inFile[i].m_Address);
    EXPECT_EQ(list[i].m_Time, inFile[i].m_Time);
    EXPECT_EQ(list[i].m_StatusText, inFile[i].m_StatusText);
  }
  EXPECT_EQ(list[2].m_Address, "cy@example.com");
  EXPECT_FALSE(list[2].m_bSent);
}

TEST_F(RecordStatusTest, AResultThatCannotBeWrittenIsReportedAndKeptInMemory)
{
  const std::string pipe = m_Home.Path("pipe.prh");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  // A link named like the helper file, to a file of someone else's.
  const std::string other = m_Home.Path("other.bin");
  WriteTestFile(other, "untouched");
  const std::string link = m_Home.Path("link.prh");
  // Neither the FIFO nor the link may be written through; "other" staying "untouched" below checks
  // the link.
  ASSERT_EQ(symlink(other.c_str(), link.c_str()), 0);
  const struct
  {
    const char* m_Name;
    std::string m_HelperFile;
    bool m_bSentItemsToDevice;
    std::string m_Expected;  // in the reason
  } cases[] = {
      {"helper file gone", m_Home.Path("gone/Spring.prh"), false,
       m_Home.Path("gone/Spring.prh") + " could not be written (No such file or directory)"},
      {"helper file is a pipe", pipe, false, pipe + " could not be written (Not a regular file)"},
      {"helper file is a link", link, false, link + " could not be written (Is a symbolic link)"},
      {"sent items lead to a device", m_Home.Path("Spring.prh"), true,
       SentItemsPath() + " could not be written (Is a symbolic link)"},
  };
  // Each case starts with no sent-items file. The device case links that path to /dev/full and
  // writes the helper file first, so only the sent-items write fails, refused as a link.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.m_Name);
    std::filesystem::remove(SentItemsPath());
    m_Doc.GetFiles().SetHelperFile(c.m_HelperFile);
    m_Doc.GetRecordTable().SetRecordCount(2);
    if (c.m_bSentItemsToDevice) {
      ASSERT_EQ(symlink("/dev/full", SentItemsPath().c_str()), 0);
      ASSERT_TRUE(m_Doc.WriteHelperFile());
    }
    SetStatus(1, RS_SELECTED);
    m_View.m_Calls.clear();
    const std::size_t listed = m_Doc.GetSentItems().Items().size();

    // A failed write returns false, but only after the rest is done: the status byte holds the
    // result, the list grows by one and the view is told once. GetLastFileError names the path and
    // the system's reason.
    EXPECT_FALSE(m_Doc.SetRecordResult(1, "a@example.com", SR_SENT, "Success"));
    EXPECT_NE(m_Doc.GetLastFileError().find(c.m_Expected), std::string::npos) << m_Doc.GetLastFileError();
    EXPECT_EQ(Status(1), RS_SELECTED | SR_SENT);
    EXPECT_EQ(m_Doc.GetSentItems().Items().size(), listed + 1);
    EXPECT_EQ(m_View.m_Calls.size(), 1u);
    // The file that can be written still gets its entry.
    if (c.m_bSentItemsToDevice)
      EXPECT_EQ(static_cast<std::uint8_t>(HelperBytes()[1]), RS_SELECTED | SR_SENT);
    else
      EXPECT_NE(ReadTestFile(SentItemsPath()).find("1,a@example.com,"), std::string::npos);
  }

  // No case followed the link into the other file.
  EXPECT_EQ(ReadTestFile(other), "untouched");

  // The next save that can write the helper file writes the result with the rest.
  m_Doc.GetFiles().SetHelperFile(m_Home.Path("Spring.prh"));
  ASSERT_TRUE(m_Doc.WriteHelperFile());
  EXPECT_EQ(static_cast<std::uint8_t>(HelperBytes()[1]), RS_SELECTED | SR_SENT);
}

TEST_F(RecordStatusTest, ResultsGoToTheFilesThatStandAtTheirPathsNow)
{
  // The files stay open from one result to the next; one that was replaced or
  // removed meanwhile must not take the next result.
  m_Doc.GetRecordTable().SetRecordCount(5);
  ASSERT_TRUE(m_Doc.WriteHelperFile());
  ASSERT_TRUE(m_Doc.SetRecordResult(0, "a@example.com", SR_SENT, "Success"));
  // Renames a new file over the path, so a handle opened earlier still refers to the old file.
  const auto replace = [&](const std::string& path, const std::string& bytes) {
    WriteTestFile(path + ".new", bytes);
    ASSERT_EQ(std::rename((path + ".new").c_str(), path.c_str()), 0);
  };
  // The replacement helper file is full size and all zeros; byte 1 matching the table afterwards
  // proves the write went to the new file.
  replace(m_Doc.GetFiles().GetHelperFile(), std::string(200000, '\0'));
  replace(SentItemsPath(), "0,x@example.com,t,Earlier\r\n");
  ASSERT_TRUE(m_Doc.SetRecordResult(1, "b@example.com", SR_SENT, "Success")) << m_Doc.GetLastFileError();
  EXPECT_EQ(static_cast<std::uint8_t>(HelperBytes()[1]), Status(1));
  // The line for b follows the replacement's own line, so the append reached the file now at the
  // path.
  EXPECT_EQ(ReadTestFile(SentItemsPath()).find("0,x@example.com,t,Earlier\r\n1,b@example.com,"), 0u);

  // A removed sent-items file is made anew and holds just the next line.
  std::filesystem::remove(SentItemsPath());
  ASSERT_TRUE(m_Doc.SetRecordResult(2, "c@example.com", SR_SENT, "Success"));
  EXPECT_EQ(ReadTestFile(SentItemsPath()).find("1,c@example.com,"), 0u);

  // Another project's files, after a save under another name.
  m_Doc.SetPathName(m_Home.Path("Autumn.prj"));
  m_Doc.GetFiles().SetHelperFile(m_Home.Path("Autumn.prh"));
  ASSERT_TRUE(m_Doc.WriteHelperFile());
  ASSERT_TRUE(m_Doc.SetRecordResult(3, "d@example.com", SR_SENT, "Success"));
  EXPECT_EQ(static_cast<std::uint8_t>(HelperBytes()[3]), Status(3));
  EXPECT_EQ(ReadTestFile(m_Home.Path("Autumn-SendItemStatus.txt")).find("1,d@example.com,"), 0u);
  EXPECT_EQ(ReadTestFile(SentItemsPath()).find("d@example.com"), std::string::npos);

  // A helper file removed during a run is not made anew: only a save writes it whole.
  m_Doc.CloseResultFiles();
  std::filesystem::remove(m_Doc.GetFiles().GetHelperFile());
  // With the helper file gone, SetRecordResult fails with the system's reason instead of creating
  // the file.
  EXPECT_FALSE(m_Doc.SetRecordResult(4, "e@example.com", SR_SENT, "Success"));
  EXPECT_NE(m_Doc.GetLastFileError().find("No such file or directory"), std::string::npos);
}

TEST_F(RecordStatusTest, AnIndexOutsideTheTableChangesNoRecord)
{
  m_Doc.GetRecordTable().SetRecordCount(3);
  ASSERT_TRUE(m_Doc.WriteHelperFile());
  const std::string before = HelperBytes();
  // -1, 200000 (the first index past the helper file's 200000 bytes) and a far larger index; none
  // may touch the table, the file or a view.
  for (const int record : {-1, 200000, 1 << 30}) {
    SCOPED_TRACE(record);
    EXPECT_FALSE(m_Doc.SetRecordResult(record, "x@example.com", SR_SENT, "Success"));
    // Toggling and UpdateHelperByte ignore these indexes too, and the getters answer "not sent"
    // and "not selected".
    m_Doc.ToggleRecordSelection(record);
    EXPECT_FALSE(m_Doc.UpdateHelperByte(record));
    EXPECT_EQ(m_Doc.GetRecordResult(record), SR_NONE);
    EXPECT_EQ(m_Doc.IsRecordSelected(record), 0);
  }
  // Record 0 still holds its initial status after all of them.
  EXPECT_EQ(Status(0), RS_INITIAL);
  EXPECT_EQ(HelperBytes(), before);
  EXPECT_TRUE(m_View.m_Calls.empty());
}

TEST_F(RecordStatusTest, ClearStatusKeepsTheSelection)
{
  m_Doc.GetRecordTable().SetRecordCount(4);
  SetStatus(0, RS_SELECTED | SR_SENT);
  SetStatus(1, SR_FAILED);
  SetStatus(2, RS_SELECTED | SR_FAILED);
  SetStatus(3, 0x70 | SR_SENT);
  // The argument is the first record to clear, through the end: 200000 clears nothing, 1 clears
  // records 1 to 3 but not 0, and -5 starts at record 0. Only the result bits go; the selection
  // and the 0x70 bits stay.
  m_Doc.ClearStatus(200000);
  EXPECT_EQ(Status(0), RS_SELECTED | SR_SENT);
  m_Doc.ClearStatus(1);
  EXPECT_EQ(Status(0), RS_SELECTED | SR_SENT);
  EXPECT_EQ(Status(1), 0);
  EXPECT_EQ(Status(2), RS_SELECTED);
  EXPECT_EQ(Status(3), 0x70);
  m_Doc.ClearStatus(-5);
  EXPECT_EQ(Status(0), RS_SELECTED);
  // Records 0 and 2 stay selected. Clearing reports the count, redraws the list and marks the
  // document modified.
  EXPECT_EQ(m_Frame.m_SelectedTexts.back(), "2 Selected");
  EXPECT_EQ(m_View.m_Calls.back(), "RedrawMailingList");
  EXPECT_TRUE(m_Doc.IsModified());
}

TEST_F(RecordStatusTest, SelectionCommands)
{
  // An empty list still gets a count report.
  m_Doc.GetRecordTable().SetRecordCount(0);
  m_Doc.OnSelectAllRecipients();
  EXPECT_EQ(m_Frame.m_SelectedTexts.back(), "0 Selected");

  m_Doc.GetRecordTable().SetRecordCount(4);
  SetStatus(0, SR_SENT);
  SetStatus(1, RS_SELECTED | SR_SENT);
  SetStatus(2, RS_SELECTED | SR_FAILED);
  SetStatus(3, RS_SELECTED);
  SetStatus(4, 0);  // beyond the list: never touched

  // OnUnselectSuccessful drops only selected records with a sent result; the failed and plain
  // selections stay.
  m_Doc.OnUnselectSuccessful();
  EXPECT_EQ(m_Doc.IsRecordSelected(1), 0);
  EXPECT_EQ(m_Doc.IsRecordSelected(2), 1);
  EXPECT_EQ(m_Doc.IsRecordSelected(3), 1);
  EXPECT_EQ(m_Doc.GetSelectedCount(), 2);

  // Inversion flips every listed record: 0 and 1 become selected and 2 and 3 unselected, which
  // still leaves two.
  m_Doc.OnInvertSelection();
  EXPECT_EQ(m_Doc.GetSelectedCount(), 2);
  EXPECT_EQ(m_Doc.IsRecordSelected(0), 1);
  EXPECT_EQ(m_Doc.IsRecordSelected(3), 0);

  // Toggling 3 makes three selected, and the frame is told.
  m_Doc.ToggleRecordSelection(3);
  EXPECT_EQ(m_Frame.m_SelectedTexts.back(), "3 Selected");

  m_Doc.OnUnselectAllRecipients();
  EXPECT_EQ(m_Doc.GetSelectedCount(), 0);
  // Selecting all sets only the selection bit, so record 2 keeps its failed result, and stops at
  // the record count, so slot 4 stays 0.
  m_Doc.OnSelectAllRecipients();
  EXPECT_EQ(m_Doc.GetSelectedCount(), 4);
  EXPECT_EQ(Status(2), RS_SELECTED | SR_FAILED);
  EXPECT_EQ(Status(4), 0);
}

TEST_F(RecordStatusTest, TheHelperFileIsAlways200000BytesWrittenWhole)
{
  // The first and last slots must both reach the file.
  SetStatus(0, 0x81);
  SetStatus(199999, 0x02);
  ASSERT_TRUE(m_Doc.WriteHelperFile());
  const std::string bytes = HelperBytes();
  ASSERT_EQ(bytes.size(), 200000u);
  EXPECT_EQ(static_cast<std::uint8_t>(bytes[0]), 0x81);
  EXPECT_EQ(static_cast<std::uint8_t>(bytes[199999]), 0x02);
  struct stat st {};
  ASSERT_EQ(stat(m_Doc.GetFiles().GetHelperFile().c_str(), &st), 0);
  // The file is created readable and writable by its owner alone.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // Nothing but the helper file is left in the folder.
  int files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(m_Home.Path("")))
    files += entry.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 1);

  // An empty helper path makes the write fail.
  m_Doc.GetFiles().SetHelperFile("");
  EXPECT_FALSE(m_Doc.WriteHelperFile());
}

TEST_F(RecordStatusTest, ReadingTheHelperFile)
{
  // A missing file leaves every slot 0x80; a short file sets only its own length of slots, with
  // the rest left 0x80; bytes past 200000 are ignored. Every case counts as success.
  const struct
  {
    const char* m_Name;
    std::string m_Bytes;  // empty: no file
    std::uint8_t m_Slot0;
    std::uint8_t m_Slot10;
    std::uint8_t m_LastSlot;
  } cases[] = {
      {"missing: all selected, not sent", "", 0x80, 0x80, 0x80},
      {"short: the rest stays fresh", std::string(10, '\x01'), 0x01, 0x80, 0x80},
      {"long: only the first 200000 bytes", std::string(200000, '\x02') + std::string(50, '\x03'), 0x02, 0x02, 0x02},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.m_Name);
    // Any earlier file is removed and DeleteContents resets the table before each read.
    std::filesystem::remove(m_Doc.GetFiles().GetHelperFile());
    if (!c.m_Bytes.empty())
      WriteTestFile(m_Doc.GetFiles().GetHelperFile(), c.m_Bytes);
    m_Doc.DeleteContents();
    EXPECT_TRUE(m_Doc.ReadHelperFile().Succeeded());
    EXPECT_EQ(Status(0), c.m_Slot0);
    EXPECT_EQ(Status(10), c.m_Slot10);
    EXPECT_EQ(Status(199999), c.m_LastSlot);
  }

  // A file that is there but cannot be read is not one that is missing: the table
  // keeps what it held and the reader is told.
  for (const UnreadableCase& c : WITHOUT_LIMIT_UNREADABLE) {
    SCOPED_TRACE(c.m_Name);
    // Kinds of unreadable file that cannot be made here are skipped.
    if (!MakeUnreadable(m_Doc.GetFiles().GetHelperFile(), c.m_Kind, std::string(200000, '\x01')))
      continue;
    m_Doc.DeleteContents();
    // Every slot is cleared to 0 first, so a status of 0 afterwards shows the failed read left the
    // table as it was.
    m_Doc.SetRecordsSelected(0, 199999, false);
    m_Box.m_Texts.clear();
    const CProjectOutcome outcome = m_Doc.ReadHelperFile();
    EXPECT_FALSE(outcome.Succeeded());
    EXPECT_EQ(Status(0), 0x00);
    // The reader says why and shows nothing itself.
    EXPECT_EQ(m_Box.m_Texts, std::vector<std::string>{});
    ASSERT_EQ(outcome.GetNotices().size(), 1u);
    const std::string said = "The status file " + m_Doc.GetFiles().GetHelperFile() + " cannot be read (";
    // rfind at 0 checks that the notice starts with the path, leaving the system's reason free.
    EXPECT_EQ(outcome.GetNotices()[0].m_Text.rfind(said, 0), 0u);
    EXPECT_EQ(outcome.GetNotices()[0].m_Type, MB_OK | MB_ICONEXCLAMATION);
  }
}

}  // namespace
