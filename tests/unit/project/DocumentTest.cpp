#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ProjectFakes.h"
#include "project/CRavenqulDoc.h"
#include "project/RecordStatus.h"
#include "settings/COptionsDlg.h"
#include "settings/ProfileStore.h"
#include "support/TestHome.h"

namespace {

using Texts = std::vector<std::string>;

class ProjectDocumentTest : public HomeTest
{
protected:
  CRecordingMessageBox m_Box;
  CRavenqulDoc m_Doc{m_Box};
};

TEST_F(ProjectDocumentTest, ANewDocumentIsEmptyAndLoadsTheOptions)
{
  PutRegistryInt("Settings", "MessageFormat", 1);
  CRavenqulDoc doc(m_Box);
  EXPECT_EQ(doc.m_DBFileType, LSK_NONE);
  EXPECT_EQ(doc.m_RecordCount, 0);
  EXPECT_EQ(doc.m_FieldCount, 0);
  EXPECT_EQ(doc.m_StatusBytes.size(), 200000u);
  EXPECT_EQ(std::count(doc.m_StatusBytes.begin(), doc.m_StatusBytes.end(), RS_INITIAL), 200000);
  ASSERT_NE(doc.m_pOptions, nullptr);
  EXPECT_EQ(doc.m_pOptions->m_MessageFormat, 1);
  EXPECT_FALSE(doc.IsModified());
}

TEST_F(ProjectDocumentTest, ResetProjectEmptiesTheListButKeepsTheRest)
{
  CRecordingView view;
  m_Doc.AddView(view);
  m_Doc.AddView(view);
  m_Doc.m_DBFileType = LSK_COMMA_TEXT;
  m_Doc.m_RecordCount = 3;
  m_Doc.m_FieldCount = 2;
  m_Doc.m_DBFile = "/l.csv";
  m_Doc.m_DBTable = "T";
  m_Doc.m_DBQuery = "Q";
  m_Doc.m_MessageFile = "/p.msg";
  m_Doc.m_DAOConnectString = "ODBC;";
  m_Doc.m_HelperFile = "/p.prh";
  m_Doc.m_ODBCLogin = "login";
  m_Doc.m_LastIndexSent = 7;
  m_Doc.SetTo("[[Email]]");
  m_Doc.m_StatusBytes[0] = 0x01;

  m_Doc.ResetProject();
  EXPECT_EQ(m_Doc.m_DBFileType, LSK_NONE);
  EXPECT_EQ(m_Doc.m_RecordCount, 0);
  EXPECT_EQ(m_Doc.m_FieldCount, 0);
  for (const std::string* s : {&m_Doc.m_DBFile, &m_Doc.m_DBTable, &m_Doc.m_DBQuery, &m_Doc.m_MessageFile,
                               &m_Doc.m_DAOConnectString})
    EXPECT_EQ(*s, "");
  EXPECT_EQ(m_Doc.m_HelperFile, "/p.prh");
  EXPECT_EQ(m_Doc.m_ODBCLogin, "login");
  EXPECT_EQ(m_Doc.m_LastIndexSent, 7);
  EXPECT_EQ(m_Doc.m_To, "[[Email]]");
  EXPECT_EQ(m_Doc.m_StatusBytes[0], 0x01);
  EXPECT_EQ(view.m_Calls, (Texts{"ClearPages", "LoadPages"}));

  m_Doc.DeleteContents();
  EXPECT_EQ(m_Doc.m_To, "");
  EXPECT_EQ(m_Doc.m_StatusBytes[0], RS_INITIAL);

  view.m_Calls.clear();
  m_Doc.RemoveView(view);
  m_Doc.ResetProject();
  m_Doc.ShowMailingListInViews();
  EXPECT_TRUE(view.m_Calls.empty());
}

TEST_F(ProjectDocumentTest, TheResumeIndexStaysInRange)
{
  const struct
  {
    int m_Stored;
    int m_Returned;
  } cases[] = {{-5, 0}, {0, 0}, {199999, 199999}, {200000, 200000}, {200001, 0}};
  for (const auto& c : cases) {
    m_Doc.m_LastIndexSent = c.m_Stored;
    EXPECT_EQ(m_Doc.GetLastIndexSent(), c.m_Returned) << c.m_Stored;
    EXPECT_EQ(m_Doc.m_LastIndexSent, c.m_Returned);
  }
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
  EXPECT_EQ(m_Doc.GetBody().size(), 399999u);
  // A two-byte character across the limit is left out whole.
  m_Doc.SetBody(std::string(399998, 'x') + "\xC3\xA9");
  EXPECT_EQ(m_Doc.GetBody(), std::string(399998, 'x'));
  m_Doc.SetBody(std::string("before\0after", 12));
  EXPECT_EQ(m_Doc.GetBody(), "before");
  m_Doc.SetSubject(std::string("Hi\0there", 8));
  EXPECT_EQ(m_Doc.m_Subject, "Hi");
}

}  // namespace
