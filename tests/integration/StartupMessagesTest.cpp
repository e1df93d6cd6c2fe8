#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CTestProcess.h"
#include "settings/ProfileStore.h"
#include "support/TestHome.h"

namespace {

// What the program says, and the status it ends with, when a send from the command
// line cannot start: in a terminal where a login profile names a window platform, on
// a display that does not answer, and for a project that is not there.
class StartupMessagesTest : public HomeTest
{
protected:
  void SetUp() override
  {
    PutRegistryInt("Settings", "UseRegistry", 1);
    WriteTestFile(m_Home.Path("project/list.csv"), "Email\r\nann@example.com\r\n");
    WriteTestFile(m_Home.Path("project/News.msg"), "RQ4\r\nTo: [[Email]]\r\nFrom: \r\nSubject: Hi\r\nAttach: \r\nNews.\r\n");
    WriteTestFile(ProjectPath(), "[Settings]\r\nMessageFile=News.msg\r\nDBFile=list.csv\r\nDBFileType=1\r\n"
                                 "HelperFile=News.prh\r\nLastIndexSent=0\r\n");
  }

  std::string ProjectPath() const { return m_Home.Path("project/News.prj"); }
  std::string Log() const { return ReadTestFile(m_Home.Path("run.log")); }

  // Runs the program with no display but the variables given; its exit status (-1
  // when it did not end by itself, as after an abort).
  int Run(const std::vector<std::string>& environment, const std::vector<std::string>& args,
          const std::string& program = RQ_RAVENQUILL)
  {
    std::vector<std::string> command = {"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "QT_QPA_PLATFORM"};
    command.insert(command.end(), environment.begin(), environment.end());
    command.push_back(program);
    command.insert(command.end(), args.begin(), args.end());
    CTestProcess process;
    if (!process.Start(command, "", m_Home.Path("run.log")))
      return -1;
    return process.Wait(60000);
  }
};

TEST_F(StartupMessagesTest, APlatformWithoutADisplaySendsInTheTerminal)
{
  // No sender is configured: only the terminal's send says how to set one.
  for (const char* platform : {"QT_QPA_PLATFORM=xcb", "QT_QPA_PLATFORM=wayland"}) {
    EXPECT_EQ(Run({platform}, {"-send", ProjectPath(), "-exit"}), 2) << platform << "\n" << Log();
    const std::string log = Log();
    EXPECT_NE(log.find("Name and Email Address, have not been configured"), std::string::npos) << log;
    EXPECT_NE(log.find("under [IdentificationSettings] in " + GetRegistryProfilePath()), std::string::npos) << log;
    EXPECT_NE(log.find("Settings > Identification Settings"), std::string::npos) << log;
  }
}

TEST_F(StartupMessagesTest, AWindowThatCannotStartSaysSo)
{
  // No X server listens on this display's socket.
  EXPECT_EQ(Run({"DISPLAY=:4711", "QT_QPA_PLATFORM=xcb"}, {"-send", ProjectPath(), "-exit"}), 2) << Log();
  EXPECT_NE(Log().find("ravenquill: the window cannot start"), std::string::npos) << Log();
}

TEST_F(StartupMessagesTest, AProgramWithoutItsWindowsLibrarySaysSo)
{
  // The program alone, away from the library that holds its windows.
  const std::string program = m_Home.Path("bin/ravenquill");
  std::filesystem::create_directories(m_Home.Path("bin"));
  std::filesystem::copy_file(RQ_RAVENQUILL, program);
  EXPECT_EQ(Run({"QT_QPA_PLATFORM=offscreen"}, {"-send", ProjectPath(), "-exit"}, program), 2) << Log();
  // The message names where the library was looked for: at a place beside the program.
  const std::string log = Log();
  EXPECT_NE(log.find("ravenquill: the window cannot start: " + m_Home.Path("bin/")), std::string::npos) << log;
  EXPECT_NE(log.find("/libravenquill-windows.so: cannot open"), std::string::npos) << log;
}

TEST_F(StartupMessagesTest, ASendNamesTheProjectItCannotOpen)
{
  const std::string missing = m_Home.Path("project/Missing.prj");
  struct Case
  {
    const char* m_Name;
    std::vector<std::string> m_Environment;
    std::vector<std::string> m_Args;
    std::string m_Expected;
  };
  const Case cases[] = {
      {"no project named", {}, {"-send"}, "No project to send: name its file after -send"},
      {"no project named, -exit", {}, {"-send", "-exit"}, "No project to send"},
      {"no such file", {}, {"-send", missing, "-exit"}, "\"" + missing + "\" cannot be opened: No such file"},
      {"a folder", {}, {"-send", m_Home.Path("project"), "-exit"}, "it is not a regular file"},
      // In the window with -exit: said at once, without a box to wait on.
      {"window", {"QT_QPA_PLATFORM=offscreen"}, {"-send", missing, "-exit"},
       "\"" + missing + "\" cannot be opened: No such file"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.m_Environment, c.m_Args), 2) << c.m_Name << "\n" << Log();
    EXPECT_NE(Log().find(c.m_Expected), std::string::npos) << c.m_Name << "\n" << Log();
  }
}

}  // namespace
