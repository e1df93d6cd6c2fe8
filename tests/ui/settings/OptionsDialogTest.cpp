/*
 * Tests the options dialog. Each test builds a COptionsDlg record and a COptionsDialog over it
 * with a recording message box. It drives the controls it finds by object name, then checks the
 * record. Saved values are read back through a newly constructed COptionsDlg. Every test function
 * gets a new CTestHome from init, which cleanup destroys again.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "DialogTestSupport.h"
#include "settings/COptionsDlg.h"
#include "ui/settings/COptionsDialog.h"

class OptionsDialogTest : public QObject
{
  Q_OBJECT

private slots:
  void init() { m_pHome = std::make_unique<CTestHome>(); }
  void cleanup() { m_pHome.reset(); }

  void AnEmptyProfileOpensWithTheDefaults()
  {
    COptionsDlg record;
    CRecordingMessageBox messageBox;
    COptionsDialog dialog(record, messageBox);
    QVERIFY(ShowDialog(dialog));

    QCOMPARE(dialog.windowTitle(), QStringLiteral("Options"));
    QCOMPARE(Control<QComboBox>(dialog, "messageFormat")->currentText(), QStringLiteral("Plain Text"));
    QCOMPARE(Control<QComboBox>(dialog, "importance")->currentText(), QStringLiteral("Normal"));
    QCOMPARE(Control<QComboBox>(dialog, "importance")->itemText(2), QStringLiteral("High"));
    QVERIFY(!Control<QCheckBox>(dialog, "readReceipt")->isChecked());
    // Focus starts on the message format list, and tabbing from there visits the other six
    // controls in the order listed.
    QCOMPARE(QApplication::focusWidget(), Control<QWidget>(dialog, "messageFormat"));
    QCOMPARE(TabOrder(dialog, "messageFormat"),
             QStringList({"messageFormat", "replyTo", "userHeader", "readReceipt", "importance", "ok", "cancel"}));
  }

  void OkSavesTheOptionsAtOnce()
  {
    COptionsDlg record;
    CRecordingMessageBox messageBox;
    COptionsDialog dialog(record, messageBox);
    QVERIFY(ShowDialog(dialog));
    Control<QComboBox>(dialog, "messageFormat")->setCurrentIndex(MF_HTML);
    Control<QLineEdit>(dialog, "replyTo")->setText(QStringLiteral("replies@example.com"));
    auto* userHeader = Control<QPlainTextEdit>(dialog, "userHeader");
    userHeader->setFocus();
    QTest::keyClicks(userHeader, QStringLiteral("X-Campaign: spring"));
    QTest::keyClick(userHeader, Qt::Key_Return);
    QTest::keyClicks(userHeader, QStringLiteral(" 2026"));
    // Return typed into the multi-line header box does not close the dialog through its default
    // button.
    QVERIFY(dialog.isVisible());
    Control<QCheckBox>(dialog, "readReceipt")->setChecked(true);
    Control<QComboBox>(dialog, "importance")->setCurrentIndex(IMP_HIGH);
    ClickOk(dialog);

    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(record.m_MessageFormat, int(MF_HTML));
    // A COptionsDlg built from scratch reads what OK wrote, so these checks show the options were
    // saved when OK was clicked.
    const COptionsDlg saved;
    QCOMPARE(saved.m_MessageFormat, int(MF_HTML));
    QCOMPARE(saved.m_ReplyToAddress, std::string("replies@example.com"));
    QCOMPARE(saved.m_UserHeader, std::string("X-Campaign: spring\r\n 2026"));
    QCOMPARE(saved.m_bReadReceipt, 1);
    QCOMPARE(saved.m_Importance, int(IMP_HIGH));
  }

  void AStoredImportanceOutsideTheListShowsNoItemAndSavesNone()
  {
    // 3 is outside the importance list, whose item 2 is already High.
    PutRegistryInt("Settings", "Importance", 3);
    COptionsDlg record;
    CRecordingMessageBox messageBox;
    COptionsDialog dialog(record, messageBox);
    // The combo is read without showing the dialog, so its index is set when the dialog is built:
    // -1, no item.
    QCOMPARE(Control<QComboBox>(dialog, "importance")->currentIndex(), -1);
    ClickOk(dialog);
    QCOMPARE(COptionsDlg().m_Importance, -1);
  }

  void LeavingWithoutOkChangesNothing_data()
  {
    AddLeaveByRows();
  }

  void LeavingWithoutOkChangesNothing()
  {
    QFETCH(LeaveBy, way);
    PutRegistryString("Settings", "ReplyToAddress", "replies@example.com");
    // The profile is captured after the preset value is written and before the dialog opens, so
    // any write made while leaving would change it.
    const std::string before = ProfileBytes();
    COptionsDlg record;
    CRecordingMessageBox messageBox;
    COptionsDialog dialog(record, messageBox);
    QVERIFY(ShowDialog(dialog));
    Control<QComboBox>(dialog, "messageFormat")->setCurrentIndex(MF_HTML);
    Control<QLineEdit>(dialog, "replyTo")->setText(QStringLiteral("else@example.com"));
    // Every way of leaving given by the data rows must end with Rejected.
    Leave(dialog, way);

    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(ProfileBytes(), before);
    // The edits stayed in the controls: the record still holds the preset reply address and plain
    // text.
    QCOMPARE(record.m_MessageFormat, int(MF_PLAIN_TEXT));
    QCOMPARE(record.m_ReplyToAddress, std::string("replies@example.com"));

    // The next showing of the same record opens with the earlier values.
    COptionsDialog again(record, messageBox);
    // A second dialog over the same record shows index MF_PLAIN_TEXT, not the MF_HTML chosen
    // before leaving.
    QCOMPARE(Control<QComboBox>(again, "messageFormat")->currentIndex(), int(MF_PLAIN_TEXT));
  }

private:
  std::unique_ptr<CTestHome> m_pHome;
};

QTEST_MAIN(OptionsDialogTest)
#include "OptionsDialogTest.moc"
