#pragma once

#include "lists/database/ITableChooser.h"

// The table choice for a run without a display: nobody can choose, so the choice
// stays as it was offered, as when the user closes the dialog.
class CHeadlessTableChooser : public ITableChooser
{
public:
  int ChooseTable(const std::vector<std::string>&, int selected) override { return selected; }
};
