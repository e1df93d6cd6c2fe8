#pragma once

#include "ui/settings/CModalDialog.h"

class CMessageSettings;
class CTextSpinBox;
class IMessageBox;
class QCheckBox;
class QComboBox;

// "Message Settings": transfer encodings, wrapping and the default charset. Edits
// the record it is given; OK saves it (a charset chosen by its display name is
// stored as its charset name, any other text as typed), Cancel changes nothing.
//
//   CMessageSettings message;
//   CMessageSettingsDlg(message, messageBox, parentWindow).DoModal();
class CMessageSettingsDlg : public CModalDialog
{
  Q_OBJECT

public:
  CMessageSettingsDlg(CMessageSettings& record, IMessageBox& messageBox, QWidget* parent = nullptr);

protected:
  bool OnOK() override;

private:
  CMessageSettings& m_Record;
  IMessageBox& m_MessageBox;
  QComboBox* m_pTextEncode = nullptr;
  QCheckBox* m_pWrapText = nullptr;
  CTextSpinBox* m_pWrapColumn = nullptr;
  QComboBox* m_pHtmlEncode = nullptr;
  QComboBox* m_pCharset = nullptr;
};
