#include "mail/CkMht.h"

#include <cctype>
#include <vector>

#include "mail/CMimePart.h"
#include "mail/ContentTypes.h"
#include "mail/HeaderText.h"
#include "mail/HtmlScan.h"
#include "mail/MailCharset.h"
#include "mail/MailFiles.h"
#include "mail/MimeIds.h"
#include "mail/MimeParts.h"
#include "platform/TextTools.h"
#include "platform/FileIo.h"

namespace {

// One change to the HTML text: the range replaced by a new text.
struct CRewrite
{
  std::size_t m_Begin;
  std::size_t m_End;
  std::string m_Text;
};

struct CEmbeddedFile
{
  unsigned long long m_Device;
  unsigned long long m_Inode;
  std::string m_ContentId;
};

// The local file a picture reference names, or an empty text for a remote URL, a
// "cid:" or "data:" reference, and a file that is missing or not a regular file.
std::string LocalPicturePath(std::string_view value, const std::string& baseFolder)
{
  const std::string url(TrimWhiteSpace(DecodeHtmlEntities(value)));
  if (url.empty())
    return {};
  // A scheme is two or more characters before ":"; "C:" is a drive letter.
  std::size_t schemeEnd = 0;
  while (schemeEnd < url.size() && (std::isalnum(static_cast<unsigned char>(url[schemeEnd])) ||
                                    url[schemeEnd] == '+' || url[schemeEnd] == '-' || url[schemeEnd] == '.'))
    ++schemeEnd;
  std::vector<std::string> candidates;
  if (schemeEnd >= 2 && schemeEnd < url.size() && url[schemeEnd] == ':') {
    if (AsciiLower(url.substr(0, schemeEnd)) != "file")
      return {};
    std::string rest = url.substr(schemeEnd + 1);
    if (rest.rfind("//", 0) == 0) {
      const std::size_t slash = rest.find('/', 2);
      const std::string host = rest.substr(2, slash == std::string::npos ? std::string::npos : slash - 2);
      if (!host.empty() && !EqualsAsciiNoCase(host, "localhost"))
        return {};
      rest = slash == std::string::npos ? std::string() : rest.substr(slash);
    }
    rest = rest.substr(0, rest.find_first_of("?#"));
    candidates.push_back(PercentDecode(rest));
  } else {
    candidates.push_back(url);
    const std::string decoded = PercentDecode(url);
    if (decoded != url)
      candidates.push_back(decoded);
  }
  for (const auto& candidate : candidates) {
    const std::string path = ResolveMailPath(baseFolder, candidate);
    unsigned long long device = 0;
    unsigned long long inode = 0;
    if (!candidate.empty() && RegularFileId(path, device, inode))
      return path;
  }
  return {};
}

// A <meta> charset declaration that names another charset than the part's label
// would make a reader decode the text wrongly: it names the label instead.
void RewriteMetaCharset(std::string_view html, const CHtmlAttribute& attribute, const std::string& label,
                        std::vector<CRewrite>& rewrites)
{
  if (attribute.m_Tag != "meta" || !attribute.m_bHasValue)
    return;
  const std::string_view value = html.substr(attribute.m_ValueBegin, attribute.m_ValueEnd - attribute.m_ValueBegin);
  if (attribute.m_Name == "charset") {
    rewrites.push_back({attribute.m_ValueBegin, attribute.m_ValueEnd, label});
    return;
  }
  if (attribute.m_Name != "content")
    return;
  const std::string lower = AsciiLower(value);
  const std::size_t at = lower.find("charset=");
  if (at == std::string::npos)
    return;
  const std::size_t begin = at + 8;
  std::size_t end = begin;
  while (end < value.size() && value[end] != ';' && value[end] != ' ' && value[end] != '"' && value[end] != '\'')
    ++end;
  rewrites.push_back({attribute.m_ValueBegin + begin, attribute.m_ValueBegin + end, label});
}

}  // namespace

std::string CkMht::HtmlToEML(const std::string& rawHtml) const
{
  const std::string html = RepairUtf8(rawHtml);
  std::string converted;
  const std::string label = ConvertFromUtf8(m_Charset, html, converted) ? m_Charset : std::string("utf-8");

  std::vector<CRewrite> rewrites;
  std::vector<CEmbeddedFile> embedded;
  std::vector<CMimePart> pictures;
  const std::string idSuffix = RandomHex(16) + "@ravenquill";
  ForEachHtmlAttribute(html, [&](const CHtmlAttribute& attribute) {
    RewriteMetaCharset(html, attribute, label, rewrites);
    const bool picture = (attribute.m_Tag == "img" && attribute.m_Name == "src") || attribute.m_Name == "background";
    if (!m_bUseCids || !picture || !attribute.m_bHasValue)
      return;
    const std::string path = LocalPicturePath(
        std::string_view(html).substr(attribute.m_ValueBegin, attribute.m_ValueEnd - attribute.m_ValueBegin),
        m_BaseFolder);
    unsigned long long device = 0;
    unsigned long long inode = 0;
    if (path.empty() || !RegularFileId(path, device, inode))
      return;
    std::string contentId;
    for (const auto& file : embedded) {
      if (file.m_Device == device && file.m_Inode == inode)
        contentId = file.m_ContentId;
    }
    if (contentId.empty()) {
      std::string data;
      if (!ReadRegularFile(path, data))
        return;
      contentId = "img" + std::to_string(embedded.size() + 1) + "." + idSuffix;
      embedded.push_back({device, inode, contentId});
      pictures.push_back(MakeFilePart(data, ContentTypeForPath(path), BaseName(path), "inline", contentId));
    }
    rewrites.push_back({attribute.m_ValueBegin, attribute.m_ValueEnd, "cid:" + contentId});
  });

  CMimePart htmlPart;
  if (rewrites.empty()) {
    htmlPart = MakeTextPart("html", html, label, m_HtmlEncoding);
  } else {
    std::string rewritten;
    rewritten.reserve(html.size() + rewrites.size() * 48);
    std::size_t at = 0;
    for (const auto& rewrite : rewrites) {
      rewritten.append(html, at, rewrite.m_Begin - at);
      rewritten += rewrite.m_Text;
      at = rewrite.m_End;
    }
    rewritten.append(html, at, std::string::npos);
    htmlPart = MakeTextPart("html", rewritten, label, m_HtmlEncoding);
  }

  std::string out = "MIME-Version: 1.0\r\n";
  if (pictures.empty()) {
    htmlPart.Write(out);
    return out;
  }
  CMimePart related;
  related.m_Boundary = MakeBoundary();
  related.m_Headers.push_back(
      {"Content-Type", "multipart/related; type=\"text/html\";\r\n boundary=\"" + related.m_Boundary + "\""});
  related.m_Parts.push_back(std::move(htmlPart));
  for (auto& picture : pictures)
    related.m_Parts.push_back(std::move(picture));
  std::size_t size = out.size() + 512;
  for (const auto& part : related.m_Parts)
    size += part.m_Body.size() + 512;
  out.reserve(size);
  related.Write(out);
  return out;
}
