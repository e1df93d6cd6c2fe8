/*
 * Tests the merge-field chooser. CInsertMergeField::ChooseMergeField opens a list of the
 * document's field names at a given screen point. It returns the chosen name wrapped as
 * "[[name]]", or an empty string. Each test builds a temporary home, a recording message box and a
 * document with four field names; cleanup destroys them in reverse order. Modal runs are answered
 * through CModalAnswers. The last test goes through a message page whose host forwards to the real
 * chooser, so the chosen field is inserted at the caret of the subject line.
 */
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <memory>

#include "CModalAnswers.h"
#include "project/CRavenqulDoc.h"
#include "support/CRecordingMessageBox.h"
#include "support/TestHome.h"
#include "ui/message/CInsertMergeField.h"
#include "ui/message/CMailMessageView.h"
#include "ui/message/IMessagePageHost.h"
#include "ui/message/ScreenPlacement.h"

namespace {

// Looks the list up by its object name.
QListWidget* List(QDialog& dialog) { return dialog.findChild<QListWidget*>(QStringLiteral("FieldList")); }

// The page's host as the main frame provides it: the real chooser for the document.
class CChooserHost : public IMessagePageHost
{
public:
  explicit CChooserHost(const CRavenqulDoc& doc) : m_Doc(doc) {}
  // Only the merge-field request reaches the real chooser. The other host calls return fixed
  // answers.
  std::string ChooseMergeField(int x, int y) override { return CInsertMergeField::ChooseMergeField(&m_Doc, x, y); }
  std::string ChooseAttachmentFile(const std::string&, const std::string&) override { return {}; }
  bool MayRunCommand() override { return true; }

private:
  const CRavenqulDoc& m_Doc;
};

}  // namespace

class CInsertMergeFieldTest : public QObject
{
  Q_OBJECT

  std::unique_ptr<CTestHome> m_pHome;
  std::unique_ptr<CRecordingMessageBox> m_pBox;
  std::unique_ptr<CRavenqulDoc> m_pDoc;

  void SetFields(const QStringList& names)
  {
    std::vector<std::string> fieldNames;
    for (const QString& name : names)
      fieldNames.push_back(name.toStdString());
    m_pDoc->SetFieldNames(fieldNames);
  }

private slots:
  void init()
  {
    m_pHome = std::make_unique<CTestHome>();
    m_pBox = std::make_unique<CRecordingMessageBox>();
    m_pDoc = std::make_unique<CRavenqulDoc>(*m_pBox);
    // The names are unsorted, with spaces around one name and a lower-case "name". This shows that
    // the list keeps the document's order and text unchanged.
    SetFields({"Zip", " Last Name ", "Email", "name"});
  }

  void cleanup()
  {
    // The document is built with a reference to the box, so it is destroyed first.
    m_pDoc.reset();
    m_pBox.reset();
    m_pHome.reset();
  }

  // The fields in the list's own order, none chosen yet, at the point asked for.
  void opensWithTheFieldsAtThePoint()
  {
    QStringList shown;
    // Starts true, so the check fails if the answer never runs.
    bool anySelected = true;
    QPoint position;
    CModalAnswers answers;
    answers.Add([&](QDialog& d) {
      for (int i = 0; i < List(d)->count(); ++i)
        shown.append(List(d)->item(i)->text());
      anySelected = !List(d)->selectedItems().isEmpty();
      position = d.pos();
      QCOMPARE(d.windowTitle(), QStringLiteral("Insert Merge Field"));
      d.reject();
    });
    QCOMPARE(CInsertMergeField::ChooseMergeField(m_pDoc.get(), 30, 40), std::string());
    QCOMPARE(shown, (QStringList{"Zip", " Last Name ", "Email", "name"}));
    QVERIFY(!anySelected);
    QCOMPARE(position, QPoint(30, 40));
  }

  void choosingAField_data()
  {
    QTest::addColumn<std::function<void(QDialog&)>>("answer");
    QTest::addColumn<QString>("result");
    // Builds an answer that presses the given keys on the list, in order.
    auto keys = [](QList<Qt::Key> pressed) {
      return std::function<void(QDialog&)>([pressed](QDialog& d) {
        for (Qt::Key key : pressed)
          QTest::keyClick(List(d), key);
      });
    };
    auto typed = [](QString text) {
      return std::function<void(QDialog&)>([text](QDialog& d) {
        QTest::keyClicks(List(d), text);
        QTest::keyClick(List(d), Qt::Key_Return);
      });
    };
    // Down, with no current row, chooses the first row, "Zip".
    QTest::newRow("Down chooses the first, Enter takes it") << keys({Qt::Key_Down, Qt::Key_Return}) << "[[Zip]]";
    // The keypad Enter takes the choice just as Return does.
    QTest::newRow("Down Down") << keys({Qt::Key_Down, Qt::Key_Down, Qt::Key_Enter}) << "[[ Last Name ]]";
    QTest::newRow("Esc after choosing") << keys({Qt::Key_Down, Qt::Key_Escape}) << "";
    QTest::newRow("Enter with nothing chosen") << keys({Qt::Key_Return}) << "";
    QTest::newRow("prefix search is case-blind") << typed("EM") << "[[Email]]";
    // "Na" matches "name" rather than " Last Name ", whose text begins with a space.
    QTest::newRow("prefix search finds a lower-case name") << typed("Na") << "[[name]]";
    QTest::newRow("empty search chooses nothing") << std::function<void(QDialog&)>([](QDialog& d) {
      List(d)->keyboardSearch(QString());
      QTest::keyClick(List(d), Qt::Key_Return);
    }) << "";
    QTest::newRow("double click takes the name as listed")
        << std::function<void(QDialog&)>([](QDialog& d) {
             QListWidget* pList = List(d);
             // Row 1 is " Last Name ". Its spaces are kept in the result.
             const QRect row = pList->visualItemRect(pList->item(1));
             QTest::mouseClick(pList->viewport(), Qt::LeftButton, {}, row.center());
             QTest::mouseDClick(pList->viewport(), Qt::LeftButton, {}, row.center());
           })
        << "[[ Last Name ]]";
    QTest::newRow("Cancel button") << std::function<void(QDialog&)>([](QDialog& d) {
      // A row is chosen first, to show that cancelling still returns nothing.
      List(d)->setCurrentRow(2);
      d.findChild<QPushButton*>(QStringLiteral("CancelButton"))->click();
    }) << "";
    QTest::newRow("close box") << std::function<void(QDialog&)>([](QDialog& d) {
      List(d)->setCurrentRow(2);
      d.close();
    }) << "";
  }

  void choosingAField()
  {
    QFETCH(std::function<void(QDialog&)>, answer);
    QFETCH(QString, result);
    CModalAnswers answers;
    answers.Add(answer);
    QCOMPARE(QString::fromStdString(CInsertMergeField::ChooseMergeField(m_pDoc.get(), 0, 0)), result);
    QCOMPARE(answers.Pending(), 0);
  }

  void withoutFieldsNothingCanBeChosen_data()
  {
    QTest::addColumn<bool>("withDocument");
    // With a null document, the dialog still opens, but with no rows. The rows variable starts at
    // -1, so a dialog that never ran would fail the check.
    QTest::newRow("no document") << false;
    QTest::newRow("no fields") << true;
  }

  void withoutFieldsNothingCanBeChosen()
  {
    QFETCH(bool, withDocument);
    SetFields({});
    int rows = -1;
    CModalAnswers answers;
    answers.Add([&](QDialog& d) {
      rows = List(d)->count();
      QTest::keyClick(List(d), Qt::Key_Down);
      QTest::keyClick(List(d), Qt::Key_Return);
    });
    QCOMPARE(CInsertMergeField::ChooseMergeField(withDocument ? m_pDoc.get() : nullptr, 0, 0), std::string());
    QCOMPARE(rows, 0);
  }

  // Where windows cannot be placed by the program, the chooser opens at the pointer.
  void placementFallsBackToThePointer_data()
  {
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QPoint>("expected");
    // On X11 and offscreen, the point asked for is used. Under Wayland, the result is the third
    // argument, the pointer position.
    QTest::newRow("X11") << "xcb" << QPoint(100, 100);
    QTest::newRow("offscreen") << "offscreen" << QPoint(100, 100);
    QTest::newRow("Wayland") << "wayland" << QPoint(640, 480);
    QTest::newRow("Wayland with EGL") << "wayland-egl" << QPoint(640, 480);
  }

  void placementFallsBackToThePointer()
  {
    QFETCH(QString, platform);
    QFETCH(QPoint, expected);
    QCOMPARE(PlaceableScreenPoint(QPoint(100, 100), platform, QPoint(640, 480)), expected);
  }

  // The whole road from the page: the chosen field lands at the caret, Esc adds nothing.
  void thePageInsertsTheChosenField()
  {
    CChooserHost host(*m_pDoc);
    CMailMessageView page(host);
    page.m_pDoc = m_pDoc.get();
    page.show();
    QLineEdit* pSubject = page.findChild<QLineEdit*>(QStringLiteral("Subject"));
    pSubject->setText(QStringLiteral("Hi !"));
    // Position 3 falls after "Hi " and before "!", so the field lands there and gives "Hi
    // [[Email]]!".
    pSubject->setCursorPosition(3);

    CModalAnswers answers;
    // The two answers are used in order, one for each button click.
    answers.Add([](QDialog& d) {
      QTest::keyClicks(List(d), QStringLiteral("em"));
      QTest::keyClick(List(d), Qt::Key_Return);
    });
    answers.Add([](QDialog& d) {
      QTest::keyClick(List(d), Qt::Key_Down);
      QTest::keyClick(List(d), Qt::Key_Escape);
    });
    QPushButton* pButton = page.findChild<QPushButton*>(QStringLiteral("SubjectButton"));
    QTest::mouseClick(pButton, Qt::LeftButton);
    QCOMPARE(pSubject->text(), QStringLiteral("Hi [[Email]]!"));
    QTest::mouseClick(pButton, Qt::LeftButton);
    // Esc returns an empty string, so the second click leaves the text unchanged.
    QCOMPARE(pSubject->text(), QStringLiteral("Hi [[Email]]!"));
    QCOMPARE(answers.Pending(), 0);
  }
};

QTEST_MAIN(CInsertMergeFieldTest)
#include "CInsertMergeFieldTest.moc"
