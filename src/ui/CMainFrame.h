#pragma once

#include <QMainWindow>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/IStartupHost.h"
#include "delivery/CMailSenderFactory.h"
#include "delivery/ISendHost.h"
#include "delivery/ITimerHost.h"
#include "platform/IClock.h"
#include "project/IDocumentFrame.h"
#include "project/newproject/INewProjectHost.h"
#include "settings/CFrameSettings.h"
#include "ui/CRecentFileList.h"
#include "ui/CommandIds.h"

class CHtmlEditorClosingListener;
class CHtmlEditorLauncher;
class CPageHost;
class CProjectView;
class CDeliveryThread;
class CQtMessageBox;
class CQtStatusLine;
class CQtTimerHost;
struct CProgramValues;
class CRavenqulDoc;
class CSendController;
class IDesktopServices;
class IMessageBox;
class QAction;
class QMenu;

// The program's one main window: menus, tool bar, status bar and the project view.
// It owns the project document and the send controller, carries out the commands,
// and is what the document, the send run and start-up talk to.
class CMainFrame : public QMainWindow,
                   public IDocumentFrame,
                   public ISendHost,
                   public IStartupHost,
                   public INewProjectHost,
                   public ITimerTarget
{
public:
  // Message boxes go through pMessageBox, or through the Qt boxes when it is null.
  CMainFrame(const CProgramValues& program, IDesktopServices& desktop, IMessageBox* pMessageBox = nullptr);
  ~CMainFrame() override;

  // The profile values the window keeps ("Settings" section).
  void LoadSettings();
  void SaveSettings();

  // Carries out a command as its menu item, button or key does. While a message is
  // on its way only Halt Send (as a halt request) and the Window commands get through.
  void OnCommand(int commandId);
  // The command gate of the window and its pages: false while a message is on its
  // way, with a beep and the reason in the status bar.
  bool MayRunCommand();
  // The gate of the Mailing List page's changes to the list (Clear Status, Change
  // DB): refused, with a word, while a send run is under way at all.
  bool MayChangeList();
  // Brings every command's enabled state up to date.
  void UpdateCommandStates();

  // IDocumentFrame
  void ShowSelectedCount(long count, int recordCount) override;
  void SetCurrentDocument(CRavenqulDoc* pDocument) override;
  void SetCurrentProjectFile(const std::string& path) override;
  void SetLastProjectDir(const std::string& folder) override;
  void AddToRecentFileList(const std::string& path) override;

  // ISendHost
  CRavenqulDoc* GetCurrentDocument() override { return m_pCurrentDocument; }
  bool IsAutoSend() override;
  bool IsExitAfterSend() override;
  std::string GetProgramDir() override;
  int ShowIdentificationDialog(CIdentificationSettings& settings) override;
  void SaveProjectAndClose() override;
  // The save at the end of a send run with -exit failed.
  bool SaveAtExitFailed() const { return m_bSaveAtExitFailed; }

  // IStartupHost
  bool OpenDocumentFile(const std::string& path, bool addToRecent) override;
  void PostSendMessage() override;
  void ForgetCurrentProjectFile() override;

  // INewProjectHost (the rest is above)
  void ShowEmptiedProject() override { UpdateTitle(); }

  // ITimerTarget: the send and schedule timers.
  void OnTimer(int timerId) override;

  // The HTML editor says it has closed: its file is read back into the project.
  void OnHtmlEditorClosing();

  CRavenqulDoc& Document() { return *m_pDocument; }
  CProjectView& View() { return *m_pView; }
  CSendController& SendController() { return *m_pSendController; }
  QAction* Action(int commandId) const;
  QMenu* SelectionMenu() const { return m_pSelectionMenu; }
  QString PaneText(int pane) const;
  const std::string& CurrentProjectFile() const { return m_Settings.m_CurrentProjectFile; }
  const std::string& LastProjectDir() const { return m_Settings.m_LastProjectDir; }
  // The document's name in the title bar and in the save question.
  std::string DocumentTitle() const;

  CFrameSettings m_Settings;
  std::string m_MergeFieldText;

protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  void CreateActions();
  void CreateMenus();
  void CreateToolBar();
  void UpdateRecentFileMenu();
  // Stores the list in the profile, telling the user when it cannot, and shows it.
  void WriteRecentFileList();
  void UpdateTitle();
  bool IsSending() const;
  void ConnectFocusedField(QWidget* field);

  // File commands.
  void OnFileOpen();
  void OnFileNew();
  bool OnFileSave() override;
  bool OnFileSaveAs();
  void OnOpenRecentFile(int index);
  void OnExclusionList();
  void OnHelpManual();
  void OnTechnicalSupport();
  void OnPreviewMessage();
  void OnScheduleSend();
  void OnMessageOptions();
  // The three settings dialogs edit a record of the profile; OK saves it.
  void OnSettingsCommand(int commandId);
  // The spell check, its options, and the body handed to the HTML editor.
  void OnSpellingCommand(int commandId);
  // Asks whether to save a modified project; false when the user cancelled or the
  // save failed.
  bool SaveModified();
  // Before another project takes the open one's place: a send run is halted and a
  // modified project offered for saving. False when the project must stay.
  bool MayReplaceProject();
  bool IsUntitled() const;
  void ReportOpenFailure(const std::string& what);

  const CProgramValues& m_Program;
  IDesktopServices& m_Desktop;
  std::unique_ptr<CQtMessageBox> m_pOwnMessageBox;
  IMessageBox& m_MessageBox;
  std::unique_ptr<CQtTimerHost> m_pTimers;
  // Its completions come back as queued calls to this window.
  std::unique_ptr<CDeliveryThread> m_pDeliveries;
  std::unique_ptr<CQtStatusLine> m_pStatusLine;
  CSystemClock m_Clock;
  CMailSenderFactory m_MailSenders;
  std::unique_ptr<CSendController> m_pSendController;
  std::unique_ptr<CRavenqulDoc> m_pDocument;
  std::unique_ptr<CPageHost> m_pPageHost;
  CProjectView* m_pView = nullptr;
  // Start the HTML editor and hear it close; children of the window.
  CHtmlEditorLauncher* m_pHtmlEditorLauncher = nullptr;
  CHtmlEditorClosingListener* m_pHtmlEditorListener = nullptr;

  CRavenqulDoc* m_pCurrentDocument = nullptr;
  bool m_bSaveAtExitFailed = false;
  CRecentFileList m_RecentFiles;

  std::map<int, QAction*> m_Actions;
  QMenu* m_pFileMenu = nullptr;
  QAction* m_pRecentFilePlaceholder = nullptr;
  QAction* m_pRecentFileActions[RECENT_FILE_COUNT] = {};
  QMenu* m_pSelectionMenu = nullptr;
  // Esc asks to halt while a message is on its way; disabled otherwise, so that
  // the key keeps its usual meaning.
  QAction* m_pEscapeAction = nullptr;
  std::vector<QMetaObject::Connection> m_FieldConnections;
};
