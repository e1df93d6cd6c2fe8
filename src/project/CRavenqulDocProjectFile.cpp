// The project file of the project document: save and open with every companion file.
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileIo.h"
#include "platform/IMessageBox.h"
#include "platform/ISecretStore.h"
#include "platform/TextTools.h"
#include "platform/TextEncoding.h"
#include "platform/XdgPaths.h"
#include "project/CRavenqulDoc.h"
#include "project/IDocumentFrame.h"
#include "project/IProjectView.h"
#include "project/ProjectPaths.h"
#include "project/database/OdbcConnectString.h"
#include "settings/COptionsDlg.h"
#include "settings/PrivateProfile.h"
#include "settings/ProfileStore.h"

namespace {

const std::string SECTION = "Settings";
const char* const VERSION = "4.5.0.6, April 28, 2011";
const char* const MSG_SAVE_FAILED = "Error saving mailing project.";
const char* const MSG_LOAD_FAILED = "Error loading project";
const char* const MSG_DEFAULT_PROJECT =
    "To create a new mailing project or open an existing project, select the File menu.";

// Connection strings are kept as they are: an ODBC driver name stands in braces,
// which the profile store would turn into line breaks.
std::string GetConnectString(const std::string& key, const std::string& path)
{
  return std::string(CutUtf8(GetPrivateProfileString(SECTION, key, "", path), PROFILE_BUFFER_SIZE - 1));
}

bool PutConnectString(const std::string& key, const std::string& value, const std::string& path)
{
  return WritePrivateProfileString(SECTION, key, std::string(CutUtf8(value, PROFILE_BUFFER_SIZE - 1)), path);
}

CSecretKey OdbcPasswordKey(const std::string& projectPath) { return {"ODBCPassword", projectPath}; }

// The empty project that start-up opens is known by its file name alone.
bool IsDefaultProject(const std::string& path) { return EqualsIgnoringCase(StoredFileName(path), "default.prj"); }

std::string AbsolutePath(const std::string& path)
{
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error ? path : absolute.lexically_normal().string();
}

std::string FolderWithSlash(const std::string& path)
{
  const std::string folder = DirectoryOf(path);
  return folder == "/" ? folder : folder + "/";
}

// The save writes a copy of the project file (lines it does not know are kept) and
// renames it over the project file once everything else is written, so that a save
// cut short leaves the project file as it was.
bool StartDraft(const std::string& path, std::string& draft)
{
  const std::string folder = DirectoryOf(path);
  draft = (folder.empty() ? "." : folder) + "/." + StoredFileName(path) + ".XXXXXX";
  const int fd = mkstemp(draft.data());
  if (fd < 0) {
    draft.clear();
    return false;
  }
  close(fd);
  std::string contents;
  mode_t mode = 0600;
  struct stat st {};
  if (stat(path.c_str(), &st) == 0 && ReadWholeFile(path, contents))
    mode = st.st_mode & 0777;
  return WriteFileAtomically(draft, contents) && chmod(draft.c_str(), mode) == 0;
}

bool CommitDraft(const std::string& draft, const std::string& path)
{
  if (rename(draft.c_str(), path.c_str()) != 0)
    return false;
  const std::string folder = DirectoryOf(path);
  const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    fsync(fd);
    close(fd);
  }
  return true;
}

}  // namespace

bool CRavenqulDoc::OnSaveDocument(const std::string& projectPath)
{
  const std::string path = AbsolutePath(projectPath);
  std::string draft;
  if (!StartDraft(path, draft) || !PutIniString(SECTION, "Version", VERSION, draft)) {
    if (!draft.empty())
      unlink(draft.c_str());
    m_MessageBox.Show(MSG_SAVE_FAILED, MB_OK);
    return false;
  }
  SetPathName(path);
  if (m_pFrame != nullptr)
    m_pFrame->AddToRecentFileList(path);
  // Companion files always follow the project file, so Save As moves them too.
  m_HelperFile = ReplaceExtension(path, "prh");
  if (m_pFrame != nullptr)
    m_pFrame->SetLastProjectDir(FolderWithSlash(path));
  m_MessageFile = ReplaceExtension(path, "msg");

  // The password goes to the secret store; the file keeps an empty value.
  if (!m_ODBCPassword.empty())
    GetSecretStore().Store(OdbcPasswordKey(path), m_ODBCPassword);
  bool saved = PutIniString(SECTION, "MessageFile", m_MessageFile, draft) &&
               PutIniString(SECTION, "DBFile", m_DBFile, draft) &&
               PutIniString(SECTION, "DBTable", m_DBTable, draft) &&
               PutIniString(SECTION, "DBQuery", m_DBQuery, draft) &&
               PutIniInt(SECTION, "DBFileType", m_DBFileType, draft) &&
               PutIniString(SECTION, "HelperFile", m_HelperFile, draft) &&
               PutIniInt(SECTION, "LastIndexSent", m_LastIndexSent, draft) &&
               PutConnectString("DAOConnectString", m_DAOConnectString, draft) &&
               PutConnectString("ODBCDSN", m_ODBCDSN, draft) &&
               PutIniString(SECTION, "ODBCLogin", m_ODBCLogin, draft) &&
               PutIniString(SECTION, "ODBCPassword", "", draft);

  ForEachView([](IProjectView& v) { v.SavePages(true); });
  if (m_pFrame != nullptr)
    m_pFrame->SetCurrentProjectFile(path);
  saved = saved && WriteMessageFile() && WriteFieldsFile() && WriteHelperFile() && CommitDraft(draft, path);
  if (!saved) {
    unlink(draft.c_str());
    m_MessageBox.Show(MSG_SAVE_FAILED, MB_OK);
    return false;
  }
  m_pOptions->SaveSettings();
  SetModifiedFlag(false);
  ForEachView([](IProjectView& v) { v.ClearModifiedFlags(); });
  return true;
}

void CRavenqulDoc::ForgetProject()
{
  // Nothing of the previous project may remain for a later send or save to write
  // into that project's files.
  m_HelperFile.clear();
  m_ODBCDSN.clear();
  m_ODBCLogin.clear();
  m_ODBCPassword.clear();
  m_LastIndexSent = 0;
}

bool CRavenqulDoc::OpenFailed()
{
  // An untitled, empty document: saving it cannot overwrite the project that failed.
  DeleteContents();
  ResetProject();
  ForgetProject();
  SetPathName("");
  SetModifiedFlag(false);
  return false;
}

bool CRavenqulDoc::OnOpenDocument(const std::string& projectPath)
{
  const std::string path = AbsolutePath(projectPath);
  SetPathName(path);
  DeleteContents();
  ResetProject();
  ForgetProject();
  SetModifiedFlag(false);
  ForEachView([](IProjectView& v) { v.ClearModifiedFlags(); });

  if (IsDefaultProject(path)) {
    m_MessageBox.Show(MSG_DEFAULT_PROJECT, MB_OK);
    return true;
  }

  const std::string storedMessageFile = GetIniString(SECTION, "MessageFile", "", path);
  if (storedMessageFile.size() < 3) {
    m_MessageBox.Show(MSG_LOAD_FAILED, MB_OK);
    return OpenFailed();
  }
  // Companion files are looked for beside the project, whatever folder it names.
  m_MessageFile = CompanionPath(path, storedMessageFile, "msg");
  m_DBFile = GetIniString(SECTION, "DBFile", "", path);
  m_DBTable = GetIniString(SECTION, "DBTable", "", path);
  m_DBQuery = GetIniString(SECTION, "DBQuery", "", path);
  if (m_DBQuery.empty())
    m_DBQuery = "Select * From [" + m_DBTable + "]";
  m_DBFileType = GetIniInt(SECTION, "DBFileType", 0, path);

  // The status helper file is written during a send, so its path is the project's
  // own; a project renamed on disk still reads the one its file names beside it.
  m_HelperFile = ReplaceExtension(path, "prh");
  const std::string storedHelperFile = GetIniString(SECTION, "HelperFile", "", path);
  const std::string helperSource = IsReadableFile(m_HelperFile) || storedHelperFile.size() < 3
                                       ? m_HelperFile
                                       : CompanionPath(path, storedHelperFile, "prh");

  m_DAOConnectString = GetConnectString("DAOConnectString", path);
  m_ODBCDSN = GetConnectString("ODBCDSN", path);
  m_ODBCLogin = GetIniString(SECTION, "ODBCLogin", "", path);
  // A password an older version left in the file is used now and moved to the
  // secret store at the next save.
  m_ODBCPassword = GetPrivateProfileString(SECTION, "ODBCPassword", "", path);
  if (m_ODBCPassword.empty())
    m_ODBCPassword = GetSecretStore().Lookup(OdbcPasswordKey(path)).value_or("");
  // The Windows program kept the data source's password in the connect string too;
  // it goes the way of ODBCPassword, and the connect string is stored without it.
  if (m_DBFileType == LSK_ODBC) {
    std::string inConnectString;
    m_DAOConnectString = TakeOdbcPassword(m_DAOConnectString, inConnectString);
    if (m_ODBCPassword.empty())
      m_ODBCPassword = inConnectString;
  }
  m_LastIndexSent = GetIniInt(SECTION, "LastIndexSent", 0, path);
  if (m_LastIndexSent < 0 || m_LastIndexSent >= MAX_RECORDS)
    m_LastIndexSent = 0;

  if (!ReadMessageFile())
    return OpenFailed();
  ReadHelperFileFrom(helperSource);
  if (!LoadMailingList())
    return OpenFailed();
  LoadViews(true);
  if (m_pFrame != nullptr) {
    m_pFrame->SetCurrentDocument(this);
    m_pFrame->SetCurrentProjectFile(path);
  }
  m_pOptions->LoadSettings();
  UpdateSelectedCount(-1);
  SetModifiedFlag(false);
  return true;
}
