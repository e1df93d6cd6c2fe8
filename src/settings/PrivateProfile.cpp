#include "settings/PrivateProfile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <unordered_map>

#include "platform/FileIo.h"
#include "platform/FileState.h"
#include "platform/RegularFile.h"
#include "platform/TextEncoding.h"
#include "settings/CIniFile.h"

namespace {

struct CachedFile
{
  CFileState m_Stamp;
  CIniFile m_Ini;
  // Why the file could not be read whole; empty when it was.
  std::string m_Problem;
};

std::unordered_map<std::string, CachedFile>& Cache()
{
  static std::unordered_map<std::string, CachedFile> cache;
  return cache;
}

// The file as it is on disk now; a missing file is an empty one. A file that is
// there but cannot be read whole reads as empty too, and its entry holds the reason,
// which keeps every write away from it. Only files that exist are kept, so that
// names of files that come and go (the temporary files of other programs, a
// project deleted on disk) do not pile up.
const CachedFile& Load(const std::string& path)
{
  static const CachedFile MISSING;
  const CFileState stamp = FileStateAt(path);
  if (!stamp.m_bExists) {
    Cache().erase(path);
    return MISSING;
  }
  CachedFile& entry = Cache()[path];
  if (stamp == entry.m_Stamp)
    return entry;
  std::string bytes;
  entry.m_Problem.clear();
  switch (ReadFileIfPresent(path, MAX_PRIVATE_PROFILE_BYTES, bytes, entry.m_Problem)) {
  case FilePresence::Read:
    entry.m_Ini.Parse(DecodeFileText(bytes));
    break;
  case FilePresence::Missing:
  case FilePresence::Unreadable:
    entry.m_Ini.Parse(std::string());
    if (entry.m_Problem.empty())
      entry.m_Problem = "it has gone while it was read";
    break;
  }
  entry.m_Stamp = stamp;
  return entry;
}

int ParseProfileInt(const std::string& text)
{
  const char* p = text.c_str();
  while (*p == ' ' || *p == '\t')
    ++p;
  bool negative = false;
  if (*p == '-' || *p == '+')
    negative = (*p++ == '-');
  int base = 10;
  if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    base = 16;
    p += 2;
  }
  errno = 0;
  char* end = nullptr;
  const unsigned long long magnitude = std::strtoull(p, &end, base);
  if (end == p || *p == '-' || *p == '+')
    return 0;
  // Like the Windows function, the number wraps to 32 bits.
  const auto bits = static_cast<unsigned int>(errno == ERANGE ? ULLONG_MAX : magnitude);
  const auto value = static_cast<int>(negative ? 0u - bits : bits);
  return value;
}

}  // namespace

std::string GetPrivateProfileString(const std::string& section, const std::string& key,
                                    const std::string& defaultValue, const std::string& path)
{
  return Load(path).m_Ini.Get(section, key).value_or(defaultValue);
}

int GetPrivateProfileInt(const std::string& section, const std::string& key, int defaultValue,
                         const std::string& path)
{
  const auto value = Load(path).m_Ini.Get(section, key);
  return value ? ParseProfileInt(*value) : defaultValue;
}

bool WritePrivateProfileString(const std::string& section, const std::string& key, const std::string& value,
                               const std::string& path)
{
  return WritePrivateProfileStrings({{section, key, value}}, path);
}

bool WritePrivateProfileStrings(const std::vector<CProfileWrite>& writes, const std::string& path)
{
  if (writes.empty())
    return true;
  const CachedFile& current = Load(path);
  // The file is rewritten from what was read of it: one that could not be read
  // would lose every key the write does not name.
  if (!current.m_Problem.empty())
    return false;
  CIniFile changed = current.m_Ini;
  for (const CProfileWrite& write : writes)
    changed.Set(write.m_Section, write.m_Key, write.m_Value);
  if (!WriteFileAtomically(path, changed.Serialize(), 0600))
    return false;
  const CFileState stamp = FileStateAt(path);
  if (stamp.m_bExists)
    Cache()[path] = CachedFile{stamp, std::move(changed), {}};
  return true;
}

std::string GetPrivateProfileProblem(const std::string& path) { return Load(path).m_Problem; }

std::size_t CountCachedPrivateProfiles() { return Cache().size(); }
