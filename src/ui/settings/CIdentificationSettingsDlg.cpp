/*
 * Lays out the identification fields with the record's values and, on OK, writes an edited copy
 * back. The copy starts from the whole record, so members without a field keep their values. The
 * record itself changes only after SaveSettingsRecord succeeds.
 */
#include "ui/settings/CIdentificationSettingsDlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "settings/CIdentificationSettings.h"
#include "ui/settings/DialogControls.h"
#include "ui/settings/ProfileValueLimit.h"
#include "ui/settings/SaveSettingsRecord.h"
#include "ui/settings/WidgetText.h"

CIdentificationSettingsDlg::CIdentificationSettingsDlg(CIdentificationSettings& record, IMessageBox& messageBox,
                                                       QWidget* parent)
    : CModalDialog(QStringLiteral("Identification Settings"), parent), m_Record(record), m_MessageBox(messageBox)
{
  auto* group = new QGroupBox(QStringLiteral("Default Identification Settings"), this);
  auto* grid = new QGridLayout(group);

  m_pName = MakeLineEdit("name", record.m_Name, group);
  m_pName->setMinimumWidth(CharsWide(m_pName, 44));
  m_pEmailAddress = MakeLineEdit("emailAddress", record.m_EmailAddress, group);
  m_pSignature = MakeMultiLineEdit("signature", record.m_Signature, 5, group);
  m_pAddSignature = MakeCheckBox("addSignature", QStringLiteral("Add signature to new project message."),
                                 record.m_AddSignature, group);

  auto* signatureLabel = new QLabel(QStringLiteral("Signature:"), group);
  grid->addWidget(new QLabel(QStringLiteral("Name:"), group), 0, 0);
  grid->addWidget(m_pName, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Email Address:"), group), 1, 0);
  grid->addWidget(m_pEmailAddress, 1, 1);
  grid->addWidget(signatureLabel, 2, 0, Qt::AlignTop);
  grid->addWidget(m_pSignature, 2, 1);
  grid->addWidget(m_pAddSignature, 3, 0, 1, 2);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  AddButtons(layout, QStringLiteral("&OK"), QStringLiteral("&Cancel"));
  SetTabOrder({m_pName, m_pEmailAddress, m_pSignature, m_pAddSignature, m_pOkButton, m_pCancelButton});
}

bool CIdentificationSettingsDlg::OnOK()
{
  // Each text goes through FromLineText or FromMultiLineText together with the record's current
  // value. The signature is then handed to CutToProfileValue, with the "signature" key and the
  // message box, before the save.
  CIdentificationSettings edited = m_Record;
  edited.m_EmailAddress = FromLineText(m_pEmailAddress->text(), m_Record.m_EmailAddress);
  edited.m_Name = FromLineText(m_pName->text(), m_Record.m_Name);
  edited.m_Signature = FromMultiLineText(RawText(*m_pSignature), m_Record.m_Signature);
  CutToProfileValue(edited.m_Signature, "signature", m_MessageBox);
  // The check box is stored as 1 or 0.
  edited.m_AddSignature = m_pAddSignature->isChecked() ? 1 : 0;
  // A failed save returns false before m_Record is assigned, so the caller's record keeps its old
  // values.
  if (!SaveSettingsRecord(edited, m_MessageBox))
    return false;
  m_Record = edited;
  return true;
}

// The dialog lives only for this call, and the DoModal result is returned as it comes.
int ShowIdentificationDialog(CIdentificationSettings& settings, IMessageBox& messageBox, QWidget* parent)
{
  return CIdentificationSettingsDlg(settings, messageBox, parent).DoModal();
}
