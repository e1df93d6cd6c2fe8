#pragma once

#include <string>

// Button sets, icons and answers of a message box, with the values the Windows
// program used, so that texts and defaults carry over unchanged.
enum : unsigned
{
  MB_OK = 0x00,
  MB_OKCANCEL = 0x01,
  MB_YESNOCANCEL = 0x03,
  MB_YESNO = 0x04,
  MB_ICONSTOP = 0x10,
  MB_ICONQUESTION = 0x20,
  MB_ICONEXCLAMATION = 0x30,
  MB_ICONINFORMATION = 0x40,
  // A box shown with no icon at all; a type that names no icon gets the usual one
  // for its buttons instead.
  MB_NOICON = 0x80,
  MB_BUTTON_MASK = 0x0F,
  MB_ICON_MASK = 0xF0,
};

enum : int
{
  IDOK = 1,
  IDCANCEL = 2,
  IDYES = 6,
  IDNO = 7,
};

// How the toolkit-free code shows a message or asks a question. The windowed
// program shows a modal box; a run without a display answers on its own.
class IMessageBox
{
public:
  virtual ~IMessageBox() = default;
  // Shows the text with the buttons of type and returns the button pressed.
  virtual int Show(const std::string& text, unsigned type) = 0;
};
