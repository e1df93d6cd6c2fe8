// Feeds arbitrary text to the message parser and to every header setter, and checks
// what a transport relies on: CR LF line ends only, no Bcc header, no header line
// that the texts did not ask for, and recipients that are plain addresses.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "mail/AddressList.h"
#include "mail/CkEmail.h"
#include "mail/CkMht.h"

namespace {

void CheckMessage(const CkEmail& email)
{
  const std::string mime = email.GetMime();
  for (std::size_t i = 0; i < mime.size(); ++i) {
    if (mime[i] == '\r')
      Check(i + 1 < mime.size() && mime[i + 1] == '\n');
    if (mime[i] == '\n')
      Check(i > 0 && mime[i - 1] == '\r');
  }
  const std::string headers = "\r\n" + mime.substr(0, mime.find("\r\n\r\n"));
  Check(headers.find("\r\nBcc:") == std::string::npos);
  for (const auto& recipient : email.GetRecipients())
    Check(IsUsableAddress(recipient));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const std::string input(reinterpret_cast<const char*>(data), size);
  // The first bytes choose what the rest is.
  const std::size_t cut = input.find('\x01');
  const std::string head = input.substr(0, cut);
  const std::string rest = cut == std::string::npos ? std::string() : input.substr(cut + 1);

  CkEmail parsed;
  parsed.SetFromMimeText(input);
  CheckMessage(parsed);

  CkEmail built;
  built.put_Charset(head.size() < 20 ? head : "ISO-8859-1");
  built.SetMbPlainTextBody(head.size() < 20 ? head : "utf-8", rest);
  built.put_Subject(input);
  built.put_From(head);
  built.AddTo("", rest);
  built.AddCC("", head);
  built.AddBcc("", input);
  built.AddHeaderField(head, rest);
  built.AddHeaderField(input, "");
  CheckMessage(built);
  // Only the fields asked for: Date, From, To, Cc, Subject, Message-ID, MIME-Version,
  // at most two added ones, Content-Type and Content-Transfer-Encoding.
  const std::string mime = built.GetMime();
  const std::string headers = mime.substr(0, mime.find("\r\n\r\n") + 2);
  std::size_t fields = 0;
  for (std::size_t at = headers.find("\r\n"); at != std::string::npos && at + 2 < headers.size();
       at = headers.find("\r\n", at + 2)) {
    if (headers[at + 2] != ' ' && headers[at + 2] != '\t')
      ++fields;
  }
  Check(fields + 1 <= 11);

  CkMht mht;
  mht.put_UseCids(true);
  CkEmail html;
  html.put_Charset(head.size() < 20 ? head : "utf-8");
  mht.HtmlToEmail(input, html);
  CheckMessage(html);
  return 0;
}
