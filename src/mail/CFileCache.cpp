/*
 * Turns a file path into a CEncodedFile for a message part, first checking the file's on-disk size
 * against the server's limit so that an oversized file is refused before it is read. For a path
 * marked with Keep, the encoded result is stored per path and use, and reused while its stamp
 * still equals a fresh stamp of the file. Any other path is read and encoded on every call. Clear
 * forgets both the marks and the stored copies.
 */
#include "mail/CFileCache.h"

#include <algorithm>

#include "mail/ContentTypes.h"
#include "mail/MailFiles.h"
#include "mail/MimeEncoding.h"
#include "mail/MimeParts.h"

namespace {

std::string FailureText(const std::string& path, FileUse use, const std::string& reason)
{
  if (use == FU_ATTACHMENT)
    return "Cannot read attachment file " + path + " (" + reason + ")";
  return "Cannot embed picture file " + path + " (" + reason + ")";
}

// The bytes a file of size bytes takes in a message: base64, or about its own size
// for a message that travels as it is.
unsigned long long EncodedSize(const std::string& path, unsigned long long size)
{
  return ContentTypeForPath(path) == "message/rfc822" ? size : Base64Size(size);
}

}  // namespace

// A path kept twice is listed once.
void CFileCache::Keep(const std::string& path)
{
  if (!IsKept(path))
    m_Kept.push_back(path);
}

void CFileCache::Clear()
{
  m_Kept.clear();
  m_Entries.clear();
}

bool CFileCache::IsKept(const std::string& path) const
{
  return std::find(m_Kept.begin(), m_Kept.end(), path) != m_Kept.end();
}

bool CFileCache::Encode(const std::string& path, FileUse use, CEncodedFile& file, std::string& errorText)
{
  std::string reason;
  const bool bKept = IsKept(path);
  // One look at the file serves the size check and the kept copy's.
  CFileStamp onDisk;
  // Only a size limit or a kept path needs the stamp. For an unkept path, a failed stamp is not
  // reported here: it is left to the read below, which gives its own reason.
  const bool bStamped = (m_SizeLimit > 0 || bKept) && StampRegularFile(path, onDisk, reason);
  if (bKept && !bStamped) {
    errorText = FailureText(path, use, reason);
    return false;
  }
  if (m_SizeLimit > 0 && bStamped) {
    const unsigned long long encoded = EncodedSize(path, static_cast<unsigned long long>(onDisk.m_Size));
    // The encoded size is what is compared, so a file below the limit on disk can still be
    // refused.
    if (encoded > m_SizeLimit) {
      errorText = std::string(use == FU_ATTACHMENT ? "The attachment file " : "The picture file ") + path + " (" +
                  std::to_string(onDisk.m_Size) + " bytes, " + std::to_string(encoded) +
                  " once encoded) is larger than the mail server takes in a message (" +
                  std::to_string(m_SizeLimit) + " bytes)";
      return false;
    }
  }
  auto entry = m_Entries.end();
  if (bKept) {
    entry = std::find_if(m_Entries.begin(), m_Entries.end(),
                         [&](const CEntry& e) { return e.m_Use == use && e.m_File.m_Path == path; });
    // A stored copy is reused only for the same path and use, and only while its stamp equals the
    // one just taken; one path used both as attachment and as picture has two entries.
    if (entry != m_Entries.end() && entry->m_File.m_Stamp == onDisk) {
      file = entry->m_File;
      return true;
    }
  }

  std::string data;
  CFileStamp stamp;
  if (!ReadRegularMailFile(path, data, stamp, reason)) {
    errorText = FailureText(path, use, reason);
    return false;
  }
  if (use == FU_ATTACHMENT) {
    file = EncodeAttachment(path, data);
  } else if (!EncodePicture(path, data, file)) {
    errorText = FailureText(path, use, "it is not a PNG, JPEG, GIF, BMP, WebP or SVG picture");
    return false;
  }
  // The stamp comes from the read itself, so a later reuse compares against the state of the bytes
  // actually encoded.
  file.m_Stamp = stamp;
  if (bKept) {
    if (entry != m_Entries.end())
      entry->m_File = file;
    else
      m_Entries.push_back({use, file});
  }
  return true;
}
