#include "platform/CFallbackSecretStore.h"

#include "platform/IMessageBox.h"

namespace {

const char* const MSG_PASSWORD_NOT_KEPT =
    "Ravenquill could not save the password in your keyring: no Secret Service is running, or it refused "
    "to store it. The password is kept only until Ravenquill closes; you will have to enter it again the "
    "next time.";

}  // namespace

CFallbackSecretStore::CFallbackSecretStore(std::unique_ptr<ISecretStore> keyring) : m_pKeyring(std::move(keyring))
{
}

void CFallbackSecretStore::SetMessageBox(IMessageBox* messageBox)
{
  m_pMessageBox = messageBox;
  if (m_bNoticeDue)
    TellNotKept();
}

bool CFallbackSecretStore::Store(const CSecretKey& key, const std::string& secret)
{
  if (m_pKeyring != nullptr && m_pKeyring->Store(key, secret)) {
    m_SessionSecrets.erase({key.m_Setting, key.m_ProjectFile});
    return true;
  }
  m_SessionSecrets[{key.m_Setting, key.m_ProjectFile}] = secret;
  TellNotKept();
  return false;
}

std::optional<std::string> CFallbackSecretStore::Lookup(const CSecretKey& key)
{
  const auto it = m_SessionSecrets.find({key.m_Setting, key.m_ProjectFile});
  if (it != m_SessionSecrets.end())
    return it->second;
  if (m_pKeyring == nullptr)
    return std::nullopt;
  return m_pKeyring->Lookup(key);
}

bool CFallbackSecretStore::Remove(const CSecretKey& key)
{
  if (m_pKeyring == nullptr || m_pKeyring->Remove(key)) {
    m_SessionSecrets.erase({key.m_Setting, key.m_ProjectFile});
    return true;
  }
  // The keyring would hand the old secret back at the next lookup.
  m_SessionSecrets[{key.m_Setting, key.m_ProjectFile}] = std::nullopt;
  return false;
}

void CFallbackSecretStore::TellNotKept()
{
  if (m_bNoticeShown)
    return;
  m_bNoticeDue = true;
  if (m_pMessageBox == nullptr)
    return;
  m_bNoticeDue = false;
  m_bNoticeShown = true;
  m_pMessageBox->Show(MSG_PASSWORD_NOT_KEPT, MB_OK | MB_ICONEXCLAMATION);
}
