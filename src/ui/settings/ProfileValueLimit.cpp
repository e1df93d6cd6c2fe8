/*
 * Keeps a value within the profile's limit. A value that is too long is cut with CutUtf8, and the
 * user is told through the message box.
 */
#include "ui/settings/ProfileValueLimit.h"

#include "platform/IMessageBox.h"
#include "platform/TextEncoding.h"
#include "settings/ProfileStore.h"

void CutToProfileValue(std::string& value, const std::string& textName, IMessageBox& messageBox)
{
  const std::size_t maxBytes = PROFILE_BUFFER_SIZE - 1;
  if (value.size() <= maxBytes)
    return;
  value = std::string(CutUtf8(value, maxBytes));
  // The size is taken after the cut, so it can be below maxBytes when the cut falls before a
  // multi-byte character.
  messageBox.Show("The " + textName + " is longer than " + std::to_string(maxBytes) + " bytes: only its first " +
                      std::to_string(value.size()) + " bytes are kept.",
                  MB_OK | MB_ICONEXCLAMATION);
}
