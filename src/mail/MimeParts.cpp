/*
 * Builds MIME parts: text parts converted to a charset and transfer-encoded, and file parts whose
 * base64 body is held in a shared_ptr. MakeFilePart copies that pointer rather than the body.
 * ReencodeRawText encodes a part body that has not been transfer-encoded yet. Each builder sets
 * Content-Type and Content-Transfer-Encoding headers to match the bytes it wrote.
 */
#include "mail/MimeParts.h"

#include "mail/ContentTypes.h"
#include "mail/HeaderText.h"
#include "mail/MailCharset.h"
#include "mail/MailFiles.h"
#include "mail/MimeEncoding.h"
#include "platform/TextEncoding.h"
#include "platform/TextTools.h"

namespace {

// The body is const behind a shared pointer, so several parts can point at the same encoded bytes.
std::shared_ptr<const std::string> Base64Body(std::string_view data)
{
  auto body = std::make_shared<std::string>();
  AppendBase64(*body, data);
  return body;
}

}  // namespace

CMimePart MakeConvertedTextPart(std::string_view subtype, std::string_view bytes, const std::string& label,
                                int encoding)
{
  CMimePart part;
  // Normalisation runs only when needed, avoiding a copy of text that is already CR LF.
  const char* transfer = HasCrLfLineEnds(bytes) ? EncodeTextBody(part.m_Body, bytes, encoding)
                                                : EncodeTextBody(part.m_Body, NormaliseLineEnds(bytes), encoding);
  // The label comes from the conversion, so it always names the charset of the bytes written.
  part.m_Headers.push_back({"Content-Type", "text/" + std::string(subtype) + "; charset=" + label});
  part.m_Headers.push_back({"Content-Transfer-Encoding", transfer});
  return part;
}

CMimePart MakeTextPart(std::string_view subtype, std::string_view utf8, const std::string& charset, int encoding)
{
  const CMailText text = ConvertForMail(utf8, charset);
  return MakeConvertedTextPart(subtype, text.m_Bytes, text.m_Charset, encoding);
}

CEncodedFile EncodeAttachment(const std::string& path, std::string_view data)
{
  CEncodedFile file;
  file.m_Path = path;
  file.m_ContentType = ContentTypeForPath(path);
  // An attached message goes as 7bit when its normalised text fits. Otherwise it is sent as
  // application/octet-stream in base64, with its bytes unchanged.
  if (file.m_ContentType == "message/rfc822") {
    auto canonical = std::make_shared<std::string>(NormaliseLineEnds(data));
    if (FitsSevenBit(*canonical)) {
      file.m_Transfer = "7bit";
      file.m_pBody = std::move(canonical);
      return file;
    }
    file.m_ContentType = "application/octet-stream";
  }
  // A text file says nothing of its charset; one that is valid UTF-8 beyond ASCII is
  // labelled so, since a reader takes an unlabelled text part for us-ascii. Other
  // bytes stay unlabelled rather than guessed.
  if (file.m_ContentType.rfind("text/", 0) == 0 && IsValidUtf8(data) && !FitsSevenBit(data))
    file.m_ContentType += "; charset=utf-8";
  file.m_Transfer = "base64";
  file.m_pBody = Base64Body(data);
  return file;
}

bool EncodePicture(const std::string& path, std::string_view data, CEncodedFile& file)
{
  file.m_ContentType = PictureTypeOf(path, data);
  // Data not recognised as a picture leaves file untouched and returns false.
  if (file.m_ContentType.empty())
    return false;
  file.m_Path = path;
  file.m_Transfer = "base64";
  file.m_pBody = Base64Body(data);
  return true;
}

CMimePart MakeFilePart(const CEncodedFile& file, std::string_view disposition, const std::string& contentId)
{
  const std::string fileName = BaseName(file.m_Path);
  CMimePart part;
  part.m_Headers.push_back({"Content-Type", file.m_ContentType + FormatParameter("name", fileName)});
  part.m_Headers.push_back({"Content-Transfer-Encoding", file.m_Transfer});
  // The Content-ID header is added only when an id is given, and wrapped in angle brackets.
  if (!contentId.empty())
    part.m_Headers.push_back({"Content-ID", "<" + contentId + ">"});
  part.m_Headers.push_back({"Content-Disposition", std::string(disposition) + FormatParameter("filename", fileName)});
  part.m_pSharedBody = file.m_pBody;
  return part;
}

void ReencodeRawText(CMimePart& part, int encoding)
{
  const std::string* transfer = part.FindHeader("Content-Transfer-Encoding");
  const std::string name = transfer == nullptr ? std::string() : AsciiLower(TrimWhiteSpace(*transfer));
  // Only a body with no transfer encoding, or a 7bit or 8bit one, is encoded again.
  // Quoted-printable or base64 bodies are kept as they are.
  if (!name.empty() && name != "7bit" && name != "8bit")
    return;
  std::string encoded;
  const char* chosen = EncodeTextBody(encoded, part.m_Body, encoding);
  part.m_Body = std::move(encoded);
  // The header is replaced by the encoding EncodeTextBody actually chose.
  part.SetHeader("Content-Transfer-Encoding", chosen);
}
