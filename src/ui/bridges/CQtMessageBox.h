#pragma once

#include "platform/IMessageBox.h"

class QMessageBox;

// Modal message boxes titled "Ravenquill": the button set of the type with its
// first button as the default (Yes for Yes/No), and the icon the type names (none
// for MB_NOICON), else the usual one for its buttons (a question for Yes/No, an
// exclamation otherwise).
class CQtMessageBox : public IMessageBox
{
public:
  int Show(const std::string& text, unsigned type) override;

  // The box Show would run, for a test to look at without running it.
  static void Configure(QMessageBox& box, const std::string& text, unsigned type);
  // What Show returns for the button the box ended with.
  static int Answer(int standardButton);
};
