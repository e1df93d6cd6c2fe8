#pragma once

#include "lists/database/ITableChooser.h"

class QWidget;

// The table choice of a database with several tables or queries, in the "Select
// Table" dialog.
class CQtTableChooser : public ITableChooser
{
public:
  explicit CQtTableChooser(QWidget* parent) : m_pParent(parent) {}
  int ChooseTable(const std::vector<std::string>& names, int selected) override;

private:
  QWidget* m_pParent;
};
