#pragma once

#include <string>

class CRavenqulDoc;
class IMessageBox;
class QWidget;

// The two spell-check commands. programDir is the per-user program folder
// (m_ProgramDir), which holds the user's word list by default.

// Check Spelling (ID_CHECK_SPELLING, a command of the document): the subject and
// the body go through the check dialog; corrections go back into the document and
// mark it modified. A dictionary that cannot be opened is reported and nothing is
// checked. Messages go through the document's message box.
void OnCheckSpelling(CRavenqulDoc& document, const std::string& programDir, QWidget* pParent);

// Spell Check under Settings (ID_SETTINGS_SPELL_CHECK, a command of the main
// window): the options dialog.
void OnSpellCheckOptions(const std::string& programDir, IMessageBox& messageBox, QWidget* pParent);
