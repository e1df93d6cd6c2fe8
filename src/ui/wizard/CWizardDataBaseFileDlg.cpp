/*
 * Builds the wizard page where the user picks a list source kind from a fixed combo box and names
 * its file, either typed or found with the Browse chooser. The constructor loads the remembered
 * file and kind text from settings. OnInitDialog puts them into the controls and matches the kind
 * by the start of its text. OnWizardNext reads the controls back, checks them and saves them.
 * m_DBFileType is the combo index, which is also the kind, because the texts follow ListSourceKind
 * order.
 */
#include "ui/wizard/CWizardDataBaseFileDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <filesystem>

#include "lists/ListSourceKind.h"
#include "platform/FileIo.h"
#include "platform/IMessageBox.h"
#include "platform/XdgPaths.h"
#include "settings/CWizardDataBaseFileSettings.h"
#include "settings/SettingsFieldIo.h"
#include "ui/wizard/PrefixSearch.h"
#include "ui/wizard/WizardLabel.h"
#include "ui/wizard/WizardPicture.h"

namespace {

// In ListSourceKind order: the position of an entry is its kind.
const char* const KIND_TEXTS[] = {
    "Tab Delimited Text", "Comma Delimited Text", "Microsoft Outlook", "Windows Address Book",
    "Microsoft Access",   "Microsoft Excel",      "dBase",             "Paradox",
    "FoxPro",             "Lotus 1-2-3",          "Eudora Address Book", "ODBC Data Source",
};

const char* const MSG_NO_KIND = "Please select a database type.";
const char* const MSG_BAD_FILE =
    "Invalid database file name.  Please enter the filename of your database or press the Browse button.";
const char* const BROWSE_CAPTION = "Select Database File";
const char* const BROWSE_FILTER =
    "All Files (*);;Text Files (*.txt);;Access Database Files (*.mdb);;Excel Files (*.xls)";

// Only these two kinds have their file checked before Next.
bool IsDelimitedTextKind(int kind) { return kind == LSK_TAB_TEXT || kind == LSK_COMMA_TEXT; }

// The dialog starts in the folder of the file named so far, when there is one.
std::string StartFolder(const std::string& file)
{
  // Gives an empty folder when the name has no folder part or the folder does not exist, so the
  // chooser picks its own start. The error_code keeps is_directory from throwing.
  const std::string folder = DirectoryOf(file);
  std::error_code error;
  return !folder.empty() && std::filesystem::is_directory(folder, error) ? folder : std::string();
}

}  // namespace

CWizardDataBaseFileDlg::CWizardDataBaseFileDlg(IMessageBox& messageBox, CFileOpenChooser chooseFile,
                                               QWidget* parent)
    : CWizardPage(IDB_WIZARD_LIST, false, parent), m_MessageBox(messageBox), m_ChooseFile(std::move(chooseFile))
{
  m_DBFile = LoadSettingsField(&CWizardDataBaseFileSettings::m_DBFile);
  m_DBTypeString = LoadSettingsField(&CWizardDataBaseFileSettings::m_DBTypeString);

  m_pType = new QComboBox(this);
  m_pType->setObjectName(QStringLiteral("Type"));
  for (const char* text : KIND_TEXTS)
    m_pType->addItem(QString::fromUtf8(text));
  // The drop-down shows every kind without scrolling.
  m_pType->setMaxVisibleItems(static_cast<int>(std::size(KIND_TEXTS)));
  m_pFile = new QLineEdit(this);
  m_pFile->setObjectName(QStringLiteral("File"));
  m_pBrowse = new QPushButton(QStringLiteral("Browse"), this);
  m_pBrowse->setObjectName(QStringLiteral("Browse"));
  connect(m_pBrowse, &QPushButton::clicked, this, &CWizardDataBaseFileDlg::OnBrowse);

  auto* pTypeLabel = new QLabel(QStringLiteral("Database Type:"), this);
  pTypeLabel->setBuddy(m_pType);
  auto* pFileLabel = new QLabel(QStringLiteral("Database Filename:"), this);
  pFileLabel->setBuddy(m_pFile);

  Content()->addWidget(WizardLabel("Select a database type and file that contains your mailing list.\n"
                                   "Note: A Database Filename is not required for ODBC database types.",
                                   this));
  Content()->addSpacing(14);
  Content()->addWidget(pTypeLabel);
  Content()->addWidget(m_pType);
  Content()->addSpacing(10);
  Content()->addWidget(pFileLabel);
  auto* pFileRow = new QHBoxLayout;
  pFileRow->addWidget(m_pFile, 1);
  pFileRow->addWidget(m_pBrowse);
  Content()->addLayout(pFileRow);
  Content()->addStretch(1);

  SetTabOrder({m_pType, m_pFile, m_pBrowse});
  SetFirstFocus(m_pType);
}

void CWizardDataBaseFileDlg::SelectKindByText()
{
  QStringList texts;
  for (int i = 0; i < m_pType->count(); ++i)
    texts << m_pType->itemText(i);
  // An empty stored text, or one that starts no entry, gives -1 and leaves no kind selected. For
  // example, "microsoft" selects Microsoft Outlook, the first entry that starts with it.
  m_pType->setCurrentIndex(FindFirstStartingWith(texts, m_DBTypeString));
}

void CWizardDataBaseFileDlg::OnInitDialog()
{
  m_pFile->setText(QString::fromStdString(m_DBFile));
  SelectKindByText();
  // Back in this run, the page shows the kind taken at its last Next.
  if (m_bNextPressed)
    m_pType->setCurrentIndex(m_DBFileType);
}

void CWizardDataBaseFileDlg::ReadControls()
{
  m_DBFile = m_pFile->text().toStdString();
  // With no kind selected, the stored text is empty rather than the text of some entry.
  m_DBTypeString = m_pType->currentIndex() < 0 ? std::string() : m_pType->currentText().toStdString();
}

void CWizardDataBaseFileDlg::OnBrowse()
{
  // The kind chosen and a name typed so far survive the dialog.
  ReadControls();
  // The chooser starts in the folder of the name just read, so a name typed by hand counts.
  const std::string path = m_ChooseFile(BROWSE_CAPTION, StartFolder(m_DBFile), BROWSE_FILTER);
  // A cancelled chooser leaves the name and the kind as they were read.
  if (path.empty())
    return;
  m_DBFile = path;
  m_pFile->setText(QString::fromStdString(m_DBFile));
  // The kind is found again from the text ReadControls just took from the combo box, so the user's
  // choice stays.
  SelectKindByText();
}

bool CWizardDataBaseFileDlg::OnWizardNext()
{
  ReadControls();
  // The index and the flag are set before the checks, so a page reopened after a refused Next
  // still shows this choice.
  m_DBFileType = m_pType->currentIndex();
  m_bNextPressed = true;
  if (m_DBFileType < 0) {
    m_MessageBox.Show(MSG_NO_KIND, MB_OK);
    return false;
  }
  // Every other kind passes with any file name, even an empty one.
  if (IsDelimitedTextKind(m_DBFileType) && !IsReadableFile(m_DBFile)) {
    m_MessageBox.Show(MSG_BAD_FILE, MB_OK);
    return false;
  }
  // Settings are written only when both checks pass.
  SaveSettingsField(&CWizardDataBaseFileSettings::m_DBFile, m_DBFile);
  SaveSettingsField(&CWizardDataBaseFileSettings::m_DBTypeString, m_DBTypeString);
  return true;
}
