/*
 * Pulls the text of the first error entry out of a mail log, unwrapping its CDATA section when the
 * entry opens with one.
 */
#include "delivery/FirstErrorEntry.h"

namespace {
const std::string ERROR_MARK = "<error>";
const std::string CDATA_MARK = "<![CDATA[";
}

std::string FirstErrorEntry(const std::string& log)
{
  const std::size_t mark = log.find(ERROR_MARK);
  if (mark == std::string::npos || mark == 0)
    return log;
  std::size_t start = mark + ERROR_MARK.size();
  std::string end = "</error>";
  if (log.compare(start, CDATA_MARK.size(), CDATA_MARK) == 0) {
    start += CDATA_MARK.size();
    end = "]]";
  }
  const std::size_t stop = log.find(end, start);
  // An entry that is never closed yields an empty string, not the whole log.
  if (stop == std::string::npos)
    return "";
  return log.substr(start, stop - start);
}
