/*
 * Checks CQtMessageBox, which turns the core's Windows-style box types into a QMessageBox. For
 * Configure, a plain box is configured and its title, text, standard buttons, default and escape
 * buttons, icon and text format are read back. Show runs for real, with CModalBoxAnswerer pressing
 * the button listed for each text. The value Show returns is compared with the matching ID
 * constant.
 */
#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "helpers/CModalBoxAnswerer.h"
#include "helpers/UiTestMain.h"
#include "ui/bridges/CQtMessageBox.h"

using Buttons = QMessageBox::StandardButtons;

// The Qt message box shows each type of the core's boxes with its buttons, default,
// icon and title, and reports the button pressed.
class MessageBoxBridgeTest : public QObject
{
  Q_OBJECT

private slots:
  void ShowsTheButtonsOfTheType_data();
  void ShowsTheButtonsOfTheType();
  void TextIsNeverMarkup();
  void ReportsTheButtonPressed();
};

void MessageBoxBridgeTest::ShowsTheButtonsOfTheType_data()
{
  QTest::addColumn<unsigned>("type");
  QTest::addColumn<Buttons>("buttons");
  QTest::addColumn<int>("defaultButton");
  QTest::addColumn<int>("escapeButton");
  QTest::addColumn<int>("icon");
  // Without an icon flag, the type picks the icon: Warning for the OK types and Question for the
  // Yes/No types.
  QTest::newRow("OK") << unsigned(MB_OK) << Buttons(QMessageBox::Ok) << int(QMessageBox::Ok) << int(QMessageBox::Ok)
                      << int(QMessageBox::Warning);
  QTest::newRow("OK/Cancel") << unsigned(MB_OKCANCEL) << Buttons(QMessageBox::Ok | QMessageBox::Cancel)
                             << int(QMessageBox::Ok) << int(QMessageBox::Cancel) << int(QMessageBox::Warning);
  QTest::newRow("Yes/No") << unsigned(MB_YESNO) << Buttons(QMessageBox::Yes | QMessageBox::No)
                          << int(QMessageBox::Yes) << int(QMessageBox::No) << int(QMessageBox::Question);
  // Escape maps to Cancel when the box has one, otherwise to No, otherwise to OK.
  QTest::newRow("Yes/No/Cancel") << unsigned(MB_YESNOCANCEL)
                                 << Buttons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)
                                 << int(QMessageBox::Yes) << int(QMessageBox::Cancel) << int(QMessageBox::Question);
  // An icon flag replaces the type's icon but leaves its buttons and default unchanged.
  QTest::newRow("Yes/No, information") << unsigned(MB_YESNO | MB_ICONINFORMATION)
                                       << Buttons(QMessageBox::Yes | QMessageBox::No) << int(QMessageBox::Yes)
                                       << int(QMessageBox::No) << int(QMessageBox::Information);
  QTest::newRow("OK, stop") << unsigned(MB_OK | MB_ICONSTOP) << Buttons(QMessageBox::Ok) << int(QMessageBox::Ok)
                            << int(QMessageBox::Ok) << int(QMessageBox::Critical);
  QTest::newRow("OK, question") << unsigned(MB_OK | MB_ICONQUESTION) << Buttons(QMessageBox::Ok)
                                << int(QMessageBox::Ok) << int(QMessageBox::Ok) << int(QMessageBox::Question);
  QTest::newRow("OK/Cancel, exclamation") << unsigned(MB_OKCANCEL | MB_ICONEXCLAMATION)
                                          << Buttons(QMessageBox::Ok | QMessageBox::Cancel) << int(QMessageBox::Ok)
                                          << int(QMessageBox::Cancel) << int(QMessageBox::Warning);
  QTest::newRow("OK, no icon") << unsigned(MB_OK | MB_NOICON) << Buttons(QMessageBox::Ok) << int(QMessageBox::Ok)
                               << int(QMessageBox::Ok) << int(QMessageBox::NoIcon);
  // MB_NOICON removes even the Question icon a Yes/No box would otherwise get.
  QTest::newRow("Yes/No, no icon") << unsigned(MB_YESNO | MB_NOICON) << Buttons(QMessageBox::Yes | QMessageBox::No)
                                   << int(QMessageBox::Yes) << int(QMessageBox::No) << int(QMessageBox::NoIcon);
}

void MessageBoxBridgeTest::ShowsTheButtonsOfTheType()
{
  QFETCH(unsigned, type);
  QFETCH(Buttons, buttons);
  QFETCH(int, defaultButton);
  QFETCH(int, escapeButton);
  QFETCH(int, icon);
  QMessageBox box;
  CQtMessageBox::Configure(box, "Continue?", type);
  QCOMPARE(box.windowTitle(), QStringLiteral("Ravenquill"));
  QCOMPARE(box.text(), QStringLiteral("Continue?"));
  QCOMPARE(box.standardButtons(), buttons);
  // standardButton maps the button widget back to its enum, so enums are compared rather than
  // widgets.
  QCOMPARE(int(box.standardButton(box.defaultButton())), defaultButton);
  QCOMPARE(int(box.standardButton(box.escapeButton())), escapeButton);
  QCOMPARE(int(box.icon()), icon);
}

void MessageBoxBridgeTest::TextIsNeverMarkup()
{
  QMessageBox box;
  // Under automatic format detection, the quotes and angle brackets could be taken as markup;
  // plain text shows them as typed.
  CQtMessageBox::Configure(box, "From \"Ann\" <ann@example.com>", MB_OK);
  QCOMPARE(box.textFormat(), Qt::PlainText);
}

void MessageBoxBridgeTest::ReportsTheButtonPressed()
{
  CQtMessageBox messageBox;
  // Each pair is a text to recognise and the button to press. "Save changes" is shorter than the
  // text shown, so a key need not be the whole text.
  CModalBoxAnswerer answerer({{"Send now?", QMessageBox::No}, {"Save changes", QMessageBox::Cancel}, {"Go on?", QMessageBox::Ok}});
  QCOMPARE(messageBox.Show("Send now?", MB_YESNO), int(IDNO));
  QCOMPARE(messageBox.Show("Save changes to a.prj?", MB_YESNOCANCEL), int(IDCANCEL));
  QCOMPARE(messageBox.Show("Go on?", MB_OKCANCEL), int(IDOK));
  // An empty list means every box shown found its answer.
  QCOMPARE(answerer.m_Unexpected, QStringList());
}

RQ_UI_TEST(MessageBoxBridgeTest);
#include "MessageBoxBridgeTest.moc"
