#pragma once

#include <optional>
#include <string>

#include "CTestProcess.h"

// A session bus of the test's own and gnome-keyring's Secret Service on it, with
// the keyring's files under the test's folder. While it lives, the environment
// points at them (DBUS_SESSION_BUS_ADDRESS, HOME, XDG_RUNTIME_DIR); the caller's
// XDG_DATA_HOME (a CTestHome's) holds the keyring. The bus activates no service:
// what answers on it is only what the test started.
class CPrivateSecretService
{
public:
  explicit CPrivateSecretService(const std::string& root);
  ~CPrivateSecretService();
  CPrivateSecretService(const CPrivateSecretService&) = delete;
  CPrivateSecretService& operator=(const CPrivateSecretService&) = delete;

  // The programs this needs that are not installed; empty when all are.
  static std::string MissingPrograms();

  // Each returns why it failed, or "" when it runs.
  std::string StartBus();
  // The daemon creates the default keyring, unlocked with a password from its
  // standard input, and is waited for until the Secret Service answers.
  std::string StartKeyring();
  void StopKeyring();
  // Locks the default keyring, as a user may in a keyring manager.
  std::string LockKeyring();

  // What an independent client finds for the program's secrets: secret-tool's
  // listing of every item with the attribute application=Ravenquill.
  std::string ListProgramSecrets();

private:
  std::string m_Root;
  CTestProcess m_Bus;
  CTestProcess m_Keyring;
  std::optional<std::string> m_OldBusAddress;
  std::optional<std::string> m_OldHome;
  std::optional<std::string> m_OldRuntimeDir;
};
