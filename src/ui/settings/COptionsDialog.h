#pragma once

#include "ui/settings/CModalDialog.h"

class COptionsDlg;
class IMessageBox;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

// "Options": message format, Reply-To address, user header entries, read receipt
// and importance. Edits the options record it is given (the document's own, which
// lives as long as the document); OK saves it, Cancel leaves the record and the
// profile as they were.
//
//   if (COptionsDialog(document.GetOptions(), messageBox, parentWindow).DoModal() == IDOK) ...
class COptionsDialog : public CModalDialog
{
  Q_OBJECT

public:
  COptionsDialog(COptionsDlg& record, IMessageBox& messageBox, QWidget* parent = nullptr);

protected:
  bool OnOK() override;

private:
  COptionsDlg& m_Record;
  IMessageBox& m_MessageBox;
  QComboBox* m_pMessageFormat = nullptr;
  QLineEdit* m_pReplyTo = nullptr;
  QPlainTextEdit* m_pUserHeader = nullptr;
  QCheckBox* m_pReadReceipt = nullptr;
  QComboBox* m_pImportance = nullptr;
};
