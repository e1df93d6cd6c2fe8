#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ProjectFakes.h"
#include "project/CRavenqulDoc.h"
#include "support/OdbcProjectAttacks.h"
#include "support/OdbcTestSource.h"
#include "support/TestHome.h"

namespace {

// Projects over the ODBC data source "Contacts" of the test's own home.
class OdbcProjectTest : public HomeTest
{
protected:
  COdbcTestSource m_Source{m_Home};
  COdbcProjectAttacks m_Attacks{m_Home, m_Source.Database()};
  CRecordingMessageBox m_Box;
};

// Opening a project only reads its list: whatever the project file holds, no driver
// loads a library, writes a trace or makes a database, and the box says why the list
// was not read.
TEST_F(OdbcProjectTest, OpeningAProjectRunsNoCodeAndWritesNoFileOfItsChoosing)
{
  setenv("RQ_LOADED_MARKER", m_Attacks.Marker().c_str(), 1);
  for (const COdbcProjectAttack& attack : m_Attacks.Attacks()) {
    SCOPED_TRACE(attack.m_Connect + " " + attack.m_Query);
    m_Attacks.WriteProject(attack);
    m_Box.m_Texts.clear();
    CRavenqulDoc document(m_Box);
    EXPECT_FALSE(ShowOutcome(document.OnOpenDocument(m_Attacks.ProjectPath()), document.GetMessageBox()));
    EXPECT_EQ(m_Attacks.TakeTraces(), std::vector<std::string>{});
    ASSERT_EQ(m_Box.m_Texts.size(), 1u);
    EXPECT_NE(m_Box.m_Texts[0].find(attack.m_Named), std::string::npos) << m_Box.m_Texts[0];
  }
  unsetenv("RQ_LOADED_MARKER");
}

TEST_F(OdbcProjectTest, TheTablesOwnStatementInAnyLetterCaseOpens)
{
  m_Attacks.WriteProject({"ODBC;DSN=Contacts;", "select * from [contacts]", ""});
  CRavenqulDoc document(m_Box);
  ASSERT_TRUE(ShowOutcome(document.OnOpenDocument(m_Attacks.ProjectPath()), document.GetMessageBox()));
  EXPECT_TRUE(m_Box.m_Texts.empty()) << m_Box.m_Texts.front();
  EXPECT_EQ(document.GetRecordCount(), 8);
}

}  // namespace
