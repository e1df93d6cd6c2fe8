/*
 * Keeps each secret in a map under the pair of setting and project file, so a user setting and a
 * project's copy stay apart.
 */
#include "platform/CMemorySecretStore.h"

bool CMemorySecretStore::Store(const CSecretKey& key, const std::string& secret)
{
  m_Secrets[{key.m_Setting, key.m_ProjectFile}] = secret;
  // Nothing outlives the process.
  return false;
}

std::optional<std::string> CMemorySecretStore::Lookup(const CSecretKey& key)
{
  const auto it = m_Secrets.find({key.m_Setting, key.m_ProjectFile});
  if (it == m_Secrets.end())
    return std::nullopt;
  return it->second;
}

bool CMemorySecretStore::Remove(const CSecretKey& key)
{
  // True only when an entry was there to erase.
  return m_Secrets.erase({key.m_Setting, key.m_ProjectFile}) > 0;
}
