#include "ui/HelpManual.h"

#include "platform/FileIo.h"

std::string FindHelpManual()
{
  for (const char* candidate : {RQ_INSTALLED_MANUAL, RQ_SOURCE_MANUAL}) {
    if (IsReadableFile(candidate))
      return candidate;
  }
  return "";
}
