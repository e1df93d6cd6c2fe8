#pragma once

#include <string>
#include <vector>

#include "ui/wizard/CWizardPage.h"

class IMessageBox;
class QListWidget;

// The wizard's e-mail field page: which field of the list holds each recipient's
// address. The name confirmed at Next is remembered in the profile
// ("WizardSe"/"FieldString") and chosen again in the next run's list.
class CWizardSelectEmailFieldDlg : public CWizardPage
{
  Q_OBJECT

public:
  explicit CWizardSelectEmailFieldDlg(IMessageBox& messageBox, QWidget* parent = nullptr);

  std::string m_FieldString;
  // The list's field names, set before each showing.
  std::vector<std::string> m_FieldNames;

protected:
  void OnInitDialog() override;
  void ReadControls() override;
  bool OnWizardNext() override;

private:
  IMessageBox& m_MessageBox;
  QListWidget* m_pFields = nullptr;
};
