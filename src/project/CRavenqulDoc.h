#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lists/CListSource.h"
#include "lists/ListSourceKind.h"
#include "platform/CKeptFile.h"
#include "platform/IClock.h"
#include "project/CHtmlEditorHandOff.h"
#include "project/CMessageTexts.h"
#include "project/CProjectError.h"
#include "project/CMessageBoxRoute.h"
#include "project/CProjectFiles.h"
#include "project/CProjectOutcome.h"
#include "project/CRecordTable.h"
#include "project/CSentItems.h"
#include "project/ProjectLimits.h"
#include "project/SendResult.h"

class COptionsDlg;
class IDocumentFrame;
class IMailingList;
class IMessageBox;
class IProjectView;

// The project document: the project's files, the mailing list with one status byte
// per record, the message texts and the resume index of a send run. It shows
// nothing itself: it asks through the message box it is given, and tells the
// attached views and the main frame what changed (with none attached it works the
// same and tells nobody).
class CRavenqulDoc
{
public:
  explicit CRavenqulDoc(IMessageBox& messageBox);
  ~CRavenqulDoc();
  CRavenqulDoc(const CRavenqulDoc&) = delete;
  CRavenqulDoc& operator=(const CRavenqulDoc&) = delete;

  // What the document is attached to.
  void AddView(IProjectView& view);
  void RemoveView(IProjectView& view);
  void SetFrame(IDocumentFrame* pFrame);
  // The list is read by the list layer's readers unless a test sets another.
  void SetMailingList(std::unique_ptr<IMailingList> pMailingList);
  // The clock that stamps the sent items: the system's unless another is given.
  void SetClock(IClock& clock) { m_pClock = &clock; }
  IMessageBox& GetMessageBox() const { return m_MessageBox; }

  // The document's life: its contents released, its path, its modified flag.
  void DeleteContents();
  const std::string& GetPathName() const { return m_Files.GetProjectPath(); }
  void SetPathName(const std::string& path) { m_Files.SetProjectPath(path); }
  // The project file, its message file and its status helper file.
  const CProjectFiles& GetFiles() const { return m_Files; }
  CProjectFiles& GetFiles() { return m_Files; }
  // The message options, shared by every project (the options dialog edits them
  // in place and writes them to the profile).
  COptionsDlg& GetOptions() { return *m_pOptions; }
  const COptionsDlg& GetOptions() const { return *m_pOptions; }
  // Stores the message format and writes the options to the profile, which is
  // the error when it cannot be written.
  CProjectError SetMessageFormat(int format);
  void SetModifiedFlag(bool bModified = true) { m_bModified = bModified; }
  bool IsModified() const { return m_bModified; }

  // Saves the project file and its companion files (message, field names, status
  // bytes); a save that fails says why and leaves the project file as it was.
  CProjectOutcome OnSaveDocument(const std::string& projectPath);
  // Opens a project with its companion files and its list. A failed open leaves an
  // untitled, empty document.
  CProjectOutcome OnOpenDocument(const std::string& projectPath);

  // Empties the project: no list, no message file; the views are cleared.
  void ResetProject();
  // What of the previous project must not reach a new one or a later save: its
  // status helper file, its ODBC login (which would be saved with the new project),
  // its resume index (which would skip the new list's first recipients) and its
  // archived count.
  void ForgetProject();
  // The list the project reads: its kind, its file and the database engine's connect
  // string; the table or query of a database list; the file alone.
  void SetListSource(int kind, const std::string& file, const std::string& connect);
  void SetListTable(const std::string& table, const std::string& query);
  void SetListFile(const std::string& file) { m_ListSource.m_DBFile = file; }
  // The whole source at once, its password for this session included.
  void SetListSource(const CListSource& source) { m_ListSource = source; }
  // The source as the project file names it (a relative file as stored).
  const CListSource& GetListSource() const { return m_ListSource; }
  // The data source's name and login of an ODBC list, with its password for this
  // session, as a project file keeps them.
  void SetOdbcLogin(const std::string& dsn, const std::string& login, const std::string& password);
  const std::string& GetOdbcDsn() const { return m_ODBCDSN; }
  const std::string& GetOdbcLogin() const { return m_ODBCLogin; }
  void LoadViews(bool bFull);
  // Has every view copy its message page into the document (and, with bSaveStatus,
  // save its sent items), so that what is on the page is what the document holds.
  void SavePagesInViews(bool bSaveStatus);
  void ShowMailingListInViews();
  // The record at which the next send run starts (0 when the stored one is out of range).
  int GetLastIndexSent() const { return m_Records.GetResumeIndex(); }
  // Writes the resume index into the project file at once, so that a run cut short
  // by a crash resumes; false when the file could not be written.
  [[nodiscard]] bool WriteLastIndexSent() const;
  // The message file a project file names, as stored.
  static std::string StoredMessageFile(const std::string& projectPath);
  // The record the next tick and the next run begin with; kept within the list
  // (an index past its end means the run is over).
  void SetLastIndexSent(int index) { m_Records.SetResumeIndex(index); }
  // The folder of a path (without its last '/'), or "" when it has none.
  static void StripFileName(std::string& path);

  // The message texts (CMessageTexts).
  void SetTo(std::string_view text) { m_Message.SetTo(text); }
  void SetFrom(std::string_view text) { m_Message.SetFrom(text); }
  void SetSubject(std::string_view text) { m_Message.SetSubject(text); }
  void SetAttach(std::string_view text) { m_Message.SetAttach(text); }
  void SetBody(std::string_view text) { m_Message.SetBody(text); }
  const std::string& GetBody() const { return m_Message.GetBody(); }
  const CMessageTexts& GetMessageTexts() const { return m_Message; }
  // The message file's folder with its closing "/", where relative attachment and
  // picture paths start; empty (the current folder) for a project without one.
  std::string GetMessageFolder() const { return m_Files.GetMessageFolder(); }

  // The message file and the field-name file, beside the project file. A message
  // file that cannot be read is said. One whose body had to be cut (at its limit, or
  // at a NUL) is said too, and the body as cut is not written back over that file
  // until it is changed: the write is refused, with the reason in GetLastFileError()
  // (which a save shows).
  [[nodiscard]] bool WriteMessageFile();
  CProjectOutcome ReadMessageFile();
  [[nodiscard]] bool WriteFieldsFile();

  // The body edited in an external HTML editor (CHtmlEditorHandOff): the launch, and
  // the import when the main window hears that the editor has closed.
  bool LaunchHtmlEditor(IHtmlEditorStarter& starter) { return m_HtmlEditor.Launch(*this, starter); }
  void ImportHtmlEditorFile() { m_HtmlEditor.Import(*this); }

  // Record status. An index outside 0 to MAX_RECORDS - 1 changes nothing and reads
  // as not selected and not sent.
  //
  // Records one send result: the record's status byte, its byte in the status helper
  // file and an entry of the project's sent items with a line of their file (none
  // while the project has no file), and then shows it in the views. False when the
  // result could not be written to one of the files, or the index is outside the
  // table; the reason is then in GetLastFileError(). The byte in memory keeps the result all the same,
  // and the next save that can write the helper file writes it.
  bool SetRecordResult(int record, const std::string& address, int code, const std::string& statusText);
  [[nodiscard]] bool SetRecordResult(int record, const std::string& address, const CRecordResult& result)
  {
    return SetRecordResult(record, address, result.m_Code, result.m_StatusText);
  }
  int GetRecordResult(int record) const { return m_Records.GetResult(record); }
  int IsRecordSelected(int record) const { return m_Records.IsSelected(record) ? 1 : 0; }
  // The list's records and the selected count as last shown.
  int GetRecordCount() const { return m_Records.GetRecordCount(); }
  int GetSelectedCount() const { return m_Records.GetSelectedCount(); }
  // The status bytes, the counts and the resume index. The document's own operations
  // tell the views and the frame what changed; changes made here tell nobody.
  CRecordTable& GetRecordTable() { return m_Records; }
  const CRecordTable& GetRecordTable() const { return m_Records; }
  // Stores the selected count (counted again when negative), shows it and marks
  // the document modified.
  void UpdateSelectedCount(int count);
  // Counts the selection again and shows it without marking the document modified:
  // for a list that was loaded or given up rather than edited.
  void RecountSelected();
  // Clears the results of the records from start on; selections stay.
  void ClearStatus(int start);
  void ToggleRecordSelection(int record);
  // Selects or unselects the records first to last and counts the selection once;
  // the caller redraws the rows.
  void SetRecordsSelected(int first, int last, bool bSelect);
  void OnSelectAllRecipients();
  void OnUnselectAllRecipients();
  void OnInvertSelection();
  void OnUnselectSuccessful();
  // The status helper file: written whole, one byte rewritten per result, read at open.
  // A write that fails leaves its reason in GetLastFileError(). A file that is there
  // but cannot be read fails the read, which says why, with the table untouched.
  bool WriteHelperFile();
  [[nodiscard]] bool UpdateHelperByte(int record);
  CProjectOutcome ReadHelperFile();
  // The files a result is written to stay open from one result to the next; the end
  // of a send run lets them go.
  void CloseResultFiles();
  // The project's sent items: every result recorded, and the file that keeps them.
  CSentItems& GetSentItems() { return m_SentItems; }
  // Why the last write of a status file, or of the message file, failed: the file and the reason.
  const std::string& GetLastFileError() const { return m_LastFileError; }
  // Why the last ReadRecord failed, when the list can say (its file has changed since
  // it was loaded); "" otherwise.
  const std::string& GetListReadError() const { return m_ListReadError; }

  // Record filter. A null field value, or a comparison outside FilterComparison,
  // does not match.
  bool MatchRecordValue(const std::string* fieldValue, int comparison, const std::string& value, int record) const;
  void SelectByQuery(int fieldIndex1, int comparison1, const std::string& value1, int join, int fieldIndex2,
                     int comparison2, const std::string& value2, bool unselectFirst);
  void OnSelectFailed();

  // The new-project wizard's field names of a text list. The header readers look at
  // the whole file, so that the names are decoded exactly as the list loaded later
  // decodes them, and show nothing: a file that cannot be read is the error, and
  // the names stay as they were.
  CProjectError ReadDelimitedHeader(char delimiter, const std::string& path);
  CProjectError ReadTabHeader(const std::string& path);
  CProjectError ReadCommaHeader(const std::string& path);
  bool SetEudoraFieldNames(const std::string& path);
  // The list's field names and their count; names beyond MAX_FIELDS are dropped.
  void SetFieldNames(const std::vector<std::string>& names);
  std::span<const std::string> GetFieldNames() const
  {
    return {m_FieldNames.data(), static_cast<std::size_t>(m_FieldCount)};
  }
  int GetFieldCount() const { return m_FieldCount; }

  // Loads the list of the current kind from its file. When it fails the list stays as
  // it was and the outcome says why; a text list that cannot be read, or a database
  // whose table is gone, also has the frame forget the current project. A list cut
  // at the table's limit loads with a notice.
  CProjectOutcome LoadMailingList();
  // The source of the document's list (its kind, table, query and connection) with
  // its file at file: a relative path is in the project file's folder, never in the
  // working directory.
  CListSource ListSourceAt(const std::string& file) const;
  // A list that cannot be loaded: the frame forgets the current project, so that
  // the next start does not open it again.
  void ForgetCurrentProjectFile();
  // Reads one record: its selection (RS_SELECTED or 0), its last result, its values
  // in field order and their number. Afterwards values has at least m_FieldCount
  // entries; those the record lacks are empty. A record that cannot be read gives
  // false and only empty values.
  bool ReadRecord(int record, int& selected, int& result, std::vector<std::string>& values, int& count);
  // The name shown above the mailing list.
  std::string GetListSourceName() const;
  // Points the project at another list file of the same kind; on failure the
  // previous list, its fields, its records and its path stay.
  CProjectOutcome ChangeDBFile(const std::string& path);

private:
  template <typename F>
  void ForEachView(F f) const
  {
    for (IProjectView* pView : m_Views)
      f(*pView);
  }
  // Stores the selected count and has the frame show it.
  void ShowSelectedCount(int count);
  std::string ListFilePath(const std::string& file) const;
  // Loads the list; only while a project is opened is a list that is not at its
  // path looked for beside the project.
  CProjectOutcome LoadList(bool bOpening);
  // Opens the project at path, adding what it has to say to outcome; false when it failed.
  bool OpenProject(const std::string& path, CProjectOutcome& outcome);
  void OpenFailed(CProjectOutcome& outcome);
  CProjectOutcome ReadHelperFileFrom(const std::string& path);
  // Writes the message options to the profile.
  CProjectError SaveOptions() const;

  // Showing a box changes nothing of the document, which even a const one may do.
  mutable CMessageBoxRoute m_MessageBox;
  std::unique_ptr<COptionsDlg> m_pOptions;
  CProjectFiles m_Files;
  CRecordTable m_Records;
  CListSource m_ListSource;
  std::string m_ODBCDSN;
  std::string m_ODBCLogin;
  // The list source's password was read from the project file, where it stays until
  // a keyring takes it: in the ODBCPassword key, or in the connect string as stored
  // (kept here whole when the password came from there).
  bool m_bODBCPasswordInFile = false;
  std::string m_StoredConnectString;
  int m_FieldCount = 0;
  std::array<std::string, MAX_FIELDS> m_FieldNames;
  IDocumentFrame* m_pFrame = nullptr;
  std::vector<IProjectView*> m_Views;
  std::unique_ptr<IMailingList> m_pMailingList;
  CSentItems m_SentItems;
  // The status helper file, held open while a run writes its results.
  CKeptFile m_HelperFileKept;
  CSystemClock m_SystemClock;
  IClock* m_pClock = &m_SystemClock;
  std::string m_LastFileError;
  std::string m_ListReadError;
  bool m_bModified = false;
  CMessageTexts m_Message;
  // The message file whose body ReadMessageFile had to cut, why, and the body it
  // kept; empty when the body was read whole.
  std::string m_CutMessageFile;
  std::string m_CutMessageReason;
  std::string m_CutMessageBody;
  CHtmlEditorHandOff m_HtmlEditor;
};
