#include "mail/ContentTypes.h"

#include "mail/MailCharset.h"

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
  const std::size_t slash = path.rfind('/');
  const std::size_t dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
    return "application/octet-stream";
  const std::string extension = AsciiLower(path.substr(dot + 1));
  for (const auto& entry : TYPES) {
    if (extension == entry.m_Extension)
      return entry.m_Type;
  }
  return "application/octet-stream";
}
