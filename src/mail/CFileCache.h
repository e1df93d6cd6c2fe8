#pragma once

#include <string>
#include <vector>

#include "mail/CEncodedFile.h"

enum FileUse
{
  FU_ATTACHMENT = 0,
  FU_PICTURE = 1,
};

// Reads and encodes the files a message takes in. The files that every message of
// a run carries (a fixed attachment, a picture named without a merge field) are
// marked with Keep: they are encoded once, and again only when the file changes
// (its size or modification time). Any other file is read for each message, so
// that a run over many per-recipient files does not hold them all.
class CFileCache
{
public:
  void Keep(const std::string& path);
  void Clear();
  // The largest message the server takes (0: no limit). A file that would make
  // the message larger once encoded is refused by its size on disk, before it
  // is read: a file of gigabytes is never read into memory for nothing.
  void SetSizeLimit(unsigned long long maxMessageBytes) { m_SizeLimit = maxMessageBytes; }

  // The file for its use. False, with errorText naming the file and saying why,
  // when it is no regular file, cannot be read, or (for a picture) is no picture.
  bool Encode(const std::string& path, FileUse use, CEncodedFile& file, std::string& errorText);

private:
  struct CEntry
  {
    FileUse m_Use;
    CEncodedFile m_File;
  };

  bool IsKept(const std::string& path) const;

  std::vector<std::string> m_Kept;
  std::vector<CEntry> m_Entries;
  unsigned long long m_SizeLimit = 0;
};
