#include "project/newproject/CNewProjectFlow.h"

#include <cstdio>
#include <filesystem>
#include <span>

#include "lists/database/DaoListSources.h"
#include "platform/FileIo.h"
#include "platform/IMessageBox.h"
#include "platform/XdgPaths.h"
#include "project/CRavenqulDoc.h"
#include "project/IDocumentFrame.h"
#include "project/ListStructureCheck.h"
#include "project/ProjectPaths.h"
#include "project/newproject/INewProjectHost.h"
#include "project/newproject/INewProjectWizard.h"
#include "settings/CIdentificationSettings.h"
#include "settings/COptionsDlg.h"
#include "settings/CProfileWriteBatch.h"

namespace {

const char* const MSG_CONFIGURE_IDENTITY =
    "Some settings, such as your Name and Email Address, have not been configured.  Please configure these "
    "settings now.";
const char* const MSG_HTML_EDITOR =
    "Use the HTML Editor plug-in under the Plug-Ins->HTML Editor menu to compose your message.  ";
const char* const MSG_CONTINUE_WITHOUT_SAVING =
    "All settings for this project will be lost.  Would you like to continue without saving?";
const char* const MSG_SAVE_FAILED = "Error saving mailing project.";

// The connect string each kind starts from; a database step replaces it with the
// one that opens the chosen database again.
std::string InitialConnectString(int kind)
{
  switch (kind) {
  case LSK_OUTLOOK:
    return "Outlook 9.0;MAPILEVEL=Personal Folders|;TABLETYPE=0;";
  case LSK_ADDRESS_BOOK:
    return "Outlook 9.0;MAPILEVEL=;TABLETYPE=1;";
  case LSK_EXCEL:
    return "Excel 5.0;";
  case LSK_DBASE:
    return "dBASE 5.0;";
  case LSK_PARADOX:
    return "Paradox 5.x;";
  case LSK_FOXPRO:
    return "FoxPro 2.6;";
  case LSK_LOTUS:
    return "Lotus WK1;";
  case LSK_ODBC:
    return "ODBC;";
  default:
    return "";
  }
}

bool IsOutlookKind(int kind) { return kind == LSK_OUTLOOK || kind == LSK_ADDRESS_BOOK; }

// The export of an Outlook list belongs to its project and lies beside it:
// "Customers.prj" reads "Customers-Outlook.txt".
std::string ExportBesideProject(const std::string& projectPath)
{
  return std::filesystem::path(projectPath).replace_extension().string() + "-Outlook.txt";
}

}  // namespace

CNewProjectFlow::CNewProjectFlow(CRavenqulDoc& document, INewProjectWizard& wizard, INewProjectHost& host,
                                 IDocumentFrame* pFrame)
    : m_Document(document), m_Wizard(wizard), m_Host(host), m_pFrame(pFrame)
{
}

bool CNewProjectFlow::OnNewDocument()
{
  CRavenqulDoc& doc = m_Document;
  m_PreviousPath = doc.GetPathName();
  doc.DeleteContents();
  doc.SetPathName("");
  doc.SetModifiedFlag(false);
  doc.ResetProject();
  doc.ForgetProject();
  // The wizard works on the emptied project: the window counts nobody and names none.
  doc.RecountSelected();
  m_Host.ShowEmptiedProject();

  if (!RunPages())
    return Abandon();

  if (m_pFrame != nullptr) {
    m_pFrame->SetCurrentDocument(&doc);
    m_pFrame->SetCurrentProjectFile("");
  }
  if (!ShowOutcome(doc.LoadMailingList(), doc.GetMessageBox())) {
    // The reason is shown; the document keeps the wizard's choices, unnamed,
    // and the window shows them.
    RemoveStagedExport();
    doc.LoadViews(false);
    doc.RecountSelected();
    return false;
  }
  SetFirstMessage();
  doc.LoadViews(false);
  doc.OnSelectAllRecipients();

  if (!SaveFirstTime())
    return Abandon();
  if (IsOutlookKind(doc.GetListSource().m_DBFileType) && doc.GetListSource().m_DBFile == m_StagedExport)
    KeepExportWithProject();
  // An export made for a list the user then gave up holds addresses nobody needs.
  RemoveStagedExport();
  // The project counts as changed after its first save.
  doc.SetModifiedFlag(true);
  doc.LoadViews(true);
  // The chosen format becomes the profile's; the project stands even when the
  // profile cannot take it.
  ShowError(doc.SetMessageFormat(m_MessageType));
  return true;
}

void CNewProjectFlow::ShowError(const CProjectError& error)
{
  if (error.IsError())
    m_Document.GetMessageBox().Show(error.GetText(), MB_OK | MB_ICONEXCLAMATION);
}

bool CNewProjectFlow::RunPages()
{
  enum Page { MESSAGE_FORMAT, LIST_SOURCE, EMAIL_FIELD, FINISH };
  Page page = MESSAGE_FORMAT;
  for (;;) {
    int result = IDCANCEL;
    switch (page) {
    case MESSAGE_FORMAT: {
      int messageType = 0;
      result = m_Wizard.ShowMessageFormatPage(messageType);
      if (result == WIZ_NEXT) {
        m_MessageType = messageType;
        page = LIST_SOURCE;
      }
      break;
    }
    case LIST_SOURCE: {
      std::string path;
      int kind = LSK_NONE;
      result = m_Wizard.ShowListSourcePage(path, kind);
      if (result == WIZ_NEXT) {
        SetUpListSource(path, kind);
        page = EMAIL_FIELD;
      } else if (result == WIZ_BACK) {
        page = MESSAGE_FORMAT;
      }
      break;
    }
    case EMAIL_FIELD: {
      const std::span<const std::string> fieldNames = m_Document.GetFieldNames();
      const std::vector<std::string> names(fieldNames.begin(), fieldNames.end());
      std::string fieldName;
      result = m_Wizard.ShowEmailFieldPage(names, fieldName);
      if (result == WIZ_NEXT) {
        m_Document.SetTo("[[" + fieldName + "]]");
        page = FINISH;
      } else if (result == WIZ_BACK) {
        page = LIST_SOURCE;
      }
      break;
    }
    case FINISH:
      result = m_Wizard.ShowFinishPage();
      if (result == WIZ_NEXT)
        return true;
      if (result == WIZ_BACK)
        page = EMAIL_FIELD;
      break;
    }
    // A page that ended any other way (closed, or never shown) gives up the project.
    if (result != WIZ_NEXT && result != WIZ_BACK)
      return false;
  }
}

void CNewProjectFlow::SetUpListSource(const std::string& path, int kind)
{
  CRavenqulDoc& doc = m_Document;
  // A table chosen in another database, or for another file of a folder, means
  // nothing here: the user is asked again.
  if (kind != m_SetUpKind || path != m_SetUpPath)
    doc.SetListTable("", "");
  m_SetUpKind = kind;
  m_SetUpPath = path;
  doc.SetListSource(kind, path, InitialConnectString(kind));
  // Some databases are folders of tables, one table a file: their list is the folder.
  doc.SetListFile(ListFileFor(doc, path));
  switch (kind) {
  // A text list that cannot be read leaves the names of an earlier pass, and says why.
  case LSK_TAB_TEXT:
    ShowError(doc.ReadTabHeader(doc.GetListSource().m_DBFile));
    break;
  case LSK_COMMA_TEXT:
    ShowError(doc.ReadCommaHeader(doc.GetListSource().m_DBFile));
    break;
  case LSK_OUTLOOK:
  case LSK_ADDRESS_BOOK:
    ExportOutlook(path);
    break;
  case LSK_ACCESS:
  case LSK_EXCEL:
  case LSK_DBASE:
  case LSK_PARADOX:
  case LSK_FOXPRO:
  case LSK_LOTUS:
    DiscoverTables(doc.GetListSource().m_DBFile);
    break;
  case LSK_EUDORA:
    doc.SetEudoraFieldNames(doc.GetListSource().m_DBFile);
    break;
  case LSK_ODBC:
    DiscoverTables("");
    break;
  default:
    break;
  }
}

void CNewProjectFlow::DiscoverTables(const std::string& databaseName)
{
  CRavenqulDoc& doc = m_Document;
  CListSource source = doc.GetListSource();
  source.m_DBFile = databaseName;
  source.m_ODBCPassword.clear();
  std::vector<std::string> names;
  // A failure has been reported; the e-mail field page offers what was read.
  DiscoverDaoTables(source, names, m_Wizard.TableChooser(), m_Wizard.DataSourceChooser(), doc.GetMessageBox());
  TakeDiscovery(source, names);
}

void CNewProjectFlow::ExportOutlook(const std::string& dataFile)
{
  CRavenqulDoc& doc = m_Document;
  const std::string programDir = m_Host.GetProgramDir();
  EnsureDirectory(programDir);
  m_StagedExport = programDir + "/Outlook.tmp";
  // An export of an earlier pass must not stand in for one that fails now.
  std::remove(m_StagedExport.c_str());
  doc.SetListFile(m_StagedExport);
  CListSource source = doc.GetListSource();
  source.m_DBFile.clear();
  source.m_ODBCPassword.clear();
  std::vector<std::string> names;
  ExportOutlookTable(source, dataFile, m_StagedExport, names, m_Wizard.TableChooser(), doc.GetMessageBox());
  TakeDiscovery(source, names);
}

void CNewProjectFlow::TakeDiscovery(const CListSource& source, const std::vector<std::string>& names)
{
  CRavenqulDoc& doc = m_Document;
  doc.SetListSource(doc.GetListSource().m_DBFileType, doc.GetListSource().m_DBFile, source.m_DAOConnectString);
  doc.SetListTable(source.m_DBTable, source.m_DBQuery);
  doc.SetFieldNames(names);
}

void CNewProjectFlow::SetFirstMessage()
{
  CRavenqulDoc& doc = m_Document;
  IMessageBox& messageBox = doc.GetMessageBox();
  CIdentificationSettings identity;
  if (identity.m_EmailAddress.size() < 3) {
    messageBox.Show(MSG_CONFIGURE_IDENTITY, MB_OK);
    // Cancelled, the From line is made of the empty settings.
    m_Host.ShowIdentificationDialog(identity);
  }
  if (doc.GetMessageTexts().GetFrom().size() < 3)
    doc.SetFrom(identity.FormatFromLine());

  const std::string signature = identity.m_AddSignature != 0 ? "\r\n" + identity.m_Signature : std::string();
  if (m_MessageType == MF_HTML) {
    doc.SetBody("<HTML>\r\n\r\n" + signature + "\r\n</HTML>");
    messageBox.Show(MSG_HTML_EDITOR, MB_OK);
  } else if (!signature.empty()) {
    doc.SetBody(signature);
  }
}

bool CNewProjectFlow::SaveAs()
{
  // A save that failed part-way may have named the document; the next try asks for
  // a name again instead of writing to the failed one.
  const bool bSaved = m_Host.OnFileSave() && !m_Document.GetPathName().empty();
  if (!bSaved)
    m_Document.SetPathName("");
  return bSaved;
}

bool CNewProjectFlow::SaveFirstTime()
{
  if (SaveAs())
    return true;
  return m_Document.GetMessageBox().Show(MSG_CONTINUE_WITHOUT_SAVING, MB_YESNO) == IDNO && SaveAs();
}

void CNewProjectFlow::KeepExportWithProject()
{
  CRavenqulDoc& doc = m_Document;
  IMessageBox& messageBox = doc.GetMessageBox();
  const std::string target = ExportBesideProject(doc.GetPathName());
  std::string text;
  bool bMoved = ReadRegularFile(m_StagedExport, text) && WriteFileAtomically(target, text, 0600);
  if (!bMoved) {
    messageBox.Show("The address list could not be written to \"" + target + "\".", MB_OK);
  } else {
    CProfileWriteBatch projectFile(doc.GetPathName());
    projectFile.PutText("Settings", "DBFile", target);
    bMoved = projectFile.Commit();
    if (!bMoved) {
      std::remove(target.c_str());
      messageBox.Show(MSG_SAVE_FAILED, MB_OK);
    }
  }
  if (!bMoved) {
    // The project goes on reading the export where it is.
    m_StagedExport.clear();
    return;
  }
  // The list stays open on the staged file, which holds the same records.
  doc.SetListFile(target);
}

void CNewProjectFlow::RemoveStagedExport()
{
  if (!m_StagedExport.empty())
    std::remove(m_StagedExport.c_str());
  m_StagedExport.clear();
}

bool CNewProjectFlow::Abandon()
{
  CRavenqulDoc& doc = m_Document;
  RemoveStagedExport();
  // Nothing to save: no question follows.
  doc.SetModifiedFlag(false);
  // The empty default project is as empty as the wizard left it: opening it again
  // would greet the user who has just chosen File New.
  if (!m_PreviousPath.empty() && !IsDefaultProject(m_PreviousPath)) {
    m_Host.OpenDocumentFile(m_PreviousPath, true);
    return false;
  }
  doc.DeleteContents();
  doc.ResetProject();
  doc.SetPathName(m_PreviousPath);
  doc.RecountSelected();
  m_Host.ShowEmptiedProject();
  return false;
}
