#include "project/CutNotice.h"

std::string CutNoticeText(const std::string& what, std::size_t limit)
{
  const std::string bytes = std::to_string(limit);
  return "The " + what + " is longer than " + bytes + " bytes. Only its first " + bytes + " bytes were kept.";
}
