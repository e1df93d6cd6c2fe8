#include <gtest/gtest.h>

#include "CServerProcess.h"
#include "CTestNameServer.h"
#include "mail/CkMailMan.h"
#include "mail/CkString.h"

namespace {

TEST(MxLookupTest, FindsTheBestExchangerOrTheDomainItself)
{
  CTestNameServer dns;
  ASSERT_TRUE(dns.Started());
  const std::pair<std::string, std::string> cases[] = {
      {"bob@example.test", "localhost"},
      {"Bob <bob@EXAMPLE.test>", "localhost"},
      {"carol@nomx.example.test", "nomx.example.test"},
  };
  CkMailMan client;
  for (const auto& [address, exchanger] : cases) {
    CkString host;
    EXPECT_TRUE(client.MxLookup(address, host)) << address << "\n" << client.lastErrorText();
    EXPECT_EQ(host.str(), exchanger) << address;
  }
}

TEST(MxLookupTest, FailuresSayWhatWentWrong)
{
  CTestNameServer dns;
  ASSERT_TRUE(dns.Started());
  const std::pair<std::string, std::string> cases[] = {
      {"dan@missing.example.test", "The domain missing.example.test does not exist (DNS)"},
      {"erin@nullmx.example.test", "The domain nullmx.example.test takes no mail"},
      {"no-domain", "The address \"no-domain\" has no domain to look up"},
  };
  CkMailMan client;
  for (const auto& [address, error] : cases) {
    CkString host;
    EXPECT_FALSE(client.MxLookup(address, host)) << address;
    EXPECT_NE(client.lastErrorText().find("<error>" + error), std::string::npos) << client.lastErrorText();
    EXPECT_TRUE(host.isEmpty());
  }
}

TEST(MxLookupTest, ANameServerThatDoesNotAnswerIsADnsFailure)
{
  CkMailMan::SetNameServer("127.0.0.1", FreePort(true));
  CkMailMan client;
  CkString host;
  EXPECT_FALSE(client.MxLookup("bob@example.test", host));
  EXPECT_NE(client.lastErrorText().find("DNS lookup of the mail exchanger for example.test failed"), std::string::npos)
      << client.lastErrorText();
  CkMailMan::SetNameServer("", 53);
}

}
