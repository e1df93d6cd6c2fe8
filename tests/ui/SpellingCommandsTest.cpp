/*
 * Types a misspelled subject and body onto the Message page and runs Check Spelling with a one-off
 * dictionary and a scripted spell dialog. It checks that both corrections land in the widgets and
 * mark the document modified. A second case writes a shell script where the HTML editor is looked
 * for and runs the HTML editor command. It checks that the edited body comes back onto the page
 * after the script ends, while a subject typed in the meantime is kept.
 */
#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <filesystem>

#include "helpers/CFrameTest.h"
#include "helpers/UiTestMain.h"
#include "spelling/SpellTestSupport.h"
#include "project/CRavenqulDoc.h"
#include "ui/CProjectView.h"
#include "ui/CommandIds.h"
#include "ui/htmleditor/CHtmlEditorLauncher.h"

// The spell check and the HTML editor from the window's commands, on the example
// project: what the Message page shows goes in, and the corrected texts come back
// onto it.
class SpellingCommandsTest : public CFrameTest
{
  Q_OBJECT

private:
  QLineEdit* Subject() { return Frame().View().findChild<QLineEdit*>(QStringLiteral("Subject")); }
  QPlainTextEdit* Body() { return Frame().View().findChild<QPlainTextEdit*>(QStringLiteral("Body")); }
  // Types the text over the field's own, as a person would.
  static void TypeOver(QWidget* field, const QString& text)
  {
    field->setFocus();
    // Ctrl+A selects the field's whole text, so the typed keys replace it rather than add to it.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
  }

private slots:
  void CheckSpellingCorrectsWhatThePageShows();
  void TheHtmlEditorsBodyComesBackOntoThePage();
};

void SpellingCommandsTest::CheckSpellingCorrectsWhatThePageShows()
{
  WriteDictionary(Home().Path("dictionaries"), "tiny", TINY_WORDS);
  UseDictionary(Home().Path("dictionaries"), "tiny");
  QVERIFY(MakeFrame());
  QVERIFY(OpenProject(CopyExampleProject()));
  TypeOver(Subject(), "Our best ofer");
  TypeOver(Body(), "Dear [[FirstName]], teh offer ends soon");

  // Two replies for the two words the dialog is expected to stop on; m_Words below shows the
  // subject's word is met before the body's.
  CSpellDialogAnswerer answerer({"changeAll", "change"});
  QVERIFY(Frame().Action(ID_CHECK_SPELLING)->isEnabled());
  Frame().Action(ID_CHECK_SPELLING)->trigger();
  QCOMPARE(answerer.m_Words, QStringList({"ofer", "teh"}));
  QCOMPARE(Subject()->text(), QStringLiteral("Our best offer"));
  QCOMPARE(Body()->toPlainText(), QStringLiteral("Dear [[FirstName]], the offer ends soon"));
  QVERIFY(Frame().Document().IsModified());
  QCOMPARE(m_pBox->m_Texts, std::vector<std::string>{"Spell check complete."});
}

void SpellingCommandsTest::TheHtmlEditorsBodyComesBackOntoThePage()
{
  const std::string editor = CHtmlEditorLauncher::GetHtmlEditorPath(m_pApp->m_ProgramDir);
  // The script waits 0.3 seconds so the subject can be typed while the editor holds the body. It
  // then replaces the first "Dear" on each line of the file it is given with "Hello".
  WriteTestFile(editor, "#!/bin/sh\nsleep 0.3\nsed -i 's/Dear/Hello/' \"$1\"\n");
  // owner_all gives the owner read, write and execute, so the script can be run.
  std::filesystem::permissions(editor, std::filesystem::perms::owner_all);
  QVERIFY(MakeFrame());
  QVERIFY(OpenProject(CopyExampleProject()));
  TypeOver(Body(), "<html><body>Dear [[FirstName]]</body></html>");

  Frame().Action(ID_PLUGIN_HTML_EDITOR)->trigger();
  // Typed while the editor has the body: kept when the body comes back.
  TypeOver(Subject(), "Typed meanwhile");
  // Besides the script's change, the expected text has the opening tag upper-cased and an empty
  // HEAD added; the compare polls for up to 10 seconds while the script runs.
  QTRY_COMPARE_WITH_TIMEOUT(Body()->toPlainText(),
                            QStringLiteral("<HTML><HEAD></HEAD><body>Hello [[FirstName]]</body></html>"), 10000);
  QCOMPARE(Subject()->text(), QStringLiteral("Typed meanwhile"));
  QCOMPARE(Frame().Document().GetMessageTexts().GetSubject(), std::string("Typed meanwhile"));
  QVERIFY(Frame().Document().IsModified());
  QVERIFY(m_pBox->m_Texts.empty());
  // The editor is not launched through the desktop's OpenFile or OpenAddress.
  QVERIFY(m_pDesktop->m_Opened.empty());
}

RQ_UI_TEST(SpellingCommandsTest);
#include "SpellingCommandsTest.moc"
