#pragma once

#include <string>

#include "ui/ICommandGate.h"

// What the message page needs from the window around it: the merge-field chooser
// the main frame runs, and the program's file dialog. Tests answer both themselves. Its buttons ask the
// window's command gate first.
class IMessagePageHost : public virtual ICommandGate
{
public:
  virtual ~IMessagePageHost() = default;
  // Lets the user pick a field of the current project in a list placed at the
  // screen point (x, y); returns "[[" name "]]", or "" when nothing was chosen.
  virtual std::string ChooseMergeField(int x, int y) = 0;
  // An open-file dialog with the title and a Qt name filter ("All Files (*)");
  // returns the chosen path, or "" when the user cancelled.
  virtual std::string ChooseAttachmentFile(const std::string& title, const std::string& filter) = 0;
};
