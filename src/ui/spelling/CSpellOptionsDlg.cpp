/*
 * Edits a CSpellCheckSettings record. The constructor fills the widgets from the record, and OnOK
 * writes them back and saves through SaveSettingsRecord. Each dictionary item shows a title and
 * keeps its full .dic path as item data, and only that path goes into the record. If saving fails,
 * OnOK restores every field, so the record keeps matching the profile while the dialog stays open.
 */
#include "ui/spelling/CSpellOptionsDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include "project/spelling/CSpellChecker.h"
#include "settings/CSpellCheckSettings.h"
#include "ui/settings/DialogControls.h"
#include "ui/settings/SaveSettingsRecord.h"

namespace {

// "English (United States) [en_US]" for a dictionary named after its locale; the
// bare name for any other.
QString DictionaryTitle(const std::string& name)
{
  const QString code = QString::fromStdString(name);
  const QLocale locale(code);
  // A name QLocale cannot parse gives the C locale and is shown bare. So is a name that does not
  // start with its language's code. "en_US" parses to English and starts with "en", so it gets a
  // title.
  if (locale.language() == QLocale::C || !code.startsWith(QLocale::languageToCode(locale.language())))
    return code;
  QString title = QLocale::languageToString(locale.language());
  // A territory is added only when the name contains one. "de" alone would otherwise show the
  // territory QLocale picks by default.
  if (code.contains('_') && locale.territory() != QLocale::AnyTerritory)
    title += " (" + QLocale::territoryToString(locale.territory()) + ")";
  return title + " [" + code + "]";
}

}  // namespace

CSpellOptionsDlg::CSpellOptionsDlg(CSpellCheckSettings& record, IMessageBox& messageBox, QWidget* parent)
    : CModalDialog(QStringLiteral("Spell Check Options"), parent), m_Record(record), m_MessageBox(messageBox)
{
  auto* dictionaries = new QGroupBox(QStringLiteral("Dictionaries"), this);
  m_pDictionary = new QComboBox(dictionaries);
  m_pDictionary->setObjectName("dictionary");
  m_pDictionary->setMinimumWidth(CharsWide(m_pDictionary, 36));
  const std::vector<std::string> installed = CSpellChecker::InstalledDictionaries(record.m_DictionaryDir);
  for (const std::string& name : installed)
    m_pDictionary->addItem(DictionaryTitle(name),
                           QString::fromStdString(record.m_DictionaryDir + "/" + name + ".dic"));
  const QString current = QString::fromStdString(record.m_CurDicFileName);
  // findData compares whole path strings, so the same file written another way counts as not
  // listed.
  int selected = m_pDictionary->findData(current);
  if (selected < 0) {
    // A dictionary outside the folder (or one that is gone) stays choosable as it is.
    m_pDictionary->insertItem(0, current, current);
    selected = 0;
  }
  m_pDictionary->setCurrentIndex(selected);
  m_pWordList = new QLineEdit(QString::fromStdString(record.m_CustomDicFileName), dictionaries);
  m_pWordList->setObjectName("wordList");
  m_pWordList->setMinimumWidth(CharsWide(m_pWordList, 56));
  // A long path shows its start, where the folders are.
  m_pWordList->setCursorPosition(0);
  auto* dictionaryForm = new QFormLayout(dictionaries);
  auto* dictionaryLabel = new QLabel(QStringLiteral("&Main dictionary:"), dictionaries);
  dictionaryLabel->setBuddy(m_pDictionary);
  auto* wordListLabel = new QLabel(QStringLiteral("&Word list:"), dictionaries);
  wordListLabel->setBuddy(m_pWordList);
  dictionaryForm->addRow(dictionaryLabel, m_pDictionary);
  dictionaryForm->addRow(wordListLabel, m_pWordList);
  // Explains an empty dictionary list by naming the folder that was searched.
  if (installed.empty())
    dictionaryForm->addRow(new QLabel(QStringLiteral("No dictionaries are installed in %1.")
                                          .arg(QString::fromStdString(record.m_DictionaryDir)),
                                      dictionaries));

  auto* options = new QGroupBox(QStringLiteral("Options"), this);
  m_pAlwaysSuggest = MakeCheckBox("alwaysSuggest", QStringLiteral("Always &suggest corrections"),
                                  record.m_bAlwaysSuggest, options);
  m_pIgnoreWordsWithNumbers = MakeCheckBox("ignoreWordsWithNumbers", QStringLiteral("Ignore words with &numbers"),
                                           record.m_bIgnoreWordsWithNumbers, options);
  m_pIgnoreWordsInUppercase = MakeCheckBox("ignoreWordsInUppercase", QStringLiteral("Ignore words in &UPPERCASE"),
                                           record.m_bIgnoreWordsInUppercase, options);
  auto* optionList = new QVBoxLayout(options);
  optionList->addWidget(m_pAlwaysSuggest);
  optionList->addWidget(m_pIgnoreWordsWithNumbers);
  optionList->addWidget(m_pIgnoreWordsInUppercase);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(dictionaries);
  layout->addWidget(options);
  AddButtons(layout, QStringLiteral("&OK"), QStringLiteral("&Cancel"));
  // The word list needs a file to go to.
  connect(m_pWordList, &QLineEdit::textChanged, this,
          [this](const QString& text) { m_pOkButton->setEnabled(!text.trimmed().isEmpty()); });
  SetTabOrder({m_pDictionary, m_pWordList, m_pAlwaysSuggest, m_pIgnoreWordsWithNumbers, m_pIgnoreWordsInUppercase,
               m_pOkButton, m_pCancelButton});
}

bool CSpellOptionsDlg::OnOK()
{
  // The old values are kept so that a failed save can be undone. The check boxes are stored as 1
  // or 0.
  const std::string oldDictionary = m_Record.m_CurDicFileName;
  const std::string oldWordList = m_Record.m_CustomDicFileName;
  const int oldOptions[] = {m_Record.m_bAlwaysSuggest, m_Record.m_bIgnoreWordsWithNumbers,
                            m_Record.m_bIgnoreWordsInUppercase};
  m_Record.m_CurDicFileName = m_pDictionary->currentData().toString().toStdString();
  // Trimmed, matching the test that disables OK for a blank word list.
  m_Record.m_CustomDicFileName = m_pWordList->text().trimmed().toStdString();
  m_Record.m_bAlwaysSuggest = m_pAlwaysSuggest->isChecked() ? 1 : 0;
  m_Record.m_bIgnoreWordsWithNumbers = m_pIgnoreWordsWithNumbers->isChecked() ? 1 : 0;
  m_Record.m_bIgnoreWordsInUppercase = m_pIgnoreWordsInUppercase->isChecked() ? 1 : 0;
  if (SaveSettingsRecord(m_Record, m_MessageBox))
    return true;
  // Restoring keeps the record equal to the profile while the dialog stays open after the failed
  // save.
  m_Record.m_CurDicFileName = oldDictionary;
  m_Record.m_CustomDicFileName = oldWordList;
  m_Record.m_bAlwaysSuggest = oldOptions[0];
  m_Record.m_bIgnoreWordsWithNumbers = oldOptions[1];
  m_Record.m_bIgnoreWordsInUppercase = oldOptions[2];
  return false;
}
