#pragma once

#include "ui/wizard/CWizardPage.h"

// The wizard's last page: says that the project is ready to be made.
class CWizardFinishDlg : public CWizardPage
{
  Q_OBJECT

public:
  explicit CWizardFinishDlg(QWidget* parent = nullptr);
};
