#include "ui/spelling/SpellCheckCommands.h"

#include "platform/IMessageBox.h"
#include "project/CRavenqulDoc.h"
#include "project/spelling/CSpellCheckSession.h"
#include "ui/settings/SaveSettingsRecord.h"
#include "ui/spelling/CSpellCheckDlg.h"
#include "project/spelling/CSpellChecker.h"
#include "ui/spelling/CSpellOptionsDlg.h"

void OnCheckSpelling(CRavenqulDoc& document, const std::string& programDir, QWidget* pParent)
{
  IMessageBox& messageBox = document.GetMessageBox();
  CSpellChecker checker(programDir);
  std::string errorText;
  if (checker.OpenDictionaries(errorText)) {
    CSpellCheckDlg dialog(pParent);
    CSpellCheckSession session(checker, dialog, messageBox, checker.Options());
    session.CheckDocument(document);
  } else {
    messageBox.Show(errorText, MB_OK);
  }
  // The settings are in the profile after the first use, where the user can find them.
  SaveSettingsRecord(checker, messageBox);
}

void OnSpellCheckOptions(const std::string& programDir, IMessageBox& messageBox, QWidget* pParent)
{
  CSpellChecker checker(programDir);
  CSpellOptionsDlg dialog(checker, messageBox, pParent);
  // OK has saved the choices; after Cancel the profile still gets every key.
  if (dialog.DoModal() != IDOK)
    SaveSettingsRecord(checker, messageBox);
}
