#include "ui/spelling/SpellCheckCommands.h"

#include "platform/IMessageBox.h"
#include "project/CRavenqulDoc.h"
#include "project/spelling/CSpellCheckSession.h"
#include "project/spelling/CSpellChecker.h"
#include "settings/CSpellCheckSettings.h"
#include "ui/settings/SaveSettingsRecord.h"
#include "ui/spelling/CSpellCheckDlg.h"
#include "ui/spelling/CSpellOptionsDlg.h"

void OnCheckSpelling(CRavenqulDoc& document, const std::string& programDir, QWidget* pParent)
{
  IMessageBox& messageBox = document.GetMessageBox();
  CSpellCheckSettings settings(programDir);
  CSpellChecker checker(settings);
  std::string errorText;
  if (checker.OpenDictionaries(errorText)) {
    CSpellCheckDlg dialog(pParent);
    CSpellCheckSession session(checker, dialog, messageBox, checker.Options());
    session.CheckDocument(document);
  } else {
    messageBox.Show(errorText, MB_OK);
  }
  // The settings are in the profile after the first use, where the user can find them.
  SaveSettingsRecord(settings, messageBox);
}

void OnSpellCheckOptions(const std::string& programDir, IMessageBox& messageBox, QWidget* pParent)
{
  CSpellCheckSettings settings(programDir);
  CSpellOptionsDlg dialog(settings, messageBox, pParent);
  // OK has saved the choices; after Cancel the profile still gets every key.
  if (dialog.DoModal() != IDOK)
    SaveSettingsRecord(settings, messageBox);
}
