/*
 * Tests the project document and its record table. Each test gets a document built on a recording
 * message box, and views that record the calls the document makes on them. The tests cover what a
 * new document holds, and what ResetProject clears and keeps compared with DeleteContents. They
 * also cover the limits the record table puts on indexes and counts, the stripping of the file
 * name from a path and the cuts that SetBody and SetSubject make.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ProjectFakes.h"
#include "project/CRavenqulDoc.h"
#include "project/ProjectLimits.h"
#include "project/RecordStatus.h"
#include "project/SendResult.h"
#include "settings/COptionsDlg.h"
#include "settings/ProfileStore.h"
#include "support/TestHome.h"

namespace {

using Texts = std::vector<std::string>;

class ProjectDocumentTest : public HomeTest
{
protected:
  CRecordingMessageBox m_Box;
  // m_Box is declared first, so it is built before the document that is given it.
  CRavenqulDoc m_Doc{m_Box};
};

TEST_F(ProjectDocumentTest, ANewDocumentIsEmptyAndLoadsTheOptions)
{
  // The option is stored before the document is built, so the new document is expected to read it
  // as it is constructed.
  PutRegistryInt("Settings", "MessageFormat", 1);
  CRavenqulDoc doc(m_Box);
  EXPECT_EQ(doc.GetListSource().m_DBFileType, LSK_NONE);
  EXPECT_EQ(doc.GetRecordCount(), 0);
  EXPECT_EQ(doc.GetFieldCount(), 0);
  const auto& statusBytes = doc.GetRecordTable().GetStatusBytes();
  // A new table has 200000 status slots, all RS_INITIAL, even though it has no records.
  EXPECT_EQ(statusBytes.size(), 200000u);
  EXPECT_EQ(std::count(statusBytes.begin(), statusBytes.end(), RS_INITIAL), 200000);
  ASSERT_NE(&doc.GetOptions(), nullptr);
  EXPECT_EQ(doc.GetOptions().m_MessageFormat, 1);
  EXPECT_FALSE(doc.IsModified());
}

TEST_F(ProjectDocumentTest, ResetProjectEmptiesTheListButKeepsTheRest)
{
  CRecordingView view;
  m_Doc.AddView(view);
  // The view is added twice, yet only one ClearPages and one LoadPages are expected, so a repeated
  // add registers it once.
  m_Doc.AddView(view);
  m_Doc.SetListSource(LSK_COMMA_TEXT, "/l.csv", "ODBC;");
  m_Doc.SetListTable("T", "Q");
  m_Doc.GetRecordTable().SetRecordCount(3);
  m_Doc.SetFieldNames({"Name", "Email"});
  m_Doc.GetFiles().SetMessageFile("/p.msg");
  m_Doc.GetFiles().SetHelperFile("/p.prh");
  m_Doc.SetOdbcLogin("DSN", "login", "secret");
  m_Doc.GetRecordTable().SetStoredResumeIndex(7);
  m_Doc.SetTo("[[Email]]");
  m_Doc.GetRecordTable().SetStatus(0, 0x01);

  // Clears the list source, the field names, the record count and the message file. It keeps the
  // helper file, the login, the resume index, the message texts and the statuses, and reloads the
  // views.
  m_Doc.ResetProject();
  EXPECT_EQ(m_Doc.GetListSource().m_DBFileType, LSK_NONE);
  EXPECT_EQ(m_Doc.GetRecordCount(), 0);
  EXPECT_EQ(m_Doc.GetFieldCount(), 0);
  const CListSource& source = m_Doc.GetListSource();
  for (const std::string* s : {&source.m_DBFile, &source.m_DBTable, &source.m_DBQuery, &source.m_DAOConnectString})
    EXPECT_EQ(*s, "");
  EXPECT_EQ(m_Doc.GetFiles().GetMessageFile(), "");
  EXPECT_EQ(m_Doc.GetFiles().GetHelperFile(), "/p.prh");
  EXPECT_EQ(m_Doc.GetOdbcLogin(), "login");
  EXPECT_EQ(m_Doc.GetLastIndexSent(), 7);
  EXPECT_EQ(m_Doc.GetMessageTexts().GetTo(), "[[Email]]");
  EXPECT_EQ(m_Doc.GetRecordTable().GetStatus(0), 0x01);
  EXPECT_EQ(view.m_Calls, (Texts{"ClearPages", "LoadPages"}));

  // DeleteContents also clears the message texts and the record statuses.
  m_Doc.DeleteContents();
  EXPECT_EQ(m_Doc.GetMessageTexts().GetTo(), "");
  EXPECT_EQ(m_Doc.GetRecordTable().GetStatus(0), RS_INITIAL);

  view.m_Calls.clear();
  m_Doc.RemoveView(view);
  // After RemoveView the view gets no calls, neither from ResetProject nor from
  // ShowMailingListInViews.
  m_Doc.ResetProject();
  m_Doc.ShowMailingListInViews();
  EXPECT_TRUE(view.m_Calls.empty());
}

TEST(RecordTableTest, TheResumeIndexStaysInRange)
{
  // A stored index is held to the slots (the list is not loaded yet); one set during
  // a session to the list's records, where one past the last means the run is over.
  const struct
  {
    int m_Given;
    int m_Stored;
    int m_Set;
  } cases[] = {{-5, 0, 0}, {0, 0, 0}, {3, 3, 3}, {4, 4, 4}, {5, 5, 4}, {199999, 199999, 4}, {200000, 0, 4}};
  // With 4 records: -5 becomes 0 either way. 5 is kept when stored but is held to 4 when set,
  // since 4 is one past the last record. 200000 lies outside the slots, so as a stored index it
  // falls back to 0 and is not capped.
  for (const auto& c : cases) {
    CRecordTable table(4);
    table.SetStoredResumeIndex(c.m_Given);
    EXPECT_EQ(table.GetResumeIndex(), c.m_Stored) << c.m_Given;
    table.SetResumeIndex(c.m_Given);
    EXPECT_EQ(table.GetResumeIndex(), c.m_Set) << c.m_Given;
  }
}

TEST(RecordTableTest, AnIndexOutsideTheSlotsChangesNothing)
{
  // Only two statuses are given for three records, so record 2 takes RS_INITIAL.
  CRecordTable table(3, {0x81, 0x02});
  EXPECT_EQ(table.GetRecordCount(), 3);
  EXPECT_EQ(table.GetStatus(0), 0x81);
  EXPECT_EQ(table.GetStatus(2), RS_INITIAL);
  // -1 and MAX_RECORDS lie just outside the slots, so writes there are dropped and reads give 0.
  for (const int record : {-1, MAX_RECORDS}) {
    table.SetStatus(record, 0x01);
    table.SetResult(record, SR_SENT);
    table.Toggle(record);
    EXPECT_EQ(table.GetStatus(record), 0) << record;
    EXPECT_FALSE(table.IsSelected(record)) << record;
  }
  // The record count is held between 0 and MAX_RECORDS.
  EXPECT_EQ(CRecordTable(MAX_RECORDS + 5).GetRecordCount(), MAX_RECORDS);
  EXPECT_EQ(CRecordTable(-2).GetRecordCount(), 0);
  // Selections act on the list's records only, and results keep the selection.
  table.SelectAll();
  table.SetResult(1, SR_SENT);
  EXPECT_EQ(table.GetStatus(1), RS_SELECTED | SR_SENT);
  // Of the three selected records, 0 and 1 lose their selection, leaving only record 2.
  table.UnselectSent();
  EXPECT_EQ(table.CountSelected(), 1);  // record 0 was sent before
  // Record 3 lies past the record count, so SelectAll left it at RS_INITIAL.
  EXPECT_EQ(table.GetStatus(3), RS_INITIAL);
}

TEST_F(ProjectDocumentTest, StripFileNameKeepsTheFolder)
{
  const struct
  {
    std::string m_Path;
    std::string m_Folder;
  } cases[] = {{"/home/ann/lists/a.csv", "/home/ann/lists"}, {"a.csv", ""}, {"/a.csv", ""}, {"", ""}};
  for (const auto& c : cases) {
    std::string path = c.m_Path;
    // Removes the last slash and what follows it; a bare name, or one just under the root, leaves
    // an empty string.
    CRavenqulDoc::StripFileName(path);
    EXPECT_EQ(path, c.m_Folder) << c.m_Path;
  }
}

TEST_F(ProjectDocumentTest, TheBodyHoldsAtMost399999BytesCutAtACharacter)
{
  m_Doc.SetBody("Hello\r\nWorld");
  const std::string& body = m_Doc.GetBody();
  EXPECT_EQ(body, "Hello\r\nWorld");
  // GetBody gives the document's own body, not a copy: a later SetBody shows in it.
  m_Doc.SetBody("Other");
  EXPECT_EQ(body, "Other");

  m_Doc.SetBody(std::string(400000, 'x'));
  // 400000 bytes are cut to 399999.
  EXPECT_EQ(m_Doc.GetBody().size(), 399999u);
  // A two-byte character across the limit is left out whole.
  m_Doc.SetBody(std::string(399998, 'x') + "\xC3\xA9");
  EXPECT_EQ(m_Doc.GetBody(), std::string(399998, 'x'));
  // An embedded NUL ends both the body and the subject, so everything after it is dropped.
  m_Doc.SetBody(std::string("before\0after", 12));
  EXPECT_EQ(m_Doc.GetBody(), "before");
  m_Doc.SetSubject(std::string("Hi\0there", 8));
  EXPECT_EQ(m_Doc.GetMessageTexts().GetSubject(), "Hi");
}

}  // namespace
