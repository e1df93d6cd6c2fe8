/*
 * Queues key writes in order and hands them to one file write on Commit. Each text is cut to the
 * profile buffer before it is queued.
 */
#include "settings/CProfileWriteBatch.h"

#include "platform/TextEncoding.h"
#include "platform/XdgPaths.h"
#include "settings/ProfileStore.h"

CProfileWriteBatch::CProfileWriteBatch(std::string path) : m_Path(std::move(path)) {}

void CProfileWriteBatch::PutString(const std::string& section, const std::string& key, const std::string& value)
{
  // The escaping comes before the cut, so the limit applies to the escaped text.
  PutText(section, key, EscapeLineBreaks(value));
}

void CProfileWriteBatch::PutText(const std::string& section, const std::string& key, const std::string& value)
{
  m_Writes.push_back({section, key, std::string(CutUtf8(value, PROFILE_BUFFER_SIZE - 1))});
}

void CProfileWriteBatch::PutInt(const std::string& section, const std::string& key, int value)
{
  m_Writes.push_back({section, key, std::to_string(value)});
}

bool CProfileWriteBatch::Commit()
{
  std::string path = m_Path;
  if (path.empty()) {
    // The profile's folder is made on first write, private to the user.
    path = GetRegistryProfilePath();
    EnsureDirectory(DirectoryOf(path));
  }
  const bool written = WritePrivateProfileStrings(m_Writes, path);
  // The writes are dropped even when the file write failed, so calling Commit a second time writes
  // nothing.
  m_Writes.clear();
  return written;
}
