/*
 * Runs File New through a Qt wizard built on the document's message box and the given file
 * chooser; the new-project flow then drives that wizard.
 */
#include "ui/wizard/RunNewProjectWizard.h"

#include "project/CRavenqulDoc.h"
#include "project/newproject/CNewProjectFlow.h"
#include "ui/wizard/CQtNewProjectWizard.h"

bool RunNewProjectWizard(CRavenqulDoc& document, INewProjectHost& host, IDocumentFrame* pFrame,
                         const CFileOpenChooser& chooseFile, QWidget* parent)
{
  CQtNewProjectWizard wizard(document.GetMessageBox(), chooseFile, parent);
  return CNewProjectFlow(document, wizard, host, pFrame).OnNewDocument();
}
