/*
 * Finds media types for files. ContentTypeForPath looks the lower-cased extension up in a fixed
 * table and falls back to application/octet-stream. PictureTypeOf ignores the name for most
 * formats: it matches leading byte signatures, then checks the WebP container, and accepts SVG
 * only by both extension and content. Both functions take the extension from ExtensionOf.
 */
#include "mail/ContentTypes.h"

#include "mail/MailCharset.h"

namespace {

// The extension, lower-cased; empty when the file name has none.
std::string ExtensionOf(const std::string& path)
{
  // Only a dot after the last "/" starts an extension: "dir.v2/readme" gives an empty one, and
  // "a.tar.gz" gives "gz". A name such as ".bashrc" yields "bashrc", and a trailing dot yields an
  // empty extension.
  const std::size_t slash = path.rfind('/');
  const std::size_t dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
    return {};
  // Lower-cased so that "PHOTO.JPG" matches the "jpg" entry.
  return AsciiLower(path.substr(dot + 1));
}

}  // namespace

std::string ContentTypeForPath(const std::string& path)
{
  struct CTypeEntry
  {
    const char* m_Extension;
    const char* m_Type;
  };
  static const CTypeEntry TYPES[] = {
      {"png", "image/png"},        {"jpg", "image/jpeg"},          {"jpeg", "image/jpeg"},
      {"jpe", "image/jpeg"},       {"gif", "image/gif"},           {"bmp", "image/bmp"},
      {"webp", "image/webp"},      {"svg", "image/svg+xml"},       {"ico", "image/x-icon"},
      {"tif", "image/tiff"},       {"tiff", "image/tiff"},         {"txt", "text/plain"},
      {"htm", "text/html"},        {"html", "text/html"},          {"csv", "text/csv"},
      {"css", "text/css"},         {"xml", "text/xml"},            {"rtf", "application/rtf"},
      {"pdf", "application/pdf"},  {"zip", "application/zip"},     {"gz", "application/gzip"},
      {"doc", "application/msword"},
      {"docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
      {"xls", "application/vnd.ms-excel"},
      {"xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
      {"ppt", "application/vnd.ms-powerpoint"},
      {"pptx", "application/vnd.openxmlformats-officedocument.presentationml.presentation"},
      {"odt", "application/vnd.oasis.opendocument.text"},
      {"ods", "application/vnd.oasis.opendocument.spreadsheet"},
      {"mp3", "audio/mpeg"},       {"wav", "audio/wav"},           {"mp4", "video/mp4"},
      {"ics", "text/calendar"},    {"vcf", "text/vcard"},          {"eml", "message/rfc822"},
  };
  const std::string extension = ExtensionOf(path);
  // A linear search. An empty extension matches no entry and falls through to the default.
  for (const auto& entry : TYPES) {
    if (extension == entry.m_Extension)
      return entry.m_Type;
  }
  return "application/octet-stream";
}

std::string PictureTypeOf(const std::string& path, std::string_view data)
{
  struct CSignature
  {
    std::string_view m_Bytes;
    const char* m_Type;
  };
  static const CSignature SIGNATURES[] = {
      {std::string_view("\x89PNG\r\n\x1a\n", 8), "image/png"},
      {"\xFF\xD8\xFF", "image/jpeg"},
      {"GIF87a", "image/gif"},
      {"GIF89a", "image/gif"},
      {"BM", "image/bmp"},
  };
  for (const auto& signature : SIGNATURES) {
    // When the data is shorter than a signature, the prefix taken is shorter too, so the
    // comparison fails without reading past the end.
    if (data.substr(0, signature.m_Bytes.size()) == signature.m_Bytes)
      return signature.m_Type;
  }
  // Bytes 0 to 3 and 8 to 11 are compared. Bytes 4 to 7 are not checked.
  if (data.size() >= 12 && data.substr(0, 4) == "RIFF" && data.substr(8, 4) == "WEBP")
    return "image/webp";
  // SVG is text: its name, and an <svg> element near the start (after an XML
  // declaration, comments or a doctype).
  if (ExtensionOf(path) == "svg" && AsciiLower(data.substr(0, 4096)).find("<svg") != std::string::npos)
    return "image/svg+xml";
  // Any other content gives an empty type, even when the name says otherwise; for example, a PDF
  // named "x.png".
  return {};
}
