/*
 * Exercises the hand-off of a message body to an outside HTML editor through CRavenqulDoc.
 * LaunchHtmlEditor commits the views, writes the body beside the message file as "<message
 * file>.html" and asks an IHtmlEditorStarter to open that file. ImportHtmlEditorFile later reads
 * the file back into the body. The fakes record what reaches the editor, the views and the message
 * box, so each test can check which side effects happened. A launch stays pending, tied to the
 * message file it was made for, until a body comes back; a failed start, an import that took a new
 * body, or a change of message file ends it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "ProjectFakes.h"
#include "project/CRavenqulDoc.h"
#include "project/IHtmlEditorStarter.h"
#include "support/TestHome.h"

namespace {

using namespace std::string_literals;
using Texts = std::vector<std::string>;

// Starts nothing: keeps the paths it was given and answers as told.
class CFakeEditorStarter : public IHtmlEditorStarter
{
public:
  // Records each path it is given and hands back the preset error text; the start counts as
  // successful only while that text is empty.
  bool StartHtmlEditor(const std::string& path, std::string& errorText) override
  {
    m_Paths.push_back(path);
    errorText = m_ErrorText;
    return m_ErrorText.empty();
  }
  // Paths in call order; it stays empty when the document gives up before starting the editor.
  Texts m_Paths;
  std::string m_ErrorText;
};

// A Message page in which the user typed a new subject after the launch: the
// document receives it only when the page is committed.
class CTypingView : public CRecordingView
{
public:
  // Holds the document by reference, so the document must outlive the view.
  explicit CTypingView(CRavenqulDoc& doc) : m_Doc(doc) {}
  // Records the commit first and then pushes the typed subject, so a test can see whether the
  // document asked for a commit before reloading its pages.
  void SavePages(bool bSaveStatus) override
  {
    CRecordingView::SavePages(bSaveStatus);
    m_Doc.SetSubject(m_TypedSubject);
  }
  CRavenqulDoc& m_Doc;
  std::string m_TypedSubject = "typed subject";
};

// Mixes a CR LF with a bare LF, so the written file shows that only the bare LF gains a CR.
const char* const BODY = "<html><body>\r\n<p>Dear [[Name]]</p>\n</body></html>";

class HtmlEditorHandOffTest : public HomeTest
{
protected:
  // Creates the Letters folder before naming the message file so that the hand-off file can be
  // written; the body set here is what every test expects back when nothing is imported.
  HtmlEditorHandOffTest()
  {
    std::filesystem::create_directories(m_Home.Path("Letters"));
    m_Doc.GetFiles().SetMessageFile(m_Home.Path("Letters/Spring.msg"));
    m_Doc.SetBody(BODY);
  }
  // The whole message file name plus ".html"; both the launch and the import use this path.
  std::string HandOffPath() const { return m_Home.Path("Letters/Spring.msg.html"); }
  // The editor saves the file.
  void EditorSaves(const std::string& bytes) { WriteTestFile(HandOffPath(), bytes); }

  // Declared before m_Doc, which takes it by reference, so it is built first and destroyed last.
  CRecordingMessageBox m_Box;
  CRavenqulDoc m_Doc{m_Box};
  CFakeEditorStarter m_Starter;
};

TEST_F(HtmlEditorHandOffTest, LaunchWritesTheBodyBesideTheMessageFileAndStartsTheEditorOnIt)
{
  CRecordingView view;
  m_Doc.AddView(view);
  ASSERT_TRUE(m_Doc.LaunchHtmlEditor(m_Starter));
  // The launch commits the pages once and does not reload them.
  EXPECT_EQ(view.m_Calls, Texts{"SavePages"});
  EXPECT_EQ(m_Starter.m_Paths, Texts{HandOffPath()});
  // The bare LF became CR LF, while the existing CR LF got no second CR.
  EXPECT_EQ(ReadTestFile(HandOffPath()), "<html><body>\r\n<p>Dear [[Name]]</p>\r\n</body></html>");
  struct stat info = {};
  ASSERT_EQ(stat(HandOffPath().c_str(), &info), 0);
  // Owner read and write only.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_TRUE(m_Box.m_Texts.empty());
}

TEST_F(HtmlEditorHandOffTest, AFileThatCannotBeWrittenIsReportedAndNoEditorStarts)
{
  m_Doc.GetFiles().SetMessageFile(m_Home.Path("Missing folder/Spring.msg"));
  EXPECT_FALSE(m_Doc.LaunchHtmlEditor(m_Starter));
  EXPECT_TRUE(m_Starter.m_Paths.empty());
  // The missing folder is not created for the file, so the write fails and the message names the
  // full hand-off path.
  EXPECT_EQ(m_Box.m_Texts, Texts{"Unable to write HTML file " + m_Home.Path("Missing folder/Spring.msg.html")});

  m_Box.m_Texts.clear();
  // With no message file there is no place beside it, so the message asks for the project to be
  // saved first.
  m_Doc.GetFiles().SetMessageFile("");
  EXPECT_FALSE(m_Doc.LaunchHtmlEditor(m_Starter));
  EXPECT_TRUE(m_Starter.m_Paths.empty());
  ASSERT_EQ(m_Box.m_Texts.size(), 1u);
  EXPECT_NE(m_Box.m_Texts[0].find("Save the project"), std::string::npos);
}

TEST_F(HtmlEditorHandOffTest, AnEditorThatCannotBeStartedIsReportedAndLeavesNothingPending)
{
  m_Starter.m_ErrorText = "No such file or directory";
  EXPECT_FALSE(m_Doc.LaunchHtmlEditor(m_Starter));
  EXPECT_EQ(m_Box.m_Texts, Texts{"Unable to start the HTML editor: No such file or directory"});
  // A save by the editor after a failed start must not reach the body, because nothing is pending.
  EditorSaves("<body>other</body>");
  m_Doc.ImportHtmlEditorFile();
  EXPECT_EQ(m_Doc.GetBody(), BODY);
}

// One import scenario: the file the editor saved, the body then expected, the boxes shown, whether
// the document is marked modified, and whether the launch is still pending afterwards.
struct ImportCase
{
  const char* m_Name;
  std::string m_Saved;
  std::string m_Body;
  Texts m_Messages;
  bool m_bModified;
  bool m_bStillPending;
};

// Lets gtest print the case name instead of the struct's bytes.
void PrintTo(const ImportCase& c, std::ostream* os) { *os << c.m_Name; }

class HtmlEditorImportTest : public HtmlEditorHandOffTest, public ::testing::WithParamInterface<ImportCase>
{
};

TEST_P(HtmlEditorImportTest, ReadsThePendingLaunchsFileBack)
{
  const ImportCase& c = GetParam();
  CRecordingView view;
  m_Doc.AddView(view);
  // The launch's view calls and the modified flag are reset, so that only the import's effects are
  // checked.
  ASSERT_TRUE(m_Doc.LaunchHtmlEditor(m_Starter));
  view.m_Calls.clear();
  m_Doc.SetModifiedFlag(false);
  // "as written" leaves the file that the launch wrote untouched.
  if (c.m_Saved != "as written")
    EditorSaves(c.m_Saved);

  m_Doc.ImportHtmlEditorFile();
  EXPECT_EQ(m_Doc.GetBody(), c.m_Body);
  EXPECT_EQ(m_Box.m_Texts, c.m_Messages);
  EXPECT_EQ(m_Doc.IsModified(), c.m_bModified);
  // An import that takes a body commits the pages and then reloads them; one that takes nothing
  // touches no view.
  EXPECT_EQ(view.m_Calls, c.m_bModified ? (Texts{"SavePages", "LoadPages"}) : Texts{});

  // The same announcement once more: a body that came back leaves nothing pending.
  m_Box.m_Texts.clear();
  EditorSaves("<body>second</body>");
  m_Doc.ImportHtmlEditorFile();
  // The second file's body is taken only if the first import left the launch pending.
  EXPECT_EQ(m_Doc.GetBody() == "<HTML><HEAD></HEAD><body>second</body>", c.m_bStillPending);
}

const std::string BOM16 = "\xFF\xFE";
// Each ASCII byte is followed by a zero byte, which is its little-endian UTF-16 form.
std::string Utf16Le(const std::string& ascii)
{
  std::string out;
  for (const char c : ascii)
    out += std::string{c, '\0'};
  return out;
}

// The expected bodies show that the file's head is replaced by an empty "<HTML><HEAD></HEAD>" and
// that the text is taken from the body tag on. With no tag, the body stays, a box says why, and
// the launch waits for a later save.
INSTANTIATE_TEST_SUITE_P(
    Cases, HtmlEditorImportTest,
    ::testing::Values(
        ImportCase{"tag with attributes", "<html><head><title>x</title></head><body class=\"a\">Hi [[Name]]</body>",
                   "<HTML><HEAD></HEAD><body class=\"a\">Hi [[Name]]</body>", {}, true, false},
        ImportCase{"upper-case tag wins", "<body>lower<BODY>upper</BODY>", "<HTML><HEAD></HEAD><BODY>upper</BODY>",
                   {}, true, false},
        ImportCase{"UTF-16 with byte-order mark", BOM16 + Utf16Le("<BODY>wide</BODY>"),
                   "<HTML><HEAD></HEAD><BODY>wide</BODY>", {}, true, false},
        ImportCase{"UTF-16 without byte-order mark", Utf16Le("<body>wide</body>"),
                   "<HTML><HEAD></HEAD><body>wide</body>", {}, true, false},
        ImportCase{"no tag: the body stays and the launch stays pending", "<p>no tag</p>", BODY,
                   {"Unable to find <BODY> tag in HTML"}, false, true},
        ImportCase{"the file as it was written brings nothing back", "as written", BODY, {},
                   false, true}));

TEST_F(HtmlEditorHandOffTest, AFileThatGivesTheSameBodyDoesNotMarkTheDocument)
{
  m_Doc.SetBody("<HTML><HEAD></HEAD><body>same</body>");
  ASSERT_TRUE(m_Doc.LaunchHtmlEditor(m_Starter));
  // Only the head differs, and it is dropped, so the body is equal and the modified flag stays
  // clear.
  EditorSaves("<html><head><title>Saved by the editor</title></head><body>same</body>");
  m_Doc.ImportHtmlEditorFile();
  EXPECT_EQ(m_Doc.GetBody(), "<HTML><HEAD></HEAD><body>same</body>");
  EXPECT_FALSE(m_Doc.IsModified());
}

TEST_F(HtmlEditorHandOffTest, AnAnnouncementWithoutAPendingLaunchImportsNothing)
{
  // A file saved with no launch before it is ignored without a message.
  EditorSaves("<body>stray</body>");
  m_Doc.ImportHtmlEditorFile();
  EXPECT_EQ(m_Doc.GetBody(), BODY);
  EXPECT_TRUE(m_Box.m_Texts.empty());
  EXPECT_FALSE(m_Doc.IsModified());
}

TEST_F(HtmlEditorHandOffTest, TheFileGoesOnlyIntoTheProjectItWasLaunchedFrom)
{
  ASSERT_TRUE(m_Doc.LaunchHtmlEditor(m_Starter));
  EditorSaves("<body>edited</body>");
  // Another project was opened meanwhile.
  m_Doc.GetFiles().SetMessageFile(m_Home.Path("Letters/Autumn.msg"));
  m_Doc.SetBody("autumn");
  // The launch belongs to Spring.msg, so with Autumn.msg current nothing is read.
  m_Doc.ImportHtmlEditorFile();
  EXPECT_EQ(m_Doc.GetBody(), "autumn");
  // Going back to the first project does not revive the launch.
  m_Doc.GetFiles().SetMessageFile(m_Home.Path("Letters/Spring.msg"));
  // Changing the message file ended the launch; the path matching again does not restore it.
  m_Doc.ImportHtmlEditorFile();
  EXPECT_EQ(m_Doc.GetBody(), "autumn");
  EXPECT_TRUE(m_Box.m_Texts.empty());
}

TEST_F(HtmlEditorHandOffTest, WhatWasTypedAfterTheLaunchIsCommittedBeforeThePagesReload)
{
  CTypingView view(m_Doc);
  m_Doc.AddView(view);
  ASSERT_TRUE(m_Doc.LaunchHtmlEditor(m_Starter));
  // Set after the launch's commit, so only the import's commit can carry it into the document.
  view.m_TypedSubject = "typed while the editor was open";
  EditorSaves("<body>edited</body>");
  m_Doc.ImportHtmlEditorFile();
  // The import commits the pages before reloading them, so the typed subject is kept rather than
  // overwritten by the reload.
  EXPECT_EQ(m_Doc.GetMessageTexts().GetSubject(), "typed while the editor was open");
  EXPECT_EQ(m_Doc.GetBody(), "<HTML><HEAD></HEAD><body>edited</body>");
}

TEST_F(HtmlEditorHandOffTest, ARoundTripKeepsOneCrLfPerLineBreak)
{
  ASSERT_TRUE(m_Doc.LaunchHtmlEditor(m_Starter));
  std::string saved = ReadTestFile(HandOffPath());
  // Edits the launch's own CR LF file, as an editor that keeps line ends would.
  saved.replace(saved.find("Dear"), 4, "Hello");
  EditorSaves(saved);
  m_Doc.ImportHtmlEditorFile();
  ASSERT_TRUE(m_Doc.LaunchHtmlEditor(m_Starter));
  // After the import and a second launch, each break is still one CR LF. The head became
  // "<HTML><HEAD></HEAD>" because the text was taken from "<body>" on.
  EXPECT_EQ(ReadTestFile(HandOffPath()), "<HTML><HEAD></HEAD><body>\r\n<p>Hello [[Name]]</p>\r\n</body></html>");
}

TEST_F(HtmlEditorHandOffTest, AMissingFileIsReportedAndTheLaunchStaysPending)
{
  ASSERT_TRUE(m_Doc.LaunchHtmlEditor(m_Starter));
  std::filesystem::remove(HandOffPath());
  m_Doc.ImportHtmlEditorFile();
  // A missing file is reported but keeps the launch pending, so a later save still comes back.
  EXPECT_EQ(m_Box.m_Texts, Texts{"Unable to open HTML file " + HandOffPath()});
  EXPECT_EQ(m_Doc.GetBody(), BODY);
  EditorSaves("<body>back</body>");
  m_Doc.ImportHtmlEditorFile();
  EXPECT_EQ(m_Doc.GetBody(), "<HTML><HEAD></HEAD><body>back</body>");
}

TEST_F(HtmlEditorHandOffTest, ALinkInPlaceOfTheFileBringsNothingBack)
{
  ASSERT_TRUE(m_Doc.LaunchHtmlEditor(m_Starter));
  const std::string secret = m_Home.Path("secret.html");
  WriteTestFile(secret, "<body>a private file</body>");
  std::filesystem::remove(HandOffPath());
  // Replaces the hand-off file with a symbolic link to another file in the home folder.
  ASSERT_EQ(symlink(secret.c_str(), HandOffPath().c_str()), 0);
  m_Doc.ImportHtmlEditorFile();
  // The link is not followed: the body stays, and the path is reported as one that cannot be
  // opened.
  EXPECT_EQ(m_Doc.GetBody(), BODY);
  EXPECT_EQ(m_Box.m_Texts, Texts{"Unable to open HTML file " + HandOffPath()});
  // The editor's own file, saved later, still comes back.
  std::filesystem::remove(HandOffPath());
  EditorSaves("<body>edited</body>");
  m_Doc.ImportHtmlEditorFile();
  EXPECT_EQ(m_Doc.GetBody(), "<HTML><HEAD></HEAD><body>edited</body>");
}

TEST_F(HtmlEditorHandOffTest, ABodyLongerThanTheLimitIsCutWithANotice)
{
  ASSERT_TRUE(m_Doc.LaunchHtmlEditor(m_Starter));
  // The "<HTML><HEAD></HEAD>" prefix added on import pushes the text past MAX_BODY_BYTES, so the
  // body is cut to exactly that size.
  EditorSaves("<body>" + std::string(MAX_BODY_BYTES, 'x'));
  m_Doc.ImportHtmlEditorFile();
  EXPECT_EQ(m_Doc.GetBody().size(), MAX_BODY_BYTES);
  ASSERT_EQ(m_Box.m_Texts.size(), 1u);
  // The notice gives the limit as 399999 bytes.
  EXPECT_NE(m_Box.m_Texts[0].find("longer than 399999 bytes"), std::string::npos);
}

}  // namespace
