#pragma once

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>

// Answers the modal dialogs a test opens, one queued action per dialog in the order
// they appear. A dialog that no action is left for is cancelled and counted, so a
// test never hangs on a window it did not expect.
class CModalAnswers
{
public:
  using Action = std::function<void(QDialog&)>;

  CModalAnswers()
  {
    m_Timer.setInterval(5);
    QObject::connect(&m_Timer, &QTimer::timeout, [this] { AnswerOpenDialog(); });
    m_Timer.start();
  }

  void Add(Action action) { m_Actions.push_back(std::move(action)); }
  int Pending() const { return static_cast<int>(m_Actions.size()); }
  int Unexpected() const { return m_Unexpected; }

private:
  void AnswerOpenDialog()
  {
    auto* pDialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (pDialog == nullptr || !pDialog->isVisible() || pDialog->property("rqAnswered").toBool())
      return;
    pDialog->setProperty("rqAnswered", true);
    if (m_Actions.empty()) {
      ++m_Unexpected;
      pDialog->reject();
      return;
    }
    Action action = std::move(m_Actions.front());
    m_Actions.pop_front();
    action(*pDialog);
    // An action whose check failed returned early: the dialog must not keep the
    // test waiting.
    if (QTest::currentTestFailed() && pDialog->isVisible())
      pDialog->reject();
  }

  QTimer m_Timer;
  std::deque<Action> m_Actions;
  int m_Unexpected = 0;
};
