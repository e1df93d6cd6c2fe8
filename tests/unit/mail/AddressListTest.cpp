/*
 * Checks ParseAddressList and IsUsableAddress from outside. Each table row gives a raw list, the
 * addresses and display names expected in order, and how many entries should land in the refused
 * vector. The loop flattens the returned mailboxes into two parallel vectors, so one comparison
 * covers both order and count, and every expectation prints the input list so a failure names its
 * row. The other two tests probe IsUsableAddress alone: one with addresses that could carry
 * protocol text, one with well-formed and malformed local parts and domains.
 */
#include <gtest/gtest.h>

#include "mail/AddressList.h"

namespace {

// One table row: the input text, the expected addresses and names as parallel vectors of equal
// length (an empty string where an entry has no display name), and the expected count of refused
// entries.
struct CAddressCase
{
  const char* m_List;
  std::vector<std::string> m_Addresses;
  std::vector<std::string> m_Names;
  std::size_t m_Refused;
};

TEST(AddressListTest, ReadsEntriesOfEveryForm)
{
  // Rows cover empty and separator-only input, where nothing is taken and nothing refused. They
  // also cover comma and semicolon separators, quoted names holding commas or escaped quotes, and
  // a trailing comment. In the unquoted-comma row the list splits into a refused part and a named
  // part, giving one address and one refusal.
  const CAddressCase CASES[] = {
      {"", {}, {}, 0},
      {" , ;", {}, {}, 0},
      {"bob@example.com", {"bob@example.com"}, {""}, 0},
      {" Ann Lee <ann@example.com>", {"ann@example.com"}, {"Ann Lee"}, 0},
      {"\"Lee, Ann\" <ann@example.com>, bob@example.com", {"ann@example.com", "bob@example.com"}, {"Lee, Ann", ""}, 0},
      {"a@example.com;b@example.com", {"a@example.com", "b@example.com"}, {"", ""}, 0},
      {"bob@example.com (Bob Smith)", {"bob@example.com"}, {""}, 0},
      {"<carl@example.com>", {"carl@example.com"}, {""}, 0},
      {"Jörg Müller <joerg@example.com>", {"joerg@example.com"}, {"Jörg Müller"}, 0},
      {"\"say \\\"hi\\\"\" <q@example.com>", {"q@example.com"}, {"say \"hi\""}, 0},
      // International domain names in their ASCII form; the local part stays.
      {"J\xC3\xB6rg <j\xC3\xB6rg@B\xC3\xBC" "cher.example>", {"j\xC3\xB6rg@xn--bcher-kva.example"}, {"J\xC3\xB6rg"}, 0},
      {"bob@\xE2\x98\x83.example", {}, {}, 1},
      // Not addresses: left out, named as refused, the rest still taken.
      {"Lee, Ann <ann@example.com>", {"ann@example.com"}, {"Ann"}, 1},
      {"a b@example.com", {}, {}, 1},
      {"@example.com, bob@, plain", {}, {}, 3},
      {"bob@example.com>", {}, {}, 1},
      {"bob@example.com  Bcc: evil@example.com", {}, {}, 1},
      {"Team: a@example.com", {}, {}, 1},
  };
  for (const auto& c : CASES) {
    std::vector<std::string> refused;
    // Only the size of refused is checked, so the wording of refused entries can change without
    // breaking this test.
    const auto mailboxes = ParseAddressList(c.m_List, &refused);
    std::vector<std::string> addresses;
    std::vector<std::string> names;
    for (const auto& mailbox : mailboxes) {
      addresses.push_back(mailbox.m_Address);
      names.push_back(mailbox.m_Name);
    }
    EXPECT_EQ(addresses, c.m_Addresses) << c.m_List;
    EXPECT_EQ(names, c.m_Names) << c.m_List;
    EXPECT_EQ(refused.size(), c.m_Refused) << c.m_List;
  }
}

TEST(AddressListTest, UsableAddressesCannotCarryCommandText)
{
  EXPECT_TRUE(IsUsableAddress("a@b"));
  EXPECT_FALSE(IsUsableAddress("a@b\r\nRCPT TO:<c@d>"));
  EXPECT_FALSE(IsUsableAddress("a@b>"));
  // A local part of 250 characters, far past the 65-character one the next test already refuses,
  // built from letters that are each allowed.
  EXPECT_FALSE(IsUsableAddress(std::string(250, 'a') + "@example.com"));
}

TEST(AddressListTest, UsableAddressesHaveTheMailboxForm)
{
  // Forms that must pass: dots inside the local part, allowed punctuation, non-ASCII letters, a
  // label starting with a digit, and a one-label domain.
  const char* const GOOD[] = {
      "bob@example.com", "first.last@example.com", "o'neil+news@mail.example.co.uk", "x_y-z@a-b.example",
      "!#$%&'*/=?^_`{|}~@example.com", "j\xC3\xB6rg@b\xC3\xBC" "cher.example", "a@1.example", "a@b",
  };
  for (const char* address : GOOD)
    EXPECT_TRUE(IsUsableAddress(address)) << address;
  // Each entry breaks one rule: a second @, a dot at either end or doubled, a hyphen at a label's
  // end, an underscore or blank in the domain, an empty side, a 65-character local part, or a
  // 64-character domain label.
  const std::string BAD[] = {
      "a@b@example.com", ".dot@example.com", "dot.@example.com", "x..y@example.com", "a@example.com.",
      "a@.example.com", "a@example..com", "a@-example.com", "a@example-.com", "a@exa_mple.com", "a@exa mple.com",
      "@example.com", "a@", "a", std::string(65, 'a') + "@example.com", "a@" + std::string(64, 'b') + ".example",
  };
  for (const std::string& address : BAD)
    EXPECT_FALSE(IsUsableAddress(address)) << address;
}

}  // namespace
