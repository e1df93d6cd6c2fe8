/*
 * Keeps up to m_Size paths in memory. ReadList replaces them from the profile, and WriteList
 * writes every key back. Add and Remove change only memory, so WriteList must follow them for the
 * change to last.
 */
#include "ui/CRecentFileList.h"

#include <algorithm>

#include "settings/CProfileWriteBatch.h"
#include "settings/ProfileStore.h"

namespace {

const char* const SECTION = "Recent File List";

std::string KeyOf(std::size_t index) { return "File" + std::to_string(index + 1); }

}  // namespace

CRecentFileList::CRecentFileList(std::size_t size) : m_Size(size) {}

void CRecentFileList::ReadList()
{
  m_Files.clear();
  for (std::size_t i = 0; i < m_Size; ++i) {
    const std::string path = GetRegistryText(SECTION, KeyOf(i), "");
    // Empty keys and repeats are skipped, so File1=a, File2="", File3=a, File4=b reads as [a, b].
    if (!path.empty() && std::find(m_Files.begin(), m_Files.end(), path) == m_Files.end())
      m_Files.push_back(path);
  }
}

bool CRecentFileList::WriteList() const
{
  CProfileWriteBatch profile;
  for (std::size_t i = 0; i < m_Size; ++i)
    profile.PutText(SECTION, KeyOf(i), i < m_Files.size() ? m_Files[i] : "");
  return profile.Commit();
}

void CRecentFileList::Add(const std::string& path)
{
  if (path.empty())
    return;
  // Erasing first moves a path that is already listed to the top. With size 4, Add(e) on [a,b,c,d]
  // gives [e,a,b,c].
  std::erase(m_Files, path);
  m_Files.insert(m_Files.begin(), path);
  if (m_Files.size() > m_Size)
    m_Files.resize(m_Size);
}

void CRecentFileList::Remove(std::size_t index)
{
  if (index < m_Files.size())
    m_Files.erase(m_Files.begin() + static_cast<std::ptrdiff_t>(index));
}
