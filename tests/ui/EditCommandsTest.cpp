/*
 * Checks that the frame's Undo, Cut, Copy, Paste and Select All actions act on the focused Message
 * page field and are enabled only when they can do something there. FocusField gives the focus to
 * the Subject line edit or the Body plain text edit. EnabledEditCommands refreshes the actions
 * through UpdateCommandStates, then lists the tool tips of those enabled in a fixed order, so each
 * check compares one ordered list. Tests type into the field, trigger the actions, and move the
 * focus to the tab bar, another page or the menu bar to see the commands follow it.
 */
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

#include "helpers/CFrameTest.h"
#include "helpers/UiTestMain.h"
#include "ui/message/CMailMessageView.h"
#include "ui/CProjectView.h"
#include "ui/CommandIds.h"

namespace {

// The text of a field, whichever kind it is.
QString TextOf(QWidget* field)
{
  // Tried in order: line edit, rich text edit, then plain text edit.
  if (auto* line = qobject_cast<QLineEdit*>(field))
    return line->text();
  if (auto* text = qobject_cast<QTextEdit*>(field))
    return text->toPlainText();
  return qobject_cast<QPlainTextEdit*>(field)->toPlainText();
}

}  // namespace

// Undo, Cut, Copy, Paste and Select All reach the Message page's field that has the
// focus, and are enabled only when they can do something there.
class EditCommandsTest : public CFrameTest
{
  Q_OBJECT

private slots:
  void ReachTheFocusedField_data();
  void ReachTheFocusedField();
  void DisabledAwayFromTheMessageFields();
  void StayWithTheFieldWhileTheMenuBarHasTheFocus_data();
  void StayWithTheFieldWhileTheMenuBarHasTheFocus();
  void PasteFollowsTheClipboard();

private:
  // The Message page's field of the kind, with the focus in it.
  QWidget* FocusField(const QString& kind);
  QStringList EnabledEditCommands();
};

QWidget* EditCommandsTest::FocusField(const QString& kind)
{
  CMailMessageView* page = Frame().View().MessageView();
  // "line" picks the child named Subject, any other kind the one named Body; the static_cast gives
  // both arms the type QWidget*.
  QWidget* field = kind == "line" ? static_cast<QWidget*>(page->findChild<QLineEdit*>(QStringLiteral("Subject")))
                                  : page->findChild<QPlainTextEdit*>(QStringLiteral("Body"));
  field->setFocus();
  return field;
}

QStringList EditCommandsTest::EnabledEditCommands()
{
  // States are refreshed first so the list reflects the focus and selection just set.
  Frame().UpdateCommandStates();
  QStringList enabled;
  // The order here fixes the order of every expected list below; tool tips stand for the command
  // names.
  for (int id : {ID_EDIT_UNDO, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_SELECT_ALL_TEXT}) {
    if (Frame().Action(id)->isEnabled())
      enabled << Frame().Action(id)->toolTip();
  }
  return enabled;
}

void EditCommandsTest::ReachTheFocusedField_data()
{
  QTest::addColumn<QString>("kind");
  QTest::newRow("one-line field") << "line";
  QTest::newRow("body") << "plain";
}

void EditCommandsTest::ReachTheFocusedField()
{
  QFETCH(QString, kind);
  QVERIFY(MakeFrame());
  // The clipboard is emptied so Paste starts disabled.
  QApplication::clipboard()->clear();
  QWidget* field = FocusField(kind);
  QTRY_COMPARE(QApplication::focusWidget(), field);
  QCOMPARE(EnabledEditCommands(), QStringList({"Select All"}));

  QTest::keyClicks(field, "hello world");
  // Typing makes Undo available; with no selection Cut and Copy stay off.
  QCOMPARE(EnabledEditCommands(), QStringList({"Undo", "Select All"}));

  Frame().Action(ID_SELECT_ALL_TEXT)->trigger();
  QCOMPARE(EnabledEditCommands(), QStringList({"Undo", "Cut", "Copy", "Select All"}));
  Frame().Action(ID_EDIT_COPY)->trigger();
  QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("hello world"));
  // Paste turns on once the clipboard holds text.
  QCOMPARE(EnabledEditCommands(), QStringList({"Undo", "Cut", "Copy", "Paste", "Select All"}));

  Frame().Action(ID_EDIT_CUT)->trigger();
  QCOMPARE(TextOf(field), QString());
  // Two pastes into the emptied field give the copied text twice.
  Frame().Action(ID_EDIT_PASTE)->trigger();
  Frame().Action(ID_EDIT_PASTE)->trigger();
  QCOMPARE(TextOf(field), QStringLiteral("hello worldhello world"));
  Frame().Action(ID_EDIT_UNDO)->trigger();
  QVERIFY2(TextOf(field) != QStringLiteral("hello worldhello world"), "Undo takes back the last paste");
}

void EditCommandsTest::DisabledAwayFromTheMessageFields()
{
  QVERIFY(MakeFrame());
  // The clipboard holds text, so Paste is available in the field.
  QApplication::clipboard()->setText(QStringLiteral("on the clipboard"));
  auto* field = qobject_cast<QLineEdit*>(FocusField("line"));
  field->setText(QStringLiteral("typed"));
  field->selectAll();
  QTRY_COMPARE(QApplication::focusWidget(), field);
  QCOMPARE(EnabledEditCommands(), QStringList({"Cut", "Copy", "Paste", "Select All"}));

  // The tab strip has the focus after a project opens.
  Frame().View().LoadPages(true);
  QCOMPARE(QApplication::focusWidget(), Frame().View().tabBar());
  QCOMPARE(EnabledEditCommands(), QStringList());

  // The Window command puts the focus into the page, on its first control.
  Frame().Action(ID_WINDOW_MESSAGE)->trigger();
  QVERIFY(Frame().View().MessageView()->isAncestorOf(QApplication::focusWidget()));
  field->setFocus();
  QTRY_COMPARE(QApplication::focusWidget(), field);
  Frame().Action(ID_WINDOW_MAILING_LIST)->trigger();
  QCOMPARE(Frame().View().currentIndex(), int(CProjectView::PAGE_MAILING_LIST));
  // On the Mailing List page every edit command is off, and Paste leaves the field's text as it
  // was.
  QCOMPARE(EnabledEditCommands(), QStringList());
  const QString before = field->text();
  Frame().Action(ID_EDIT_PASTE)->trigger();
  QCOMPARE(field->text(), before);
}

// Same rows as ReachTheFocusedField.
void EditCommandsTest::StayWithTheFieldWhileTheMenuBarHasTheFocus_data() { ReachTheFocusedField_data(); }

void EditCommandsTest::StayWithTheFieldWhileTheMenuBarHasTheFocus()
{
  QFETCH(QString, kind);
  QVERIFY(MakeFrame());
  QApplication::clipboard()->clear();
  QWidget* field = FocusField(kind);
  QTRY_COMPARE(QApplication::focusWidget(), field);
  QTest::keyClicks(field, "hello");
  // Everything typed is selected, so Cut and Copy apply.
  Frame().Action(ID_SELECT_ALL_TEXT)->trigger();

  // Alt+E opens the Edit menu from the keyboard: the menu bar has the focus meanwhile.
  QTest::keyClick(field, Qt::Key_E, Qt::AltModifier);
  QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr);
  QVERIFY(qobject_cast<QMenuBar*>(Frame().focusWidget()) != nullptr);
  // While the menu bar has the focus, the commands still follow the field; Paste stays off because
  // the clipboard is empty.
  QCOMPARE(EnabledEditCommands(), QStringList({"Undo", "Cut", "Copy", "Select All"}));
  // Pressing C in the open menu copies, as the clipboard check shows.
  QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_C);
  QTRY_COMPARE(QApplication::clipboard()->text(), QStringLiteral("hello"));

  // Back in the field, the tool bar's commands still follow its selection.
  QTRY_COMPARE(QApplication::focusWidget(), field);
  QCOMPARE(EnabledEditCommands(), QStringList({"Undo", "Cut", "Copy", "Paste", "Select All"}));
  // End drops the selection, so Copy turns off.
  QTest::keyClick(field, Qt::Key_End);
  QVERIFY(!Frame().Action(ID_EDIT_COPY)->isEnabled());
}

void EditCommandsTest::PasteFollowsTheClipboard()
{
  QVERIFY(MakeFrame());
  QApplication::clipboard()->clear();
  auto* field = qobject_cast<QLineEdit*>(FocusField("line"));
  QTRY_COMPARE(QApplication::focusWidget(), field);
  QTest::keyClicks(field, "hello");
  // Ctrl+A selects all, but Paste stays off while the clipboard is empty.
  QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
  QVERIFY(!Frame().Action(ID_EDIT_PASTE)->isEnabled());

  // The field's own Ctrl+C tells the window nothing; the clipboard does.
  QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
  // The retry waits for the window to notice the clipboard change.
  QTRY_VERIFY(Frame().Action(ID_EDIT_PASTE)->isEnabled());
  QTest::keyClick(field, Qt::Key_End);
  // Pasting at the end appends the copy to the field's text.
  Frame().Action(ID_EDIT_PASTE)->trigger();
  QCOMPARE(field->text(), QStringLiteral("hellohello"));

  QApplication::clipboard()->clear();
  QTRY_VERIFY(!Frame().Action(ID_EDIT_PASTE)->isEnabled());
}

RQ_UI_TEST(EditCommandsTest);
#include "EditCommandsTest.moc"
