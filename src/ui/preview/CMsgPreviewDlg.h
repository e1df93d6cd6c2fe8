#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <string>

class CPreviewMerge;
class CRavenqulDoc;
class IMessageBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The message as one recipient will get it: the merged To, From and Subject lines
// and body of a selected record of the mailing list. First Record, Previous, Next
// and Last Record step through the selected records only. For an HTML message the
// merged body can be opened in the desktop's web browser (HTML Preview) or shown as
// its readable text (Text Preview).
class CMsgPreviewDlg : public QDialog
{
  Q_OBJECT

public:
  // Opens the file at path with the desktop's web browser; false when that failed.
  using BrowserOpener = std::function<bool(const std::string& path)>;

  static constexpr const char* MSG_NO_DOCUMENT = "Preview not available. Please open or create a new mailing project.";

  // programDir is the per-user program folder (the application's m_ProgramDir), where
  // the HTML preview file goes. The dialog opens on the first selected record.
  CMsgPreviewDlg(CRavenqulDoc& doc, std::string programDir, IMessageBox& messageBox, BrowserOpener openInBrowser,
                 QWidget* parent = nullptr);
  ~CMsgPreviewDlg() override;

  // For the Preview Message command: false, after saying so, when there is no
  // project to preview.
  static bool IsAvailable(const CRavenqulDoc* pDoc, IMessageBox& messageBox);

  void OnFirstRecord();
  void OnPreviousRecord();
  void OnNextRecord();
  void OnLastRecord();
  void OnHtmlPreview();
  void OnTextPreview();
  // Merges and shows the record m_CurrentRecord.
  void ShowCurrentRecord();

  // The record on show (or where the last search stopped), and the merged texts.
  int CurrentRecord() const { return m_CurrentRecord; }
  const std::string& ToText() const { return m_ToText; }
  const std::string& FromText() const { return m_FromText; }
  const std::string& SubjectText() const { return m_SubjectText; }
  const std::string& Body() const { return m_Body; }

protected:
  void keyPressEvent(QKeyEvent* event) override;

private:
  void ShowBody();

  QPushButton* m_wndHtmlPreview = nullptr;
  QPushButton* m_wndTextPreview = nullptr;
  QLineEdit* m_wndTo = nullptr;
  QLineEdit* m_wndFrom = nullptr;
  QLineEdit* m_wndSubject = nullptr;
  QPlainTextEdit* m_wndBody = nullptr;
  std::string m_FromText;
  std::string m_SubjectText;
  std::string m_ToText;
  CRavenqulDoc* m_pDoc;
  int m_CurrentRecord = 0;
  int m_LastRecord = -1;
  std::string m_Body;
  std::string m_ProgramDir;
  IMessageBox& m_MessageBox;
  BrowserOpener m_OpenInBrowser;
  std::unique_ptr<CPreviewMerge> m_pMerge;
};
