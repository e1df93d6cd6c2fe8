/*
 * Shows the two attachment methods as radio buttons, preset from the stored setting, and on OK
 * turns the checked button into an AttachType and stores it.
 */
#include "ui/message/CAttachTypeDlg.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "settings/CAttachTypeSettings.h"
#include "settings/SettingsFieldIo.h"
#include "ui/message/DialogButtons.h"

CAttachTypeDlg::CAttachTypeDlg(QWidget* pParent)
    : QDialog(pParent),
      m_AttachType(LoadSettingsField(&CAttachTypeSettings::m_AttachType)),
      m_pSameFile(new QRadioButton(tr("Same attachment file for all recipients"))),
      m_pCustomized(new QRadioButton(tr("Customized attachment for each recipient")))
{
  setWindowTitle(tr("Message Attachment"));

  auto* pGroup = new QGroupBox(tr("Attachment"));
  auto* pGroupLayout = new QVBoxLayout(pGroup);
  pGroupLayout->addWidget(m_pSameFile);
  pGroupLayout->addWidget(m_pCustomized);

  auto* pLeft = new QVBoxLayout;
  pLeft->addWidget(new QLabel(tr("Select the attachment method from the options below:")));
  pLeft->addWidget(pGroup);
  pLeft->addStretch();

  LayOutWithOkCancel(*this, pLeft, tr("&OK"), tr("&Cancel"));

  // A stored value that is neither method sets neither button.
  m_pSameFile->setChecked(m_AttachType == AT_SAME_FILE);
  m_pCustomized->setChecked(m_AttachType == AT_CUSTOMIZED);
}

void CAttachTypeDlg::accept()
{
  // With neither button checked, which happens only when the stored value was neither method and
  // none was clicked, AT_NONE is kept and saved.
  m_AttachType = m_pSameFile->isChecked() ? AT_SAME_FILE : m_pCustomized->isChecked() ? AT_CUSTOMIZED : AT_NONE;
  QDialog::accept();
  // The value is stored only after acceptance; Cancel goes through reject and stores nothing.
  SaveSettingsField(&CAttachTypeSettings::m_AttachType, m_AttachType);
}
