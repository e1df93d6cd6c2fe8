#pragma once

#include <QDialog>

#include "project/spelling/ISpellPrompt.h"

class QEventLoop;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTextEdit;

// The check dialog: the word the dictionaries do not know, shown in its line of
// the text, a replacement and the suggestions. It stays open from word to word
// while the check runs and blocks the rest of the program meanwhile; closing it
// cancels the check.
class CSpellCheckDlg : public QDialog, public ISpellPrompt
{
  Q_OBJECT

public:
  explicit CSpellCheckDlg(QWidget* parent);

  // ISpellPrompt: shows the word and waits for a button.
  CSpellAnswer AskAboutWord(const CSpellQuestion& question) override;
  void OnCheckEnded() override;

  // The word last asked about, and whether the dialog waits for its answer.
  QString Word() const { return m_Word; }
  bool IsAsking() const { return m_pLoop != nullptr; }

public slots:
  void reject() override;

private:
  void ShowQuestion(const CSpellQuestion& question);
  void ShowSuggestions(const std::vector<std::string>& suggestions);
  void Answer(SpellAction action);

  QTextEdit* m_pContext = nullptr;
  QLineEdit* m_pChangeTo = nullptr;
  QListWidget* m_pSuggestions = nullptr;
  QPushButton* m_pSuggest = nullptr;
  QString m_Word;
  std::function<std::vector<std::string>()> m_Suggest;
  CSpellAnswer m_Answer;
  QEventLoop* m_pLoop = nullptr;
};
