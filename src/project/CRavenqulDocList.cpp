// The mailing list of the project document: loading it and reading its records.
#include <algorithm>
#include <strings.h>

#include "lists/ListSplitters.h"
#include "lists/database/OdbcConnectString.h"
#include "platform/FileIo.h"
#include "platform/IMessageBox.h"
#include "platform/XdgPaths.h"
#include "project/CRavenqulDoc.h"
#include "project/IDatabaseList.h"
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

bool CRavenqulDoc::ListLoadFailed(const std::string& errorText)
{
  ForgetCurrentProjectFile();
  m_MessageBox.Show(errorText, MB_OK | MB_ICONEXCLAMATION);
  return false;
}

bool CRavenqulDoc::IndexDelimitedInto(CTextList& list, char delimiter, const std::string& path,
                                      std::string& errorText)
{
  std::vector<std::string> names;
  if (!list.IndexDelimited(path, delimiter, names, errorText))
    return false;
  SetFieldNames(names);
  return true;
}

bool CRavenqulDoc::IndexDelimitedFile(char delimiter, const std::string& path)
{
  CTextList list;
  std::string errorText;
  if (!IndexDelimitedInto(list, delimiter, path, errorText))
    return ListLoadFailed(errorText);
  m_ListFile = std::move(list);
  m_RecordCount = m_ListFile.GetRecordCount();
  return true;
}

bool CRavenqulDoc::IndexTabFile(const std::string& path) { return IndexDelimitedFile('\t', path); }

bool CRavenqulDoc::IndexCommaFile(const std::string& path) { return IndexDelimitedFile(',', path); }

bool CRavenqulDoc::IndexOutlookExport(const std::string& path) { return IndexTabFile(path); }

bool CRavenqulDoc::IndexEudoraFile(const std::string& path)
{
  CTextList list;
  std::string errorText;
  if (!list.IndexEudora(path, errorText))
    return ListLoadFailed(errorText);
  m_ListFile = std::move(list);
  SetEudoraFieldNames(path);
  m_RecordCount = m_ListFile.GetRecordCount();
  return true;
}

bool CRavenqulDoc::ReadDelimitedHeader(char delimiter, const std::string& path)
{
  // The whole file is looked at, so that the names are decoded exactly as the
  // list loaded later decodes them; the list is closed again.
  CTextList list;
  std::string errorText;
  return IndexDelimitedInto(list, delimiter, path, errorText);
}

bool CRavenqulDoc::ReadTabHeader(const std::string& path) { return ReadDelimitedHeader('\t', path); }

bool CRavenqulDoc::ReadCommaHeader(const std::string& path) { return ReadDelimitedHeader(',', path); }

bool CRavenqulDoc::SetEudoraFieldNames(const std::string&)
{
  SetFieldNames({"Alias", "EMAIL"});
  return true;
}

std::string CRavenqulDoc::ListFilePath() const
{
  if (m_DBFile.empty() || m_DBFile.front() == '/' || m_PathName.empty())
    return m_DBFile;
  const std::string folder = DirectoryOf(m_PathName);
  return (folder == "/" ? "" : folder) + "/" + m_DBFile;
}

bool CRavenqulDoc::LoadMailingList() { return LoadList(true); }

bool CRavenqulDoc::LoadList(bool bOpening)
{
  const std::string path = ListFilePath();
  if (IsTextListKind(m_DBFileType)) {
    // A project made on Windows or on another machine names its list by a path
    // that is not here; a list copied beside the project is found there. Only
    // when the project is opened: a file the user picks is that file or none.
    if (bOpening && !IsReadableFile(path) && !m_PathName.empty()) {
      const std::string beside = BesideProject(m_PathName, m_DBFile);
      if (!beside.empty() && IsReadableFile(beside))
        m_DBFile = beside;
    }
    switch (m_DBFileType) {
    case LSK_COMMA_TEXT:
      return IndexCommaFile(ListFilePath());
    case LSK_EUDORA:
      return IndexEudoraFile(ListFilePath());
    case LSK_OUTLOOK:
    case LSK_ADDRESS_BOOK:
      return IndexOutlookExport(ListFilePath());
    default:
      return IndexTabFile(ListFilePath());
    }
  }
  if (IsDatabaseListKind(m_DBFileType)) {
    const bool loaded = m_pDatabaseList->Load(*this, m_DBFileType == LSK_ODBC ? std::string() : path);
    // The tables hold no more than this, whatever the database reports.
    m_FieldCount = std::clamp(m_FieldCount, 0, MAX_FIELDS);
    m_RecordCount = std::clamp(m_RecordCount, 0, MAX_RECORDS);
    return loaded;
  }
  return true;
}

bool CRavenqulDoc::ReadRecord(int record, int& selected, int& result, std::vector<std::string>& values, int& count)
{
  count = 0;
  selected = 0;
  result = 0;
  m_ListReadError.clear();
  bool read = false;
  if (IsRecordIndex(record)) {
    const std::uint8_t status = m_StatusBytes[static_cast<std::size_t>(record)];
    selected = status & RS_SELECTED;
    result = status & RS_RESULT_MASK;
  }
  if (record >= 0 && record < m_RecordCount) {
    if (IsTextListKind(m_DBFileType)) {
      read = m_ListFile.ReadLine(record, m_LineBuffer);
      if (!read)
        m_ListReadError = m_ListFile.GetReadError();
      if (read) {
        std::size_t found = 0;
        if (m_DBFileType == LSK_COMMA_TEXT)
          found = SplitQuoted(m_LineBuffer, ',', values, MAX_FIELDS);
        else if (m_DBFileType == LSK_EUDORA)
          found = SplitEudora(m_LineBuffer, values, MAX_FIELDS);
        else
          found = SplitTab(m_LineBuffer, values, MAX_FIELDS);
        // Values beyond the field table are not read.
        count = static_cast<int>(std::min(found, static_cast<std::size_t>(MAX_FIELDS)));
      }
    } else if (IsDatabaseListKind(m_DBFileType)) {
      // A field the database cannot give stays empty, never another record's value.
      values.assign(static_cast<std::size_t>(m_FieldCount), std::string());
      read = m_pDatabaseList->ReadRecord(record, values, count);
      if (!read)
        m_ListReadError = m_pDatabaseList->GetReadError();
      count = std::clamp(count, 0, MAX_FIELDS);
      if (values.size() > static_cast<std::size_t>(MAX_FIELDS))
        values.resize(MAX_FIELDS);
    }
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

const std::string& CRavenqulDoc::GetListSourceName()
{
  if (m_DBFileType == LSK_OUTLOOK || m_DBFileType == LSK_ADDRESS_BOOK)
    m_ListSourceName = m_DBTable;
  else if (m_DBFileType == LSK_ODBC)
    m_ListSourceName = OdbcSourceName(m_DAOConnectString);
  else
    m_ListSourceName = m_DBFile;
  return m_ListSourceName;
}

bool CRavenqulDoc::ChangeDBFile(const std::string& path)
{
  const std::string previous = m_DBFile;
  m_DBFile = path;
  if (!LoadList(false)) {
    m_DBFile = previous;
    return false;
  }
  LoadViews(true);
  // The new list may hold more or fewer records than the old one.
  UpdateSelectedCount(-1);
  return true;
}
