#pragma once

#include "ui/settings/CModalDialog.h"

class CIdentificationSettings;
class IMessageBox;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

// "Identification Settings": the sender's name, address and signature. Edits the
// record it is given; OK saves it to the profile and leaves the saved values in the
// record, Cancel leaves both as they were. The reply address has no field and
// goes through unchanged.
//
//   CIdentificationSettings identity;
//   CIdentificationSettingsDlg(identity, messageBox, parentWindow).DoModal();
class CIdentificationSettingsDlg : public CModalDialog
{
  Q_OBJECT

public:
  CIdentificationSettingsDlg(CIdentificationSettings& record, IMessageBox& messageBox, QWidget* parent = nullptr);

protected:
  bool OnOK() override;

private:
  CIdentificationSettings& m_Record;
  IMessageBox& m_MessageBox;
  QLineEdit* m_pName = nullptr;
  QLineEdit* m_pEmailAddress = nullptr;
  QPlainTextEdit* m_pSignature = nullptr;
  QCheckBox* m_pAddSignature = nullptr;
};

// The send controller's identification step: shows the dialog on the controller's
// record; IDOK (the record holds the saved values) or IDCANCEL.
int ShowIdentificationDialog(CIdentificationSettings& settings, IMessageBox& messageBox, QWidget* parent);
