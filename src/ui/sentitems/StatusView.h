#pragma once

#include <QWidget>
#include <functional>
#include <string>

class CRavenqulDoc;
class CSentItemsModel;
class ICommandGate;
class IMessageBox;
class QTableView;

// The Sent Items page of the project view: one row per entry of the project's sent
// items, which the document records with each send result. The page shows them,
// lets the user delete them or save them to a report, and passes on the project's
// save and load of their status file.
class StatusView : public QWidget
{
  Q_OBJECT

public:
  // Asks for the file a report goes to with a save dialog of this title and Qt file
  // filter, which asks before replacing an existing file; "" when the user cancels.
  using ReportFileChooser = std::function<std::string(const std::string& title, const std::string& filter)>;

  // While the page is hidden, new results become rows in steps of this many.
  static constexpr int PENDING_CAPACITY = 5000;
  static constexpr int DEFAULT_ARCHIVE_THRESHOLD = 20000;

  static constexpr const char* REPORT_TITLE = "Report File";
  static constexpr const char* REPORT_FILTER = "Text files (*.txt);;All Files (*)";
  static constexpr const char* MSG_DELETE_ALL =
      "Are you sure you want to delete all sent items?  This action cannot be undone.";

  StatusView(IMessageBox& messageBox, ReportFileChooser chooseReportFile, QWidget* parent = nullptr);
  ~StatusView() override;

  // The project document, set by the project view right after the page is made; the
  // page shows no rows and does nothing with the files while it has none.
  void SetDocument(CRavenqulDoc* pDoc);
  // The window's command gate, which the buttons ask first; none for a page alone.
  void SetCommandGate(ICommandGate* pGate) { m_pGate = pGate; }
  // Above this many entries, saving the project offers to archive them (the
  // application's m_ArchiveThreshold).
  void SetArchiveThreshold(int threshold) { m_ArchiveThreshold = threshold; }

  // The document has added one send result to the project's sent items: a row at
  // once while the page is visible, else when it is next shown.
  void OnEntryAdded();
  // With bSaving (the project is being saved): the project's sent items are saved to
  // their status file, after the archive question when they are more than the
  // threshold.
  void SaveStatusList(bool bSaving);
  // With bLoad the project's sent items are read again from the status file; else
  // the page is only repainted.
  void LoadStatusList(bool bLoad);
  // Removes every entry, without a question.
  void ClearStatusList();
  // Makes rows of the entries added while the page was hidden.
  void FlushPendingEntries();
  // Writes the entries in the status file's line format; a failure is reported.
  bool WriteStatusReport(const std::string& path);

  // The entries that are no rows yet.
  int PendingCount() const;
  QTableView* List() const { return m_wndList; }

  // The buttons.
  void OnDelete();
  void OnDeleteAll();
  void OnSave();

protected:
  void showEvent(QShowEvent* event) override;

private:
  bool MayRunCommand() const;
  // The Delete All question, asked only while the command gate lets it through and
  // true only when the gate still does after a Yes.
  bool ConfirmDeleteAll();

  IMessageBox& m_MessageBox;
  ReportFileChooser m_ChooseReportFile;
  CRavenqulDoc* m_pDoc = nullptr;
  ICommandGate* m_pGate = nullptr;
  int m_ArchiveThreshold = DEFAULT_ARCHIVE_THRESHOLD;
  CSentItemsModel* m_pModel = nullptr;
  QTableView* m_wndList = nullptr;
};
