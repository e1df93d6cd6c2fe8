/*
 * Tests two message-attachment dialogs. The first is the attach-type dialog: it shows the method
 * stored under Settings/AttachType, stores the choice on OK, and stores nothing on Cancel. The
 * second is the custom-attachment dialog: it lists field names sorted in the default locale and
 * returns the text of its editable field. Each modal run is driven by answers queued in
 * CModalAnswers, which act on the dialog once exec() shows it. Pending() then confirms that every
 * answer was used. A fresh CTestHome for each test keeps stored values from leaking between rows,
 * and cleanup puts the default locale back to C.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <memory>
#include <string>
#include <vector>

#include "CModalAnswers.h"
#include "settings/ProfileStore.h"
#include "support/TestHome.h"
#include "ui/message/CAttachTypeDlg.h"
#include "ui/message/CCustomAttachmentDlg.h"
#include "ui/message/LocaleSort.h"

namespace {

// The default handed to GetRegistryInt, so that "nothing stored" reads back as -100. No row stores
// that value.
constexpr int ABSENT = -100;

int StoredAttachType() { return GetRegistryInt("Settings", "AttachType", ABSENT); }

// Finds a radio button by its exact visible text, returning the first match or nullptr.
QRadioButton* Radio(QDialog& dialog, const char* text)
{
  for (QRadioButton* pRadio : dialog.findChildren<QRadioButton*>())
    if (pRadio->text() == QLatin1String(text))
      return pRadio;
  return nullptr;
}

const char* const SAME = "Same attachment file for all recipients";
const char* const CUSTOMIZED = "Customized attachment for each recipient";

}  // namespace

class AttachmentDialogsTest : public QObject
{
  Q_OBJECT

  std::unique_ptr<CTestHome> m_pHome;

private slots:
  // Runs before every data row, so each row starts with no stored attach type.
  void init() { m_pHome = std::make_unique<CTestHome>(); }
  void cleanup()
  {
    // The sorting test changes the default locale, so it is reset here for the rows and tests that
    // follow.
    QLocale::setDefault(QLocale::c());
    m_pHome.reset();
  }

  // The method shown on opening is the one stored; OK stores what is set, Cancel
  // stores nothing.
  void attachTypeIsRemembered_data()
  {
    QTest::addColumn<int>("stored");
    QTest::addColumn<bool>("sameShown");
    QTest::addColumn<bool>("customizedShown");
    QTest::addColumn<QString>("choose");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("storedAfter");
    // A result of -2 marks a cancelled run. On first use, Same is shown and OK stores 0.
    QTest::newRow("first use, OK") << ABSENT << true << false << "" << "OkButton" << 0 << 0;
    QTest::newRow("customized chosen") << ABSENT << true << false << CUSTOMIZED << "OkButton" << 1 << 1;
    QTest::newRow("customized shown, same chosen") << 1 << false << true << SAME << "OkButton" << 0 << 0;
    QTest::newRow("cancel after a change") << 0 << true << false << CUSTOMIZED << "CancelButton" << -2 << 0;
    QTest::newRow("cancel on first use") << ABSENT << true << false << CUSTOMIZED << "CancelButton" << -2 << ABSENT;
    // A stored 5 checks neither button, and OK then returns and stores -1.
    QTest::newRow("unknown value shows neither") << 5 << false << false << "" << "OkButton" << -1 << -1;
  }

  void attachTypeIsRemembered()
  {
    QFETCH(int, stored);
    QFETCH(bool, sameShown);
    QFETCH(bool, customizedShown);
    QFETCH(QString, choose);
    QFETCH(QString, button);
    QFETCH(int, result);
    QFETCH(int, storedAfter);
    // ABSENT rows store nothing, so the dialog opens as on first use.
    if (stored != ABSENT)
      PutRegistryInt("Settings", "AttachType", stored);

    CAttachTypeDlg dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Message Attachment"));
    QCOMPARE(Radio(dialog, SAME)->isChecked(), sameShown);
    QCOMPARE(Radio(dialog, CUSTOMIZED)->isChecked(), customizedShown);
    CModalAnswers answers;
    answers.Add([&](QDialog& d) {
      if (!choose.isEmpty())
        Radio(d, choose.toLatin1().constData())->click();
      d.findChild<QPushButton*>(button)->click();
    });
    const int code = dialog.exec();
    QCOMPARE(answers.Pending(), 0);
    // The dialog accepts exactly when the row does not expect -2. Only then is m_AttachType
    // compared.
    QCOMPARE(code == QDialog::Accepted, result != -2);
    if (result != -2)
      QCOMPARE(dialog.m_AttachType, result);
    QCOMPARE(StoredAttachType(), storedAfter);
  }

  // Enter takes the dialog's OK, Esc its Cancel.
  void enterAcceptsAndEscCancels_data()
  {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("Enter") << int(Qt::Key_Return) << true;
    QTest::newRow("Esc") << int(Qt::Key_Escape) << false;
  }

  void enterAcceptsAndEscCancels()
  {
    QFETCH(int, key);
    QFETCH(bool, accepted);
    const std::vector<std::string> names = {"Name", "Path"};
    CAttachTypeDlg typeDialog;
    CCustomAttachmentDlg fieldDialog(names);
    // Each dialog runs under its own answers, so one dialog's key cannot be taken by the other.
    for (QDialog* pDialog : {static_cast<QDialog*>(&typeDialog), static_cast<QDialog*>(&fieldDialog)}) {
      CModalAnswers answers;
      answers.Add([key](QDialog& d) {
        // The key goes where the user's would: the radio button or the field box. A
        // busy machine may show the dialog before it takes the focus; a dialog that
        // never does is closed, so that the test fails instead of waiting for ever.
        if (!QTest::qWaitFor([&d] { return d.focusWidget() != nullptr; }, 5000)) {
          d.reject();
          QFAIL("the dialog never took the keyboard focus");
        }
        QTest::keyClick(d.focusWidget(), static_cast<Qt::Key>(key));
      });
      QCOMPARE(pDialog->exec() == QDialog::Accepted, accepted);
    }
    // After Enter, the field dialog returns "Name". It sorts before "Path", so it stands in the
    // field already. Esc leaves the name empty.
    QCOMPARE(fieldDialog.m_FieldName, accepted ? std::string("Name") : std::string());
  }

  void fieldNamesAreSortedInTheUsersLocale_data()
  {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("sorted");
    // Even in the C locale, the order ignores case: "city" comes before "email", and "Name" before
    // "zip".
    QTest::newRow("case-blind") << "C" << QStringList{"zip", "Name", "email", "Address", "city"}
                                << QStringList{"Address", "city", "email", "Name", "zip"};
    QTest::newRow("German: A-umlaut with A") << "de_DE" << QStringList{"zon", "\xC3\x84rende", "Adresse"}
                                             << QStringList{"Adresse", "\xC3\x84rende", "zon"};
    QTest::newRow("Swedish: A-umlaut after Z") << "sv_SE" << QStringList{"zon", "\xC3\x84rende", "Adresse"}
                                               << QStringList{"Adresse", "zon", "\xC3\x84rende"};
  }

  void fieldNamesAreSortedInTheUsersLocale()
  {
    QFETCH(QString, locale);
    QFETCH(QStringList, names);
    QFETCH(QStringList, sorted);
    // The dialog is built after this line, so it sorts with the locale just set.
    QLocale::setDefault(QLocale(locale));
    std::vector<std::string> fieldNames;
    for (const QString& name : names)
      fieldNames.push_back(name.toStdString());

    CCustomAttachmentDlg dialog(fieldNames);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Custom Attachment"));
    auto* pCombo = dialog.findChild<QComboBox*>();
    QStringList shown;
    for (int i = 0; i < pCombo->count(); ++i)
      shown.append(pCombo->itemText(i));
    QCOMPARE(shown, sorted);
    // The first name stands in the field already.
    QCOMPARE(pCombo->currentText(), sorted.front());
  }

  // OK returns the text of the field as it stands: a listed name, a typed one
  // (never completed to a listed name), or nothing.
  void okReturnsTheFieldText_data()
  {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("clearFirst");
    QTest::addColumn<QString>("expected");
    // "Attachment" sorts before "Name", so pressing OK at once returns it.
    QTest::newRow("OK at once") << "" << false << "Attachment";
    // The text is cleared first, so the typed "Na" is the whole text. It must come back as typed,
    // not completed to "Name".
    QTest::newRow("a name that is no field") << "Na" << true << "Na";
    QTest::newRow("emptied") << "" << true << "";
  }

  void okReturnsTheFieldText()
  {
    QFETCH(QString, typed);
    QFETCH(bool, clearFirst);
    QFETCH(QString, expected);
    const std::vector<std::string> names = {"Name", "Attachment"};
    CCustomAttachmentDlg dialog(names);
    CModalAnswers answers;
    answers.Add([&](QDialog& d) {
      // The combo box is editable, and typing goes into its line edit.
      QLineEdit* pEdit = d.findChild<QComboBox*>()->lineEdit();
      if (clearFirst)
        pEdit->clear();
      QTest::keyClicks(pEdit, typed);
      d.findChild<QPushButton*>(QStringLiteral("OkButton"))->click();
    });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QCOMPARE(QString::fromStdString(dialog.m_FieldName), expected);
  }
};

QTEST_MAIN(AttachmentDialogsTest)
#include "AttachmentDialogsTest.moc"
