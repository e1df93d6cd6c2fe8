// The one-time import of an older settings file into the user's profile.
#include "platform/FileIo.h"
#include "platform/ISecretStore.h"
#include "settings/CIdentificationSettings.h"
#include "settings/CMailServerConfiguration.h"
#include "settings/CMessageSettings.h"
#include "settings/COptionsDlg.h"
#include "settings/CProfileWriteBatch.h"
#include "settings/ProfileStore.h"
#include "settings/SettingsFieldIo.h"

namespace {

// Values of the profile that belong to no settings record (the main frame's, the
// attachment type, the wizard pages'). Missing from the file, they are 0 or empty.
struct COtherKey
{
  const char* m_Section;
  const char* m_Key;
  bool m_bString;
};

constexpr COtherKey FRAME_KEYS[] = {
    {"Settings", "CurrentProjectIdx", false}, {"Settings", "CurrentProjectFile", true},
    {"Settings", "LastDBDir", true},          {"Settings", "LastMsgDir", true},
    {"Settings", "LastProjectDir", true},     {"Settings", "BroadcastSize", false},
    {"Settings", "AttachType", false},
};

constexpr COtherKey WIZARD_KEYS[] = {
    {"WizardMe", "MessageType", false},
    {"WizardDa", "DBFile", true},
    {"WizardDa", "DBTypeString", true},
    {"WizardSe", "FieldString", true},
};

template <std::size_t N>
void ImportOtherKeys(const COtherKey (&keys)[N], const std::string& olderPath, CProfileWriteBatch& batch)
{
  for (const COtherKey& k : keys) {
    if (k.m_bString)
      batch.PutString(k.m_Section, k.m_Key, GetIniString(k.m_Section, k.m_Key, "", olderPath));
    else
      batch.PutInt(k.m_Section, k.m_Key, GetIniInt(k.m_Section, k.m_Key, 0, olderPath));
  }
}

}  // namespace

bool ImportIniSettings(std::string path) { return ImportIniSettings(path, GetSecretStore()); }

bool ImportIniSettings(const std::string& path, ISecretStore& secrets)
{
  // Without the file the records' own defaults are better than the import's.
  if (!IsReadableFile(path))
    return true;

  CProfileWriteBatch batch;
  ImportOtherKeys(FRAME_KEYS, path, batch);
  ImportSettingsFields<CMailServerConfiguration>(path, batch, secrets);
  ImportSettingsFields<CIdentificationSettings>(path, batch, secrets);
  ImportSettingsFields<CMessageSettings>(path, batch, secrets);
  ImportOtherKeys(WIZARD_KEYS, path, batch);
  ImportSettingsFields<COptionsDlg>(path, batch, secrets);
  return batch.Commit();
}
