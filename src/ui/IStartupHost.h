#pragma once

#include <string>

// What start-up needs of the main window: the windowed program's frame is the host.
class IStartupHost
{
public:
  virtual ~IStartupHost() = default;
  // Opens the project in the one document; false when the open failed, which
  // leaves the document untitled and empty. addToRecent puts it on the recent-file list.
  virtual bool OpenDocumentFile(const std::string& path, bool addToRecent) = 0;
  // Starts the send as the Send Message command does, once the window takes input.
  virtual void PostSendMessage() = 0;
  // The project the next start opens ("Settings"/"CurrentProjectFile") is forgotten,
  // in the profile at once and in what the window writes back when it closes.
  virtual void ForgetCurrentProjectFile() = 0;
};
