#pragma once

#include <string>

class CRavenqulDoc;
class IHtmlEditorStarter;

// The document's side of editing the body in an external HTML editor: the body goes
// out in a file beside the message file and comes back when the editor announces
// that it has closed.
//
// A launch stays pending until its file has brought a body back. An announcement
// imports only the file of the pending launch, and only while the document still
// holds the project it was launched from: a stray announcement, or one that comes
// after another project was opened, changes nothing. A file the editor left as it
// was written brings nothing back and keeps the launch pending, so that an editor
// whose own process ends at once (it handed the file to a running copy of itself)
// can still announce later.
class CHtmlEditorHandOff
{
public:
  // Commits the pages, writes the body into the hand-off file and has the starter
  // start the editor on it. A file that cannot be written or an editor that cannot
  // be started is shown to the user; false then.
  bool Launch(CRavenqulDoc& document, IHtmlEditorStarter& starter);
  // The editor has closed: the pending launch's file becomes the body (see above),
  // after the pages have been committed, and the pages show it. A body that changes
  // marks the document modified.
  void Import(CRavenqulDoc& document);

private:
  // The hand-off file of the pending launch ("" when none is pending) and the bytes
  // written into it.
  std::string m_PendingPath;
  std::string m_WrittenBytes;
};
