/*
 * Scans the folder of path, or "." when path has no folder part, for an entry with the same stem
 * and an extension equal to the given one in any case; a directory error simply ends the scan with
 * an empty result.
 */
#include "lists/database/CompanionFile.h"

#include <filesystem>
#include <strings.h>

namespace fs = std::filesystem;

std::string CompanionFile(const std::string& path, const char* extension)
{
  const fs::path file(path);
  std::error_code ec;
  for (fs::directory_iterator it(file.parent_path().empty() ? "." : file.parent_path(), ec), end;
       !ec && it != end; it.increment(ec)) {
    const fs::path& p = it->path();
    if (strcasecmp(p.extension().c_str(), extension) == 0 && p.stem() == file.stem())
      return p.string();
  }
  return {};
}
