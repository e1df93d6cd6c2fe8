// The filter dialog, and the filter it applies through the document.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "MailingListFixture.h"
#include "project/FilterComparison.h"
#include "ui/CommandIds.h"
#include "ui/mailinglist/CQueryDlg.h"
#include "ui/mailinglist/FilterCommand.h"

using Records = std::vector<int>;
// Registers the vector of record indices with Qt's meta-type system, so that it can be a QTest
// data column and be read back with QFETCH.
Q_DECLARE_METATYPE(Records)

namespace {

// One row of the dialog as a person fills it in: a field position (-1: none), a
// comparison position in that row's list, and a value.
struct CQueryRow
{
  // A field of -1 leaves the combo box with no current item, which is how the dialog opens. A
  // comparison of 0 is the first label in the list, "equals".
  int m_Field = -1;
  int m_Comparison = 0;
  QString m_Value;
};

// Chooses the field and the comparison by their position in each list. The value is typed with key
// clicks, as a user would type it, so it is added to whatever text the box already holds. An empty
// value types nothing.
void FillRow(QComboBox* pField, QComboBox* pComparison, QLineEdit* pValue, const CQueryRow& row)
{
  pField->setCurrentIndex(row.m_Field);
  pComparison->setCurrentIndex(row.m_Comparison);
  QTest::keyClicks(pValue, row.m_Value);
}

// Fills the dialog; join is FJ_SINGLE, FJ_AND or FJ_OR.
void FillQuery(CQueryDlg& dialog, const CQueryRow& row1, int join, const CQueryRow& row2, bool bUnselectFirst)
{
  FillRow(dialog.m_wndField1, dialog.m_wndComparison1, dialog.m_wndValue1, row1);
  // FJ_SINGLE clicks neither radio button, so both stay unchecked, as they were when the dialog
  // opened.
  if (join == FJ_AND)
    dialog.m_wndAnd->click();
  else if (join == FJ_OR)
    dialog.m_wndOr->click();
  FillRow(dialog.m_wndField2, dialog.m_wndComparison2, dialog.m_wndValue2, row2);
  // Sets the state directly instead of clicking, because only the final checked state matters
  // here.
  dialog.m_wndUnselectFirst->setChecked(bUnselectFirst);
}

QStringList Items(const QComboBox* pList)
{
  QStringList items;
  for (int i = 0; i < pList->count(); ++i)
    items << pList->itemText(i);
  return items;
}

}  // namespace

// Needed so that addColumn<CQueryRow> and QFETCH can carry a whole row.
Q_DECLARE_METATYPE(CQueryRow)

class QueryDlgTest : public QObject
{
  Q_OBJECT

private:
  // m_Home becomes the home directory once, for the whole run. m_Folder holds each fixture's
  // mailing list. Both directories live as long as the test object.
  QTemporaryDir m_Home;
  QTemporaryDir m_Folder;

private slots:
  // Runs once, before any test function, so every stored setting goes to the temporary home.
  void initTestCase() { UseTemporaryHome(m_Home); }

  void opensWithTheFieldsAndNothingChosen()
  {
    CMailingListFixture fixture(m_Folder, 5);
    CQueryDlg dialog(fixture.m_Doc);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Filter"));
    for (const QComboBox* pField : {dialog.m_wndField1, dialog.m_wndField2}) {
      // In the document's order, so that a position is the field's index.
      QCOMPARE(Items(pField), QStringList({"Name", "Email", "City"}));
      QCOMPARE(pField->currentIndex(), -1);
    }
    const QStringList row1 = {"equals",       "does not equal", "contains",
                              "greater than", "greater than or equal", "less than",
                              "less than or equal", "valid email address", "send failed \"x\" entries"};
    QStringList row2 = row1;
    // In the second row the last two labels trade places. Position 7 reads "valid email address"
    // in row 1 but "send failed" in row 2; position 8 is the reverse.
    row2.swapItemsAt(7, 8);
    QCOMPARE(Items(dialog.m_wndComparison1), row1);
    QCOMPARE(Items(dialog.m_wndComparison2), row2);
    QCOMPARE(dialog.m_wndComparison1->currentIndex(), 0);
    QCOMPARE(dialog.m_wndComparison2->currentIndex(), 0);
    QVERIFY(!dialog.m_wndAnd->isChecked() && !dialog.m_wndOr->isChecked());
    QVERIFY(!dialog.m_wndUnselectFirst->isChecked());
    QVERIFY(dialog.m_wndValue1->text().isEmpty() && dialog.m_wndValue2->text().isEmpty());
    // Because OK is the default button, Enter accepts the dialog.
    QVERIFY(dialog.m_wndOK->isDefault());
  }

  void okChecksTheRows_data()
  {
    QTest::addColumn<CQueryRow>("row1");
    QTest::addColumn<int>("join");
    QTest::addColumn<CQueryRow>("row2");
    QTest::addColumn<QString>("message");
    // In these rows, an empty message means the dialog must accept and must show no message.
    // Otherwise it must show exactly that message.
    QTest::newRow("no field in row 1") << CQueryRow{} << int(FJ_SINGLE) << CQueryRow{1, 0, "x"}
                                       << "Please select a field in the first row.";
    QTest::newRow("no field in row 1, And set") << CQueryRow{} << int(FJ_AND) << CQueryRow{1, 0, "x"}
                                                << "Please select a field in the first row.";
    QTest::newRow("And without a field in row 2") << CQueryRow{0, 0, "a"} << int(FJ_AND) << CQueryRow{}
                                                  << "Please select a field in the second row.";
    QTest::newRow("Or without a field in row 2") << CQueryRow{0, 0, "a"} << int(FJ_OR) << CQueryRow{}
                                                 << "Please select a field in the second row.";
    QTest::newRow("row 1 alone") << CQueryRow{0, 0, "a"} << int(FJ_SINGLE) << CQueryRow{} << QString();
    // Without a join, a filled second row is not checked, so it cannot block OK.
    QTest::newRow("row 2 filled, no join") << CQueryRow{0, 0, "a"} << int(FJ_SINGLE) << CQueryRow{1, 2, "b"}
                                           << QString();
    // Only the fields are checked. Empty values pass in both rows.
    QTest::newRow("empty values are accepted") << CQueryRow{2, 0, ""} << int(FJ_OR) << CQueryRow{1, 0, ""}
                                               << QString();
  }
  void okChecksTheRows()
  {
    QFETCH(CQueryRow, row1);
    QFETCH(int, join);
    QFETCH(CQueryRow, row2);
    QFETCH(QString, message);
    CMailingListFixture fixture(m_Folder, 5);
    CQueryDlg dialog(fixture.m_Doc);
    FillQuery(dialog, row1, join, row2, false);

    dialog.m_wndOK->click();

    // On acceptance the dialog copies its controls into plain members. The second field is copied
    // even without a join: the "row 2 filled, no join" row yields m_Field2 == 1.
    if (message.isEmpty()) {
      QCOMPARE(dialog.result(), int(QDialog::Accepted));
      QVERIFY(fixture.m_Box.m_Texts.empty());
      QCOMPARE(dialog.m_AndOr, join);
      QCOMPARE(dialog.m_Field1, row1.m_Field);
      QCOMPARE(dialog.m_Field2, row2.m_Field);
      QCOMPARE(dialog.m_Value1, row1.m_Value.toStdString());
      return;
    }
    // The result is still Rejected, so the dialog did not accept.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(fixture.m_Box.m_Texts, std::vector<std::string>{message.toStdString()});
    // Masks off everything but the button bits, so only the plain OK button is checked.
    QCOMPARE(fixture.m_Box.m_Types[0] & MB_BUTTON_MASK, unsigned(MB_OK));
    // What the user entered stays; completing the row then ends the dialog.
    QCOMPARE(dialog.m_wndValue2->text(), row2.m_Value);
    // Choosing a field in both rows meets both checks for every join, so the second click must
    // accept.
    dialog.m_wndField1->setCurrentIndex(0);
    dialog.m_wndField2->setCurrentIndex(1);
    dialog.m_wndOK->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
  }

  void eachLabelHandsBackItsCode_data()
  {
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("code1");
    QTest::addColumn<int>("code2");
    QTest::newRow("equals") << 0 << int(FC_EQUALS) << int(FC_EQUALS);
    QTest::newRow("less than or equal") << 6 << int(FC_LESS_EQUAL) << int(FC_LESS_EQUAL);
    // Because of the swapped order, the same position gives different codes: 7 is FC_VALID_ADDRESS
    // in row 1 but FC_SEND_FAILED in row 2.
    QTest::newRow("position 7") << 7 << int(FC_VALID_ADDRESS) << int(FC_SEND_FAILED);
    QTest::newRow("position 8") << 8 << int(FC_SEND_FAILED) << int(FC_VALID_ADDRESS);
  }
  void eachLabelHandsBackItsCode()
  {
    QFETCH(int, position);
    QFETCH(int, code1);
    QFETCH(int, code2);
    CMailingListFixture fixture(m_Folder, 5);
    CQueryDlg dialog(fixture.m_Doc);
    FillQuery(dialog, {0, position, ""}, FJ_AND, {1, position, ""}, true);
    dialog.m_wndOK->click();
    QCOMPARE(dialog.m_Comparison1, code1);
    QCOMPARE(dialog.m_Comparison2, code2);
    // ComparisonLabel turns each code back into the label shown, so code and label agree in both
    // rows.
    QCOMPARE(dialog.m_wndComparison1->currentText(), CQueryDlg::ComparisonLabel(code1));
    QCOMPARE(dialog.m_wndComparison2->currentText(), CQueryDlg::ComparisonLabel(code2));
    QVERIFY(dialog.m_bUnselectFirst);
  }

  void aDocumentWithoutFieldsOffersNone()
  {
    CRecordingMessageBox box;
    // The dialog's messages reach the message box the document was built with, which is why the
    // test reads box.m_Texts.
    CRavenqulDoc doc(box);
    CQueryDlg dialog(doc);
    QCOMPARE(dialog.m_wndField1->count(), 0);
    QCOMPARE(dialog.m_wndField2->count(), 0);
    dialog.m_wndOK->click();
    QCOMPARE(box.m_Texts, std::vector<std::string>{"Please select a field in the first row."});
    dialog.m_wndCancel->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
  }

  // The list: record i is "Name<i>,name<i>@example.com,City<i % 3>", 12 records.
  // Records 0 and 1 start selected; records 4 and 7 failed their last send.
  void theFilterSelectsThroughTheDocument_data()
  {
    QTest::addColumn<CQueryRow>("row1");
    QTest::addColumn<int>("join");
    QTest::addColumn<CQueryRow>("row2");
    QTest::addColumn<bool>("unselectFirst");
    QTest::addColumn<Records>("selectedAfter");
    // City2 matches records 2, 5, 8 and 11. Without unselecting first, records 0 and 1 stay
    // selected, which gives 0, 1, 2, 5, 8, 11.
    QTest::newRow("one condition adds to the selection")
        << CQueryRow{2, 0, "City2"} << int(FJ_SINGLE) << CQueryRow{} << false << Records{0, 1, 2, 5, 8, 11};
    QTest::newRow("one condition, unselect first")
        << CQueryRow{2, 0, "City2"} << int(FJ_SINGLE) << CQueryRow{} << true << Records{2, 5, 8, 11};
    // Among the City2 records, only the email of 11 contains "1@", since "name1@" belongs to
    // record 1, which is in City1.
    QTest::newRow("And") << CQueryRow{2, 0, "City2"} << int(FJ_AND) << CQueryRow{1, 2, "1@"} << true
                         << Records{11};
    QTest::newRow("Or") << CQueryRow{2, 0, "City2"} << int(FJ_OR) << CQueryRow{0, 0, "Name3"} << true
                        << Records{2, 3, 5, 8, 11};
    // Without a join, only row 1 applies. Name3 alone gives record 3, and Name4 is ignored.
    QTest::newRow("row 2 without a join is left out")
        << CQueryRow{0, 0, "Name3"} << int(FJ_SINGLE) << CQueryRow{0, 0, "Name4"} << true << Records{3};
    QTest::newRow("last result: send failed, row 1")
        << CQueryRow{0, 8, ""} << int(FJ_SINGLE) << CQueryRow{} << true << Records{4, 7};
    // Row 1 (Email, valid email address) matches every record. So the And leaves only the send
    // failures of row 2, records 4 and 7.
    QTest::newRow("last result: send failed, row 2")
        << CQueryRow{1, 7, ""} << int(FJ_AND) << CQueryRow{0, 7, ""} << true << Records{4, 7};
  }
  void theFilterSelectsThroughTheDocument()
  {
    QFETCH(CQueryRow, row1);
    QFETCH(int, join);
    QFETCH(CQueryRow, row2);
    QFETCH(bool, unselectFirst);
    QFETCH(Records, selectedAfter);
    CMailingListFixture fixture(m_Folder, 12);
    // Every record gets the same starting status, so only the records set below differ.
    fixture.SetAllStatus(0x00);
    for (const int record : {0, 1})
      fixture.m_Doc.GetRecordTable().SetStatus(record, 0x81);
    for (const int record : {4, 7})
      fixture.m_Doc.GetRecordTable().SetStatus(record, 0x02);
    // Replaces the modal run: the dialog is filled and OK is clicked, and its result goes back to
    // the page as if a user had closed it.
    fixture.m_Host.m_RunDialog = [&](QDialog& dialog) {
      FillQuery(static_cast<CQueryDlg&>(dialog), row1, join, row2, unselectFirst);
      static_cast<CQueryDlg&>(dialog).m_wndOK->click();
      return dialog.result();
    };
    // OnSelectRecipients takes the filter entry as its menu choice, which leads it to the query
    // dialog.
    fixture.m_Host.m_MenuChoice = ID_FILTER_RECIPIENTS;

    fixture.m_Page.OnSelectRecipients();

    QCOMPARE(fixture.m_Host.m_ModalRuns, 1);
    QCOMPARE(fixture.SelectedRecords(), selectedAfter);
    // The frame's last shown count equals the number of selected records; for the first row it is
    // 6.
    QCOMPARE(fixture.m_Frame.m_Shown.back(), long(selectedAfter.size()));
  }

  void cancelChangesNothing()
  {
    CMailingListFixture fixture(m_Folder, 12);
    fixture.SetAllStatus(0x00);
    fixture.m_Doc.SetModifiedFlag(false);
    // Records how many counts had been shown so far, so that a new one after the cancel would be
    // detected.
    const std::size_t shown = fixture.m_Frame.m_Shown.size();
    fixture.m_Host.m_RunDialog = [&](QDialog& dialog) {
      FillQuery(static_cast<CQueryDlg&>(dialog), {0, 2, ""}, FJ_SINGLE, {}, false);
      static_cast<CQueryDlg&>(dialog).m_wndCancel->click();
      return dialog.result();
    };
    QVERIFY(!OnFilter(fixture.m_Doc, fixture.m_Host, nullptr));
    QCOMPARE(fixture.SelectedRecords(), Records{});
    QVERIFY(!fixture.m_Doc.IsModified());
    QCOMPARE(fixture.m_Frame.m_Shown.size(), shown);
  }
};

QTEST_MAIN(QueryDlgTest)
#include "QueryDlgTest.moc"
