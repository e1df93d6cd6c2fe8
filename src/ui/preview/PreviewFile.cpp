#include "ui/preview/PreviewFile.h"

#include <unistd.h>

#include "platform/FileIo.h"
#include "project/HtmlHandOffFile.h"

std::string PreviewFilePath(const std::string& programDir) { return programDir + "/Preview.htm"; }

bool WritePreviewFile(const std::string& path, const std::string& body)
{
  // The new file is made afresh, so that it is private whatever mode an earlier file
  // at the place had.
  unlink(path.c_str());
  return WriteFileAtomically(path, WithCrLfLineBreaks(body), 0600);
}
