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
  // The open project's path, which the frame keeps as the profile value
  // "Settings"/"CurrentProjectFile" (nothing else writes it). An empty path forgets
  // it, so that the next start does not open a project whose list cannot be loaded.
  // Without a frame the value is left alone.
  virtual void SetCurrentProjectFile(const std::string& path) = 0;
  // The folder in which File Open starts (with its trailing '/').
  virtual void SetLastProjectDir(const std::string& folder) = 0;
  // A saved project joins the recent-file list.
  virtual void AddToRecentFileList(const std::string& path) = 0;
};
