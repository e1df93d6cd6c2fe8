// The mailing list of the project document: loading it and reading its records.
#include <algorithm>
#include <strings.h>

#include "lists/CTextList.h"
#include "lists/CTextMailingList.h"
#include "lists/IMailingList.h"
#include "lists/database/OdbcConnectString.h"
#include "lists/database/TableStatement.h"
#include "platform/FileIo.h"
#include "platform/IMessageBox.h"
#include "platform/XdgPaths.h"
#include "project/CRavenqulDoc.h"
#include "project/IDocumentFrame.h"
#include "project/ProjectPaths.h"
#include "project/RecordStatus.h"

namespace {

// A data source is named by its connect string, never by a file: the data source's
// name, or else the connect string itself, its password left out.
std::string OdbcSourceName(const std::string& connect)
{
  const COdbcAttributes attributes = WithoutOdbcPassword(ParseOdbcConnectString(StripOdbcPrefix(connect)));
  for (const auto& [key, value] : attributes)
    if (strcasecmp(key.c_str(), "DSN") == 0 && !value.empty())
      return value;
  return FormatOdbcConnectString(attributes);
}

// A driver's SQL can load libraries and write files, so a data source is sent only
// the statement the program composes for the project's table; a project that holds
// another one is not read at all.
std::string OdbcStatementRefusal(const std::string& projectPath, const std::string& table)
{
  const std::string list = projectPath.empty() ? "The mailing list" : "The mailing list of the project " + projectPath;
  return list + " was not read: the project holds a statement of its own for its ODBC data source, and no "
                "statement is run on a data source but \"" + MakeTableStatement(table) + "\" for the project's table.";
}

}  // namespace

void CRavenqulDoc::SetFieldNames(const std::vector<std::string>& names)
{
  m_FieldCount = static_cast<int>(std::min(names.size(), static_cast<std::size_t>(MAX_FIELDS)));
  std::copy_n(names.begin(), m_FieldCount, m_FieldNames.begin());
}

void CRavenqulDoc::ForgetCurrentProjectFile()
{
  if (m_pFrame != nullptr)
    m_pFrame->SetCurrentProjectFile("");
}

CProjectError CRavenqulDoc::ReadDelimitedHeader(char delimiter, const std::string& path)
{
  CTextList list;
  std::vector<std::string> names;
  std::string errorText;
  if (!list.IndexDelimited(path, delimiter, names, errorText))
    return CProjectError(errorText.empty() ? "The list " + path + " cannot be read." : errorText);
  SetFieldNames(names);
  return {};
}

CProjectError CRavenqulDoc::ReadTabHeader(const std::string& path) { return ReadDelimitedHeader('\t', path); }

CProjectError CRavenqulDoc::ReadCommaHeader(const std::string& path) { return ReadDelimitedHeader(',', path); }

bool CRavenqulDoc::SetEudoraFieldNames(const std::string&)
{
  SetFieldNames(EudoraFieldNames());
  return true;
}

std::string CRavenqulDoc::ListFilePath(const std::string& file) const
{
  if (file.empty() || file.front() == '/' || m_Files.GetProjectPath().empty())
    return file;
  const std::string folder = DirectoryOf(m_Files.GetProjectPath());
  return (folder == "/" ? "" : folder) + "/" + file;
}

CListSource CRavenqulDoc::ListSourceAt(const std::string& file) const
{
  // A data source is named by its connect string, never by a file, and is read with
  // the statement composed for its table.
  CListSource source = m_ListSource;
  if (source.m_DBFileType == LSK_ODBC) {
    source.m_DBFile.clear();
    source.m_DBQuery = MakeTableStatement(source.m_DBTable);
  } else {
    source.m_DBFile = ListFilePath(file);
  }
  return source;
}

CProjectOutcome CRavenqulDoc::LoadMailingList() { return LoadList(true); }

CProjectOutcome CRavenqulDoc::LoadList(bool bOpening)
{
  if (!IsTextListKind(m_ListSource.m_DBFileType) && !IsDatabaseListKind(m_ListSource.m_DBFileType))
    return {};
  // A project made on Windows or on another machine names its list by a path that
  // is not here; a list copied beside the project is found there. Only when the
  // project is opened: a file the user picks is that file or none.
  if (IsTextListKind(m_ListSource.m_DBFileType) && bOpening && !IsReadableFile(ListFilePath(m_ListSource.m_DBFile)) &&
      !m_Files.GetProjectPath().empty()) {
    const std::string beside = BesideProject(m_Files.GetProjectPath(), m_ListSource.m_DBFile);
    if (!beside.empty() && IsReadableFile(beside))
      m_ListSource.m_DBFile = beside;
  }
  // An empty statement stands for the table's own, as in a project file.
  if (m_ListSource.m_DBFileType == LSK_ODBC && !m_ListSource.m_DBQuery.empty() &&
      !IsStatementForTable(m_ListSource.m_DBQuery, m_ListSource.m_DBTable)) {
    ForgetCurrentProjectFile();
    return CProjectOutcome::Failure(OdbcStatementRefusal(m_Files.GetProjectPath(), m_ListSource.m_DBTable),
                                    MB_OK | MB_ICONEXCLAMATION);
  }
  CListOpenFailure failure;
  // What the reader tells comes first, as it arose.
  CProjectOutcome outcome;
  const CMessageBoxRoute::CGathering gathering(m_MessageBox, outcome);
  if (!m_pMailingList->Open(ListSourceAt(m_ListSource.m_DBFile), m_MessageBox, failure)) {
    if (failure.m_bForgetProject)
      ForgetCurrentProjectFile();
    // A reader that has told its own reason leaves nothing more to say.
    if (!failure.m_Text.empty())
      outcome.Add(failure.m_Text, MB_OK | MB_ICONEXCLAMATION);
    outcome.Fail();
    return outcome;
  }
  SetFieldNames(m_pMailingList->GetFieldNames());
  // The tables hold no more than this, whatever the list reports; a list of every
  // kind that goes on beyond it is used only up to it, and never without a word.
  m_Records.SetRecordCount(m_pMailingList->GetRecordCount());
  if (m_pMailingList->IsCutAtLimit()) {
    const std::string name = m_ListSource.m_DBFile.empty() || m_ListSource.m_DBFileType == LSK_ODBC
                                 ? GetListSourceName()
                                 : ListFilePath(m_ListSource.m_DBFile);
    outcome.Add("The mailing list " + name + " holds more than " + std::to_string(MAX_RECORDS) +
                    " records; only the first " + std::to_string(MAX_RECORDS) + " are used.",
                MB_OK | MB_ICONEXCLAMATION);
  }
  return outcome;
}

bool CRavenqulDoc::ReadRecord(int record, int& selected, int& result, std::vector<std::string>& values, int& count)
{
  count = 0;
  selected = 0;
  result = 0;
  m_ListReadError.clear();
  bool read = false;
  selected = m_Records.IsSelected(record) ? RS_SELECTED : 0;
  result = m_Records.GetResult(record);
  if (record >= 0 && record < m_Records.GetRecordCount()) {
    read = m_pMailingList->ReadRecord(record, values, count);
    if (!read)
      m_ListReadError = m_pMailingList->GetReadError();
    // Values beyond the field table are not read.
    count = std::clamp(count, 0, MAX_FIELDS);
    if (values.size() > static_cast<std::size_t>(MAX_FIELDS))
      values.resize(MAX_FIELDS);
  }
  if (!read) {
    values.clear();
    count = 0;
  }
  // Fields the record lacks read as empty.
  if (values.size() < static_cast<std::size_t>(m_FieldCount))
    values.resize(static_cast<std::size_t>(m_FieldCount));
  return read;
}

std::string CRavenqulDoc::GetListSourceName() const
{
  if (m_ListSource.m_DBFileType == LSK_OUTLOOK || m_ListSource.m_DBFileType == LSK_ADDRESS_BOOK)
    return m_ListSource.m_DBTable;
  if (m_ListSource.m_DBFileType == LSK_ODBC)
    return OdbcSourceName(m_ListSource.m_DAOConnectString);
  return m_ListSource.m_DBFile;
}

CProjectOutcome CRavenqulDoc::ChangeDBFile(const std::string& path)
{
  const std::string previous = m_ListSource.m_DBFile;
  m_ListSource.m_DBFile = path;
  CProjectOutcome outcome;
  // The pages, which load the sent items again, tell after the list.
  const CMessageBoxRoute::CGathering gathering(m_MessageBox, outcome);
  outcome.Append(LoadList(false));
  if (!outcome) {
    m_ListSource.m_DBFile = previous;
    return outcome;
  }
  LoadViews(true);
  // The new list may hold more or fewer records than the old one.
  UpdateSelectedCount(-1);
  return outcome;
}
