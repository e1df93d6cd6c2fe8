/*
 * Tests the message settings dialog: its defaults and tab order, what OK stores for the encodings,
 * the wrap column and the character set, and that leaving without OK stores nothing. Tests open
 * CMessageSettingsDlg on a CMessageSettings record read from the profile, change the combo boxes
 * and the CTextSpinBox by object name, then read back through a new record or the raw
 * DefaultEncoding entry. A second dialog opened on a reloaded record shows how a stored character
 * set name is mapped back to a list entry.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "DialogTestSupport.h"
#include "settings/CMessageSettings.h"
#include "ui/settings/CMessageSettingsDlg.h"
#include "ui/settings/CTextSpinBox.h"

class MessageSettingsDlgTest : public QObject
{
  Q_OBJECT

private slots:
  void init() { m_pHome = std::make_unique<CTestHome>(); }
  void cleanup() { m_pHome.reset(); }

  void AnEmptyProfileOpensWithTheDefaults()
  {
    CMessageSettings record;
    CRecordingMessageBox messageBox;
    CMessageSettingsDlg dialog(record, messageBox);
    QVERIFY(ShowDialog(dialog));

    QCOMPARE(dialog.windowTitle(), QStringLiteral("Message Settings"));
    auto* textEncode = Control<QComboBox>(dialog, "textEncode");
    QCOMPARE(textEncode->currentText(), QStringLiteral("None"));
    // Three encoding choices, with Base 64 at index 2.
    QCOMPARE(textEncode->count(), 3);
    QCOMPARE(textEncode->itemText(2), QStringLiteral("Base 64"));
    QCOMPARE(Control<QComboBox>(dialog, "htmlEncode")->currentText(), QStringLiteral("None"));
    QVERIFY(Control<QCheckBox>(dialog, "wrapText")->isChecked());
    QCOMPARE(Control<CTextSpinBox>(dialog, "wrapColumn")->text(), QStringLiteral("76"));
    auto* charset = Control<QComboBox>(dialog, "charset");
    // Sixteen character sets, with the last at index 15.
    QCOMPARE(charset->count(), 16);
    QCOMPARE(charset->currentText(), QStringLiteral("Western European (ISO-8859-1)"));
    QCOMPARE(charset->itemText(15), QStringLiteral("Chinese (GB2312)"));
    QCOMPARE(TabOrder(dialog, "textEncode"),
             QStringList({"textEncode", "wrapText", "wrapColumn", "htmlEncode", "charset", "ok", "cancel"}));
  }

  void OkSavesTheChoicesAndAChosenCharsetByItsName()
  {
    CMessageSettings record;
    CRecordingMessageBox messageBox;
    CMessageSettingsDlg dialog(record, messageBox);
    QVERIFY(ShowDialog(dialog));
    // ENC_ constants are used directly as combo indexes, so the item order must match their
    // values.
    Control<QComboBox>(dialog, "textEncode")->setCurrentIndex(ENC_BASE64);
    Control<QComboBox>(dialog, "htmlEncode")->setCurrentIndex(ENC_QUOTED_PRINTABLE);
    Control<QCheckBox>(dialog, "wrapText")->setChecked(false);
    auto* wrapColumn = Control<CTextSpinBox>(dialog, "wrapColumn");
    wrapColumn->SetText(QStringLiteral("60"));
    // Index 6 is stored by the name inside its parentheses rather than by its display text, and
    // the reload maps that name back to index 6.
    Control<QComboBox>(dialog, "charset")->setCurrentIndex(6);
    ClickOk(dialog);

    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(GetRegistryString("MessageSettings", "DefaultEncoding", ""), std::string("ISO-8859-7"));
    const CMessageSettings saved;
    QCOMPARE(saved.m_TextEncode, int(ENC_BASE64));
    QCOMPARE(saved.m_HtmlEncode, int(ENC_QUOTED_PRINTABLE));
    QCOMPARE(saved.m_bWrapText, 0);
    QCOMPARE(saved.m_WrapColumn, std::string("60"));
    QCOMPARE(record.m_DefaultEncoding, std::string("ISO-8859-7"));

    CMessageSettings reloaded;
    CMessageSettingsDlg again(reloaded, messageBox);
    QCOMPARE(Control<QComboBox>(again, "charset")->currentText(), QStringLiteral("Greek (ISO-8859-7)"));
    QCOMPARE(Control<QComboBox>(again, "charset")->currentIndex(), 6);
  }

  void ATypedCharsetIsStoredAsTyped_data()
  {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("clickOk");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shownNext");
    QTest::addColumn<int>("indexNext");
    // Typed text is stored as typed unless it exactly matches a display name, case included, in
    // which case only the name is stored. Unmatched text reloads as free text at index -1.
    QTest::newRow("a name not in the table") << "UTF-8" << false << "UTF-8" << "UTF-8" << -1;
    QTest::newRow("a display name in other capitals")
        << "greek (iso-8859-7)" << false << "greek (iso-8859-7)" << "greek (iso-8859-7)" << -1;
    QTest::newRow("a display name as written")
        << "Cyrillic (ISO-8859-5)" << false << "ISO-8859-5" << "Cyrillic (ISO-8859-5)" << 4;
    // A stored number is read as a list index on reload, so "5" shows entry 5.
    QTest::newRow("a number reads as a table index") << "5" << false << "5" << "Arabic (ISO-8859-6)" << 5;
    // The start of a display name is not completed, whether confirmed by Enter or by OK.
    QTest::newRow("the beginning of a display name, Enter") << "Hebr" << false << "Hebr" << "Hebr" << -1;
    QTest::newRow("the beginning of a display name, OK") << "Hebr" << true << "Hebr" << "Hebr" << -1;
  }

  void ATypedCharsetIsStoredAsTyped()
  {
    QFETCH(QString, typed);
    QFETCH(bool, clickOk);
    QFETCH(QString, stored);
    CMessageSettings record;
    CRecordingMessageBox messageBox;
    CMessageSettingsDlg dialog(record, messageBox);
    QVERIFY(ShowDialog(dialog));
    auto* charset = Control<QComboBox>(dialog, "charset");
    charset->setFocus();
    // Selecting all first makes the typed text replace the current entry instead of adding to it.
    charset->lineEdit()->selectAll();
    QTest::keyClicks(charset->lineEdit(), typed);
    if (clickOk)
      QTest::mouseClick(Control<QPushButton>(dialog, "ok"), Qt::LeftButton);
    else
      QTest::keyClick(charset->lineEdit(), Qt::Key_Return);
    // Confirmation may close the dialog later in the event loop, hence the polling check.
    QTRY_VERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));

    QCOMPARE(QString::fromStdString(GetRegistryString("MessageSettings", "DefaultEncoding", "")), stored);
    CMessageSettings reloaded;
    CMessageSettingsDlg again(reloaded, messageBox);
    QTEST(Control<QComboBox>(again, "charset")->currentText(), "shownNext");
    QTEST(Control<QComboBox>(again, "charset")->currentIndex(), "indexNext");
  }

  void TheArrowsStepTheWrapColumnWithinItsRangeAndTypingIsFree_data()
  {
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("presses");
    QTest::addColumn<QString>("saved");
    // The arrows step within 0 to 120. For example, three Up presses from 119 stop at 120, and
    // text without a number counts as 0, so one Up from "wide" gives 1.
    QTest::newRow("up") << "76" << int(Qt::Key_Up) << 1 << "77";
    QTest::newRow("up stops at 120") << "119" << int(Qt::Key_Up) << 3 << "120";
    QTest::newRow("down stops at 0") << "1" << int(Qt::Key_Down) << 3 << "0";
    QTest::newRow("up from a text without a number") << "wide" << int(Qt::Key_Up) << 1 << "1";
    // Typed text is kept as it is, even above the range or not a number at all.
    QTest::newRow("a typed number above the range") << "200" << 0 << 0 << "200";
    QTest::newRow("a typed text") << "7 columns" << 0 << 0 << "7 columns";
  }

  void TheArrowsStepTheWrapColumnWithinItsRangeAndTypingIsFree()
  {
    QFETCH(QString, start);
    QFETCH(int, key);
    QFETCH(int, presses);
    CMessageSettings record;
    CRecordingMessageBox messageBox;
    CMessageSettingsDlg dialog(record, messageBox);
    QVERIFY(ShowDialog(dialog));
    auto* wrapColumn = Control<CTextSpinBox>(dialog, "wrapColumn");
    wrapColumn->setFocus();
    wrapColumn->selectAll();
    // selectAll makes the typed start text replace the default 76.
    QTest::keyClicks(wrapColumn, start);
    for (int i = 0; i < presses; ++i)
      QTest::keyClick(wrapColumn, Qt::Key(key));
    ClickOk(dialog);
    QTEST(QString::fromStdString(CMessageSettings().m_WrapColumn), "saved");
  }

  void AStoredEncodingOutsideTheListShowsNoItemAndSavesNone()
  {
    // Index 3 is past the last encoding (2), so no item is shown and OK stores -1.
    PutRegistryInt("MessageSettings", "TextEncode", 3);
    CMessageSettings record;
    CRecordingMessageBox messageBox;
    CMessageSettingsDlg dialog(record, messageBox);
    QCOMPARE(Control<QComboBox>(dialog, "textEncode")->currentIndex(), -1);
    ClickOk(dialog);
    QCOMPARE(CMessageSettings().m_TextEncode, -1);
  }

  void LeavingWithoutOkChangesNothing_data()
  {
    AddLeaveByRows();
  }

  void LeavingWithoutOkChangesNothing()
  {
    QFETCH(LeaveBy, way);
    PutRegistryString("MessageSettings", "WrapColumn", "70");
    const std::string before = ProfileBytes();
    CMessageSettings record;
    CRecordingMessageBox messageBox;
    CMessageSettingsDlg dialog(record, messageBox);
    QVERIFY(ShowDialog(dialog));
    // Both changes are discarded; the record keeps the default character set name and the stored
    // column 70.
    Control<QComboBox>(dialog, "charset")->setCurrentIndex(15);
    Control<CTextSpinBox>(dialog, "wrapColumn")->SetText(QStringLiteral("40"));
    Leave(dialog, way);

    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(ProfileBytes(), before);
    QCOMPARE(record.m_DefaultEncoding, std::string("ISO-8859-1"));
    QCOMPARE(record.m_WrapColumn, std::string("70"));
  }

private:
  std::unique_ptr<CTestHome> m_pHome;
};

QTEST_MAIN(MessageSettingsDlgTest)
#include "MessageSettingsDlgTest.moc"
