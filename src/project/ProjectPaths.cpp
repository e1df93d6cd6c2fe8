/*
 * Derives the paths of a project's companion files from the project path and from the names stored
 * in the project file. StoredFileName strips any folder from a stored path. BesideProject puts
 * that name in the project's folder, and CompanionPath keeps it only when its extension fits, else
 * it falls back on ReplaceExtension of the project path. CompanionsCollide compares the derived
 * names with each other.
 */
#include "project/ProjectPaths.h"

#include <iterator>

#include "platform/TextTools.h"
#include "platform/XdgPaths.h"

// A dot starts the extension only when it comes after the last slash and not directly after it. So
// "/home/a/.rc" gives "/home/a/.rc.msg", "old.v2/Letter" gives "old.v2/Letter.msg", and
// "Letter.prj" gives "Letter.msg".
std::string ReplaceExtension(const std::string& path, const std::string& extension)
{
  const auto slash = path.rfind('/');
  const auto dot = path.rfind('.');
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
  return (hasExtension ? path.substr(0, dot) : path) + "." + extension;
}

std::string StoredFileName(const std::string& storedPath)
{
  // Both separators are searched, so "C:\Lists\Letter.msg" gives "Letter.msg"; a path that ends in
  // a separator gives "".
  const auto sep = storedPath.find_last_of("/\\");
  return sep == std::string::npos ? storedPath : storedPath.substr(sep + 1);
}

bool IsDefaultProject(const std::string& path) { return EqualsIgnoringCase(StoredFileName(path), "default.prj"); }

std::string BesideProject(const std::string& projectPath, const std::string& storedPath)
{
  const std::string name = StoredFileName(storedPath);
  // Refusing "." and ".." keeps the result from naming the project's folder itself or its parent.
  if (name.empty() || name == "." || name == "..")
    return "";
  const std::string folder = DirectoryOf(projectPath);
  return folder.empty() ? name : (folder == "/" ? "/" + name : folder + "/" + name);
}

std::string CompanionPath(const std::string& projectPath, const std::string& storedPath,
                          const std::string& extension)
{
  const std::string beside = BesideProject(projectPath, storedPath);
  const auto dot = beside.rfind('.');
  // Another kind of file beside the project is never taken for a companion.
  if (beside.empty() || dot == std::string::npos || !EqualsIgnoringCase(beside.substr(dot + 1), extension))
    return ReplaceExtension(projectPath, extension);
  return beside;
}

bool CompanionsCollide(const std::string& projectPath)
{
  const std::string message = ReplaceExtension(projectPath, "msg");
  // The field-name path is derived from the message path, and paths are compared exactly; for
  // "Letter.msg" the message path already equals the project path.
  const std::string paths[] = {projectPath, message, ReplaceExtension(message, "fields"),
                               ReplaceExtension(projectPath, "prh")};
  for (std::size_t i = 0; i < std::size(paths); ++i)
    for (std::size_t j = i + 1; j < std::size(paths); ++j)
      if (paths[i] == paths[j])
        return true;
  return false;
}

std::string RunLockPath(const std::string& projectPath) { return projectPath + ".lock"; }
