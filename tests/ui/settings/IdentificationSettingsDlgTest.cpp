/*
 * Drives the identification dialog through Qt Test and checks what it shows, what it stores and
 * what it reports. Each test seeds the profile first, because a newly constructed
 * CIdentificationSettings reads the profile. It then opens CIdentificationSettingsDlg on that
 * record with a CRecordingMessageBox that collects every message instead of showing it, and acts
 * on controls found by object name. It checks three things: the dialog result, the record passed
 * in (which OK updates in place), and a second freshly constructed record that reads back what
 * reached the profile.
 */
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

#include "DialogTestSupport.h"
#include "settings/CIdentificationSettings.h"
#include "ui/settings/CIdentificationSettingsDlg.h"

class IdentificationSettingsDlgTest : public QObject
{
  Q_OBJECT

private slots:
  // Qt Test runs init and cleanup around every test function, so each test gets its own CTestHome
  // and starts from an empty profile.
  void init() { m_pHome = std::make_unique<CTestHome>(); }
  void cleanup() { m_pHome.reset(); }

  void OpensWithTheStoredValuesAndTheFieldsInOrder()
  {
    // The values must be stored before the record is constructed, since construction is when the
    // record reads them.
    PutRegistryString("IdentificationSettings", "Name", "Ann Lee");
    PutRegistryString("IdentificationSettings", "EmailAddress", "ann@example.com");
    PutRegistryInt("IdentificationSettings", "AddSignature", 1);
    CIdentificationSettings record;
    CRecordingMessageBox messageBox;
    CIdentificationSettingsDlg dialog(record, messageBox);
    QVERIFY(ShowDialog(dialog));

    QCOMPARE(dialog.windowTitle(), QStringLiteral("Identification Settings"));
    QCOMPARE(Control<QLineEdit>(dialog, "name")->text(), QStringLiteral("Ann Lee"));
    QCOMPARE(Control<QLineEdit>(dialog, "emailAddress")->text(), QStringLiteral("ann@example.com"));
    QVERIFY(Control<QCheckBox>(dialog, "addSignature")->isChecked());
    // Focus is only meaningful once ShowDialog has put the dialog on screen, which is why
    // ShowDialog is verified first.
    QCOMPARE(QApplication::focusWidget(), Control<QWidget>(dialog, "name"));
    QCOMPARE(TabOrder(dialog, "name"),
             QStringList({"name", "emailAddress", "signature", "addSignature", "ok", "cancel"}));
  }

  // ReplyAddress has no control in this dialog; the test proves that saving the visible fields
  // writes the stored reply address back unchanged.
  void OkSavesTheEditedValuesAndKeepsTheHiddenReplyAddress()
  {
    PutRegistryString("IdentificationSettings", "ReplyAddress", "replies@example.com");
    CIdentificationSettings record;
    CRecordingMessageBox messageBox;
    CIdentificationSettingsDlg dialog(record, messageBox);
    QVERIFY(ShowDialog(dialog));
    Control<QLineEdit>(dialog, "name")->setText(QStringLiteral("Zoë Brand"));
    Control<QLineEdit>(dialog, "emailAddress")->setText(QStringLiteral("zoe@example.com"));
    auto* signature = Control<QPlainTextEdit>(dialog, "signature");
    // Key clicks go to the widget under test, but the later Return presses rely on the signature
    // having focus like a real user's edit.
    signature->setFocus();
    // Typed text as an input method gives it: keys cannot type these characters.
    signature->insertPlainText(QStringLiteral("Zoë"));
    // Return inside the signature inserts a line break rather than accepting the dialog, so the
    // typed text ends up as three lines.
    QTest::keyClick(signature, Qt::Key_Return);
    signature->insertPlainText(QStringLiteral("Sales\u00a0team"));
    QTest::keyClick(signature, Qt::Key_Return);
    QTest::keyClicks(signature, QStringLiteral("Tallow Street 4"));
    Control<QCheckBox>(dialog, "addSignature")->setChecked(true);
    ClickOk(dialog);

    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(messageBox.m_Shown.empty());
    // The edit separates lines with LF, while the stored and record form uses CR LF, so each of
    // the two Return presses becomes "\r\n".
    const std::string signatureText = "Zoë\r\nSales\u00a0team\r\nTallow Street 4";
    QCOMPARE(record.m_Signature, signatureText);
    // A second record constructed here reads the profile, so these checks prove what was written,
    // not just what the dialog handed back.
    const CIdentificationSettings saved;
    QCOMPARE(saved.m_Name, std::string("Zoë Brand"));
    QCOMPARE(saved.m_EmailAddress, std::string("zoe@example.com"));
    QCOMPARE(saved.m_Signature, signatureText);
    QCOMPARE(saved.m_AddSignature, 1);
    QCOMPARE(saved.m_ReplyAddress, std::string("replies@example.com"));

    // The next opening shows the same three lines.
    CIdentificationSettings reloaded;
    CIdentificationSettingsDlg again(reloaded, messageBox);
    // The stored CR LF pairs must come back as two line breaks, giving three LF-separated parts.
    QCOMPARE(Control<QPlainTextEdit>(again, "signature")->toPlainText().split('\n').size(), 3);
  }

  void UneditedTextsKeepTheirStoredForm()
  {
    // Line breaks that a one-line field cannot show, and a lone line feed in the
    // signature, are stored back exactly when the user leaves them alone.
    CIdentificationSettings record;
    record.m_EmailAddress = "ann@example.com\r\n";
    record.m_Signature = "first\nsecond";
    record.m_Name = "Ann";
    // SaveSettings writes directly, storing forms the dialog itself could not produce, such as a
    // CR LF inside a one-line field.
    record.SaveSettings();
    CIdentificationSettings loaded;
    CRecordingMessageBox messageBox;
    CIdentificationSettingsDlg dialog(loaded, messageBox);
    // The one-line field shows the address without its trailing CR LF.
    QCOMPARE(Control<QLineEdit>(dialog, "emailAddress")->text(), QStringLiteral("ann@example.com"));
    ClickOk(dialog);
    const CIdentificationSettings saved;
    // Because neither field was edited, OK writes back the original stored form rather than the
    // trimmed text the field displays.
    QCOMPARE(saved.m_EmailAddress, std::string("ann@example.com\r\n"));
    QCOMPARE(saved.m_Signature, std::string("first\nsecond"));
  }

  // The limit is 1999 bytes of UTF-8: 1998 's' bytes plus two 'ë' of two bytes each make 2002. The
  // first 'ë' would end at byte 2000, so the cut falls at 1998 and never splits a character.
  void ASignatureTooLongForTheProfileIsCutWithANotice()
  {
    CIdentificationSettings record;
    CRecordingMessageBox messageBox;
    CIdentificationSettingsDlg dialog(record, messageBox);
    // 1998 bytes, then a two-byte character that would end past the limit.
    Control<QPlainTextEdit>(dialog, "signature")->setPlainText(QString(1998, QChar('s')) + QStringLiteral("ëë"));
    ClickOk(dialog);

    // An over-long signature still lets OK accept; the single notice is the only sign of the cut.
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(messageBox.Texts(),
             QStringList{"The signature is longer than 1999 bytes: only its first 1998 bytes are kept."});
    QCOMPARE(record.m_Signature, std::string(1998, 's'));
    // The cut text is what reaches the profile as well as the record.
    QCOMPARE(CIdentificationSettings().m_Signature, std::string(1998, 's'));
  }

  void LeavingWithoutOkChangesNothing_data()
  {
    // AddLeaveByRows adds one row per LeaveBy way, so the test below runs once for each way of
    // closing without OK.
    AddLeaveByRows();
  }

  void LeavingWithoutOkChangesNothing()
  {
    QFETCH(LeaveBy, way);
    PutRegistryString("IdentificationSettings", "Name", "Ann Lee");
    // A byte snapshot of the profile taken before the dialog opens; comparing it afterwards proves
    // nothing at all was written.
    const std::string before = ProfileBytes();
    CIdentificationSettings record;
    CRecordingMessageBox messageBox;
    CIdentificationSettingsDlg dialog(record, messageBox);
    QVERIFY(ShowDialog(dialog));
    Control<QLineEdit>(dialog, "name")->setText(QStringLiteral("Someone Else"));
    Control<QLineEdit>(dialog, "emailAddress")->setText(QStringLiteral("else@example.com"));
    Leave(dialog, way);

    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(!dialog.isVisible());
    QCOMPARE(ProfileBytes(), before);
    QCOMPARE(record.m_Name, std::string("Ann Lee"));
    // The email address was never stored, so it stays empty even though the field was edited.
    QCOMPARE(record.m_EmailAddress, std::string());
  }

  void EnterMakesANewLineInTheSignatureAndConfirmsElsewhere()
  {
    CIdentificationSettings record;
    CRecordingMessageBox messageBox;
    CIdentificationSettingsDlg dialog(record, messageBox);
    QVERIFY(ShowDialog(dialog));
    auto* signature = Control<QPlainTextEdit>(dialog, "signature");
    signature->setFocus();
    QTest::keyClicks(signature, QStringLiteral("one"));
    QTest::keyClick(signature, Qt::Key_Return);
    // The wait gives any queued accept time to close the dialog; the dialog still being visible
    // proves the Return went into the signature.
    QTest::qWait(200);
    QVERIFY(dialog.isVisible());
    QCOMPARE(signature->toPlainText(), QStringLiteral("one\n"));

    auto* name = Control<QLineEdit>(dialog, "name");
    name->setFocus();
    QTest::keyClick(name, Qt::Key_Return);
    // Return in a one-line field accepts the dialog, and the close may happen later in the event
    // loop, hence the polling check.
    QTRY_VERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // The single typed line break is stored as CR LF.
    QCOMPARE(CIdentificationSettings().m_Signature, std::string("one\r\n"));
  }

  // ShowIdentificationDialog runs the dialog modally and returns IDOK or IDCANCEL, so the test
  // cannot touch the dialog after the call starts.
  void TheSendControllersDialogWorksOnItsRecord()
  {
    PutRegistryString("IdentificationSettings", "ReplyAddress", "replies@example.com");
    CRecordingMessageBox messageBox;
    CIdentificationSettings record;

    // The zero-delay timer must be armed before the blocking call. It fires inside the modal event
    // loop, finds the dialog as the active modal widget and drives it to close.
    QTimer::singleShot(0, this, [] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      QVERIFY(dialog != nullptr);
      Control<QLineEdit>(*dialog, "emailAddress")->setText(QStringLiteral("first@example.com"));
      Control<QLineEdit>(*dialog, "name")->setText(QStringLiteral("First Sender"));
      ClickOk(*dialog);
    });
    QCOMPARE(ShowIdentificationDialog(record, messageBox, nullptr), int(IDOK));
    QCOMPARE(record.m_EmailAddress, std::string("first@example.com"));
    // The From line built from the updated record quotes the name, angle-brackets the address and
    // ends in CR LF.
    QCOMPARE(record.FormatFromLine(), std::string("\"First Sender\" <first@example.com>\r\n"));
    QCOMPARE(CIdentificationSettings().m_EmailAddress, std::string("first@example.com"));

    QTimer::singleShot(0, this, [] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      QVERIFY(dialog != nullptr);
      Control<QLineEdit>(*dialog, "emailAddress")->setText(QStringLiteral("second@example.com"));
      Leave(*dialog, LeaveBy::Escape);
    });
    // Reusing the same record shows that a cancelled second opening leaves both the record and the
    // profile at the first accepted values.
    QCOMPARE(ShowIdentificationDialog(record, messageBox, nullptr), int(IDCANCEL));
    QCOMPARE(record.m_EmailAddress, std::string("first@example.com"));
    QCOMPARE(CIdentificationSettings().m_EmailAddress, std::string("first@example.com"));
  }

  void AFailedWriteIsReportedAndKeepsTheDialogOpen()
  {
    CIdentificationSettings record;
    // The profile's folder is a file: nothing can be written there.
    WriteTestFile(m_pHome->Path("blocked"), "");
    SetRegistryProfilePath(m_pHome->Path("blocked/Ravenquill.ini"));
    CRecordingMessageBox messageBox;
    CIdentificationSettingsDlg dialog(record, messageBox);
    QVERIFY(ShowDialog(dialog));
    Control<QLineEdit>(dialog, "emailAddress")->setText(QStringLiteral("ann@example.com"));
    ClickOk(dialog);

    // After a failed write, the dialog stays open, exactly one message is shown, and the record
    // keeps its old empty address.
    QVERIFY(dialog.isVisible());
    QCOMPARE(messageBox.m_Shown.size(), std::size_t(1));
    QVERIFY(messageBox.Texts()[0].startsWith(QStringLiteral("The settings could not be saved")));
    QCOMPARE(record.m_EmailAddress, std::string());
  }

private:
  std::unique_ptr<CTestHome> m_pHome;
};

QTEST_MAIN(IdentificationSettingsDlgTest)
#include "IdentificationSettingsDlgTest.moc"
