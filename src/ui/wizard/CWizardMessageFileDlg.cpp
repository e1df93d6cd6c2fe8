/*
 * Builds the wizard's first page: two radio buttons, plain text or HTML, joined in a button group
 * whose ids are the format values. The stored format is loaded once in the constructor and shown
 * on each OnInitDialog. It is read back from the group's checked id, which OnWizardNext saves.
 */
#include "ui/wizard/CWizardMessageFileDlg.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "settings/COptionsDlg.h"
#include "settings/CWizardMessageFileSettings.h"
#include "settings/SettingsFieldIo.h"
#include "ui/wizard/WizardLabel.h"
#include "ui/wizard/WizardPicture.h"

CWizardMessageFileDlg::CWizardMessageFileDlg(QWidget* parent) : CWizardPage(IDB_WIZARD_FORMAT, false, parent)
{
  m_MessageType = LoadSettingsField(&CWizardMessageFileSettings::m_MessageType);

  m_pPlainText = new QRadioButton(QStringLiteral("Plain Text"), this);
  m_pHtml = new QRadioButton(QStringLiteral("HTML"), this);
  m_pPlainText->setObjectName(QStringLiteral("PlainText"));
  m_pHtml->setObjectName(QStringLiteral("Html"));
  m_pFormat = new QButtonGroup(this);
  // With these ids, checkedId gives the format itself, or -1 when neither button is checked.
  m_pFormat->addButton(m_pPlainText, MF_PLAIN_TEXT);
  m_pFormat->addButton(m_pHtml, MF_HTML);

  Content()->addWidget(WizardLabel(
      "The Ravenquill Project Wizard will guide you in creating a new electronic mail merge project.", this));
  Content()->addSpacing(12);
  Content()->addWidget(WizardLabel("Ravenquill can send messages in HTML or plain text formats.  Select the "
                                   "message format from the options below:",
                                   this));
  Content()->addSpacing(8);
  Content()->addWidget(m_pPlainText);
  Content()->addWidget(m_pHtml);
  Content()->addStretch(1);

  // There is no page before this one.
  BackButton()->setEnabled(false);
  SetTabOrder({m_pPlainText, m_pHtml});
}

void CWizardMessageFileDlg::OnInitDialog()
{
  // Neither button is set for a value that is no format.
  m_pFormat->setExclusive(false);
  m_pPlainText->setChecked(m_MessageType == MF_PLAIN_TEXT);
  m_pHtml->setChecked(m_MessageType == MF_HTML);
  m_pFormat->setExclusive(true);
  // Every value except HTML puts the focus on Plain Text.
  SetFirstFocus(m_MessageType == MF_HTML ? m_pHtml : m_pPlainText);
}

void CWizardMessageFileDlg::ReadControls() { m_MessageType = m_pFormat->checkedId(); }

bool CWizardMessageFileDlg::OnWizardNext()
{
  ReadControls();
  SaveSettingsField(&CWizardMessageFileSettings::m_MessageType, m_MessageType);
  return true;
}
