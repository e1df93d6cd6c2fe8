/*
 * Runs the filter dialog through the host and hands the collected query straight to the document's
 * SelectByQuery.
 */
#include "ui/mailinglist/FilterCommand.h"

#include "project/CRavenqulDoc.h"
#include "ui/mailinglist/CQueryDlg.h"
#include "ui/mailinglist/IMailingListHost.h"

bool OnFilter(CRavenqulDoc& doc, IMailingListHost& host, QWidget* pParent)
{
  CQueryDlg dialog(doc, pParent);
  // A run may have gone on while the dialog was open.
  if (host.RunModal(dialog) != QDialog::Accepted || !host.MayRunCommand())
    return false;
  doc.SelectByQuery(dialog.m_Field1, dialog.m_Comparison1, dialog.m_Value1, dialog.m_AndOr, dialog.m_Field2,
                    dialog.m_Comparison2, dialog.m_Value2, dialog.m_bUnselectFirst);
  return true;
}
