#include "mail/MimeParts.h"

#include "mail/HeaderText.h"
#include "mail/MailCharset.h"
#include "mail/MimeEncoding.h"
#include "platform/TextTools.h"

CMimePart MakeTextPart(std::string_view subtype, std::string_view utf8, const std::string& charset, int encoding)
{
  const CMailText text = ConvertForMail(utf8, charset);
  const std::string canonical = NormaliseLineEnds(text.m_Bytes);
  CMimePart part;
  const char* transfer = EncodeTextBody(part.m_Body, canonical, encoding);
  part.m_Headers.push_back({"Content-Type", "text/" + std::string(subtype) + "; charset=" + text.m_Charset});
  part.m_Headers.push_back({"Content-Transfer-Encoding", transfer});
  return part;
}

CMimePart MakeFilePart(std::string_view data, const std::string& contentType, const std::string& fileName,
                       std::string_view disposition, const std::string& contentId)
{
  CMimePart part;
  part.m_Headers.push_back({"Content-Type", contentType + FormatParameter("name", fileName)});
  part.m_Headers.push_back({"Content-Transfer-Encoding", "base64"});
  if (!contentId.empty())
    part.m_Headers.push_back({"Content-ID", "<" + contentId + ">"});
  part.m_Headers.push_back({"Content-Disposition", std::string(disposition) + FormatParameter("filename", fileName)});
  AppendBase64(part.m_Body, data);
  return part;
}

void ReencodeRawText(CMimePart& part, int encoding)
{
  const std::string* transfer = part.FindHeader("Content-Transfer-Encoding");
  const std::string name = transfer == nullptr ? std::string() : AsciiLower(TrimWhiteSpace(*transfer));
  if (!name.empty() && name != "7bit" && name != "8bit")
    return;
  std::string encoded;
  const char* chosen = EncodeTextBody(encoded, part.m_Body, encoding);
  part.m_Body = std::move(encoded);
  part.SetHeader("Content-Transfer-Encoding", chosen);
}
