#include "ui/htmleditor/CHtmlEditorLauncher.h"

#include <QProcess>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <csignal>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/XdgPaths.h"

namespace {

bool IsExecutableFile(const std::string& path)
{
  struct stat info = {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

}  // namespace

CHtmlEditorLauncher::CHtmlEditorLauncher(std::string programDir, OpenWithDesktop openWithDesktop, QObject* parent)
    : QObject(parent), m_ProgramDir(std::move(programDir)), m_OpenWithDesktop(std::move(openWithDesktop))
{
}

CHtmlEditorLauncher::~CHtmlEditorLauncher() { StopWatching(); }

std::string CHtmlEditorLauncher::GetHtmlEditorPath(const std::string& programDir) { return programDir + "/HtmlEdit"; }

bool CHtmlEditorLauncher::StartHtmlEditor(const std::string& path, std::string& errorText)
{
  // Only the last editor started announces its end: an older one may close while
  // the newer one still has the file open.
  StopWatching();
  const std::string editor = GetHtmlEditorPath(m_ProgramDir);
  if (!IsExecutableFile(editor)) {
    if (m_OpenWithDesktop(path))
      return true;
    errorText = "no application could be started to open " + path;
    return false;
  }
  // The file is one argument of its own: no shell sees it.
  QProcess process;
  process.setProgram(QString::fromStdString(editor));
  process.setArguments({QString::fromStdString(path)});
  process.setWorkingDirectory(QString::fromStdString(DirectoryOf(path)));
  process.setStandardInputFile(QProcess::nullDevice());
  qint64 pid = 0;
  if (!process.startDetached(&pid)) {
    errorText = editor + ": " + process.errorString().toStdString();
    return false;
  }
  Watch(pid);
  return true;
}

void CHtmlEditorLauncher::Watch(qint64 pid)
{
  // The C library's declaration of pidfd_open is not usable from C++ here.
  m_ProcessFd = static_cast<int>(syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0));
  if (m_ProcessFd >= 0) {
    m_pNotifier = new QSocketNotifier(m_ProcessFd, QSocketNotifier::Read, this);
    connect(m_pNotifier, &QSocketNotifier::activated, this, [this] {
      StopWatching();
      emit EditorClosed();
    });
    return;
  }
  if (errno == ESRCH) {
    // Gone already.
    QMetaObject::invokeMethod(this, &CHtmlEditorLauncher::EditorClosed, Qt::QueuedConnection);
    return;
  }
  // A system without process descriptors. The detached editor is not this program's
  // child: once it ends it is gone, not left waiting to be reaped.
  m_pPoll = new QTimer(this);
  connect(m_pPoll, &QTimer::timeout, this, [this, pid] {
    if (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
      StopWatching();
      emit EditorClosed();
    }
  });
  m_pPoll->start(500);
}

void CHtmlEditorLauncher::StopWatching()
{
  delete m_pNotifier;
  m_pNotifier = nullptr;
  delete m_pPoll;
  m_pPoll = nullptr;
  if (m_ProcessFd >= 0) {
    close(m_ProcessFd);
    m_ProcessFd = -1;
  }
}
