#pragma once

#include "ui/wizard/CWizardPage.h"

class QButtonGroup;
class QRadioButton;

// The wizard's first page: the message format, plain text or HTML. The choice made
// at Next is remembered in the profile ("WizardMe"/"MessageType") for the next run.
class CWizardMessageFileDlg : public CWizardPage
{
  Q_OBJECT

public:
  explicit CWizardMessageFileDlg(QWidget* parent = nullptr);

  // MF_PLAIN_TEXT, MF_HTML, or -1 when neither button is set.
  int m_MessageType = 0;

protected:
  void OnInitDialog() override;
  void ReadControls() override;
  bool OnWizardNext() override;

private:
  QButtonGroup* m_pFormat = nullptr;
  QRadioButton* m_pPlainText = nullptr;
  QRadioButton* m_pHtml = nullptr;
};
