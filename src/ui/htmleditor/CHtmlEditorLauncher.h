#pragma once

#include <QObject>
#include <functional>
#include <string>

#include "project/IHtmlEditorStarter.h"

class QSocketNotifier;
class QTimer;

// Starts the external HTML editor on the hand-off file: the program "HtmlEdit" in
// the program folder when one is installed there, else the desktop's own
// application for HTML files. The editor program runs on its own (it outlives this
// program); when it ends, EditorClosed announces that the editor has closed. The
// desktop's application cannot be watched: an editor of that kind announces itself
// on the session bus (CHtmlEditorClosingListener).
class CHtmlEditorLauncher : public QObject, public IHtmlEditorStarter
{
  Q_OBJECT

public:
  // Opens a file with the desktop's application for it; false when none could be started.
  using OpenWithDesktop = std::function<bool(const std::string& path)>;

  CHtmlEditorLauncher(std::string programDir, OpenWithDesktop openWithDesktop, QObject* parent = nullptr);
  ~CHtmlEditorLauncher() override;

  // The editor program's path: "HtmlEdit" in the program folder.
  static std::string GetHtmlEditorPath(const std::string& programDir);

  bool StartHtmlEditor(const std::string& path, std::string& errorText) override;

signals:
  // The editor program last started has ended.
  void EditorClosed();

private:
  void Watch(qint64 pid);
  void StopWatching();

  std::string m_ProgramDir;
  OpenWithDesktop m_OpenWithDesktop;
  int m_ProcessFd = -1;
  QSocketNotifier* m_pNotifier = nullptr;
  // Where the process cannot be watched through a descriptor, it is looked for now and then.
  QTimer* m_pPoll = nullptr;
};
