#pragma once

#include "platform/CMemorySecretStore.h"
#include "platform/ISecretStore.h"

// Stands for a running keyring: it keeps what it is given (in memory) and says
// that it keeps it, as a Secret Service does. Unless told otherwise it is the
// program's store while it lives; the test home's store, which keeps secrets for
// the session only, stands for a computer where no keyring runs.
class CTestKeyring : public CMemorySecretStore
{
public:
  explicit CTestKeyring(bool bInstall = true) : m_pBefore(bInstall ? &GetSecretStore() : nullptr)
  {
    if (bInstall)
      SetSecretStore(this);
  }
  ~CTestKeyring() override
  {
    if (m_pBefore != nullptr)
      SetSecretStore(m_pBefore);
  }
  CTestKeyring(const CTestKeyring&) = delete;
  CTestKeyring& operator=(const CTestKeyring&) = delete;

  bool Store(const CSecretKey& key, const std::string& secret) override
  {
    CMemorySecretStore::Store(key, secret);
    return true;
  }
  bool TakeFromFile(const CSecretKey& key, const std::string& secret, const std::string&) override
  {
    return Store(key, secret);
  }

private:
  ISecretStore* m_pBefore;
};
