/*
 * Runs a rough shape test of an e-mail address in one pass over its bytes.
 */
#include "project/EmailAddress.h"

bool IsValidEmailAddress(std::string_view text)
{
  if (text.size() < 5)
    return false;
  const char first = text.front();
  const bool alphanumeric =
      (first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z') || (first >= '0' && first <= '9');
  if (!alphanumeric)
    return false;
  bool dot = false;
  bool at = false;
  for (const char c : text) {
    if (c == ' ')
      return false;
    if (c == '.') {
      dot = true;
    } else if (c == '@') {
      // A second at sign fails at once; the dot may stand anywhere, even before the at sign or
      // first.
      if (at)
        return false;
      at = true;
    }
  }
  return dot && at;
}
