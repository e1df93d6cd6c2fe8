/*
 * Checks the name a client greets a mail server with. A configured name wins once CR and LF are
 * stripped, unless it is blank. Next comes the host's full name, and then the local address as a
 * bracketed literal, with IPv6 tagged and IPv4-mapped addresses unwrapped.
 */
#include <gtest/gtest.h>

#include "mail/GreetingName.h"

namespace {

TEST(GreetingNameTest, TheSetNameThenTheFullNameThenTheAddress)
{
  struct Case
  {
    std::string m_Configured;
    std::string m_FullName;
    std::string m_LocalAddress;
    std::string m_Greeting;
  };
  const Case cases[] = {
      {"merge.example.org", "host.example.net", "192.0.2.7", "merge.example.org"},
      // A set name cannot add a command.
      {"merge.example.org\r\nRSET", "", "192.0.2.7", "merge.example.orgRSET"},
      {" \t", "host.example.net", "192.0.2.7", "host.example.net"},
      {"", "host.example.net", "192.0.2.7", "host.example.net"},
      {"", "", "192.0.2.7", "[192.0.2.7]"},
      {"", "", "2001:db8::1", "[IPv6:2001:db8::1]"},
      {"", "", "::ffff:192.0.2.7", "[192.0.2.7]"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GreetingName(c.m_Configured, c.m_FullName, c.m_LocalAddress), c.m_Greeting) << c.m_Greeting;
}

// The machine may have no full name, so the checks run only on a non-empty one; rfind at position
// 0 tests for a localhost prefix.
TEST(GreetingNameTest, AFullNameHasADotAndIsNotLocalhost)
{
  const std::string name = FullyQualifiedHostName();
  if (!name.empty()) {
    EXPECT_NE(name.find('.'), std::string::npos) << name;
    EXPECT_NE(name.rfind("localhost", 0), 0u) << name;
    EXPECT_NE(name.back(), '.');
  }
}

}  // namespace
