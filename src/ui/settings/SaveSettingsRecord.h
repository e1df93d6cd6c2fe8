#pragma once

#include <string>

#include "platform/IMessageBox.h"
#include "settings/ProfileStore.h"

// Writes a settings record to the profile. When the profile cannot be written the
// user is told where, and the caller keeps its dialog open.
template <class TRecord>
bool SaveSettingsRecord(TRecord& record, IMessageBox& messageBox)
{
  if (record.SaveSettings())
    return true;
  messageBox.Show("The settings could not be saved in \"" + GetRegistryProfilePath() + "\".",
                  MB_OK | MB_ICONEXCLAMATION);
  return false;
}
