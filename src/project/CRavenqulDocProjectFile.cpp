// The project file of the project document: save and open with every companion file.
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>

#include "lists/database/OdbcConnectString.h"
#include "lists/database/TableStatement.h"
#include "platform/CTemporaryFile.h"
#include "platform/FileIo.h"
#include "platform/IMessageBox.h"
#include "platform/ISecretStore.h"
#include "platform/RegularFile.h"
#include "platform/TextEncoding.h"
#include "platform/XdgPaths.h"
#include "project/CRavenqulDoc.h"
#include "project/FileError.h"
#include "project/IDocumentFrame.h"
#include "project/IProjectView.h"
#include "project/ProjectPaths.h"
#include "settings/COptionsDlg.h"
#include "settings/CProfileWriteBatch.h"
#include "settings/PrivateProfile.h"
#include "settings/ProfileStore.h"

namespace {

const std::string SECTION = "Settings";
const char* const KEY_MESSAGE_FILE = "MessageFile";
const char* const KEY_LAST_INDEX_SENT = "LastIndexSent";
const char* const VERSION = "4.5.0.6, April 28, 2011";
const char* const MSG_SAVE_FAILED = "Error saving mailing project.";
const char* const MSG_LOAD_FAILED = "Error loading project";
const char* const MSG_DEFAULT_PROJECT =
    "To create a new mailing project or open an existing project, select the File menu.";

std::string DefaultNameText(const std::string& path)
{
  return "The mailing project cannot be saved as \"" + StoredFileName(path) +
         "\": that name is kept for the empty project that opens when no project is chosen. "
         "Save it under another name.";
}

// The words of a failed save with the file and the reason: the one given, else errno's.
std::string SaveFailedText(const std::string& what, const std::string& path, std::string reason = {})
{
  const int error = errno;
  if (reason.empty())
    reason = error != 0 ? std::strerror(error) : "the reason is not known";
  return std::string(MSG_SAVE_FAILED) + " " + FileError(what, path, reason);
}

std::string CompanionClashText(const std::string& path)
{
  return "The mailing project cannot be saved as \"" + StoredFileName(path) +
         "\": its message, field-name or status file would have the same name. "
         "Save it under a name that ends in \".prj\".";
}

// Paths, table names and connection strings are kept as they are: the profile
// store's line-break escaping would turn their braces (a folder "{lists}", an ODBC
// driver name) into line breaks, and none of them can hold a line break.
std::string GetText(const std::string& key, const std::string& path)
{
  return std::string(CutUtf8(GetPrivateProfileString(SECTION, key, "", path), PROFILE_BUFFER_SIZE - 1));
}

// A query that holds no brace is stored as the Windows program stores it, its line
// breaks as braces (Access queries span lines), and reads back on either side. One
// that holds a brace cannot be stored that way; it is stored as '%' followed by the
// query with '%', '{', '}', CR and LF written as "%" and two hex digits. No query
// the Windows program stored starts with '%', which starts no SQL statement.
constexpr char ENCODED_QUERY_MARK = '%';

std::string StoredQuery(const std::string& query)
{
  if (query.find_first_of("{}") == std::string::npos && (query.empty() || query.front() != ENCODED_QUERY_MARK))
    return EscapeLineBreaks(query);
  static const char HEX[] = "0123456789ABCDEF";
  std::string stored(1, ENCODED_QUERY_MARK);
  for (const char c : query) {
    if (c == '%' || c == '{' || c == '}' || c == '\r' || c == '\n') {
      const auto byte = static_cast<unsigned char>(c);
      stored += '%';
      stored += HEX[byte >> 4];
      stored += HEX[byte & 0x0F];
    } else {
      stored += c;
    }
  }
  return stored;
}

std::string QueryFromStored(const std::string& stored)
{
  if (stored.empty() || stored.front() != ENCODED_QUERY_MARK)
    return UnescapeLineBreaks(stored);
  std::string query;
  for (std::size_t i = 1; i < stored.size(); ++i) {
    unsigned int byte = 0;
    const char* digits = stored.data() + i + 1;
    if (stored[i] == '%' && i + 2 < stored.size() &&
        std::from_chars(digits, digits + 2, byte, 16).ptr == digits + 2) {
      // A NUL ends the query, as it ends every value of the file: one kept inside
      // could not be stored again.
      if (byte == 0)
        break;
      query += static_cast<char>(byte);
      i += 2;
    } else {
      query += stored[i];
    }
  }
  return query;
}

CSecretKey OdbcPasswordKey(const std::string& projectPath) { return {"ODBCPassword", projectPath}; }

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

// The message, field-name and status helper files; what failed, or "".
std::string WriteCompanionFiles(CRavenqulDoc& doc)
{
  // Each write leaves errno telling why it failed; one that does not set it must
  // not borrow an older reason.
  errno = 0;
  if (!doc.WriteMessageFile()) {
    // A write refused for a body that was cut says why itself.
    if (!doc.GetLastFileError().empty())
      return doc.GetLastFileError();
    return SaveFailedText("The message file", doc.GetFiles().GetMessageFile());
  }
  errno = 0;
  if (!doc.WriteFieldsFile())
    return SaveFailedText("The field-name file", ReplaceExtension(doc.GetFiles().GetMessageFile(), "fields"));
  if (!doc.WriteHelperFile())
    return std::string(MSG_SAVE_FAILED) + " " + doc.GetLastFileError();
  return "";
}

}  // namespace

CProjectOutcome CRavenqulDoc::OnSaveDocument(const std::string& projectPath)
{
  const std::string path = AbsolutePath(projectPath);
  // A project under the default project's name would open empty.
  if (IsDefaultProject(path)) {
    return CProjectOutcome::Failure(DefaultNameText(path));
  }
  // A project named like one of its companions ("Letter.msg") would write its
  // message file over its own project file.
  if (CompanionsCollide(path)) {
    return CProjectOutcome::Failure(CompanionClashText(path));
  }
  RemoveLeftoverTemporaryFiles(DirectoryOf(path));
  if (!CanReplaceFile(path)) {
    return CProjectOutcome::Failure(SaveFailedText("The project file", path));
  }
  // The project file's keys are written at once, after every companion file, so
  // that a save cut short leaves the project file as it was; lines it does not
  // know are kept.
  CProfileWriteBatch projectFile(path);
  projectFile.PutString(SECTION, "Version", VERSION);
  // The document takes the new name while it writes its files, and gives it back
  // when one fails: the window's title, the recent-file list and the project the
  // next start opens learn of the new name only once the project is saved.
  const CProjectFiles previousFiles = m_Files;
  // Companion files always follow the project file, so Save As moves them too.
  m_Files.MoveTo(path);

  // The password goes to the secret store. One the file holds leaves it only once a
  // keyring has it: where none runs it stays where the user wrote it.
  bool bPasswordStays = false;
  if (m_bODBCPasswordInFile)
    bPasswordStays = !GetSecretStore().TakeFromFile(OdbcPasswordKey(path), m_ListSource.m_ODBCPassword, path);
  else if (!m_ListSource.m_ODBCPassword.empty())
    GetSecretStore().Store(OdbcPasswordKey(path), m_ListSource.m_ODBCPassword);
  std::string unused;
  const bool bInConnectString = bPasswordStays && !m_StoredConnectString.empty() &&
                                TakeOdbcPassword(m_StoredConnectString, unused) == m_ListSource.m_DAOConnectString;
  projectFile.PutText(SECTION, KEY_MESSAGE_FILE, m_Files.GetMessageFile());
  projectFile.PutText(SECTION, "DBFile", m_ListSource.m_DBFile);
  projectFile.PutText(SECTION, "DBTable", m_ListSource.m_DBTable);
  projectFile.PutText(SECTION, "DBQuery", StoredQuery(m_ListSource.m_DBQuery));
  projectFile.PutInt(SECTION, "DBFileType", m_ListSource.m_DBFileType);
  projectFile.PutText(SECTION, "HelperFile", m_Files.GetHelperFile());
  projectFile.PutInt(SECTION, KEY_LAST_INDEX_SENT, m_Records.GetResumeIndex());
  projectFile.PutText(SECTION, "DAOConnectString",
                      bInConnectString ? m_StoredConnectString : m_ListSource.m_DAOConnectString);
  projectFile.PutText(SECTION, "ODBCDSN", m_ODBCDSN);
  projectFile.PutString(SECTION, "ODBCLogin", m_ODBCLogin);
  projectFile.PutText(SECTION, "ODBCPassword",
                      bPasswordStays && !bInConnectString ? m_ListSource.m_ODBCPassword : "");

  // The pages' texts first; the sent items, which may be archived under the new
  // name, only once the other companion files are in place.
  ForEachView([](IProjectView& v) { v.SavePages(false); });
  std::string failure = WriteCompanionFiles(*this);
  if (failure.empty()) {
    ForEachView([](IProjectView& v) { v.SavePages(true); });
    // Known only once the status file is saved, which the Sent Items page has asked for.
    projectFile.PutInt(SECTION, "SentItemsArchived", m_SentItems.GetSavedArchivedRows());
    errno = 0;
    if (!projectFile.Commit()) {
      // A project file that is there but could not be read is refused before any
      // write, so errno does not hold the reason.
      const int error = errno;
      const std::string unread = GetPrivateProfileProblem(path);
      errno = error;
      failure = SaveFailedText("The project file", path, unread);
    }
  }
  if (!failure.empty()) {
    m_Files = previousFiles;
    return CProjectOutcome::Failure(failure);
  }
  if (m_pFrame != nullptr) {
    m_pFrame->AddToRecentFileList(path);
    m_pFrame->SetLastProjectDir(FolderWithSlash(path));
    m_pFrame->SetCurrentProjectFile(path);
  }
  if (!bPasswordStays) {
    m_bODBCPasswordInFile = false;
    m_StoredConnectString.clear();
  }
  // The project is saved all the same: the options are the user's, not the project's.
  CProjectOutcome outcome;
  const CProjectError optionsError = SaveOptions();
  if (optionsError.IsError())
    outcome.Add(optionsError.GetText(), MB_OK | MB_ICONEXCLAMATION);
  SetModifiedFlag(false);
  ForEachView([](IProjectView& v) { v.ClearModifiedFlags(); });
  return outcome;
}

void CRavenqulDoc::ForgetProject()
{
  m_Files.SetHelperFile("");
  m_ODBCDSN.clear();
  m_ODBCLogin.clear();
  m_ListSource.m_ODBCPassword.clear();
  m_bODBCPasswordInFile = false;
  m_StoredConnectString.clear();
  m_Records.SetStoredResumeIndex(0);
  m_SentItems.SetSavedArchivedRows(0);
}

void CRavenqulDoc::OpenFailed(CProjectOutcome& outcome)
{
  // An untitled, empty document: saving it cannot overwrite the project that failed.
  DeleteContents();
  ResetProject();
  ForgetProject();
  SetPathName("");
  SetModifiedFlag(false);
  // No project is open: the commands that need one say so, and the window counts
  // nobody.
  if (m_pFrame != nullptr)
    m_pFrame->SetCurrentDocument(nullptr);
  RecountSelected();
  outcome.Fail();
}

CProjectOutcome CRavenqulDoc::OnOpenDocument(const std::string& projectPath)
{
  CProjectOutcome outcome;
  // What the parts the open runs tell on their own is kept in its turn too.
  const CMessageBoxRoute::CGathering gathering(m_MessageBox, outcome);
  if (!OpenProject(AbsolutePath(projectPath), outcome))
    OpenFailed(outcome);
  return outcome;
}

bool CRavenqulDoc::OpenProject(const std::string& path, CProjectOutcome& outcome)
{
  SetPathName(path);
  DeleteContents();
  ResetProject();
  ForgetProject();
  SetModifiedFlag(false);
  ForEachView([](IProjectView& v) { v.ClearModifiedFlags(); });

  if (IsDefaultProject(path)) {
    outcome.Add(MSG_DEFAULT_PROJECT);
    return true;
  }
  RemoveLeftoverTemporaryFiles(DirectoryOf(path));

  // Read as empty, it would open as a project without a message, and a save would
  // write that over it.
  const std::string problem = GetPrivateProfileProblem(path);
  if (!problem.empty()) {
    outcome.Add("The project file " + path + " cannot be read (" + problem + ").");
    return false;
  }
  const std::string storedMessageFile = GetText(KEY_MESSAGE_FILE, path);
  if (storedMessageFile.size() < 3) {
    outcome.Add(MSG_LOAD_FAILED);
    return false;
  }
  // Companion files are looked for beside the project, whatever folder it names.
  m_Files.SetMessageFile(CompanionPath(path, storedMessageFile, "msg"));
  m_ListSource.m_DBFile = GetText("DBFile", path);
  m_ListSource.m_DBTable = GetText("DBTable", path);
  m_ListSource.m_DBQuery = QueryFromStored(GetText("DBQuery", path));
  if (m_ListSource.m_DBQuery.empty())
    m_ListSource.m_DBQuery = MakeTableStatement(m_ListSource.m_DBTable);
  m_ListSource.m_DBFileType = GetIniInt(SECTION, "DBFileType", 0, path);

  // The status helper file is written during a send, so its path is the project's
  // own; a project renamed on disk still reads the one its file names beside it.
  m_Files.SetHelperFile(ReplaceExtension(path, "prh"));
  const std::string storedHelperFile = GetText("HelperFile", path);
  const std::string helperSource = !NothingAt(m_Files.GetHelperFile()) || storedHelperFile.size() < 3
                                       ? m_Files.GetHelperFile()
                                       : CompanionPath(path, storedHelperFile, "prh");

  m_ListSource.m_DAOConnectString = GetText("DAOConnectString", path);
  m_ODBCDSN = GetText("ODBCDSN", path);
  m_ODBCLogin = GetIniString(SECTION, "ODBCLogin", "", path);
  // A password an older version left in the file is used now and moved to the
  // keyring at the next save, if one takes it.
  m_ListSource.m_ODBCPassword = GetPrivateProfileString(SECTION, "ODBCPassword", "", path);
  m_bODBCPasswordInFile = !m_ListSource.m_ODBCPassword.empty();
  if (m_ListSource.m_ODBCPassword.empty())
    m_ListSource.m_ODBCPassword = GetSecretStore().Lookup(OdbcPasswordKey(path)).value_or("");
  // The Windows program kept the data source's password in the connect string too;
  // it goes the way of ODBCPassword, and the connect string is stored without it.
  if (m_ListSource.m_DBFileType == LSK_ODBC) {
    std::string inConnectString;
    const std::string stored = m_ListSource.m_DAOConnectString;
    m_ListSource.m_DAOConnectString = TakeOdbcPassword(stored, inConnectString);
    if (m_ListSource.m_ODBCPassword.empty() && !inConnectString.empty()) {
      m_ListSource.m_ODBCPassword = inConnectString;
      m_bODBCPasswordInFile = true;
      m_StoredConnectString = stored;
    }
  }
  m_Records.SetStoredResumeIndex(GetIniInt(SECTION, KEY_LAST_INDEX_SENT, 0, path));
  m_SentItems.SetSavedArchivedRows(GetIniInt(SECTION, "SentItemsArchived", 0, path));

  outcome.Append(ReadMessageFile());
  if (outcome)
    outcome.Append(ReadHelperFileFrom(helperSource));
  if (outcome)
    outcome.Append(LoadMailingList());
  if (!outcome)
    return false;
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

std::string CRavenqulDoc::StoredMessageFile(const std::string& projectPath)
{
  return GetText(KEY_MESSAGE_FILE, projectPath);
}

bool CRavenqulDoc::WriteLastIndexSent() const
{
  return PutIniInt(SECTION, KEY_LAST_INDEX_SENT, m_Records.GetResumeIndex(), m_Files.GetProjectPath());
}
