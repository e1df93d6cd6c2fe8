/*
 * Builds the page that lists the field names the caller sets in m_FieldNames and lets the user
 * pick the address field. The remembered field text is loaded once. Each OnInitDialog refills the
 * list and preselects a name by prefix. ReadControls keeps the selected name, and OnWizardNext
 * refuses to go on without a selection before saving it.
 */
#include "ui/wizard/CWizardSelectEmailFieldDlg.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "platform/IMessageBox.h"
#include "settings/CWizardSelectEmailFieldSettings.h"
#include "settings/SettingsFieldIo.h"
#include "ui/wizard/PrefixSearch.h"
#include "ui/wizard/WizardPicture.h"

namespace {

const char* const MSG_NO_FIELD = "Please select the field in your database that contains the email address.";

}  // namespace

CWizardSelectEmailFieldDlg::CWizardSelectEmailFieldDlg(IMessageBox& messageBox, QWidget* parent)
    : CWizardPage(IDB_WIZARD_FIELD, false, parent), m_MessageBox(messageBox)
{
  m_FieldString = LoadSettingsField(&CWizardSelectEmailFieldSettings::m_FieldString);

  m_pFields = new QListWidget(this);
  m_pFields->setObjectName(QStringLiteral("Fields"));
  m_pFields->setSelectionMode(QAbstractItemView::SingleSelection);
  auto* pLabel =
      new QLabel(QStringLiteral("Select the field in your database which contains the email address."), this);
  pLabel->setWordWrap(true);
  pLabel->setBuddy(m_pFields);

  Content()->addWidget(pLabel);
  Content()->addSpacing(8);
  Content()->addWidget(m_pFields, 1);

  SetTabOrder({m_pFields});
  SetFirstFocus(m_pFields);
}

void CWizardSelectEmailFieldDlg::OnInitDialog()
{
  m_pFields->clear();
  QStringList names;
  for (const std::string& name : m_FieldNames)
    names << QString::fromStdString(name);
  m_pFields->addItems(names);
  // Finds the first name in list order that starts with the remembered text, ignoring case. For
  // example, with "email" remembered, the list Name, EMail Address, email picks row 1.
  int selected = FindFirstStartingWith(names, m_FieldString);
  // A lone field is selected whatever was remembered.
  if (names.size() == 1)
    selected = 0;
  if (selected >= 0) {
    m_pFields->setCurrentRow(selected);
  } else {
    // Nothing chosen: the first Down chooses the first name.
    m_pFields->setCurrentIndex(QModelIndex());
  }
}

void CWizardSelectEmailFieldDlg::ReadControls()
{
  const QList<QListWidgetItem*> selected = m_pFields->selectedItems();
  // With nothing selected, the remembered text becomes empty, so going Back and returning shows no
  // choice.
  m_FieldString = selected.isEmpty() ? std::string() : selected.front()->text().toStdString();
}

bool CWizardSelectEmailFieldDlg::OnWizardNext()
{
  ReadControls();
  // A refused Next leaves the stored setting as it was.
  if (m_pFields->selectedItems().isEmpty()) {
    m_MessageBox.Show(MSG_NO_FIELD, MB_OK);
    return false;
  }
  SaveSettingsField(&CWizardSelectEmailFieldSettings::m_FieldString, m_FieldString);
  return true;
}
