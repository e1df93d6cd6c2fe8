/*
 * Builds the Options dialog over a COptionsDlg record. A Message Settings grid holds the format,
 * the Reply-To address and a five-line user header edit, and a Delivery Options grid holds the
 * read receipt and importance. OnOK reads each control into a copy, passes the header through
 * CutToProfileValue, and writes the copy back only after SaveSettingsRecord succeeds.
 */
#include "ui/settings/COptionsDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "settings/COptionsDlg.h"
#include "ui/settings/DialogControls.h"
#include "ui/settings/ProfileValueLimit.h"
#include "ui/settings/SaveSettingsRecord.h"
#include "ui/settings/WidgetText.h"

COptionsDialog::COptionsDialog(COptionsDlg& record, IMessageBox& messageBox, QWidget* parent)
    : CModalDialog(QStringLiteral("Options"), parent), m_Record(record), m_MessageBox(messageBox)
{
  auto* message = new QGroupBox(QStringLiteral("Message Settings"), this);
  // The list index is the stored format, 0 Plain Text and 1 HTML, since OnOK stores currentIndex.
  m_pMessageFormat = MakeChoiceList("messageFormat", {QStringLiteral("Plain Text"), QStringLiteral("HTML")},
                                    record.m_MessageFormat, message);
  // AlignLeft in the grid keeps the list at this width rather than letting it fill the stretching
  // column 1.
  m_pMessageFormat->setMinimumWidth(CharsWide(m_pMessageFormat, 20));
  m_pReplyTo = MakeLineEdit("replyTo", record.m_ReplyToAddress, message);
  m_pReplyTo->setMinimumWidth(CharsWide(m_pReplyTo, 40));
  m_pUserHeader = MakeMultiLineEdit("userHeader", record.m_UserHeader, 5, message);
  auto* messageGrid = new QGridLayout(message);
  messageGrid->addWidget(new QLabel(QStringLiteral("Message Format:"), message), 0, 0);
  messageGrid->addWidget(m_pMessageFormat, 0, 1, Qt::AlignLeft);
  messageGrid->addWidget(new QLabel(QStringLiteral("Reply-To Address:"), message), 1, 0);
  messageGrid->addWidget(m_pReplyTo, 1, 1);
  messageGrid->addWidget(new QLabel(QStringLiteral("User Header Entries:"), message), 2, 0, 1, 2);
  messageGrid->addWidget(m_pUserHeader, 3, 0, 1, 2);
  // Column 1 takes the spare width, so the Reply-To field widens with the dialog.
  messageGrid->setColumnStretch(1, 1);

  auto* delivery = new QGroupBox(QStringLiteral("Delivery Options"), this);
  m_pReadReceipt = MakeCheckBox("readReceipt", QStringLiteral("Request a read receipt for this message"),
                                record.m_bReadReceipt, delivery);
  // The index is the stored importance: 0 Normal, 1 Low, 2 High.
  m_pImportance = MakeChoiceList("importance", {QStringLiteral("Normal"), QStringLiteral("Low"), QStringLiteral("High")},
                                 record.m_Importance, delivery);
  m_pImportance->setMinimumWidth(CharsWide(m_pImportance, 20));
  auto* deliveryGrid = new QGridLayout(delivery);
  deliveryGrid->addWidget(m_pReadReceipt, 0, 0, 1, 3);
  deliveryGrid->addWidget(new QLabel(QStringLiteral("Importance:"), delivery), 1, 0);
  deliveryGrid->addWidget(m_pImportance, 1, 1);
  // The empty third column takes the spare width, so the importance list stays at its minimum
  // width at the left.
  deliveryGrid->setColumnStretch(2, 1);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(message);
  layout->addWidget(delivery);
  AddButtons(layout, QStringLiteral("&OK"), QStringLiteral("&Cancel"));
  // This comes after AddButtons, which creates the button pointers used here.
  SetTabOrder({m_pMessageFormat, m_pReplyTo, m_pUserHeader, m_pReadReceipt, m_pImportance, m_pOkButton,
               m_pCancelButton});
}

bool COptionsDialog::OnOK()
{
  // The record changes only after a successful save.
  COptionsDlg edited = m_Record;
  edited.m_UserHeader = FromMultiLineText(RawText(*m_pUserHeader), m_Record.m_UserHeader);
  // This runs before the save, so the header that is saved is the one CutToProfileValue leaves in
  // the copy.
  CutToProfileValue(edited.m_UserHeader, "user header text", m_MessageBox);
  edited.m_Importance = m_pImportance->currentIndex();
  edited.m_bReadReceipt = m_pReadReceipt->isChecked() ? 1 : 0;
  edited.m_MessageFormat = m_pMessageFormat->currentIndex();
  edited.m_ReplyToAddress = FromLineText(m_pReplyTo->text(), m_Record.m_ReplyToAddress);
  // On false m_Record stays as it was and OK keeps the dialog open.
  if (!SaveSettingsRecord(edited, m_MessageBox))
    return false;
  m_Record = edited;
  return true;
}
