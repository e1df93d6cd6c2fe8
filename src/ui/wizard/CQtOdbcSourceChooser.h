#pragma once

#include "lists/database/IOdbcSourceChooser.h"

class QWidget;

// The ODBC data source of a new list, chosen in the "Select Data Source" dialog.
class CQtOdbcSourceChooser : public IOdbcSourceChooser
{
public:
  explicit CQtOdbcSourceChooser(QWidget* parent) : m_pParent(parent) {}
  bool ChooseDataSource(const std::vector<std::string>& dataSources, std::string& chosen) override;

private:
  QWidget* m_pParent;
};
