/*
 * Runs OnCheckSpelling on a CRavenqulDoc and answers the CSpellCheckDlg it opens from polling
 * timers. CSpellDialogAnswerer presses buttons from a script, and CWhenSpellDialogAsks runs a
 * test's own action each time the dialog waits for an answer. Once the command returns, the test
 * checks the words asked about, the subject and body, the modified flag, the messages shown and
 * the custom word list. init installs the "tiny" dictionary into a new CSpellTestHome for each
 * test.
 */
#include <QLineEdit>
#include <QTest>
#include <filesystem>
#include <memory>

#include "SpellTestSupport.h"
#include "project/CRavenqulDoc.h"
#include "support/CRecordingMessageBox.h"
#include "ui/spelling/SpellCheckCommands.h"

// The whole spell-check command through the check dialog, against a small
// dictionary of the test's own.
class SpellCheckTest : public QObject
{
  Q_OBJECT

private:
  std::unique_ptr<CSpellTestHome> m_pHome;

  // The custom word list under the program folder, which Add writes to.
  std::string WordListPath() const { return m_pHome->m_ProgramDir + "/Dictionaries/custom.dic"; }

private slots:
  void init()
  {
    m_pHome = std::make_unique<CSpellTestHome>();
    UseDictionary(m_pHome->m_Dictionaries, "tiny");
  }
  void cleanup() { m_pHome.reset(); }

  void CheckSpellingCorrectsSubjectAndBodyThroughTheDialog()
  {
    CRecordingMessageBox box;
    CRavenqulDoc doc(box);
    doc.SetSubject("Our best ofer");
    doc.SetBody("Dear [[Nmae]],\r\n<p class=\"helo\">helo world, teh ofer ends soon.</p>\r\nRavenquill NASA");
    // The script answers the asked words in order: ofer gets Change All, helo Change, teh Ignore
    // and Ravenquill Add.
    CSpellDialogAnswerer answerer({"changeAll", "change", "ignore", "add"});
    OnCheckSpelling(doc, m_pHome->m_ProgramDir, nullptr);

    QCOMPARE(answerer.m_Words, QStringList({"ofer", "helo", "teh", "Ravenquill"}));
    // Before a suggestion is picked, the change-to box holds the word being asked about.
    QCOMPARE(answerer.m_Offered.at(0), QStringLiteral("ofer"));
    QVERIFY2(answerer.m_Suggestions.at(1).startsWith("hello"), qPrintable(answerer.m_Suggestions.at(1)));
    // Change All on "ofer" fixes both the subject and the body.
    QCOMPARE(doc.GetMessageTexts().GetSubject(), std::string("Our best offer"));
    // Change fixed only the text's "helo", leaving the attribute value; the ignored "teh" and the
    // added "Ravenquill" stay as written.
    QCOMPARE(doc.GetBody(),
             std::string("Dear [[Nmae]],\r\n<p class=\"helo\">hello world, teh offer ends soon.</p>\r\nRavenquill NASA"));
    QVERIFY(doc.IsModified());
    QCOMPARE(box.m_Texts, std::vector<std::string>{"Spell check complete."});
    // Add appends the word and a newline to the custom list.
    QCOMPARE(ReadTestFile(WordListPath()), std::string("Ravenquill\n"));
    // The dialog is gone before the closing message.
    for (QWidget* widget : QApplication::topLevelWidgets())
      QVERIFY(qobject_cast<CSpellCheckDlg*>(widget) == nullptr || !widget->isVisible());
  }

  void EscapeCancelsTheCheckAndKeepsTheChangesMadeBefore()
  {
    CRecordingMessageBox box;
    CRavenqulDoc doc(box);
    doc.SetSubject("teh offer");
    doc.SetBody("helo");
    CSpellDialogAnswerer answerer({"change"});
    // The answerer changes the subject's "teh" to "the" and then runs out of script, so Escape
    // comes on the body's "helo".
    CWhenSpellDialogAsks escape([&answerer](CSpellCheckDlg& dialog) {
      if (answerer.m_Buttons.empty())
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    OnCheckSpelling(doc, m_pHome->m_ProgramDir, nullptr);
    // The change made before Escape stays, and the body is untouched; no completion message is
    // shown.
    QCOMPARE(doc.GetMessageTexts().GetSubject(), std::string("the offer"));
    QCOMPARE(doc.GetBody(), std::string("helo"));
    QVERIFY(doc.IsModified());
    QVERIFY(box.m_Texts.empty());
  }

  // Enter presses Change, which takes no suggestion by itself: a word the dictionary
  // does not know is kept.
  void EnterAloneChangesNoWord()
  {
    CRecordingMessageBox box;
    CRavenqulDoc doc(box);
    doc.SetSubject("Spring offer");
    doc.SetBody("Gr\u00fc\u00dfe, helo world");
    QStringList asked;
    CWhenSpellDialogAsks enter([&asked](CSpellCheckDlg& dialog) {
      QWidget* focus = QApplication::focusWidget();
      // The action polls every 10 ms; it waits until keyboard focus is inside the dialog before
      // pressing Return.
      if (focus == nullptr || focus->window() != &dialog)
        return;  // not at the keyboard yet
      // Each entry records the word and how many suggestions were listed for it.
      asked << dialog.Word() + ":" + QString::number(dialog.findChild<QListWidget*>("suggestions")->count());
      QTest::keyClick(focus, Qt::Key_Return);
    });
    OnCheckSpelling(doc, m_pHome->m_ProgramDir, nullptr);
    // Each word had one suggestion, yet Return applied neither, so the body and the modified flag
    // stay as they were.
    QCOMPARE(asked, QStringList({"Gr\u00fc\u00dfe:1", "helo:1"}));
    QCOMPARE(doc.GetBody(), std::string("Gr\u00fc\u00dfe, helo world"));
    QVERIFY(!doc.IsModified());
    QCOMPARE(box.m_Texts, std::vector<std::string>{"Spell check complete."});
  }

  void ADictionaryThatCannotBeOpenedIsReportedAndNothingIsChecked()
  {
    // The current dictionary points at a file that does not exist.
    PutRegistryString("SpellCheck", "CurDicFileName", m_pHome->m_Dictionaries + "/missing.dic");
    CRecordingMessageBox box;
    CRavenqulDoc doc(box);
    doc.SetBody("helo");
    CSpellDialogAnswerer answerer({"change"});
    OnCheckSpelling(doc, m_pHome->m_ProgramDir, nullptr);
    // The message names the full path that could not be opened, and no word is asked about.
    QCOMPARE(box.m_Texts, std::vector<std::string>{"Unable to open the dictionary " + m_pHome->m_Dictionaries + "/missing.dic"});
    QVERIFY(answerer.m_Words.isEmpty());
    QCOMPARE(doc.GetBody(), std::string("helo"));
    QVERIFY(!doc.IsModified());
  }

  void WithoutAlwaysSuggestTheSuggestionsComeOnRequest()
  {
    // With bAlwaysSuggest off, the list starts empty until Suggest is pressed.
    PutRegistryInt("SpellCheck", "bAlwaysSuggest", 0);
    CRecordingMessageBox box;
    CRavenqulDoc doc(box);
    doc.SetBody("helo");
    QStringList afterSuggest;
    CWhenSpellDialogAsks suggest([&afterSuggest](CSpellCheckDlg& dialog) {
      auto* list = dialog.findChild<QListWidget*>("suggestions");
      afterSuggest << QString::number(list->count());
      dialog.findChild<QPushButton*>("suggest")->click();
      // After Suggest the list's first item is "hello", while the change-to box still holds
      // "helo"; the row is picked only afterwards.
      afterSuggest << list->item(0)->text() << dialog.findChild<QLineEdit*>("changeTo")->text();
      list->setCurrentRow(0);
      dialog.findChild<QPushButton*>("change")->click();
    });
    OnCheckSpelling(doc, m_pHome->m_ProgramDir, nullptr);
    // The counts and texts recorded before and after Suggest, then the body as changed through the
    // picked row.
    QCOMPARE(afterSuggest, QStringList({"0", "hello", "helo"}));
    QCOMPARE(doc.GetBody(), std::string("hello"));
  }
};

QTEST_MAIN(SpellCheckTest)
#include "SpellCheckTest.moc"
