#include "project/CHtmlEditorHandOff.h"

#include <fcntl.h>

#include "platform/FileIo.h"
#include "platform/IMessageBox.h"
#include "platform/RegularFile.h"
#include "platform/TextEncoding.h"
#include "project/CRavenqulDoc.h"
#include "project/CutNotice.h"
#include "project/HtmlHandOffFile.h"
#include "project/IHtmlEditorStarter.h"

namespace {

// Far more than any body holds, head and UTF-16 included; what lies beyond is not read.
constexpr std::size_t MAX_HAND_OFF_BYTES = 16 * 1024 * 1024;

}  // namespace

bool CHtmlEditorHandOff::Launch(CRavenqulDoc& document, IHtmlEditorStarter& starter)
{
  // The body being typed is the one handed over.
  document.SavePagesInViews(false);
  IMessageBox& messageBox = document.GetMessageBox();
  if (document.GetFiles().GetMessageFile().empty()) {
    messageBox.Show("The project has no message file yet. Save the project before editing its message in the "
                    "HTML editor.",
                    MB_OK);
    return false;
  }
  const std::string path = HtmlHandOffPath(document.GetFiles().GetMessageFile());
  std::string bytes = FormatHtmlHandOffFile(document.GetBody());
  if (!WriteFileAtomically(path, bytes, 0600)) {
    messageBox.Show("Unable to write HTML file " + path, MB_OK);
    return false;
  }
  m_PendingPath = path;
  m_WrittenBytes = std::move(bytes);
  std::string errorText;
  if (!starter.StartHtmlEditor(path, errorText)) {
    m_PendingPath.clear();
    m_WrittenBytes.clear();
    messageBox.Show("Unable to start the HTML editor: " + errorText, MB_OK);
    return false;
  }
  return true;
}

void CHtmlEditorHandOff::Import(CRavenqulDoc& document)
{
  if (m_PendingPath.empty())
    return;
  if (HtmlHandOffPath(document.GetFiles().GetMessageFile()) != m_PendingPath) {
    // Another project is open now: the editor's file is not this project's body.
    m_PendingPath.clear();
    m_WrittenBytes.clear();
    return;
  }
  IMessageBox& messageBox = document.GetMessageBox();
  // Only the file that was handed off comes back: a symbolic link put in its place
  // would bring another file into the message, to be mailed to the whole list.
  std::string bytes;
  bool bWhole = false;
  std::string reason;
  if (!ReadRegularFilePrefix(m_PendingPath, MAX_HAND_OFF_BYTES, bytes, bWhole, reason, O_NOFOLLOW)) {
    messageBox.Show("Unable to open HTML file " + m_PendingPath, MB_OK);
    return;
  }
  if (bytes == m_WrittenBytes)
    return;
  std::string body;
  if (!ParseHtmlHandOffFile(bytes, body)) {
    messageBox.Show("Unable to find <BODY> tag in HTML", MB_OK);
    return;
  }
  m_PendingPath.clear();
  m_WrittenBytes.clear();

  // What was typed into the page since the launch is kept: the page is committed
  // before it is reloaded from the document.
  document.SavePagesInViews(false);
  if (body.size() > MAX_BODY_BYTES) {
    body = CutUtf8(body, MAX_BODY_BYTES);
    messageBox.Show(CutNoticeText("body in the HTML file", MAX_BODY_BYTES), MB_OK);
  }
  if (body != document.GetBody()) {
    document.SetBody(body);
    document.SetModifiedFlag(true);
  }
  document.LoadViews(false);
}
