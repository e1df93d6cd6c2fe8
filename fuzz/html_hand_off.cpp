// Feeds arbitrary bytes to the document as the file an external HTML editor saved,
// and checks the body it brings back: valid UTF-8 within the body's limit, every
// line break CR LF, and a body that makes the round trip through the editor's file
// unchanged.
#include <cstdint>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "FuzzSupport.h"
#include "platform/TextEncoding.h"
#include "project/HtmlHandOffFile.h"
#include "project/IHtmlEditorStarter.h"
#include "project/ProjectLimits.h"

namespace {

const char* const BODY = "<html><body>\r\n<p>Dear [[Name]]</p>\r\n</body></html>";

class CEditorStarter : public IHtmlEditorStarter
{
public:
  bool StartHtmlEditor(const std::string& path, std::string&) override
  {
    m_Path = path;
    return true;
  }
  std::string m_Path;
};

// The editor saves the file in place, as editors do.
void EditorSaves(const std::string& path, const std::uint8_t* data, std::size_t size)
{
  const int fd = open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0)
    std::abort();
  Refill(fd, data, size);
  close(fd);
}

void CheckBody(const std::string& body)
{
  Check(IsValidUtf8(body));
  for (std::size_t i = 0; i < body.size(); ++i) {
    if (body[i] == '\n')
      Check(i > 0 && body[i - 1] == '\r');
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string body;
  if (ParseHtmlHandOffFile(bytes, body)) {
    Check(body.compare(0, HTML_IMPORT_HEAD.size(), HTML_IMPORT_HEAD) == 0);
    CheckBody(body);
    std::string again;
    Check(ParseHtmlHandOffFile(FormatHtmlHandOffFile(body), again) && again == body);
  }

  CRavenqulDoc& doc = FuzzDocument();
  static CEditorStarter starter;
  doc.GetFiles().SetMessageFile(std::string(FuzzHome()) + "/Letter.msg");
  doc.SetBody(BODY);
  Check(doc.LaunchHtmlEditor(starter));
  EditorSaves(starter.m_Path, data, size);
  doc.ImportHtmlEditorFile();
  Check(doc.GetBody().size() <= MAX_BODY_BYTES);
  CheckBody(doc.GetBody());
  return 0;
}
