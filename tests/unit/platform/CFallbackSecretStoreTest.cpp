#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/CFallbackSecretStore.h"
#include "platform/CMemorySecretStore.h"
#include "platform/IMessageBox.h"
#include "support/CRecordingMessageBox.h"

namespace {

const CSecretKey MAIL{"MailServerConfiguration/Password", ""};
const CSecretKey ODBC_A{"ODBCPassword", "/p/a.prj"};

// A keyring that can be told to refuse changes, as a locked one does.
class ScriptedKeyring : public ISecretStore
{
public:
  bool Store(const CSecretKey& key, const std::string& secret) override
  {
    if (m_bRefuse)
      return false;
    m_Kept.Store(key, secret);
    return true;
  }
  std::optional<std::string> Lookup(const CSecretKey& key) override { return m_Kept.Lookup(key); }
  bool Remove(const CSecretKey& key) override
  {
    if (m_bRefuse)
      return false;
    m_Kept.Remove(key);
    return true;
  }

  bool m_bRefuse = false;
  CMemorySecretStore m_Kept;
};

TEST(FallbackSecretStore, WithoutAKeyringSecretsLastTheSessionAndTheUserIsToldOnce)
{
  CFallbackSecretStore store(nullptr);
  EXPECT_FALSE(store.HasKeyring());
  // Start-up may move a password before the host has a box: the notice waits for it.
  EXPECT_FALSE(store.Store(MAIL, "first"));
  CRecordingMessageBox box;
  store.SetMessageBox(&box);
  ASSERT_EQ(box.m_Texts.size(), 1u);
  EXPECT_NE(box.m_Texts[0].find("could not save the password"), std::string::npos);

  EXPECT_FALSE(store.Store(MAIL, "second"));
  EXPECT_FALSE(store.Store(ODBC_A, "odbc"));
  store.SetMessageBox(&box);
  EXPECT_EQ(box.m_Texts.size(), 1u);
  EXPECT_EQ(store.Lookup(MAIL).value_or(""), "second");
  EXPECT_EQ(store.Lookup(ODBC_A).value_or(""), "odbc");
  EXPECT_TRUE(store.Remove(MAIL));
  EXPECT_FALSE(store.Lookup(MAIL).has_value());
}

TEST(FallbackSecretStore, WhatTheKeyringRefusesHoldsForTheSessionUntilItAcceptsAgain)
{
  auto owned = std::make_unique<ScriptedKeyring>();
  ScriptedKeyring& keyring = *owned;
  CFallbackSecretStore store(std::move(owned));
  CRecordingMessageBox box;
  store.SetMessageBox(&box);

  EXPECT_TRUE(store.Store(MAIL, "kept"));
  EXPECT_TRUE(box.m_Texts.empty());

  keyring.m_bRefuse = true;
  EXPECT_FALSE(store.Store(MAIL, "newer"));
  EXPECT_EQ(store.Lookup(MAIL).value_or(""), "newer");
  EXPECT_EQ(keyring.m_Kept.Lookup(MAIL).value_or(""), "kept");
  EXPECT_EQ(box.m_Texts.size(), 1u);

  keyring.m_bRefuse = false;
  EXPECT_TRUE(store.Store(MAIL, "newest"));
  // The session copy is gone: what the keyring holds counts again.
  keyring.m_Kept.Store(MAIL, "changed in the keyring manager");
  EXPECT_EQ(store.Lookup(MAIL).value_or(""), "changed in the keyring manager");
  EXPECT_EQ(box.m_Texts.size(), 1u);
}

TEST(FallbackSecretStore, ARemovalTheKeyringRefusesStillHoldsForTheSession)
{
  auto owned = std::make_unique<ScriptedKeyring>();
  ScriptedKeyring& keyring = *owned;
  CFallbackSecretStore store(std::move(owned));
  EXPECT_TRUE(store.Store(ODBC_A, "old"));
  keyring.m_bRefuse = true;
  EXPECT_FALSE(store.Remove(ODBC_A));
  EXPECT_FALSE(store.Lookup(ODBC_A).has_value());
  EXPECT_EQ(keyring.m_Kept.Lookup(ODBC_A).value_or(""), "old");
}

}  // namespace

namespace {

// A password a person wrote into a file leaves it only for a keyring that keeps
// it; otherwise the file stays its one home, and the user hears once per file.
TEST(FallbackSecretStore, APasswordFromAFileLeavesItOnlyForAKeyringThatTakesIt)
{
  struct Case
  {
    const char* m_Name;
    bool m_bKeyring;
    bool m_bRefuse;
    bool m_bTaken;
  };
  const std::string profile = "/home/ann/.config/Tallowbridge/Ravenquill.ini";
  for (const Case& c : {Case{"no keyring", false, false, false}, Case{"a refusing keyring", true, true, false},
                        Case{"a keyring", true, false, true}}) {
    SCOPED_TRACE(c.m_Name);
    auto owned = std::make_unique<ScriptedKeyring>();
    owned->m_bRefuse = c.m_bRefuse;
    CFallbackSecretStore store(c.m_bKeyring ? std::move(owned) : nullptr);
    // Start-up reads the profile before the host has a box: the notice waits.
    EXPECT_EQ(store.TakeFromFile(MAIL, "pw", profile), c.m_bTaken);
    CRecordingMessageBox box;
    store.SetMessageBox(&box);
    EXPECT_EQ(store.TakeFromFile(MAIL, "pw", profile), c.m_bTaken);
    EXPECT_EQ(store.TakeFromFile(ODBC_A, "odbc", "/p/a.prj"), c.m_bTaken);
    if (c.m_bTaken) {
      EXPECT_TRUE(box.m_Texts.empty());
      EXPECT_EQ(store.Lookup(MAIL).value_or(""), "pw");
      continue;
    }
    ASSERT_EQ(box.m_Texts.size(), 2u);
    EXPECT_NE(box.m_Texts[0].find("No keyring is running"), std::string::npos) << box.m_Texts[0];
    EXPECT_NE(box.m_Texts[0].find(profile), std::string::npos) << box.m_Texts[0];
    EXPECT_NE(box.m_Texts[1].find("/p/a.prj"), std::string::npos) << box.m_Texts[1];
    // Nothing claims to hold it for the session only: the file does.
    EXPECT_EQ(box.m_Texts[0].find("only until"), std::string::npos);
    EXPECT_FALSE(store.Lookup(MAIL).has_value());
  }
}

}  // namespace
