/*
 * Turns an HTML text into an e-mail body in which each local picture it references becomes an
 * inline MIME part, and each reference is rewritten as a "cid:" URL. PicturePath maps a reference
 * to a local file path, or to nothing when it is not local. EmbedPicture reads and encodes that
 * file and records it once for each distinct file. StartMessage and FinishMessage bracket one
 * message and share the collected parts, the file stamps and the id suffix between them.
 * HtmlToEmail runs that sequence over every picture attribute and splices the returned URLs into a
 * copy of the HTML.
 */
#include "mail/CkMht.h"

#include <cctype>

#include "mail/CFileCache.h"
#include "mail/CkEmail.h"
#include "mail/HtmlScan.h"
#include "mail/MailCharset.h"
#include "mail/MailFiles.h"
#include "mail/MimeIds.h"
#include "mail/MimeParts.h"
#include "platform/TextTools.h"

std::string CkMht::PicturePath(std::string_view reference) const
{
  // Entities are decoded first, so an "&amp;" in an attribute value reaches the file name as "&".
  const std::string url(TrimWhiteSpace(DecodeHtmlEntities(reference)));
  // A reference within the page, and one to another host without a scheme ("//host/x.png").
  if (url.empty() || url[0] == '#' || url[0] == '?' || url.rfind("//", 0) == 0)
    return {};
  // A scheme is two or more characters before ":"; "C:" is a drive letter.
  std::size_t schemeEnd = 0;
  while (schemeEnd < url.size() && (std::isalnum(static_cast<unsigned char>(url[schemeEnd])) ||
                                    url[schemeEnd] == '+' || url[schemeEnd] == '-' || url[schemeEnd] == '.'))
    ++schemeEnd;
  if (schemeEnd >= 2 && schemeEnd < url.size() && url[schemeEnd] == ':') {
    // Every other scheme ("http", "cid", "data") names no local file and leaves the reference
    // unchanged.
    if (AsciiLower(url.substr(0, schemeEnd)) != "file")
      return {};
    std::string rest = url.substr(schemeEnd + 1);
    if (rest.rfind("//", 0) == 0) {
      const std::size_t slash = rest.find('/', 2);
      const std::string host = rest.substr(2, slash == std::string::npos ? std::string::npos : slash - 2);
      if (!host.empty() && !EqualsIgnoringCase(host, "localhost"))
        return {};
      rest = slash == std::string::npos ? std::string() : rest.substr(slash);
    }
    // The query and fragment are cut off before percent decoding, so an escaped "%23" stays part
    // of the file name.
    return ResolveMailPath(m_BaseFolder, PercentDecode(rest.substr(0, rest.find_first_of("?#"))));
  }
  // A path as written, or with its %XX escapes decoded, whichever names a file.
  const std::string path = ResolveMailPath(m_BaseFolder, url);
  const std::string decoded = ResolveMailPath(m_BaseFolder, PercentDecode(url));
  CFileStamp stamp;
  std::string reason;
  // The decoded form is used only when the raw path is not a regular file and the decoded one is.
  // For "my%20pic.png", "my pic.png" is used only if no file is literally named "my%20pic.png".
  // Otherwise the raw path is returned even if it is missing, and Encode then fails on it.
  if (decoded != path && !StampRegularFile(path, stamp, reason) && StampRegularFile(decoded, stamp, reason))
    return decoded;
  return path;
}

void CkMht::StartMessage()
{
  // Parts, stamps and the error left over from an abandoned message must not leak into this one.
  m_Embedded.clear();
  m_Pictures.clear();
  m_LastError.clear();
  // Each message names its parts anew.
  m_IdSuffix = RandomHex(16) + "@ravenquill";
}

PictureEmbedding CkMht::EmbedPicture(std::string_view reference, std::string& url)
{
  // With "cid:" URLs off, no reference is ever embedded, so the HTML goes out unchanged.
  if (!m_bUseCids)
    return PE_NOT_LOCAL;
  const std::string path = PicturePath(reference);
  if (path.empty())
    return PE_NOT_LOCAL;
  CFileCache uncached;
  CEncodedFile file;
  // Uses the caller's cache when one is set. Otherwise a cache that lives only for this call is
  // used. A failure leaves its reason in m_LastError.
  if (!(m_pFileCache != nullptr ? *m_pFileCache : uncached).Encode(path, FU_PICTURE, file, m_LastError))
    return PE_FAILED;
  // One file named twice, or two ways, is one part.
  for (const auto& embedded : m_Embedded) {
    // The check compares file stamps, not paths. The first earlier match supplies its id, and no
    // new part is added.
    if (embedded.m_Stamp.SameFile(file.m_Stamp)) {
      url = "cid:" + embedded.m_ContentId;
      return PE_EMBEDDED;
    }
  }
  // Numbered by the count of distinct parts so far: the third distinct picture gets "img3."
  // followed by the suffix.
  std::string contentId = "img" + std::to_string(m_Embedded.size() + 1) + "." + m_IdSuffix;
  m_Pictures.push_back(MakeFilePart(file, "inline", contentId));
  url = "cid:" + contentId;
  m_Embedded.push_back({file.m_Stamp, std::move(contentId)});
  return PE_EMBEDDED;
}

void CkMht::FinishMessage(const std::string& html, CkEmail& email)
{
  // The parts are moved into the e-mail. Clearing the moved-from vector afterwards leaves it in a
  // known empty state.
  email.SetHtmlBody(html, std::move(m_Pictures));
  m_Pictures.clear();
  m_Embedded.clear();
}

bool CkMht::HtmlToEmail(const std::string& html, CkEmail& email)
{
  StartMessage();
  std::string rewritten;
  rewritten.reserve(html.size() + 256);
  // The offset in html up to which text has already been copied into rewritten.
  std::size_t at = 0;
  bool bFailed = false;
  ForEachHtmlAttribute(html, [&](const CHtmlAttribute& attribute) {
    // After the first failure, the remaining attributes are skipped.
    if (bFailed || !attribute.m_bHasValue || !IsPictureAttribute(attribute))
      return;
    std::string url;
    const std::string_view value(html.data() + attribute.m_ValueBegin, attribute.m_ValueEnd - attribute.m_ValueBegin);
    const PictureEmbedding embedding = EmbedPicture(value, url);
    bFailed = embedding == PE_FAILED;
    if (embedding != PE_EMBEDDED)
      return;
    // The splice needs attributes in document order, with each value starting at or after at.
    rewritten.append(html, at, attribute.m_ValueBegin - at);
    rewritten += url;
    at = attribute.m_ValueEnd;
  });
  // The collected parts are dropped and the e-mail is left untouched. m_LastError keeps the
  // reason.
  if (bFailed) {
    m_Pictures.clear();
    m_Embedded.clear();
    return false;
  }
  // Copies whatever follows the last rewritten value, or the whole text if nothing was embedded.
  rewritten.append(html, at, std::string::npos);
  FinishMessage(rewritten, email);
  return true;
}
