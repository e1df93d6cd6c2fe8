#include <gtest/gtest.h>

#include "delivery/FirstErrorEntry.h"

TEST(FirstErrorEntryTest, TakesTheFirstEntry)
{
  const std::pair<std::string, std::string> cases[] = {
      {"Success", "Success"},
      {"SendEmail:\r\n  <error>Login failed: 535 no</error>\r\n", "Login failed: 535 no"},
      {"SendEmail:\r\n  <error><![CDATA[refused <bob@x.org>: 550]]></error>\r\n", "refused <bob@x.org>: 550"},
      {"x <error>first</error> <error>second</error>", "first"},
      {"x <error><![CDATA[<first>]]></error> <error><![CDATA[<second>]]></error>", "<first>"},
      {"x <error>plain first</error> <error><![CDATA[<second>]]></error>", "plain first"},
      // A mark at the very start does not count.
      {"<error>at start</error>", "<error>at start</error>"},
      // An entry that is never closed gives an empty text.
      {"x <error>open", ""},
      {"x <error><![CDATA[open", ""},
      {"", ""},
  };
  for (const auto& [log, text] : cases)
    EXPECT_EQ(FirstErrorEntry(log), text) << log;
}
