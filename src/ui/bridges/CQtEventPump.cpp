#include "ui/bridges/CQtEventPump.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QWidget>
#include <exception>
#include <thread>

// Tick mode lasts as long as one of these exists; pumps may nest.
class CQtEventPump::CTickMode
{
public:
  explicit CTickMode(CQtEventPump& pump) : m_Pump(pump) { ++m_Pump.m_PumpDepth; }
  ~CTickMode() { --m_Pump.m_PumpDepth; }
  CTickMode(const CTickMode&) = delete;
  CTickMode& operator=(const CTickMode&) = delete;

private:
  CQtEventPump& m_Pump;
};

CQtEventPump::CQtEventPump() { QCoreApplication::instance()->installEventFilter(this); }

CQtEventPump::~CQtEventPump()
{
  if (QCoreApplication* app = QCoreApplication::instance())
    app->removeEventFilter(this);
}

int CQtEventPump::TakeHaltRequest()
{
  const bool bHalt = m_bHaltRequested;
  m_bHaltRequested = false;
  return bHalt ? 1 : 0;
}

void CQtEventPump::TakeCommand(bool bHaltSend)
{
  if (bHaltSend)
    m_bHaltRequested = true;
  else
    QApplication::beep();
}

int CQtEventPump::PumpSendMessages()
{
  CTickMode tick(*this);
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  return TakeHaltRequest();
}

int CQtEventPump::RunWhilePumping(const std::function<void()>& work)
{
  CTickMode tick(*this);
  QEventLoop loop;
  std::exception_ptr failure;
  std::thread worker([&work, &failure, &loop] {
    try {
      work();
    } catch (...) {
      failure = std::current_exception();
    }
    // Queued: the loop's own thread quits it, after exec has started or once it does.
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
  });
  loop.exec();
  // The loop also ends when the application exits under it; the work is never cut
  // short, so wait for it either way.
  worker.join();
  if (failure)
    std::rethrow_exception(failure);
  return TakeHaltRequest();
}

bool CQtEventPump::eventFilter(QObject* watched, QEvent* event)
{
  if (m_PumpDepth == 0)
    return QObject::eventFilter(watched, event);
  switch (event->type()) {
  case QEvent::KeyPress:
    if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
      m_bHaltRequested = true;
      return true;
    }
    break;
  case QEvent::Close:
    // Menus and tool tips close as they always do; windows stay.
    if (const auto* widget = qobject_cast<QWidget*>(watched);
        widget != nullptr && (widget->windowType() == Qt::Window || widget->windowType() == Qt::Dialog)) {
      QApplication::beep();
      event->ignore();
      return true;
    }
    break;
  case QEvent::Quit:
    QApplication::beep();
    return true;
  default:
    break;
  }
  return QObject::eventFilter(watched, event);
}
