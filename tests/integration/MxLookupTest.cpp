/*
 * Checks MX lookups against a test name server. It covers choosing the best exchanger or falling
 * back to the domain, sharing load among exchangers of equal preference, and the error kind and
 * text for each kind of failure. Every test but the last starts a CTestNameServer. The last points
 * the static name-server setting at a port that never answers, then sets it back.
 */
#include <gtest/gtest.h>

#include <set>

#include "CServerProcess.h"
#include "CTestNameServer.h"
#include "mail/CkMailMan.h"
#include "mail/CkString.h"

namespace {

TEST(MxLookupTest, FindsTheBestExchangerOrTheDomainItself)
{
  CTestNameServer dns;
  ASSERT_TRUE(dns.Started());
  // A display-name form and capitals in the domain both reach the same exchanger; a domain without
  // an MX record yields the domain itself.
  const std::pair<std::string, std::string> cases[] = {
      {"bob@example.test", "localhost"},
      {"Bob <bob@EXAMPLE.test>", "localhost"},
      {"carol@nomx.example.test", "nomx.example.test"},
      {"dan@b\xC3\xBC" "cher.test", "mx.first.test"},
  };
  CkMailMan client;
  for (const auto& [address, exchanger] : cases) {
    CkString host;
    EXPECT_TRUE(client.MxLookup(address, host)) << address << "\n" << client.LastError().m_Text;
    EXPECT_EQ(host.str(), exchanger) << address;
  }
}

TEST(MxLookupTest, ExchangersOfEqualPreferenceShareTheLoad)
{
  CTestNameServer dns;
  ASSERT_TRUE(dns.Started());
  CkMailMan client;
  std::set<std::string> first;
  // Collects the first host of each of 40 lookups. The set must equal the two names exactly, so
  // each of the two best must come first at least once, and no other host ever.
  for (int i = 0; i < 40; ++i) {
    CkString host;
    ASSERT_TRUE(client.MxLookup("bob@same.test", host)) << client.LastError().m_Text;
    first.insert(host.str());
  }
  // Either of the two best comes first, the third never.
  EXPECT_EQ(first, (std::set<std::string>{"a.same.test", "b.same.test"}));
}

TEST(MxLookupTest, FailuresSayWhatWentWrong)
{
  CTestNameServer dns;
  ASSERT_TRUE(dns.Started());
  struct Case
  {
    std::string m_Address;
    std::string m_Error;
    EMailErrorKind m_Kind;
  };
  const Case cases[] = {
      {"dan@missing.example.test", "The domain missing.example.test does not exist (DNS)", EMailErrorKind::Dns},
      {"erin@nullmx.example.test", "The domain nullmx.example.test takes no mail (its MX record is empty)",
       EMailErrorKind::Dns},
      {"no-domain", "The address \"no-domain\" has no domain to look up", EMailErrorKind::Local},
  };
  CkMailMan client;
  for (const Case& c : cases) {
    CkString host;
    EXPECT_FALSE(client.MxLookup(c.m_Address, host)) << c.m_Address;
    EXPECT_EQ(client.LastError().m_Text, c.m_Error);
    EXPECT_EQ(client.LastError().m_Kind, c.m_Kind) << c.m_Address;
    // On every failure the output host stays empty.
    EXPECT_TRUE(host.isEmpty());
  }
}

TEST(MxLookupTest, ANameServerThatDoesNotAnswerIsADnsFailure)
{
  const CHeldPort silent(true);
  CkMailMan::SetNameServer("127.0.0.1", silent.Port());
  CkMailMan client;
  CkString host;
  EXPECT_FALSE(client.MxLookup("bob@example.test", host));
  EXPECT_EQ(client.LastError().m_Text.rfind("DNS lookup of the mail exchanger for example.test failed", 0), 0u)
      << client.LastError().m_Text;
  EXPECT_EQ(client.LastError().m_Kind, EMailErrorKind::Dns);
  // SetNameServer is static, so it is put back for the tests that follow; EXPECT failures above do
  // not stop the test before this line.
  CkMailMan::SetNameServer("", 53);
}

}
