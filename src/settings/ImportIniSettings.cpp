// The one-time import of an older settings file into the user's profile.
#include "platform/ISecretStore.h"
#include "platform/RegularFile.h"
#include "settings/CAttachTypeSettings.h"
#include "settings/CFrameSettings.h"
#include "settings/CIdentificationSettings.h"
#include "settings/CMailServerConfiguration.h"
#include "settings/CMessageSettings.h"
#include "settings/COptionsDlg.h"
#include "settings/CProfileWriteBatch.h"
#include "settings/CWizardDataBaseFileSettings.h"
#include "settings/CWizardMessageFileSettings.h"
#include "settings/CWizardSelectEmailFieldSettings.h"
#include "settings/PrivateProfile.h"
#include "settings/ProfileStore.h"
#include "settings/SettingsFieldIo.h"

bool ImportIniSettings(std::string path) { return ImportIniSettings(path, GetSecretStore()); }

bool ImportIniSettings(const std::string& path, ISecretStore& secrets)
{
  // Without the file the records' own defaults are better than the import's. One
  // that is there but cannot be read whole is not taken for missing: it is not
  // imported now, so that it can be once it is readable.
  if (NothingAt(path))
    return true;
  if (!GetPrivateProfileProblem(path).empty())
    return false;

  CProfileWriteBatch batch;
  ImportSettingsFields<CFrameSettings>(path, batch, secrets);
  ImportSettingsFields<CAttachTypeSettings>(path, batch, secrets);
  ImportSettingsFields<CMailServerConfiguration>(path, batch, secrets);
  ImportSettingsFields<CIdentificationSettings>(path, batch, secrets);
  ImportSettingsFields<CMessageSettings>(path, batch, secrets);
  ImportSettingsFields<CWizardMessageFileSettings>(path, batch, secrets);
  ImportSettingsFields<CWizardDataBaseFileSettings>(path, batch, secrets);
  ImportSettingsFields<CWizardSelectEmailFieldSettings>(path, batch, secrets);
  ImportSettingsFields<COptionsDlg>(path, batch, secrets);
  return batch.Commit();
}
