#pragma once

#include <string>

// Starts the external HTML editor on the hand-off file and returns without waiting
// for it. The windowed program starts the editor program, or the desktop's own
// application for HTML files; when the editor has closed, the main window has the
// current document import the file (CRavenqulDoc::ImportHtmlEditorFile).
class IHtmlEditorStarter
{
public:
  virtual ~IHtmlEditorStarter() = default;
  // false, with the reason in errorText, when no editor could be started.
  virtual bool StartHtmlEditor(const std::string& path, std::string& errorText) = 0;
};
