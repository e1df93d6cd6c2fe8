#pragma once

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/IMessageBox.h"
#include "ui/wizard/CWizardPage.h"

// Acts on each dialog as it is shown (a wizard page shown again counts again), one
// queued action per showing, in order. A dialog that no action is left for is
// cancelled and counted, so a test never hangs on a window it did not expect.
class CDialogRobot : public QObject
{
public:
  using Action = std::function<void(QDialog&)>;

  CDialogRobot() { qApp->installEventFilter(this); }
  ~CDialogRobot() override { qApp->removeEventFilter(this); }
  CDialogRobot(const CDialogRobot&) = delete;
  CDialogRobot& operator=(const CDialogRobot&) = delete;

  void Add(Action action) { m_Actions.push_back(std::move(action)); }
  int Pending() const { return static_cast<int>(m_Actions.size()); }
  int Unexpected() const { return m_Unexpected; }
  int LeftOpen() const { return m_LeftOpen; }
  // The captions of the dialogs in the order they were shown.
  const QStringList& Shown() const { return m_Shown; }

protected:
  bool eventFilter(QObject* pObject, QEvent* pEvent) override
  {
    auto* pDialog = qobject_cast<QDialog*>(pObject);
    if (pEvent->type() == QEvent::Show && pDialog != nullptr && pDialog->isWindow()) {
      m_Shown << pDialog->windowTitle();
      // Acts once the dialog runs its own event loop (never, should it be gone by then).
      QTimer::singleShot(0, pDialog, [this, pDialog] {
        if (pDialog->isVisible())
          Act(*pDialog);
      });
    }
    return false;
  }

private:
  void Act(QDialog& dialog)
  {
    if (m_Actions.empty()) {
      ++m_Unexpected;
      dialog.reject();
      return;
    }
    Action action = std::move(m_Actions.front());
    m_Actions.pop_front();
    action(dialog);
    // An action ends its dialog; one that left it open (a test that failed half-way)
    // must not leave the test waiting on it.
    if (dialog.isVisible()) {
      ++m_LeftOpen;
      dialog.reject();
    }
  }

  std::deque<Action> m_Actions;
  QStringList m_Shown;
  int m_Unexpected = 0;
  int m_LeftOpen = 0;
};

// Keeps every box shown and answers with its first button.
class CBoxRecorder : public IMessageBox
{
public:
  int Show(const std::string& text, unsigned type) override
  {
    m_Texts << QString::fromStdString(text);
    return (type & MB_BUTTON_MASK) == MB_YESNO ? IDYES : IDOK;
  }
  QStringList m_Texts;
};

// The answers of the Browse button's file dialog, and what it was shown.
struct CScriptedFileChooser
{
  std::string operator()(const std::string& caption, const std::string& folder, const std::string& filter)
  {
    m_Calls.push_back({caption, folder, filter});
    if (m_Answers.empty())
      return {};
    std::string answer = m_Answers.front();
    m_Answers.pop_front();
    return answer;
  }
  struct CCall
  {
    std::string m_Caption;
    std::string m_Folder;
    std::string m_Filter;
  };
  std::deque<std::string> m_Answers;
  std::vector<CCall> m_Calls;
};

// The dialog's control of that object name; the test fails when there is none.
template <class TWidget>
TWidget* Control(const QWidget& dialog, const char* name)
{
  auto* pWidget = dialog.findChild<TWidget*>(QString::fromLatin1(name));
  if (pWidget == nullptr)
    qFatal("no control named %s", name);
  return pWidget;
}

// The texts of the dialog's labels, accelerator marks included.
inline QStringList LabelTexts(const QWidget& dialog)
{
  QStringList texts;
  for (const QLabel* pLabel : dialog.findChildren<QLabel*>())
    if (!pLabel->text().isEmpty())
      texts << pLabel->text();
  return texts;
}

// The page shown modally, with action run on it once it is up; how the page ended.
template <class TPage, class TAction>
int RunPage(TPage& page, TAction action)
{
  CDialogRobot robot;
  robot.Add([&](QDialog&) { action(page); });
  const int result = page.DoModal();
  return robot.Pending() == 0 && robot.Unexpected() == 0 && robot.LeftOpen() == 0 ? result : -99;
}

// Waits until the window has the keyboard, as a window the user works in has.
inline bool Activate(QWidget& window)
{
  window.activateWindow();
  return QTest::qWaitForWindowActive(&window);
}

// Presses a key where the keyboard focus is, as the user would.
inline void PressKey(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
  QWidget* pFocus = QApplication::focusWidget();
  QTest::keyClick(pFocus != nullptr && pFocus->window() == &window ? pFocus : &window, key, modifiers);
}
