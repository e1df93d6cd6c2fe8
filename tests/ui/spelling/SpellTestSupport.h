#pragma once

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <deque>
#include <functional>
#include <QLineEdit>
#include <string>

#include "support/SpellDictionaries.h"
#include "ui/spelling/CSpellCheckDlg.h"

// The check dialog while it waits for an answer; null when none does.
inline CSpellCheckDlg* AskingSpellDialog()
{
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* dialog = qobject_cast<CSpellCheckDlg*>(widget);
    if (dialog != nullptr && dialog->isVisible() && dialog->IsAsking())
      return dialog;
  }
  return nullptr;
}

// Hands the check dialog to the action whenever it waits for an answer, as a person
// at the keyboard would find it.
class CWhenSpellDialogAsks : public QObject
{
public:
  explicit CWhenSpellDialogAsks(std::function<void(CSpellCheckDlg&)> action) : m_Action(std::move(action))
  {
    connect(&m_Timer, &QTimer::timeout, this, [this] {
      if (CSpellCheckDlg* dialog = AskingSpellDialog())
        m_Action(*dialog);
    });
    m_Timer.start(10);
  }

private:
  std::function<void(CSpellCheckDlg&)> m_Action;
  QTimer m_Timer;
};

// Answers the check dialog from a script: notes the word, the suggestions shown and
// the replacement the dialog offers by itself, and presses the button the script
// names next; before Change or Change All it picks the first suggestion, as a person
// would click it. Once the script is used up the dialog is left waiting.
class CSpellDialogAnswerer
{
public:
  explicit CSpellDialogAnswerer(std::deque<QString> buttons) : m_Buttons(std::move(buttons)) {}

  QStringList m_Words;
  QStringList m_Suggestions;
  QStringList m_Offered;
  std::deque<QString> m_Buttons;

private:
  void Answer(CSpellCheckDlg& dialog)
  {
    if (m_Buttons.empty())
      return;
    m_Words << dialog.Word();
    QStringList shown;
    auto* list = dialog.findChild<QListWidget*>("suggestions");
    for (int i = 0; i < list->count(); ++i)
      shown << list->item(i)->text();
    m_Suggestions << shown.join(',');
    m_Offered << dialog.findChild<QLineEdit*>("changeTo")->text();
    const QString button = m_Buttons.front();
    m_Buttons.pop_front();
    if (button.startsWith(QLatin1String("change")) && list->count() > 0 && (list->item(0)->flags() & Qt::ItemIsEnabled))
      list->setCurrentRow(0);
    dialog.findChild<QPushButton*>(button)->click();
  }
  CWhenSpellDialogAsks m_Asks{[this](CSpellCheckDlg& dialog) { Answer(dialog); }};
};
