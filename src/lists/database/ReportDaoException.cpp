/*
 * Shows a database failure in one exclamation message box, falling back to a hexadecimal status
 * code.
 */
#include "lists/database/ReportDaoException.h"

#include <cstdio>

void ReportDaoException(const CDaoException& e, IMessageBox& messageBox)
{
  if (e.HasErrorInfo()) {
    messageBox.Show(e.m_strDescription, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  char text[128];
  // snprintf cuts the text to the buffer's 128 bytes.
  std::snprintf(text, sizeof text, "Error reading specified database file.  Data access exception: %lx",
                static_cast<unsigned long>(e.m_scode));
  messageBox.Show(text, MB_OK | MB_ICONEXCLAMATION);
}
