/*
 * Tests the project's list of sent items and how it keeps the status file and the archive file
 * beside the project in step. Add appends one result to the file and to the list. Load reads the
 * list from the file, and Save rewrites the file from the list. When Save archives, it asks
 * through the recording message box, copies the unarchived lines to the archive, runs the delete
 * action and then rewrites the status file. The list keeps a count of its leading rows that are
 * already in the archive. A status file that could not be read when loaded is never written over.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "project/CSentItems.h"
#include "support/CRecordingMessageBox.h"
#include "support/TestHome.h"
#include "support/UnreadableFile.h"

namespace {

using Texts = std::vector<std::string>;

class SentItemsTest : public HomeTest
{
protected:
  std::string ProjectPath() const { return m_Home.Path("News.prj"); }
  std::string StatusPath() const { return m_Home.Path("News-SendItemStatus.txt"); }
  std::string ArchivePath() const { return m_Home.Path("News-SendItemStatus-Archive.txt"); }

  // Each result gets the same time and status text, so the tests compare addresses only.
  void Add(const std::string& address)
  {
    std::string reason;
    ASSERT_TRUE(m_Items.Add(ProjectPath(), {true, address, "Fri 12/11/2026 05:20 PM", "Success"}, reason)) << reason;
  }

  // A save past the threshold, answered Yes; the delete action keeps the entries.
  void SaveArchiving(const std::string& projectPath)
  {
    m_Box.m_Answer = IDYES;
    // A threshold of 0 makes the save ask about archiving; the action passed here deletes nothing.
    m_Items.Save(projectPath, 0, [](std::size_t) {});
  }

  static Texts Addresses(const std::vector<CSentItem>& items)
  {
    Texts addresses;
    for (const CSentItem& item : items)
      addresses.push_back(item.m_Address);
    return addresses;
  }

  static Texts Addresses(const std::string& path)
  {
    std::vector<CSentItem> items;
    // Reading the file must succeed, so an unreadable file fails the test instead of looking
    // empty.
    EXPECT_TRUE(CSentItemsFile::Read(path, items)) << path;
    return Addresses(items);
  }

  CRecordingMessageBox m_Box;
  CSentItems m_Items{m_Box};
};

TEST_F(SentItemsTest, DeletingEntriesKeepsCountOfThoseInTheArchive)
{
  // r0 to r2 are archived, r3 and r4 are not; then some are deleted, and the next
  // archiving adds exactly those not archived before.
  const struct
  {
    std::size_t m_First;
    std::size_t m_Count;
    Texts m_Archived;  // by the second archiving
  } cases[] = {
      {0, 1, {"r3", "r4"}},
      {2, 2, {"r4"}},
      {3, 2, {}},
      {1, 4, {}},
      {4, 9, {"r3"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.m_First) + "+" + std::to_string(c.m_Count));
    std::filesystem::remove(StatusPath());
    std::filesystem::remove(ArchivePath());
    // Clearing the list resets the archived count along with the rows, since the files were
    // removed above.
    m_Items.Clear();
    for (const char* address : {"r0", "r1", "r2"})
      Add(address);
    SaveArchiving(ProjectPath());
    Add("r3");
    Add("r4");

    m_Items.DeleteRows(c.m_First, c.m_Count);
    SaveArchiving(ProjectPath());
    Texts archive = {"r0", "r1", "r2"};
    archive.insert(archive.end(), c.m_Archived.begin(), c.m_Archived.end());
    EXPECT_EQ(Addresses(ArchivePath()), archive);
    // After archiving, every row still in the list counts as archived.
    EXPECT_EQ(m_Items.GetSavedArchivedRows(), static_cast<int>(m_Items.Items().size()));
  }
}

TEST_F(SentItemsTest, ArchivingRunsTheDeleteActionAndRewritesTheStatusFile)
{
  for (const bool bDelete : {true, false}) {
    SCOPED_TRACE(bDelete ? "deleted" : "kept");
    std::filesystem::remove(ArchivePath());
    m_Items.Clear();
    m_Box.m_Texts.clear();
    Add("ann@example.com");
    Add("bob@example.com");
    int deleteActions = 0;
    m_Box.m_Answer = IDYES;
    // A threshold of 1 with two entries makes the save ask, and the action is called once with the
    // number of entries just archived.
    m_Items.Save(ProjectPath(), 1, [&](std::size_t archived) {
      ++deleteActions;
      // The archive holds the entries by the time the user is asked.
      EXPECT_EQ(Addresses(ArchivePath()), (Texts{"ann@example.com", "bob@example.com"}));
      EXPECT_EQ(archived, 2u);
      if (bDelete)
        m_Items.Clear();
    });
    EXPECT_EQ(deleteActions, 1);
    // The question comes first, then a note naming the archive path.
    EXPECT_EQ(m_Box.m_Texts, (Texts{CSentItems::MSG_ARCHIVE_NOW, CSentItems::MSG_ARCHIVED + ArchivePath()}));
    // The status file is rewritten after the action ran, so it matches the list whether or not the
    // action cleared it.
    EXPECT_EQ(Addresses(StatusPath()), Addresses(m_Items.Items()));
    EXPECT_EQ(m_Items.Items().size(), bDelete ? 0u : 2u);
    EXPECT_EQ(m_Items.GetSavedArchivedRows(), bDelete ? 0 : 2);
  }

  // Answered No: the status file is written, nothing is archived or deleted.
  m_Box.m_Answer = IDNO;
  Add("cy@example.com");
  // Saving under another project name writes that project's status file; since the answer is No,
  // no archive is made and the action must not run.
  m_Items.Save(m_Home.Path("Other.prj"), 0, [](std::size_t) { ADD_FAILURE() << "nothing is deleted"; });
  EXPECT_EQ(Addresses(m_Home.Path("Other-SendItemStatus.txt")), Addresses(m_Items.Items()));
  EXPECT_FALSE(std::filesystem::exists(m_Home.Path("Other-SendItemStatus-Archive.txt")));
}

TEST_F(SentItemsTest, AResultThatComesInWhileArchivingIsAskedIsKept)
{
  Add("ann@example.com");
  Add("bob@example.com");
  m_Box.m_Answer = IDYES;
  m_Items.Save(ProjectPath(), 1, [&](std::size_t archived) {
    // A send tick records a result while the question is on the screen.
    Add("cy@example.com");
    m_Items.DeleteRows(0, archived);
  });
  EXPECT_EQ(Addresses(m_Items.Items()), Texts{"cy@example.com"});
  EXPECT_EQ(Addresses(StatusPath()), Texts{"cy@example.com"});
  EXPECT_EQ(Addresses(ArchivePath()), (Texts{"ann@example.com", "bob@example.com"}));
  // The kept entry was not archived, so the count falls to 0.
  EXPECT_EQ(m_Items.GetSavedArchivedRows(), 0);
}

TEST_F(SentItemsTest, TheArchivedCountFromTheProjectFileHoldsForItsStatusFileOnly)
{
  const struct
  {
    const char* m_Name;
    int m_Stored;
    std::string m_Project;  // saved under this name after opening News.prj
    Texts m_Archived;
  } cases[] = {
      {"one archived", 1, ProjectPath(), {"r1", "new"}},
      {"more than the file holds", 5, ProjectPath(), {"new"}},
      {"none", -3, ProjectPath(), {"r0", "r1", "new"}},
      {"saved under another name", 2, m_Home.Path("Other.prj"), {"r0", "r1", "new"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.m_Name);
    for (const char* name : {"News-SendItemStatus-Archive.txt", "Other-SendItemStatus-Archive.txt"})
      std::filesystem::remove(m_Home.Path(name));
    WriteTestFile(StatusPath(), "1,r0,t,ok\r\n1,r1,t,ok\r\n");
    // The count is set before Load, which holds it against the file it reads.
    m_Items.SetSavedArchivedRows(c.m_Stored);
    m_Items.Load(ProjectPath());
    Add("new");

    SaveArchiving(c.m_Project);
    EXPECT_EQ(Addresses(CSentItemsFile::ArchiveFilePath(c.m_Project)), c.m_Archived);
  }
}

TEST_F(SentItemsTest, FilesThatCannotBeReadOrWrittenAreSaid)
{
  Add("ann@example.com");
  std::filesystem::remove(StatusPath());
  // No status file: a project that has sent nothing.
  m_Items.Load(ProjectPath());
  EXPECT_TRUE(m_Items.Items().empty());
  EXPECT_TRUE(m_Box.m_Texts.empty());

  std::filesystem::create_directory(StatusPath());
  std::string reason;
  // With a folder at the status path, Add fails with a reason and the list keeps its one row.
  EXPECT_FALSE(m_Items.Add(ProjectPath(), {true, "bob@example.com", "t", "Success"}, reason));
  EXPECT_FALSE(reason.empty());
  EXPECT_EQ(m_Items.Items().size(), 1u);
  // Loading now clears the list and reports the failure once, with the reason in brackets.
  m_Items.Load(ProjectPath());
  EXPECT_TRUE(m_Items.Items().empty());
  EXPECT_EQ(m_Box.m_Texts, (Texts{"The sent items could not be read from " + StatusPath() +
                                  " (Is a directory). It is left as it is: saving the project does not write the "
                                  "list over it."}));

  m_Box.m_Texts.clear();
  // After a failed read, each save refuses to write and says why, even without archiving.
  m_Items.Save(ProjectPath(), 10, [](std::size_t) {});
  EXPECT_EQ(m_Box.m_Texts, (Texts{"The sent items were not written to " + StatusPath() +
                                  ": it could not be read when the project was opened (Is a directory), and the "
                                  "list would replace the entries it holds."}));

  // A status file that cannot be written when the project was read.
  std::filesystem::remove(StatusPath());
  // This load finds no file and does not block saving, so the save tries and reports that the
  // write failed.
  m_Items.Load(ProjectPath());
  std::filesystem::create_directory(StatusPath());
  m_Box.m_Texts.clear();
  m_Items.Save(ProjectPath(), 10, [](std::size_t) {});
  EXPECT_EQ(m_Box.m_Texts, (Texts{"The sent items could not be written to " + StatusPath() + "."}));
}

class SentItemsUnreadableTest : public SentItemsTest, public ::testing::WithParamInterface<UnreadableCase>
{
};

// "could not be read" was said, and the next save wrote the list over the history.
TEST_P(SentItemsUnreadableTest, TheStatusFileIsNeverWrittenOver)
{
  const std::string history = "1,ann@example.com,Fri 12/11/2026 05:20 PM,Success\r\n"
                              "0,bob@example.com,Fri 12/11/2026 05:21 PM,Mailbox full\r\n";
  // MakeUnreadable returns false when the file stays readable, and then the case is skipped.
  if (!MakeUnreadable(StatusPath(), GetParam().m_Kind, history))
    GTEST_SKIP() << "a file without read permission is readable to root";
  // The file's description is taken before and after, so any write, even of equal bytes, would
  // show.
  const std::string before = DescribeFile(StatusPath());

  m_Items.Load(ProjectPath());
  ASSERT_EQ(m_Box.m_Texts.size(), 1u);
  EXPECT_EQ(m_Box.m_Texts[0].rfind("The sent items could not be read from " + StatusPath() + " (", 0), 0u);
  m_Box.m_Texts.clear();
  m_Items.Save(ProjectPath(), 10, [](std::size_t) {});
  SaveArchiving(ProjectPath());
  // Both the plain save and the archiving save are refused, each with its own message, and neither
  // makes an archive.
  ASSERT_EQ(m_Box.m_Texts.size(), 2u);
  for (const std::string& text : m_Box.m_Texts)
    EXPECT_EQ(text.rfind("The sent items were not written to " + StatusPath() +
                             ": it could not be read when the project was opened (",
                         0),
              0u)
        << text;
  EXPECT_EQ(DescribeFile(StatusPath()), before);
  EXPECT_FALSE(std::filesystem::exists(ArchivePath()));
}

INSTANTIATE_TEST_SUITE_P(Kinds, SentItemsUnreadableTest, ::testing::ValuesIn(WITHOUT_LIMIT_UNREADABLE),
                         UnreadableCaseName);

TEST_F(SentItemsTest, TheStoredArchivedCountMovesOnlyWithAStatusFileThatWasWritten)
{
  Add("ann@example.com");
  Add("bob@example.com");
  SaveArchiving(ProjectPath());
  ASSERT_EQ(m_Items.GetSavedArchivedRows(), 2);
  // The file keeps its two archived lines; a list that lost them cannot be saved.
  m_Items.DeleteRows(0, 2);
  std::filesystem::remove(StatusPath());
  std::filesystem::create_directory(StatusPath());
  m_Items.Save(ProjectPath(), 10, [](std::size_t) {});
  EXPECT_EQ(m_Items.GetSavedArchivedRows(), 2);
}

}  // namespace
