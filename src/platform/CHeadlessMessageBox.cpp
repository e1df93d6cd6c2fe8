/*
 * Prints each text as a line and flushes it so that it shows at once, then picks the answer from
 * the button bits.
 */
#include "platform/CHeadlessMessageBox.h"

#include <ostream>

CHeadlessMessageBox::CHeadlessMessageBox(std::ostream& out) : m_Out(out) {}

int CHeadlessMessageBox::Show(const std::string& text, unsigned type)
{
  m_Out << text << '\n';
  m_Out.flush();
  // The mask leaves out icon bits such as MB_ICONEXCLAMATION, so they never change the answer.
  switch (type & MB_BUTTON_MASK) {
  case MB_YESNO:
    return IDNO;
  case MB_OKCANCEL:
    return IDCANCEL;
  default:
    return IDOK;
  }
}
