#include "ui/CMainFrame.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QStatusBar>
#include <QStatusTipEvent>

#include <functional>

#include "delivery/CDeliveryThread.h"
#include "delivery/CSendController.h"
#include "platform/IMessageBox.h"
#include "project/CRavenqulDoc.h"
#include "settings/CProgramValues.h"
#include "settings/ProfileStore.h"
#include "settings/SettingsFieldIo.h"
#include "ui/CPageHost.h"
#include "ui/CProjectView.h"
#include "ui/DialogParent.h"
#include "ui/settings/CIdentificationSettingsDlg.h"
#include "ui/CommandIds.h"
#include "ui/IDesktopServices.h"
#include "ui/NormalFont.h"
#include "ui/bridges/CQtMessageBox.h"
#include "ui/bridges/CQtStatusLine.h"
#include "ui/bridges/CQtTimerHost.h"
#include "ui/htmleditor/CHtmlEditorClosingListener.h"
#include "ui/htmleditor/CHtmlEditorLauncher.h"

CMainFrame::CMainFrame(const CProgramValues& program, IDesktopServices& desktop, IMessageBox* pMessageBox)
    : m_Program(program),
      m_Desktop(desktop),
      m_pOwnMessageBox(pMessageBox == nullptr ? std::make_unique<CQtMessageBox>() : nullptr),
      m_MessageBox(pMessageBox != nullptr ? *pMessageBox : *m_pOwnMessageBox),
      m_pTimers(std::make_unique<CQtTimerHost>(*this)),
      m_pDeliveries(std::make_unique<CDeliveryThread>([this](std::function<void()> done) {
        QMetaObject::invokeMethod(
            this,
            [this, done = std::move(done)] {
              done();
              UpdateCommandStates();
            },
            Qt::QueuedConnection);
      })),
      m_pDocument(std::make_unique<CRavenqulDoc>(m_MessageBox)),
      m_RecentFiles(RECENT_FILE_COUNT)
{
  // The profile values are in place before anything else is made.
  LoadSettings();
  m_RecentFiles.ReadList();

  const QFont normalFont = ToQFont(m_Program.m_NormalFont);
  m_pPageHost = std::make_unique<CPageHost>(m_Desktop, m_pCurrentDocument, m_MergeFieldText,
                                            [this] { return MayRunCommand(); }, [this] { return MayChangeList(); });
  m_pView = new CProjectView(this, normalFont, *m_pPageHost, m_MessageBox);
  setCentralWidget(m_pView);
  m_pStatusLine = std::make_unique<CQtStatusLine>(*statusBar(), normalFont);
  m_pSendController = std::make_unique<CSendController>(*this, m_MessageBox, *m_pStatusLine, *m_pTimers,
                                                        *m_pDeliveries, m_Clock, m_MailSenders);
  CreateActions();
  CreateMenus();
  CreateToolBar();
  // The tool bar stays where it is: no menu to hide it.
  setContextMenuPolicy(Qt::PreventContextMenu);

  m_pView->SetDocument(m_pDocument.get(), m_Program.m_ArchiveThreshold);
  m_pDocument->AddView(*m_pView);
  m_pDocument->SetFrame(this);

  // The editor announces its close by its end, or on the session bus.
  m_pHtmlEditorLauncher = new CHtmlEditorLauncher(
      m_Program.m_ProgramDir, [this](const std::string& path) { return m_Desktop.OpenFile(path); }, this);
  m_pHtmlEditorListener = new CHtmlEditorClosingListener(this);
  connect(m_pHtmlEditorLauncher, &CHtmlEditorLauncher::EditorClosed, this, [this] { OnHtmlEditorClosing(); });
  connect(m_pHtmlEditorListener, &CHtmlEditorClosingListener::EditorClosing, this, [this] { OnHtmlEditorClosing(); });

  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (m_pView->FollowFocus(now))
      ConnectFocusedField(now);
  });
  connect(m_pView, &QTabWidget::currentChanged, this, [this] { UpdateCommandStates(); });
  // Paste follows the clipboard, which other programs and Ctrl+C in a field change
  // without a word to the field.
  connect(QApplication::clipboard(), &QClipboard::dataChanged, this, [this] { UpdateCommandStates(); });
  UpdateRecentFileMenu();
  UpdateTitle();
  UpdateCommandStates();
}

CMainFrame::~CMainFrame()
{
  SaveSettings();
  // The window's teardown moves the focus and empties the tabs: nothing of this
  // frame may answer that any more.
  disconnect(qApp, nullptr, this, nullptr);
  disconnect(QApplication::clipboard(), nullptr, this, nullptr);
  m_pView->disconnect(this);
  for (const auto& connection : m_FieldConnections)
    disconnect(connection);
  m_pDocument->SetFrame(nullptr);
  m_pDocument->RemoveView(*m_pView);
}

void CMainFrame::LoadSettings() { m_Settings.LoadSettings(); }

void CMainFrame::SaveSettings()
{
  // The window is going away: there is nobody left to tell.
  if (!m_Settings.SaveSettings())
    std::fprintf(stderr, "ravenquill: the window's settings could not be saved in %s\n",
                 GetRegistryProfilePath().c_str());
}

QString CMainFrame::PaneText(int pane) const { return m_pStatusLine->PaneText(pane); }

void CMainFrame::ShowSelectedCount(long count, int) { m_pSendController->ShowSelectedCount(count); }

void CMainFrame::SetCurrentDocument(CRavenqulDoc* pDocument) { m_pCurrentDocument = pDocument; }

void CMainFrame::SetCurrentProjectFile(const std::string& path)
{
  // A project the document had to give up is forgotten at once, so that a start
  // after a crash does not try it again.
  if (path.empty())
    ForgetCurrentProjectFile();
  else
    m_Settings.m_CurrentProjectFile = path;
}

void CMainFrame::SetLastProjectDir(const std::string& folder) { m_Settings.m_LastProjectDir = folder; }

void CMainFrame::ForgetCurrentProjectFile()
{
  m_Settings.m_CurrentProjectFile.clear();
  SaveSettingsField(&CFrameSettings::m_CurrentProjectFile, "");
}

bool CMainFrame::IsAutoSend() { return m_Program.m_bAutoSend; }

bool CMainFrame::IsExitAfterSend() { return m_Program.m_bExitAfterSend; }

std::string CMainFrame::GetProgramDir() { return m_Program.m_ProgramDir; }

int CMainFrame::ShowIdentificationDialog(CIdentificationSettings& settings)
{
  return ::ShowIdentificationDialog(settings, m_MessageBox, DialogParent());
}

void CMainFrame::SaveProjectAndClose()
{
  if (!OnFileSave())
    m_bSaveAtExitFailed = true;
  close();
}

void CMainFrame::PostSendMessage()
{
  // As a posted command: the send starts once the event loop runs.
  QMetaObject::invokeMethod(this, [this] { OnCommand(ID_SEND_MESSAGE); }, Qt::QueuedConnection);
}

void CMainFrame::OnTimer(int timerId)
{
  m_pSendController->OnTimer(timerId);
  UpdateCommandStates();
}

void CMainFrame::OnHtmlEditorClosing()
{
  if (m_pCurrentDocument != nullptr)
    m_pCurrentDocument->ImportHtmlEditorFile();
}

bool CMainFrame::IsSending() const
{
  return m_pSendController->m_SendState == SS_SENDING || m_pSendController->IsDeliveryInFlight();
}

bool CMainFrame::event(QEvent* event)
{
  // Prompts go to pane 0 only; the bar's own message line would cover both panes.
  if (event->type() == QEvent::StatusTip) {
    m_pStatusLine->ShowPrompt(static_cast<QStatusTipEvent*>(event)->tip());
    return true;
  }
  return QMainWindow::event(event);
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
  if (IsSending()) {
    QApplication::beep();
    event->ignore();
    return;
  }
  if (!SaveModified()) {
    event->ignore();
    return;
  }
  event->accept();
}
