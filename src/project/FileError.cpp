/*
 * Builds the write-failure message; an empty path leaves no doubled blank.
 */
#include "project/FileError.h"

std::string FileError(const std::string& what, const std::string& path, const std::string& reason)
{
  return what + (path.empty() ? "" : " " + path) + " could not be written (" + reason + ").";
}
