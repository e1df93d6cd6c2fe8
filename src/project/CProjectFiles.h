#pragma once

#include <string>

// Where a project's files are: the project file, its message file and its status
// helper file. The companions of a saved project sit beside it with its name and
// their own extension; an untitled project has none until it is saved.
class CProjectFiles
{
public:
  CProjectFiles() = default;
  CProjectFiles(std::string projectPath, std::string messageFile, std::string helperFile);

  const std::string& GetProjectPath() const { return m_ProjectPath; }
  void SetProjectPath(const std::string& path) { m_ProjectPath = path; }
  const std::string& GetMessageFile() const { return m_MessageFile; }
  void SetMessageFile(const std::string& path) { m_MessageFile = path; }
  const std::string& GetHelperFile() const { return m_HelperFile; }
  void SetHelperFile(const std::string& path) { m_HelperFile = path; }

  // The project at path with its companions beside it (Save As moves them too).
  void MoveTo(const std::string& path);
  // The message file's folder with its closing "/", where relative attachment and
  // picture paths start; empty (the current folder) for a project without one.
  std::string GetMessageFolder() const;

private:
  std::string m_ProjectPath;
  std::string m_MessageFile;
  std::string m_HelperFile;
};
