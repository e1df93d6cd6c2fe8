#pragma once

#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "project/CSentItemsFile.h"

class CRavenqulDoc;
class CSentItemsModel;
class ICommandGate;
class IClock;
class IMessageBox;
class QTableView;

// The Sent Items page of the project view: one row per send result, and the
// project's sent-items status file beside the project. The document appends each
// result to the file as it is stored; the page shows it, rewrites the file from its
// rows when the project is saved (offering to archive them when they grow too
// many), and reads it back when the project is opened.
class StatusView : public QWidget
{
  Q_OBJECT

public:
  // Asks for the file a report goes to with a save dialog of this title and Qt file
  // filter, which asks before replacing an existing file; "" when the user cancels.
  using ReportFileChooser = std::function<std::string(const std::string& title, const std::string& filter)>;

  // Results gather while the page is hidden and reach the list in one step.
  static constexpr int PENDING_CAPACITY = 5000;
  static constexpr int DEFAULT_ARCHIVE_THRESHOLD = 20000;

  static constexpr const char* REPORT_TITLE = "Report File";
  static constexpr const char* REPORT_FILTER = "Text files (*.txt);;All Files (*)";
  static constexpr const char* MSG_ARCHIVE_NOW =
      "It is strongly recommended that you archive your status entries now to avoid application performance "
      "problems.  Do you want to archive now?";
  // Followed by the archive's path.
  static constexpr const char* MSG_ARCHIVED = "Status entries successfully archived to file ";
  static constexpr const char* MSG_DELETE_ALL =
      "Are you sure you want to delete all sent items?  This action cannot be undone.";

  StatusView(IMessageBox& messageBox, IClock& clock, ReportFileChooser chooseReportFile, QWidget* parent = nullptr);
  ~StatusView() override;

  // The project document, set by the project view right after the page is made; the
  // page does nothing with the files while it has none.
  void SetDocument(CRavenqulDoc* pDoc) { m_pDoc = pDoc; }
  // The window's command gate, which the buttons ask first; none for a page alone.
  void SetCommandGate(ICommandGate* pGate) { m_pGate = pGate; }
  // Above this many rows, saving the project offers to archive them (the
  // application's m_ArchiveThreshold).
  void SetArchiveThreshold(int threshold) { m_ArchiveThreshold = threshold; }

  // One send result: shown at once while the page is visible, else when it is next
  // shown. The record number is not used.
  void AddStatusEntry(int record, const std::string& address, int code, const std::string& statusText);
  // With bSaving (the project is being saved): the status file is rewritten from the
  // rows, after the archive question when there are more than the threshold.
  void SaveStatusList(bool bSaving);
  // With bLoad the rows are read again from the status file; else only repainted.
  void LoadStatusList(bool bLoad);
  // Removes every row and every waiting result, without a question.
  void ClearStatusList();
  void FlushPendingEntries();
  // Writes the rows in the status file's line format; a failure is reported.
  bool WriteStatusReport(const std::string& path);
  // The two files beside the project, from the document's current path.
  std::string GetStatusFilePath() const;
  std::string GetArchiveFilePath() const;

  // The rows as shown, and the results still waiting for the list.
  const std::vector<CSentItem>& Rows() const;
  int PendingCount() const { return static_cast<int>(m_Pending.size()); }
  QTableView* List() const { return m_wndList; }

  // The buttons.
  void OnDelete();
  void OnDeleteAll();
  void OnSave();

protected:
  void showEvent(QShowEvent* event) override;

private:
  bool MayRunCommand() const;
  void Archive(const std::string& statusPath);

  IMessageBox& m_MessageBox;
  IClock& m_Clock;
  ReportFileChooser m_ChooseReportFile;
  CRavenqulDoc* m_pDoc = nullptr;
  ICommandGate* m_pGate = nullptr;
  int m_ArchiveThreshold = DEFAULT_ARCHIVE_THRESHOLD;
  std::vector<CSentItem> m_Pending;
  // The first rows, as many as this, are in the archive m_ArchivedTo already: rows
  // only ever join at the end, and deleting keeps the order.
  std::size_t m_ArchivedRows = 0;
  std::string m_ArchivedTo;
  CSentItemsModel* m_pModel = nullptr;
  QTableView* m_wndList = nullptr;
};
