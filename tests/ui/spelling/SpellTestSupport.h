#pragma once

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <deque>
#include <string>

#include "settings/ProfileStore.h"
#include "support/TestHome.h"
#include "ui/spelling/CSpellCheckDlg.h"

// A small hunspell dictionary in the test's folder: name.aff and name.dic.
inline void WriteDictionary(const std::string& folder, const std::string& name, const std::string& words)
{
  WriteTestFile(folder + "/" + name + ".aff", "SET UTF-8\nTRY esianrtolcdugmphbyfvkwzESIANRTOLCDUGMPHBYFVKWZ'\n");
  std::size_t count = 0;
  for (const char c : words)
    count += c == '\n' ? 1 : 0;
  WriteTestFile(folder + "/" + name + ".dic", std::to_string(count) + "\n" + words);
}

const std::string TINY_WORDS = "Dear\nhello\nthe\noffer\nends\nsoon\nour\nbest\nworld\nspring\n";

// Points the spell-check settings at a dictionary folder of the test's own.
inline void UseDictionary(const std::string& folder, const std::string& name)
{
  PutRegistryString("SpellCheck", "DictionaryDir", folder);
  PutRegistryString("SpellCheck", "CurDicFileName", folder + "/" + name + ".dic");
}

// Answers the check dialog as a person would: when it asks, notes the word, the
// suggestions shown and the replacement offered, and presses the button its script
// names next ("" once the script is used up: the dialog is left waiting).
class CSpellDialogAnswerer : public QObject
{
public:
  explicit CSpellDialogAnswerer(std::deque<QString> buttons) : m_Buttons(std::move(buttons))
  {
    connect(&m_Timer, &QTimer::timeout, this, [this] { Check(); });
    m_Timer.start(10);
  }

  QStringList m_Words;
  QStringList m_Suggestions;
  QStringList m_Offered;
  std::deque<QString> m_Buttons;

private:
  void Check()
  {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<CSpellCheckDlg*>(widget);
      if (dialog == nullptr || !dialog->isVisible() || !dialog->IsAsking() || m_Buttons.empty())
        continue;
      m_Words << dialog->Word();
      QStringList shown;
      auto* list = dialog->findChild<QListWidget*>("suggestions");
      for (int i = 0; i < list->count(); ++i)
        shown << list->item(i)->text();
      m_Suggestions << shown.join(',');
      m_Offered << dialog->findChild<QLineEdit*>("changeTo")->text();
      const QString button = m_Buttons.front();
      m_Buttons.pop_front();
      dialog->findChild<QPushButton*>(button)->click();
    }
  }
  QTimer m_Timer;
};
