/*
 * Builds the wizard's closing page: two wrapped texts beside the finish picture, with a Finish
 * button where the other pages have Next.
 */
#include "ui/wizard/CWizardFinishDlg.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/wizard/WizardLabel.h"
#include "ui/wizard/WizardPicture.h"

CWizardFinishDlg::CWizardFinishDlg(QWidget* parent) : CWizardPage(IDB_WIZARD_FINISH, true, parent)
{
  Content()->addWidget(WizardLabel("Those are all the answers the Ravenquill Wizard needs to create your new "
                                   "electronic mail merge project.",
                                   this));
  Content()->addSpacing(12);
  Content()->addWidget(
      WizardLabel("You can now enter your e-mail message, select recipients, and send your message.", this));
  Content()->addStretch(1);
  // The page has no controls of its own, so Tab moves only through Cancel, Back and Finish, and
  // Finish holds the first focus.
  SetTabOrder({});
  SetFirstFocus(NextButton());
}
