/*
 * Wraps a keyring that may be null, with a session map keyed by setting and project file that
 * overrides it. An entry holding a value shadows the keyring, and an empty entry marks a removal.
 * Every notice goes through Tell, which queues it until SetMessageBox gives a box.
 */
#include "platform/CFallbackSecretStore.h"

#include "platform/IMessageBox.h"

namespace {

const char* const MSG_PASSWORD_NOT_KEPT =
    "Ravenquill could not save the password in your keyring: no Secret Service is running, or it refused "
    "to store it. The password is kept only until Ravenquill closes; you will have to enter it again the "
    "next time.";

// Around the file.
const char* const MSG_PASSWORD_STAYS_IN_FILE = "No keyring is running (or it refused the password), so the password stays in ";
const char* const MSG_PASSWORD_STAYS_IN_FILE_END = ", where Ravenquill reads it on every run.";

}  // namespace

CFallbackSecretStore::CFallbackSecretStore(std::unique_ptr<ISecretStore> keyring) : m_pKeyring(std::move(keyring))
{
}

void CFallbackSecretStore::SetMessageBox(IMessageBox* messageBox)
{
  m_pMessageBox = messageBox;
  std::vector<std::string> due;
  // The queue is swapped out before it is shown, so each notice shows once; a null box puts the
  // notices back in the queue.
  due.swap(m_DueNotices);
  for (const std::string& text : due)
    Tell(text);
}

bool CFallbackSecretStore::Store(const CSecretKey& key, const std::string& secret)
{
  if (m_pKeyring != nullptr && m_pKeyring->Store(key, secret)) {
    // The keyring now holds the secret, so an older in-memory value or removal mark must no longer
    // shadow it.
    m_SessionSecrets.erase({key.m_Setting, key.m_ProjectFile});
    return true;
  }
  m_SessionSecrets[{key.m_Setting, key.m_ProjectFile}] = secret;
  // m_bNoticeShown makes this notice show once for the life of the store, whatever the key.
  TellNotKept();
  return false;
}

std::optional<std::string> CFallbackSecretStore::Lookup(const CSecretKey& key)
{
  const auto it = m_SessionSecrets.find({key.m_Setting, key.m_ProjectFile});
  // An empty entry is a removal mark and returns nullopt without asking the keyring.
  if (it != m_SessionSecrets.end())
    return it->second;
  if (m_pKeyring == nullptr)
    return std::nullopt;
  return m_pKeyring->Lookup(key);
}

bool CFallbackSecretStore::Remove(const CSecretKey& key)
{
  // With no keyring, the session entry was the only copy, so erasing it removes the secret for
  // good.
  if (m_pKeyring == nullptr || m_pKeyring->Remove(key)) {
    m_SessionSecrets.erase({key.m_Setting, key.m_ProjectFile});
    return true;
  }
  // The keyring would hand the old secret back at the next lookup.
  m_SessionSecrets[{key.m_Setting, key.m_ProjectFile}] = std::nullopt;
  return false;
}

bool CFallbackSecretStore::TakeFromFile(const CSecretKey& key, const std::string& secret, const std::string& file)
{
  if (m_pKeyring != nullptr && m_pKeyring->Store(key, secret)) {
    m_SessionSecrets.erase({key.m_Setting, key.m_ProjectFile});
    return true;
  }
  // insert gives false for a file already named, so each file is reported once; the session map is
  // left alone because the secret stays in the file.
  if (m_FilesTold.insert(file).second)
    Tell(MSG_PASSWORD_STAYS_IN_FILE + file + MSG_PASSWORD_STAYS_IN_FILE_END);
  return false;
}

void CFallbackSecretStore::TellNotKept()
{
  if (m_bNoticeShown)
    return;
  m_bNoticeShown = true;
  Tell(MSG_PASSWORD_NOT_KEPT);
}

void CFallbackSecretStore::Tell(const std::string& text)
{
  // Without a box, the notice waits in the queue for SetMessageBox.
  if (m_pMessageBox == nullptr)
    m_DueNotices.push_back(text);
  else
    m_pMessageBox->Show(text, MB_OK | MB_ICONEXCLAMATION);
}
