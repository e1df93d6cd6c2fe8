#pragma once

#include <string>

class CRavenqulDoc;

// What the document tells the main window. Without a main window the document
// works the same and nothing is shown (the document holds no frame then).
class IDocumentFrame
{
public:
  virtual ~IDocumentFrame() = default;

  // "%ld Selected" in the status bar; the record count is for the frame's use.
  virtual void ShowSelectedCount(long count, int recordCount) = 0;
  // The document the frame's commands and the send run work on.
  virtual void SetCurrentDocument(CRavenqulDoc* pDocument) = 0;
  // The open project's path, kept as the profile value "CurrentProjectFile".
  virtual void SetCurrentProjectFile(const std::string& path) = 0;
  // The folder in which File Open starts (with its trailing '/').
  virtual void SetLastProjectDir(const std::string& folder) = 0;
  // A saved project joins the recent-file list.
  virtual void AddToRecentFileList(const std::string& path) = 0;
};
