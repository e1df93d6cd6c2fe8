#include "ui/preview/PreviewFile.h"

#include <unistd.h>

#include "platform/FileIo.h"

std::string PreviewFilePath(const std::string& programDir) { return programDir + "/Preview.htm"; }

bool WritePreviewFile(const std::string& path, const std::string& body)
{
  // A body that already ends its lines with CR LF keeps them: a second CR would make
  // two line breaks of one in a browser.
  std::string text;
  text.reserve(body.size() + body.size() / 32);
  for (std::size_t i = 0; i < body.size(); ++i) {
    const char c = body[i];
    if (c == '\r' && i + 1 < body.size() && body[i + 1] == '\n')
      continue;
    if (c == '\n')
      text += '\r';
    text += c;
  }
  // The new file is made afresh, so that it is private whatever mode an earlier file
  // at the place had.
  unlink(path.c_str());
  return WriteFileAtomically(path, text, 0600);
}
