/*
 * Tests that export a contact folder of a mail data file to the tab-separated text file a project
 * reads as its list. Export resets the shared m_Source to a new project, sets its kind and connect
 * string, and calls ExportOutlookTable with a headless chooser. That call fills m_Names and m_Box
 * and may write the export file. Lines and Tabbed split that file back into rows and values. The
 * checks cover content, separate exports per project, a failed write, signal interruption and
 * damaged input.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sstream>
#include <sys/time.h>

#include "DatabaseTestSupport.h"
#include "lists/database/CHeadlessTableChooser.h"
#include "lists/database/DaoListSources.h"

namespace {

class DatabaseOutlook : public DatabaseListTest
{
protected:
  // Returns what ExportOutlookTable returns, and leaves the chosen table and query in m_Source for
  // the test to check.
  bool Export(const std::string& dataFile, const std::string& exportPath)
  {
    // A new project each time: no table chosen yet.
    m_Source = CListSource();
    m_Source.m_DBFileType = LSK_OUTLOOK;
    m_Source.m_DAOConnectString = "Outlook 9.0;MAPILEVEL=Personal Folders|;TABLETYPE=0;";
    CHeadlessTableChooser chooser;
    return ExportOutlookTable(m_Source, dataFile, exportPath, m_Names, chooser, m_Box);
  }

  // Splits on CRLF and requires every line, the last one included, to end with it. For
  // "a\r\nb\r\n" the result is {"a","b"} and start ends at 6, the size. For "a\r\nb", "b" is
  // dropped and the expectation fails because start is 3, not 4.
  static std::vector<std::string> Lines(const std::string& text)
  {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
      lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "text after the last line end";
    return lines;
  }

  // Because getline stops at the final tab, a trailing tab gives no empty last value: "x\ty\t"
  // yields {"x","y"}. This is why a header ending in a tab can equal m_Names. An empty value
  // between two tabs is kept as "".
  static std::vector<std::string> Tabbed(const std::string& line)
  {
    std::vector<std::string> values;
    std::stringstream in(line);
    for (std::string value; std::getline(in, value, '\t');)
      values.push_back(value);
    return values;
  }

  // Reassigned by every Export, so after two exports it holds only the second project's source.
  CListSource m_Source;
};

TEST_F(DatabaseOutlook, ExportsTheContactFolderToTheProjectsOwnFile)
{
  const std::string exportPath = m_Home.Path("Customers-Outlook.txt");
  ASSERT_TRUE(Export(ListFixture("pst/hiraoka-contacts.pst"), exportPath));
  // The folder's name becomes the table, and the query brackets it.
  EXPECT_EQ(m_Source.m_DBTable, "連絡先 (Contact dedicated)");
  EXPECT_EQ(m_Source.m_DBQuery, "Select * From [連絡先 (Contact dedicated)]");
  // The connect string set in Export comes back unchanged.
  EXPECT_EQ(m_Source.m_DAOConnectString, "Outlook 9.0;MAPILEVEL=Personal Folders|;TABLETYPE=0;");
  ASSERT_EQ(m_Names.size(), 28u);

  const std::vector<std::string> lines = Lines(ReadTestFile(exportPath));
  // One header line and one line for the single contact.
  ASSERT_EQ(lines.size(), 2u);
  // Every name and value is followed by a tab, the last one too.
  EXPECT_EQ(lines[0].back(), '\t');
  const std::vector<std::string> header = Tabbed(lines[0]);
  EXPECT_EQ(header, m_Names);
  const std::vector<std::string> contact = Tabbed(lines[1]);
  ASSERT_EQ(contact.size(), 28u);
  EXPECT_EQ(contact[0], "Mr.");
  EXPECT_EQ(contact[3], "イグザンプル");
  EXPECT_EQ(contact[5], "イグザンプル, コム ドット");
  EXPECT_EQ(contact[6], "My work company");
  EXPECT_EQ(contact[13], "日本");
  EXPECT_EQ(contact[22], "080-0001-0001");
  EXPECT_EQ(contact[23], "test@example.com");
  EXPECT_EQ(contact[26], "1999-12-31 15:00:00");
  // The note is a line break: written as blanks, it leaves the record on one line.
  EXPECT_EQ(contact[27], "  ");
  EXPECT_TRUE(m_Box.m_Texts.empty());
}

TEST_F(DatabaseOutlook, EachProjectKeepsItsOwnExport)
{
  const std::string first = m_Home.Path("first.txt");
  const std::string second = m_Home.Path("second.txt");
  ASSERT_TRUE(Export(ListFixture("pst/hiraoka-contacts.pst"), first));
  ASSERT_TRUE(Export(ListFixture("pst/dist-list.pst"), second));
  // The first file still holds the first contact after the second export, so each export writes
  // only its own path.
  EXPECT_NE(ReadTestFile(first).find("test@example.com"), std::string::npos);
  const std::vector<std::string> lines = Lines(ReadTestFile(second));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(Tabbed(lines[1])[23], "contact1@rjohnson.id.au");
}

TEST_F(DatabaseOutlook, AFailedWriteIsReportedAndChangesNothing)
{
  // The folder does not exist, so the file cannot be opened.
  const std::string exportPath = m_Home.Path("no-such-folder/list.txt");
  EXPECT_FALSE(Export(ListFixture("pst/hiraoka-contacts.pst"), exportPath));
  ASSERT_EQ(m_Box.m_Texts.size(), 1u);
  EXPECT_EQ(m_Box.m_Texts[0], "The address list could not be written to \"" + exportPath + "\".");
  // No partial file is left behind.
  EXPECT_FALSE(std::filesystem::exists(exportPath));
}

// A signal that the program handles (the windowed program has handlers) interrupts
// the wait for the reading process; the read goes on all the same.
TEST_F(DatabaseOutlook, ASignalDuringTheReadDoesNotCutItShort)
{
  struct sigaction action {};
  // With zero flags, no SA_RESTART, a blocked wait is broken off by each alarm rather than
  // resumed.
  action.sa_handler = [](int) {};
  struct sigaction previous {};
  ASSERT_EQ(sigaction(SIGALRM, &action, &previous), 0);
  // The timer fires first after 200 microseconds and then every 200 microseconds.
  const itimerval often{{0, 200}, {0, 200}};
  ASSERT_EQ(setitimer(ITIMER_REAL, &often, nullptr), 0);
  const bool exported = Export(ListFixture("pst/hiraoka-contacts.pst"), m_Home.Path("list.txt"));
  // The timer and the previous handler are restored before the checks, so a failing check cannot
  // leave alarms running into later tests.
  const itimerval off{};
  setitimer(ITIMER_REAL, &off, nullptr);
  sigaction(SIGALRM, &previous, nullptr);
  EXPECT_TRUE(exported);
  // The streamed message is built only when the check fails, so front() is called only on a
  // non-empty vector.
  EXPECT_TRUE(m_Box.m_Texts.empty()) << m_Box.m_Texts.front();
  EXPECT_NE(ReadTestFile(m_Home.Path("list.txt")).find("test@example.com"), std::string::npos);
}

TEST_F(DatabaseOutlook, ADamagedDataFileIsReportedNeverACrash)
{
  const std::string source = ListFixture("pst/hiraoka-contacts.pst");
  const std::string cut = m_Home.Path("cut.pst");
  // Only the first 20000 bytes are kept.
  WriteTruncatedCopy(source, cut, 20000);
  // One byte that makes the library crash while it reads an item.
  const std::string crashing = m_Home.Path("crashing.pst");
  std::string bytes = ReadTestFile(source);
  bytes[18982] = static_cast<char>(0xBB);
  WriteTestFile(crashing, bytes);
  const std::string garbage = m_Home.Path("garbage.pst");
  WriteTestFile(garbage, std::string(5000, 'p'));

  // All three files give the same single message.
  for (const std::string& file : {cut, crashing, garbage}) {
    m_Box.m_Texts.clear();
    EXPECT_FALSE(Export(file, m_Home.Path("list.txt"))) << file;
    ASSERT_EQ(m_Box.m_Texts.size(), 1u) << file;
    EXPECT_EQ(m_Box.m_Texts[0], "The file \"" + file + "\" is not an Outlook data file or is damaged.");
  }
  // No export file is created for any damaged input.
  EXPECT_FALSE(std::filesystem::exists(m_Home.Path("list.txt")));
}

}  // namespace
