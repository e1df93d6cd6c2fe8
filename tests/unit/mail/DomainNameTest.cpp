#include <gtest/gtest.h>

#include "mail/DomainName.h"

namespace {

TEST(DomainNameTest, InternationalNamesGoOutInAscii)
{
  const std::pair<std::string, std::string> cases[] = {
      {"example.org", "example.org"},
      {"Example.ORG", "Example.ORG"},
      {"b\xC3\xBC" "cher.example", "xn--bcher-kva.example"},
      {"B\xC3\x9C" "CHER.example", "xn--bcher-kva.example"},
      // Composed and decomposed forms of the same name are the same name.
      {"bu\xCC\x88" "cher.example", "xn--bcher-kva.example"},
      {"\xE6\x97\xA5\xE6\x9C\xAC.example", "xn--wgv71a.example"},
  };
  for (const auto& [domain, ascii] : cases) {
    std::string out;
    EXPECT_TRUE(DomainToAscii(domain, out)) << domain;
    EXPECT_EQ(out, ascii) << domain;
  }
  std::string out;
  // Not names: a symbol, a label that starts with a combining mark.
  EXPECT_FALSE(DomainToAscii("\xE2\x98\x83.example", out));
  EXPECT_FALSE(DomainToAscii("\xCC\x88" "a.example", out));
}

TEST(DomainNameTest, OnlyTheDomainOfAnAddressIsConverted)
{
  std::string out;
  EXPECT_TRUE(AddressToAscii("j\xC3\xB6rg@b\xC3\xBC" "cher.example", out));
  EXPECT_EQ(out, "j\xC3\xB6rg@xn--bcher-kva.example");
  EXPECT_TRUE(AddressToAscii("\"a@b\"@example.org", out));
  EXPECT_EQ(out, "\"a@b\"@example.org");
  EXPECT_FALSE(AddressToAscii("no-domain", out));
}

}  // namespace
