/*
 * Hands out the secret store passed to SetSecretStore, or a single in-memory store kept for the
 * session while none is set.
 */
#include "platform/CMemorySecretStore.h"
#include "platform/ISecretStore.h"

namespace {

ISecretStore* g_pSecretStore = nullptr;

}  // namespace

ISecretStore& GetSecretStore()
{
  static CMemorySecretStore sessionStore;
  return g_pSecretStore != nullptr ? *g_pSecretStore : sessionStore;
}

void SetSecretStore(ISecretStore* store) { g_pSecretStore = store; }
