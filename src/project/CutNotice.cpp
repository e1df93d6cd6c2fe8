/*
 * Builds the notices shown when a message text was shortened to a byte limit or ended at a NUL.
 */
#include "project/CutNotice.h"

std::string CutNoticeText(const std::string& what, std::size_t limit)
{
  // The limit is formatted once, then stated twice.
  const std::string bytes = std::to_string(limit);
  return "The " + what + " is longer than " + bytes + " bytes. Only its first " + bytes + " bytes were kept.";
}

std::string NulCutNoticeText(const std::string& what, std::size_t kept)
{
  return "The " + what + " holds a NUL character after " + std::to_string(kept) +
         " bytes. Only the text before it was kept.";
}
