#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/ISecretStore.h"

class IMessageBox;

// The store the program installs at start-up. Secrets go to the keyring when there
// is one. A secret the keyring cannot keep (no Secret Service runs, or it refuses)
// lives in memory for this session, and the user is told so once, in words,
// through the message box the host gives; one that a file holds stays in the file,
// and the user is told once for each such file.
class CFallbackSecretStore : public ISecretStore
{
public:
  // keyring may be null: every secret then lives for this session only.
  explicit CFallbackSecretStore(std::unique_ptr<ISecretStore> keyring);

  // Where the one notice goes. A notice that arose before a box was given (while
  // start-up moved a password out of an older file) shows as soon as one is.
  void SetMessageBox(IMessageBox* messageBox);
  bool HasKeyring() const { return m_pKeyring != nullptr; }

  bool Store(const CSecretKey& key, const std::string& secret) override;
  std::optional<std::string> Lookup(const CSecretKey& key) override;
  // True when the secret is gone for good; when the keyring keeps it against the
  // removal, it is still gone for the rest of this session.
  bool Remove(const CSecretKey& key) override;
  // Only the keyring takes a secret out of a file: a copy for this session alone
  // would lose it at the next start.
  bool TakeFromFile(const CSecretKey& key, const std::string& secret, const std::string& file) override;

private:
  void TellNotKept();
  void Tell(const std::string& text);

  std::unique_ptr<ISecretStore> m_pKeyring;
  // What this session changed without the keyring; nothing stands for a removal.
  std::map<std::pair<std::string, std::string>, std::optional<std::string>> m_SessionSecrets;
  IMessageBox* m_pMessageBox = nullptr;
  bool m_bNoticeShown = false;
  // Notices that wait for a message box.
  std::vector<std::string> m_DueNotices;
  // The files the user has been told keep their passwords.
  std::set<std::string> m_FilesTold;
};
