/*
 * Tests the table-selection dialog shown on its own through Choose. It then tests the table and
 * data-source choosers, which show their dialogs themselves and are answered by a CDialogRobot.
 * Choose fills the dialog the way discovery does and runs it with a scripted action. It returns
 * the selection left after the dialog closes and can also report the end code. A screenshot test
 * runs only when RQ_SCREENSHOT_DIR is set.
 */
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include "WizardTestSupport.h"
#include "ui/wizard/CDataSourceSelectDlg.h"
#include "ui/wizard/CQtOdbcSourceChooser.h"
#include "ui/wizard/CQtTableChooser.h"
#include "ui/wizard/CTableSelectDlg.h"

namespace {

// Not in sorted order, and one name contains a space.
const std::vector<std::string> TABLES = {"Customers", "Suppliers", "Active Customers"};

// Texts of every row, top to bottom.
QStringList Entries(const QListWidget* pList)
{
  QStringList entries;
  for (int i = 0; i < pList->count(); ++i)
    entries << pList->item(i)->text();
  return entries;
}

// The table dialog as the database discovery runs it: filled, preset to the first.
int Choose(const std::vector<std::string>& names, const std::function<void(CTableSelectDlg&)>& action,
           int* pResult = nullptr)
{
  CTableSelectDlg dialog;
  dialog.m_TableNames = names;
  // The count is kept in step with the names, 3 for TABLES.
  dialog.m_TableCount = static_cast<int>(names.size());
  dialog.m_Selected = 0;
  // RunPage returns the end code; m_Selected is read after the dialog has closed, so an Esc run
  // shows the preset 0.
  const int result = RunPage(dialog, action);
  if (pResult != nullptr)
    *pResult = result;
  return dialog.m_Selected;
}

}  // namespace

class TableSelectDlgTest : public QObject
{
  Q_OBJECT

private slots:
  void showsTheNamesInTheCallersOrderWithTheFirstSelected()
  {
    int result = 0;
    const std::vector<std::string> unsorted = {"Zeta", "alpha", "Mid"};
    QCOMPARE(Choose(
                 unsorted,
                 [](CTableSelectDlg& d) {
                   QCOMPARE(d.windowTitle(), QStringLiteral("Select Table"));
                   QCOMPARE(LabelTexts(d), QStringList{"Select the specific table or query from within the "
                                                       "current database."});
                   // Shown as given, not sorted.
                   QCOMPARE(Entries(d.Tables()), QStringList({"Zeta", "alpha", "Mid"}));
                   QCOMPARE(d.Tables()->selectedItems().size(), 1);
                   QCOMPARE(d.Tables()->currentRow(), 0);
                   // There is OK and nothing else.
                   QCOMPARE(d.findChildren<QPushButton*>().size(), 1);
                   QVERIFY(d.OkButton()->isDefault());
                   d.OkButton()->click();
                 },
                 &result),
             0);
    QCOMPARE(result, int(IDOK));
  }

  // The Esc row moves to row 2 yet gets the preset 0 and IDCANCEL; Return and Enter both accept.
  void okTakesTheChoiceAndEscLeavesThePreset_data()
  {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("result");
    QTest::newRow("third, OK") << 2 << int(Qt::Key_Return) << 2 << int(IDOK);
    QTest::newRow("third, Esc") << 2 << int(Qt::Key_Escape) << 0 << int(IDCANCEL);
    QTest::newRow("second, Enter") << 1 << int(Qt::Key_Enter) << 1 << int(IDOK);
  }
  void okTakesTheChoiceAndEscLeavesThePreset()
  {
    QFETCH(int, row);
    QFETCH(int, key);
    QFETCH(int, selected);
    QFETCH(int, result);
    int ended = 0;
    QCOMPARE(Choose(
                 TABLES,
                 [&](CTableSelectDlg& d) {
                   // Focus must be in the list for the Down presses to move the choice.
                   QVERIFY(Activate(d));
                   QCOMPARE(QApplication::focusWidget(), d.Tables());
                   // Starting from row 0, row presses of Down reach that row, e.g. 2 presses for
                   // the third table.
                   for (int i = 0; i < row; ++i)
                     PressKey(d, Qt::Key_Down);
                   PressKey(d, static_cast<Qt::Key>(key));
                 },
                 &ended),
             selected);
    QCOMPARE(ended, result);
  }

  void aDoubleClickOnlySelects()
  {
    QCOMPARE(Choose(TABLES,
                    [](CTableSelectDlg& d) {
                      QListWidget* pList = d.Tables();
                      // A double-click on row 1 selects it but leaves the dialog open; OK then
                      // returns 1.
                      QTest::mouseDClick(pList->viewport(), Qt::LeftButton, {},
                                         pList->visualItemRect(pList->item(1)).center());
                      QVERIFY(d.isVisible());
                      d.OkButton()->click();
                    }),
             1);
  }

  void theChooserHandsBackTheChoiceOrThePreset()
  {
    // The chooser shows the dialog itself, so the robot answers it: the first call gets OK on row
    // 2, and the second is closed and yields the preset 0.
    CQtTableChooser chooser(nullptr);
    CDialogRobot robot;
    robot.Add([](QDialog& d) {
      auto& dialog = static_cast<CTableSelectDlg&>(d);
      dialog.Tables()->setCurrentRow(2);
      dialog.OkButton()->click();
    });
    robot.Add([](QDialog& d) { d.close(); });
    QCOMPARE(chooser.ChooseTable(TABLES, 0), 2);
    QCOMPARE(chooser.ChooseTable(TABLES, 0), 0);
    QCOMPARE(robot.Pending(), 0);
    QCOMPARE(robot.Unexpected(), 0);
  }

  void theDataSourceIsChosenByName()
  {
    CQtOdbcSourceChooser chooser(nullptr);
    CDialogRobot robot;
    robot.Add([](QDialog& d) {
      QCOMPARE(d.windowTitle(), QStringLiteral("Select Data Source"));
      auto* pList = Control<QListWidget>(d, "Sources");
      QCOMPARE(Entries(pList), QStringList({"Contacts", "Orders"}));
      QCOMPARE(pList->currentRow(), 0);
      pList->setCurrentRow(1);
      // Return accepts the second source, so chosen becomes Orders.
      PressKey(d, Qt::Key_Return);
    });
    robot.Add([](QDialog& d) { PressKey(d, Qt::Key_Escape); });
    std::string chosen = "unchanged";
    QVERIFY(chooser.ChooseDataSource({"Contacts", "Orders"}, chosen));
    QCOMPARE(chosen, std::string("Orders"));
    chosen = "unchanged";
    // Esc reports false, and chosen keeps its earlier value.
    QVERIFY(!chooser.ChooseDataSource({"Contacts", "Orders"}, chosen));
    QCOMPARE(chosen, std::string("unchanged"));
    QCOMPARE(robot.Pending(), 0);
  }

  // Pictures of the dialogs for people to look at; only when asked for.
  void pictures()
  {
    const QByteArray folder = qgetenv("RQ_SCREENSHOT_DIR");
    if (folder.isEmpty())
      QSKIP("RQ_SCREENSHOT_DIR is not set");
    const QString prefix = QString::fromLocal8Bit(folder) + "/";
    Choose({"Categories", "Customers", "qry_sel_Categories", "qry_sel_Customers"}, [&prefix](CTableSelectDlg& d) {
      d.Tables()->setCurrentRow(1);
      QVERIFY(d.grab().save(prefix + "table-select.png"));
      d.OkButton()->click();
    });
    // Shown directly and waited on until exposed, so the grab has the painted window.
    CDataSourceSelectDlg sources({"Contacts", "Orders"});
    sources.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sources));
    QVERIFY(sources.grab().save(prefix + "data-source-select.png"));
  }
};

QTEST_MAIN(TableSelectDlgTest)
#include "TableSelectDlgTest.moc"
