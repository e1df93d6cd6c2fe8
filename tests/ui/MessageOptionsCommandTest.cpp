/*
 * Opens the Message Options dialog from the main window and checks that the project stays
 * unmodified whether the dialog ends with OK or Cancel. The chosen message format reaches the
 * profile only on OK. The dialog runs inside trigger(), so a zero-delay single shot is queued
 * first. Once events are processed, the single shot finds the modal dialog, sets the format and
 * presses the named button.
 */
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "helpers/CFrameTest.h"
#include "helpers/UiTestMain.h"
#include "project/CRavenqulDoc.h"
#include "settings/ProfileStore.h"
#include "ui/CommandIds.h"
#include "ui/settings/COptionsDialog.h"

// Message, Options edits the user's options, which live in the profile: the project
// has nothing to save for them, whatever the dialog ends with.
class MessageOptionsCommandTest : public CFrameTest
{
  Q_OBJECT

private slots:
  void TheProjectStaysUnmodified_data();
  void TheProjectStaysUnmodified();
};

void MessageOptionsCommandTest::TheProjectStaysUnmodified_data()
{
  QTest::addColumn<int>("format");
  QTest::addColumn<QString>("button");
  QTest::addColumn<int>("stored");
  // "stored" is the MessageFormat the profile holds afterwards; the read's fallback of 0 also
  // covers an entry never written.
  QTest::newRow("OK with nothing changed") << 0 << "ok" << 0;
  QTest::newRow("OK after choosing HTML") << 1 << "ok" << 1;
  QTest::newRow("Cancel after choosing HTML") << 1 << "cancel" << 0;
}

void MessageOptionsCommandTest::TheProjectStaysUnmodified()
{
  QFETCH(int, format);
  QFETCH(QString, button);
  QVERIFY(MakeFrame());
  QVERIFY(OpenProject(CopyExampleProject()));
  QVERIFY(!Frame().Document().IsModified());

  bool bAnswered = false;
  QTimer::singleShot(0, this, [&] {
    auto* dialog = qobject_cast<COptionsDialog*>(QApplication::activeModalWidget());
    // With no modal dialog active, the handler returns and bAnswered stays false, which fails the
    // check after the trigger.
    if (dialog == nullptr)
      return;
    dialog->findChild<QComboBox*>("messageFormat")->setCurrentIndex(format);
    dialog->findChild<QPushButton*>(button)->click();
    bAnswered = true;
  });
  Frame().Action(ID_MESSAGE_OPTIONS)->trigger();
  QVERIFY(bAnswered);
  QVERIFY(!Frame().Document().IsModified());
  // QTEST compares the value with the current row's "stored" column, named here.
  QTEST(GetRegistryInt("Settings", "MessageFormat", 0), "stored");
}

RQ_UI_TEST(MessageOptionsCommandTest);
#include "MessageOptionsCommandTest.moc"
