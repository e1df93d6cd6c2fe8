#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/CParsedMessage.h"

// What every message the mail layer writes must be: CR LF line ends only, lines of
// at most 998 characters, 7-bit bytes, and nothing Python's parser reports as a defect.
inline void ExpectWellFormed(const std::string& mime)
{
  std::size_t lineLength = 0;
  for (std::size_t i = 0; i < mime.size(); ++i) {
    const auto b = static_cast<unsigned char>(mime[i]);
    ASSERT_LT(b, 0x80) << "8-bit byte at " << i;
    if (b == '\r') {
      ASSERT_TRUE(i + 1 < mime.size() && mime[i + 1] == '\n') << "lone CR at " << i;
    } else if (b == '\n') {
      ASSERT_TRUE(i > 0 && mime[i - 1] == '\r') << "lone LF at " << i;
      lineLength = 0;
      continue;
    }
    ASSERT_LE(++lineLength, 999u) << "line too long at " << i;
  }
}

inline CParsedMessage ParseChecked(const std::string& mime)
{
  ExpectWellFormed(mime);
  CParsedMessage parsed = CParsedMessage::Parse(mime);
  EXPECT_FALSE(parsed.Empty()) << "the Python parser did not run";
  EXPECT_TRUE(parsed.All("defect").empty()) << "defects: " << ::testing::PrintToString(parsed.All("defect"));
  return parsed;
}

inline std::string Hex(const std::string& bytes)
{
  static const char HEX[] = "0123456789abcdef";
  std::string out;
  for (const char c : bytes) {
    out += HEX[static_cast<unsigned char>(c) >> 4];
    out += HEX[static_cast<unsigned char>(c) & 15];
  }
  return out;
}
