/*
 * Returns index.html under the compiled-in relative location, with ".." steps normalised away. An
 * empty folder or an unreadable file gives "".
 */
#include "ui/HelpManual.h"

#include <filesystem>

#include "platform/FileIo.h"

std::string FindHelpManual(const std::string& programDir)
{
  if (programDir.empty())
    return "";
  const std::string manual =
      (std::filesystem::path(programDir) / RQ_MANUAL_FROM_PROGRAM / "index.html").lexically_normal().string();
  return IsReadableFile(manual) ? manual : "";
}
