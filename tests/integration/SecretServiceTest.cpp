/*
 * Runs the password store against a private Secret Service, with its own bus and keyring under the
 * test home. It checks how secrets are stored, named and kept apart, how they move out of the
 * profile, and how they last only the session when the service is missing, locked or stopped. The
 * fixture skips every test when the programs for the private service are missing.
 * SecretServiceOutageTest reruns one scenario for each kind of outage.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CPrivateSecretService.h"
#include "app/CRavenqulApp.h"
#include "platform/CLibsecretStore.h"
#include "platform/IMessageBox.h"
#include "settings/CMailServerConfiguration.h"
#include "settings/PrivateProfile.h"
#include "settings/ProfileStore.h"
#include "settings/SettingsKeys.h"
#include "support/CRecordingMessageBox.h"
#include "support/TestHome.h"

namespace {

// The one message the user sees when a password cannot be kept; the outage test expects it once
// per session.
const char* const PASSWORD_NOT_KEPT =
    "Ravenquill could not save the password in your keyring: no Secret Service is running, or it refused "
    "to store it. The password is kept only until Ravenquill closes; you will have to enter it again the "
    "next time.";

// An ODBC password is keyed by the setting name and the full project file path, so each project
// keeps its own secret.
CSecretKey OdbcKey(const std::string& projectFile) { return {"ODBCPassword", projectFile}; }

// What a later session, on a connection of its own, finds in the keyring.
std::optional<std::string> LookupInKeyring(const CSecretKey& key)
{
  const std::unique_ptr<CLibsecretStore> store = CLibsecretStore::Connect();
  // A failed connection reads as "not found", the same as an absent secret.
  if (store == nullptr)
    return std::nullopt;
  return store->Lookup(key);
}

std::size_t CountOf(const std::string& text, const std::string& part)
{
  std::size_t count = 0;
  // Each search starts one past the previous match, so overlapping matches are counted too.
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

class SecretServiceTest : public HomeTest
{
protected:
  void SetUp() override
  {
    // A non-empty result names the missing programs, and every test of the fixture is then skipped
    // rather than failed.
    const std::string missing = CPrivateSecretService::MissingPrograms();
    if (!missing.empty())
      GTEST_SKIP() << "a private Secret Service cannot be run, not installed: " << missing;
  }

  void StartSecretService()
  {
    // Each start step returns an empty string on success and a reason otherwise.
    ASSERT_EQ(m_Service.StartBus(), "");
    ASSERT_EQ(m_Service.StartKeyring(), "");
  }

  void ExpectNotInProfile(const std::string& secret)
  {
    // Reads the profile as raw text, so the secret found anywhere in it, under any key, fails the
    // check.
    EXPECT_EQ(ReadTestFile(GetRegistryProfilePath()).find(secret), std::string::npos) << secret;
  }

  CPrivateSecretService m_Service{m_Home.Root()};
};

TEST_F(SecretServiceTest, StoresReadsBackReplacesAndRemoves)
{
  StartSecretService();
  const std::unique_ptr<CLibsecretStore> store = CLibsecretStore::Connect();
  ASSERT_NE(store, nullptr);

  EXPECT_TRUE(store->Store(MAIL_PASSWORD_SECRET, "first"));
  EXPECT_EQ(LookupInKeyring(MAIL_PASSWORD_SECRET).value_or(""), "first");

  EXPECT_TRUE(store->Store(MAIL_PASSWORD_SECRET, "zweites Paßwort {mit} Klammern"));
  EXPECT_EQ(LookupInKeyring(MAIL_PASSWORD_SECRET).value_or(""), "zweites Paßwort {mit} Klammern");
  // Replaced, not added beside the first.
  EXPECT_EQ(CountOf(m_Service.ListProgramSecrets(), "attribute.setting = "), 1u);

  EXPECT_TRUE(store->Remove(MAIL_PASSWORD_SECRET));
  // After Remove, a fresh connection finds nothing, and the listing holds no secret of the
  // program.
  EXPECT_FALSE(LookupInKeyring(MAIL_PASSWORD_SECRET).has_value());
  EXPECT_EQ(CountOf(m_Service.ListProgramSecrets(), "attribute.setting = "), 0u);
  // Removing what is not there leaves nothing behind: that is success.
  EXPECT_TRUE(store->Remove(MAIL_PASSWORD_SECRET));
}

TEST_F(SecretServiceTest, EachSecretNamesTheProgramTheSettingAndItsProject)
{
  StartSecretService();
  const std::unique_ptr<CLibsecretStore> store = CLibsecretStore::Connect();
  ASSERT_NE(store, nullptr);
  // The path holds a space; the label and the project attribute must carry it whole.
  const std::string project = m_Home.Path("Mail/Spring Offer.prj");
  ASSERT_TRUE(store->Store(MAIL_PASSWORD_SECRET, "mail secret"));
  ASSERT_TRUE(store->Store(OdbcKey(project), "odbc secret"));

  const std::string listing = m_Service.ListProgramSecrets();
  EXPECT_NE(listing.find("label = Ravenquill mail server password\n"), std::string::npos) << listing;
  EXPECT_NE(listing.find("label = Ravenquill ODBC data source password for " + project + "\n"), std::string::npos)
      << listing;
  // Both secrets carry the application attribute; their setting attributes tell them apart.
  EXPECT_EQ(CountOf(listing, "attribute.application = Ravenquill\n"), 2u) << listing;
  EXPECT_NE(listing.find("attribute.setting = MailServerConfiguration/Password\n"), std::string::npos) << listing;
  EXPECT_NE(listing.find("attribute.setting = ODBCPassword\n"), std::string::npos) << listing;
  // Only the project's secret names a project.
  EXPECT_EQ(CountOf(listing, "attribute.project = "), 1u) << listing;
  EXPECT_NE(listing.find("attribute.project = " + project + "\n"), std::string::npos) << listing;
}

TEST_F(SecretServiceTest, TwoProjectsKeepTheirOdbcPasswordsApart)
{
  StartSecretService();
  const std::unique_ptr<CLibsecretStore> store = CLibsecretStore::Connect();
  ASSERT_NE(store, nullptr);
  const std::string first = m_Home.Path("a.prj");
  // The second path begins with the first and ends in the same file name, so a match on a prefix
  // or on the file name alone would mix the two up.
  const std::string second = m_Home.Path("a.prj.copy/a.prj");
  ASSERT_TRUE(store->Store(OdbcKey(first), "alpha"));
  ASSERT_TRUE(store->Store(OdbcKey(second), "beta"));
  ASSERT_TRUE(store->Store(MAIL_PASSWORD_SECRET, "mail"));

  EXPECT_EQ(LookupInKeyring(OdbcKey(first)).value_or(""), "alpha");
  EXPECT_EQ(LookupInKeyring(OdbcKey(second)).value_or(""), "beta");
  // A project never saved has no path: it finds no other project's password.
  EXPECT_FALSE(LookupInKeyring(OdbcKey("")).has_value());
  EXPECT_FALSE(LookupInKeyring(OdbcKey(m_Home.Path("other.prj"))).has_value());

  // Replacing one project's password and removing the other's leaves the remaining secrets, the
  // mail password included, as they were.
  EXPECT_TRUE(store->Store(OdbcKey(first), "alpha 2"));
  EXPECT_TRUE(store->Remove(OdbcKey(second)));
  EXPECT_EQ(LookupInKeyring(OdbcKey(first)).value_or(""), "alpha 2");
  EXPECT_FALSE(LookupInKeyring(OdbcKey(second)).has_value());
  EXPECT_EQ(LookupInKeyring(MAIL_PASSWORD_SECRET).value_or(""), "mail");
}

TEST_F(SecretServiceTest, APasswordInTheOlderSettingsFileMovesToTheKeyringAtFirstStart)
{
  StartSecretService();
  const std::string programFile = m_Home.Path("bin/ravenquill");
  // The older settings file sits beside the program file, with ".ini" added to its name, and holds
  // the password in plain text.
  WriteTestFile(programFile + ".ini", "[MailServerConfiguration]\r\nPassword=older {pass}\r\n"
                                      "SmtpServer=smtp.example.com\r\nUsername=ann\r\n");
  CRecordingMessageBox box;
  {
    CRavenqulApp app;
    // InitSecretStore comes before InitProfile here, as in every test; the password moves into the
    // keyring during InitProfile.
    app.InitSecretStore(box);
    ASSERT_TRUE(app.m_pSecretStore->HasKeyring());
    app.InitProfile(programFile);
    EXPECT_EQ(LookupInKeyring(MAIL_PASSWORD_SECRET).value_or(""), "older {pass}");
    const CMailServerConfiguration server;
    EXPECT_EQ(server.m_Password, "older {pass}");
    EXPECT_EQ(server.m_SmtpServer, "smtp.example.com");
  }
  // Checked after app has gone out of scope: the profile no longer holds the password in any form.
  ExpectNotInProfile("older");

  // A later start, such as a send from the command line, reads it from the keyring.
  CRavenqulApp later;
  later.InitSecretStore(box);
  later.InitProfile(programFile);
  EXPECT_EQ(CMailServerConfiguration().m_Password, "older {pass}");
  // Neither start showed a message, since the keyring kept the password.
  EXPECT_TRUE(box.m_Texts.empty());
}

TEST_F(SecretServiceTest, ThePasswordLivesInTheKeyringAndNeverInTheProfile)
{
  StartSecretService();
  CRecordingMessageBox box;
  CRavenqulApp app;
  app.InitSecretStore(box);
  app.InitProfile(m_Home.Path("bin/ravenquill"));

  // One written into the profile by hand moves out at the first read.
  WritePrivateProfileString("MailServerConfiguration", "Password", "by hand", GetRegistryProfilePath());
  // The first read returns the hand-written password and, in the same step, moves it into the
  // keyring and out of the profile.
  EXPECT_EQ(CMailServerConfiguration().m_Password, "by hand");
  EXPECT_EQ(LookupInKeyring(MAIL_PASSWORD_SECRET).value_or(""), "by hand");
  ExpectNotInProfile("by hand");

  CMailServerConfiguration server;
  server.m_Password = "typed in the dialog";
  server.m_SmtpServer = "smtp.example.com";
  // SaveSettings puts the password into the keyring and the other settings, such as SmtpServer,
  // into the profile.
  server.SaveSettings();
  EXPECT_EQ(LookupInKeyring(MAIL_PASSWORD_SECRET).value_or(""), "typed in the dialog");
  EXPECT_EQ(CMailServerConfiguration().m_Password, "typed in the dialog");
  ExpectNotInProfile("typed");
  EXPECT_EQ(GetRegistryString("MailServerConfiguration", "SmtpServer", ""), "smtp.example.com");

  server.m_Password = "";
  // An empty password removes the keyring entry rather than storing an empty one.
  server.SaveSettings();
  EXPECT_FALSE(LookupInKeyring(MAIL_PASSWORD_SECRET).has_value());
  EXPECT_EQ(CMailServerConfiguration().m_Password, "");
  EXPECT_TRUE(box.m_Texts.empty());
}

// --- where no Secret Service keeps the password ---

enum class Outage
{
  // No bus is started, so no keyring can be reached at all.
  NoSessionBus,
  // The bus runs, but no keyring is started.
  NoSecretService,
  // The keyring works at start and is locked after the profile is set up.
  LockedKeyring,
  // The keyring works at start and is stopped after the profile is set up.
  ServiceStopped,
};

struct OutageCase
{
  const char* m_Name;
  Outage m_Outage;
  // Whether HasKeyring must report a keyring right after InitSecretStore.
  bool m_bKeyringAtStart;
};

// Lets gtest print a case by its name in failure messages.
void PrintTo(const OutageCase& c, std::ostream* os) { *os << c.m_Name; }

class SecretServiceOutageTest : public SecretServiceTest, public ::testing::WithParamInterface<OutageCase>
{
};

TEST_P(SecretServiceOutageTest, ThePasswordLastsTheSessionAndTheUserIsToldOnce)
{
  const OutageCase& c = GetParam();
  // Every outage but NoSessionBus has a bus; only the two later outages start a keyring.
  if (c.m_Outage != Outage::NoSessionBus) {
    ASSERT_EQ(m_Service.StartBus(), "");
  }
  if (c.m_bKeyringAtStart) {
    ASSERT_EQ(m_Service.StartKeyring(), "");
  }

  CRecordingMessageBox box;
  auto app = std::make_unique<CRavenqulApp>();
  app->InitSecretStore(box);
  EXPECT_EQ(app->m_pSecretStore->HasKeyring(), c.m_bKeyringAtStart);
  app->InitProfile(m_Home.Path("bin/ravenquill"));
  // Locking and stopping come after InitProfile, so the store had a keyring at start and meets the
  // outage only at the first save.
  if (c.m_Outage == Outage::LockedKeyring) {
    ASSERT_EQ(m_Service.LockKeyring(), "");
  }
  if (c.m_Outage == Outage::ServiceStopped)
    m_Service.StopKeyring();
  // Nothing has been said to the user before a password had to be stored.
  EXPECT_TRUE(box.m_Texts.empty());

  CMailServerConfiguration server;
  server.m_Password = "session only";
  server.SaveSettings();
  EXPECT_EQ(CMailServerConfiguration().m_Password, "session only");
  server.m_Password = "changed";
  server.SaveSettings();
  EXPECT_EQ(CMailServerConfiguration().m_Password, "changed");
  const CSecretKey odbc = OdbcKey(m_Home.Path("a.prj"));
  // The store reports failure, yet the value is still found in this session. Three stores in all
  // (two saves and this one) must give just one message below.
  EXPECT_FALSE(GetSecretStore().Store(odbc, "odbc secret"));
  EXPECT_EQ(GetSecretStore().Lookup(odbc).value_or(""), "odbc secret");

  EXPECT_EQ(box.m_Texts, std::vector<std::string>{PASSWORD_NOT_KEPT});
  ExpectNotInProfile("session only");
  ExpectNotInProfile("changed");

  // The next session does not have it.
  app.reset();
  CRavenqulApp next;
  next.InitSecretStore(box);
  EXPECT_EQ(CMailServerConfiguration().m_Password, "");
  EXPECT_FALSE(GetSecretStore().Lookup(odbc).has_value());
}

// Each case's m_Name becomes its test name.
INSTANTIATE_TEST_SUITE_P(Outages, SecretServiceOutageTest,
                         ::testing::Values(OutageCase{"NoSessionBus", Outage::NoSessionBus, false},
                                           OutageCase{"NoSecretService", Outage::NoSecretService, false},
                                           OutageCase{"LockedKeyring", Outage::LockedKeyring, true},
                                           OutageCase{"ServiceStopped", Outage::ServiceStopped, true}),
                         [](const auto& testInfo) { return std::string(testInfo.param.m_Name); });

}  // namespace
