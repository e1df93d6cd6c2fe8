#pragma once

#include <string>
#include <type_traits>

#include "platform/IMessageBox.h"
#include "settings/ProfileStore.h"

// Writes a settings record to the profile. A record that reports a failed write
// makes the user be told where it could not be written; the caller then keeps its
// dialog open.
template <class TRecord>
bool SaveSettingsRecord(TRecord& record, IMessageBox& messageBox)
{
  bool bSaved = true;
  if constexpr (std::is_void_v<decltype(record.SaveSettings())>)
    record.SaveSettings();
  else
    bSaved = record.SaveSettings();
  if (!bSaved)
    messageBox.Show("The settings could not be saved in \"" + GetRegistryProfilePath() + "\".",
                    MB_OK | MB_ICONEXCLAMATION);
  return bSaved;
}
