#pragma once

#include <QAbstractButton>
#include <QDialog>
#include <QStringList>
#include <QTest>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/IMessageBox.h"
#include "settings/ProfileStore.h"
#include "support/TestHome.h"

// Keeps every box the dialog shows; answers OK (Yes to a question).
class CRecordingMessageBox : public IMessageBox
{
public:
  int Show(const std::string& text, unsigned type) override
  {
    m_Shown.emplace_back(text, type);
    return (type & MB_BUTTON_MASK) == MB_YESNO ? IDYES : IDOK;
  }
  QStringList Texts() const
  {
    QStringList texts;
    for (const auto& shown : m_Shown)
      texts << QString::fromStdString(shown.first);
    return texts;
  }
  std::vector<std::pair<std::string, unsigned>> m_Shown;
};

// The dialog's control of that object name; the test fails when there is none.
template <class TWidget>
TWidget* Control(QWidget& dialog, const char* name)
{
  auto* widget = dialog.findChild<TWidget*>(QString::fromLatin1(name));
  if (widget == nullptr)
    qFatal("no control named %s", name);
  return widget;
}

// The profile file's bytes ("" when there is none yet).
inline std::string ProfileBytes() { return ReadTestFile(GetRegistryProfilePath()); }

// Shows the dialog on the offscreen screen, as the user would see it.
inline bool ShowDialog(QDialog& dialog)
{
  dialog.show();
  return QTest::qWaitForWindowExposed(&dialog);
}

// The three ways to leave a dialog without OK.
enum class LeaveBy
{
  CancelButton,
  Escape,
  CloseBox,
};

Q_DECLARE_METATYPE(LeaveBy)

inline void Leave(QDialog& dialog, LeaveBy way)
{
  switch (way) {
    case LeaveBy::CancelButton:
      Control<QAbstractButton>(dialog, "cancel")->click();
      break;
    case LeaveBy::Escape:
      QTest::keyClick(&dialog, Qt::Key_Escape);
      break;
    case LeaveBy::CloseBox:
      dialog.close();
      break;
  }
}

// The rows of a test that leaves the dialog each way: column "way".
inline void AddLeaveByRows()
{
  QTest::addColumn<LeaveBy>("way");
  QTest::newRow("Cancel") << LeaveBy::CancelButton;
  QTest::newRow("Esc") << LeaveBy::Escape;
  QTest::newRow("close box") << LeaveBy::CloseBox;
}

inline void ClickOk(QDialog& dialog) { Control<QAbstractButton>(dialog, "ok")->click(); }

// The object names of the named controls that Tab visits, once around, starting at
// the control named first.
inline QStringList TabOrder(QWidget& dialog, const char* first)
{
  QWidget* const start = Control<QWidget>(dialog, first);
  QStringList names;
  QWidget* widget = start;
  do {
    if ((widget->focusPolicy() & Qt::TabFocus) && !widget->objectName().isEmpty() &&
        !widget->objectName().startsWith(QLatin1String("qt_")))
      names << widget->objectName();
    widget = widget->nextInFocusChain();
  } while (widget != start);
  return names;
}

