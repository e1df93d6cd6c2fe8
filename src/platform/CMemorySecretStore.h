#pragma once

#include <map>
#include <utility>

#include "platform/ISecretStore.h"

// Keeps secrets for the life of the process only.
class CMemorySecretStore : public ISecretStore
{
public:
  bool Store(const CSecretKey& key, const std::string& secret) override;
  std::optional<std::string> Lookup(const CSecretKey& key) override;
  bool Remove(const CSecretKey& key) override;

private:
  std::map<std::pair<std::string, std::string>, std::string> m_Secrets;
};
