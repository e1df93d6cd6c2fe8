#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "CTestProcess.h"
#include "support/OdbcProjectAttacks.h"
#include "support/OdbcTestSource.h"
#include "support/TestHome.h"

namespace {

// `ravenquill -send` on a project file that tries to make an ODBC driver run code or
// write files: nothing is sent, nothing of the kind happens, and the terminal says why.
class OdbcProjectSendTest : public HomeTest
{
protected:
  COdbcTestSource m_Source{m_Home};
  COdbcProjectAttacks m_Attacks{m_Home, m_Source.Database()};
};

TEST_F(OdbcProjectSendTest, ASendRunsNoCodeAndWritesNoFileOfTheProjectsChoosing)
{
  setenv("RQ_LOADED_MARKER", m_Attacks.Marker().c_str(), 1);
  for (const COdbcProjectAttack& attack : m_Attacks.Attacks()) {
    SCOPED_TRACE(attack.m_Connect + " " + attack.m_Query);
    m_Attacks.WriteProject(attack);
    int exitCode = -1;
    const std::string printed =
        RunTestProgram({RQ_RAVENQUILL, "-send", m_Attacks.ProjectPath(), "-exit"}, m_Home.Path("run.log"), exitCode);
    EXPECT_EQ(m_Attacks.TakeTraces(), std::vector<std::string>{});
    EXPECT_EQ(exitCode, 2) << printed;
    EXPECT_NE(printed.find(attack.m_Named), std::string::npos) << printed;
  }
  unsetenv("RQ_LOADED_MARKER");
}

}  // namespace
