#include "ui/preview/PreviewFile.h"

#include <QString>
#include <QUrl>
#include <unistd.h>

#include "platform/FileIo.h"
#include "project/HtmlHandOffFile.h"

namespace {

// Relative picture addresses are the message folder's in the mail; the preview file
// lies elsewhere, so it names that folder (with its closing '/') as the base of
// every relative address.
std::string BaseElement(const std::string& messageFolder)
{
  if (messageFolder.empty())
    return {};
  const QString href =
      QString::fromLatin1(QUrl::fromLocalFile(QString::fromStdString(messageFolder)).toEncoded()).toHtmlEscaped();
  return "<base href=\"" + href.toStdString() + "\">\r\n";
}

}  // namespace

std::string PreviewFilePath(const std::string& programDir) { return programDir + "/Preview.htm"; }

bool WritePreviewFile(const std::string& path, const std::string& body, const std::string& messageFolder)
{
  // The new file is made afresh, so that it is private whatever mode an earlier file
  // at the place had.
  unlink(path.c_str());
  return WriteFileAtomically(path, BaseElement(messageFolder) + WithCrLfLineBreaks(body), 0600);
}
