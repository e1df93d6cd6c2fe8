/*
 * Keeps the paths of a project file, its message file and its helper file; MoveTo derives both
 * companions from the new project path with ReplaceExtension.
 */
#include "project/CProjectFiles.h"

#include <utility>

#include "project/ProjectPaths.h"

CProjectFiles::CProjectFiles(std::string projectPath, std::string messageFile, std::string helperFile)
    : m_ProjectPath(std::move(projectPath)), m_MessageFile(std::move(messageFile)), m_HelperFile(std::move(helperFile))
{
}

void CProjectFiles::MoveTo(const std::string& path)
{
  m_ProjectPath = path;
  m_HelperFile = ReplaceExtension(path, "prh");
  m_MessageFile = ReplaceExtension(path, "msg");
}

std::string CProjectFiles::GetMessageFolder() const
{
  const std::size_t slash = m_MessageFile.rfind('/');
  // The folder keeps its trailing slash: "/p/x.msg" gives "/p/".
  return slash == std::string::npos ? std::string() : m_MessageFile.substr(0, slash + 1);
}
