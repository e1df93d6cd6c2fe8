#include <gtest/gtest.h>

#include <string>

#include "CTestProcess.h"
#include "support/TestHome.h"

namespace {

// `ravenquill -send` on a list longer than the 200000 records a project holds says
// on the terminal that only the first ones are used, before anything is sent.
TEST(LongListSendTest, TheTerminalSaysThatOnlyTheFirst200000RecordsAreUsed)
{
  CTestHome home;
  std::string list = "Email\r\n";
  for (int i = 0; i < 200001; ++i)
    list += "person" + std::to_string(i) + "@example.com\r\n";
  WriteTestFile(home.Path("project/list.csv"), list);
  WriteTestFile(home.Path("project/News.msg"), "RQ4\r\nTo: [[Email]]\r\nFrom: \r\nSubject: Hello\r\nAttach: \r\nHi.\r\n");
  // Nobody is selected, so that the run ends without a server.
  WriteTestFile(home.Path("project/News.prh"), std::string(200000, '\0'));
  WriteTestFile(home.Path("project/News.prj"), "[Settings]\r\nMessageFile=News.msg\r\nDBFile=list.csv\r\nDBFileType=1\r\n"
                                               "HelperFile=News.prh\r\nLastIndexSent=0\r\n");
  int exitCode = -1;
  const std::string printed =
      RunTestProgram({RQ_RAVENQUILL, "-send", home.Path("project/News.prj"), "-exit"}, home.Path("run.log"), exitCode);
  EXPECT_NE(printed.find("The mailing list " + home.Path("project/list.csv") +
                         " holds more than 200000 records; only the first 200000 are used."),
            std::string::npos)
      << printed;
}

}  // namespace
