#pragma once

#include <memory>

#include "platform/ISecretStore.h"

// Passwords in the user's keyring, through the Secret Service on the session bus
// (GNOME Keyring, KWallet and the like). Every secret carries the attributes
// "application" = "Ravenquill" and "setting" = the key's setting and, when it
// belongs to a project, "project" = the project file's path; its label names the
// program and the setting in words, so that the user finds it in a keyring manager.
class CLibsecretStore : public ISecretStore
{
public:
  // A store on the Secret Service of the user's session bus; nullptr when there is
  // no session bus or no Secret Service answers on it.
  static std::unique_ptr<CLibsecretStore> Connect();

  ~CLibsecretStore() override;
  CLibsecretStore(const CLibsecretStore&) = delete;
  CLibsecretStore& operator=(const CLibsecretStore&) = delete;

  // True when the keyring keeps the secret (a locked keyring is unlocked first,
  // which makes the Secret Service ask the user for its password).
  bool Store(const CSecretKey& key, const std::string& secret) override;
  // Nothing when the keyring holds no such secret or cannot be read.
  std::optional<std::string> Lookup(const CSecretKey& key) override;
  // True when the keyring holds no such secret afterwards.
  bool Remove(const CSecretKey& key) override;

private:
  // The service proxy, kept opaque so that no libsecret type shows here.
  explicit CLibsecretStore(void* service);

  void* m_pService;
};
