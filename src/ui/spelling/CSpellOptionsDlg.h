#pragma once

#include "ui/settings/CModalDialog.h"

class CSpellCheckSettings;
class IMessageBox;
class QCheckBox;
class QComboBox;
class QLineEdit;

// The spell-check options: the main dictionary (one of those installed in the
// dictionary folder), the file of the user's own words, and which words the check
// passes over. OK saves them in the profile; Cancel changes nothing.
class CSpellOptionsDlg : public CModalDialog
{
  Q_OBJECT

public:
  CSpellOptionsDlg(CSpellCheckSettings& record, IMessageBox& messageBox, QWidget* parent);

protected:
  bool OnOK() override;

private:
  CSpellCheckSettings& m_Record;
  IMessageBox& m_MessageBox;
  QComboBox* m_pDictionary = nullptr;
  QLineEdit* m_pWordList = nullptr;
  QCheckBox* m_pAlwaysSuggest = nullptr;
  QCheckBox* m_pIgnoreWordsWithNumbers = nullptr;
  QCheckBox* m_pIgnoreWordsInUppercase = nullptr;
};
