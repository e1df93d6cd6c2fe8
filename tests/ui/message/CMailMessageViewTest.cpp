/*
 * Drives the message page widget against a real document and a scripted host. The tests check that
 * loaded texts come back unchanged, how line breaks and over-long texts cross the widget boundary,
 * when an edit marks the document modified, and how merge-field and attachment commands insert at
 * the caret. Every slot gets fresh objects from init, which wires the page to the document through
 * its m_pDoc member, and cleanup resets them in reverse order of creation. The helpers find child
 * widgets by object name, so the tests depend on the page naming its fields To, From, Subject,
 * Attach and Body. Modal dialogs the page opens are answered from a CModalAnswers queue, and the
 * host records each question it is asked.
 */
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QComboBox>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "CModalAnswers.h"
#include "CScriptedPageHost.h"
#include "project/CRavenqulDoc.h"
#include "settings/ProfileStore.h"
#include "support/CRecordingMessageBox.h"
#include "support/TestHome.h"
#include "ui/message/CAttachTypeDlg.h"
#include "ui/message/CCustomAttachmentDlg.h"
#include "ui/message/CInsertMergeField.h"
#include "ui/message/CMailMessageView.h"

namespace {

// Byte limit the tests expect for the body and the subject, counted as the document counts, with
// each line break taking two bytes as CR LF; the cut notice must contain this number.
constexpr int LIMIT = 399999;

// Builds the QString from UTF-8, so each escaped multi-byte sequence in the test data becomes one
// character and not several Latin-1 ones.
QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace

class CMailMessageViewTest : public QObject
{
  Q_OBJECT

private:
  // Looks up a one-line field by object name anywhere below the page.
  QLineEdit* Line(const QString& name) const { return m_pPage->findChild<QLineEdit*>(name); }
  QPlainTextEdit* Body() const { return m_pPage->findChild<QPlainTextEdit*>(QStringLiteral("Body")); }
  // Returns the plain-text editor for Body and a line edit for any other name, so data rows can
  // name either kind of field as a string.
  QWidget* Field(const QString& name) const
  {
    return name == QLatin1String("Body") ? static_cast<QWidget*>(Body()) : Line(name);
  }
  QString FieldText(const QString& name) const
  {
    return name == QLatin1String("Body") ? Body()->toPlainText() : Line(name)->text();
  }
  // Writes all five texts into the document and then has the page read them; this is how the tests
  // put stored bytes on screen.
  void Load(const std::string& to, const std::string& from, const std::string& subject, const std::string& attach,
            const std::string& body)
  {
    m_pDoc->SetTo(to);
    m_pDoc->SetFrom(from);
    m_pDoc->SetSubject(subject);
    m_pDoc->SetAttach(attach);
    m_pDoc->SetBody(body);
    m_pPage->LoadFromDocument();
  }
  // A freshly opened project: loaded, nothing edited, the document unmodified.
  void Open(const std::string& body = "Dear [[Name]],\r\nthank you.")
  {
    Load("[[Email]]", "Ann <ann@example.org>", "Hello", "/tmp/a.pdf", body);
    // Clears the page's own edit tracking, which is kept apart from the document's flag; both must
    // be cleared for a later save to report no change.
    m_pPage->ResetModifiedFlags();
    m_pDoc->SetModifiedFlag(false);
  }
  // Saves the page into the document and returns the document's flag afterwards; callers clear the
  // flag first when they need to know whether this save alone set it.
  bool SavedModified()
  {
    m_pPage->SaveToDocument();
    return m_pDoc->IsModified();
  }

  // The document is built from a reference to the box and the page from one to the host, so
  // cleanup resets the page, host and document before the objects they were built on.
  std::unique_ptr<CTestHome> m_pHome;
  std::unique_ptr<CRecordingMessageBox> m_pBox;
  std::unique_ptr<CRavenqulDoc> m_pDoc;
  std::unique_ptr<CScriptedPageHost> m_pHost;
  std::unique_ptr<CMailMessageView> m_pPage;

private slots:
  // Creates the objects in dependency order and shows the page at a fixed size, so the layout that
  // the clicks and position checks rely on is settled.
  void init()
  {
    m_pHome = std::make_unique<CTestHome>();
    m_pBox = std::make_unique<CRecordingMessageBox>();
    m_pDoc = std::make_unique<CRavenqulDoc>(*m_pBox);
    m_pHost = std::make_unique<CScriptedPageHost>();
    m_pPage = std::make_unique<CMailMessageView>(*m_pHost);
    // The page reaches the document only through this pointer, which is set before any load or
    // save.
    m_pPage->m_pDoc = m_pDoc.get();
    m_pPage->resize(640, 400);
    m_pPage->show();
  }

  void cleanup()
  {
    m_pPage.reset();
    m_pHost.reset();
    m_pDoc.reset();
    m_pBox.reset();
    m_pHome.reset();
  }

  // What the document holds comes back from the page byte for byte, and a page
  // that was only loaded does not make the document modified.
  void unchangedTextsComeBackByteForByte()
  {
    // The texts mix merge tokens, multi-byte UTF-8, separators and CR LF, all forms that a lossy
    // round trip would alter.
    const std::string to = "[[Email]]; bcc: boss@example.org";
    // This From text ends in CR LF, which the line edit must not show but the save must keep.
    const std::string from = "Jos\xC3\xA9 M\xC3\xBCller <jose@example.org>\r\n";
    const std::string subject = "Gr\xC3\xBC\xC3\x9F" "e \xE2\x80\x94 [[Name]]";
    const std::string attach = "/home/ann/r\xC3\xA9sum\xC3\xA9.pdf; [[File]]";
    const std::string body =
        "Dear [[Name]],\r\n\r\nno\xC2\xA0" "break\there \xE2\x82\xAC 5\r\n\xF0\x9F\x98\x80 end\r\n";
    Load(to, from, subject, attach, body);
    // Only the page's flags are cleared here, so the check below also needs the setters and the
    // save to leave the document unmodified.
    m_pPage->ResetModifiedFlags();

    QCOMPARE(Line("From")->text(), Text("Jos\xC3\xA9 M\xC3\xBCller <jose@example.org>"));
    // The body widget holds LF-only text, yet the byte comparison below needs the CR LF breaks
    // back after the save.
    QVERIFY(!Body()->toPlainText().contains(QLatin1Char('\r')));

    QVERIFY(!SavedModified());
    QCOMPARE(m_pDoc->GetMessageTexts().GetTo(), to);
    QCOMPARE(m_pDoc->GetMessageTexts().GetFrom(), from);
    QCOMPARE(m_pDoc->GetMessageTexts().GetSubject(), subject);
    QCOMPARE(m_pDoc->GetMessageTexts().GetAttach(), attach);
    QCOMPARE(m_pDoc->GetBody(), body);
    // No notice appeared, since no text here comes near the limit.
    QVERIFY(m_pBox->m_Texts.empty());
  }

  // Each row gives the stored body bytes, the text the widget must hold and the bytes a save
  // writes back. A paragraph separator and a bare LF both come back as CR LF, while the line
  // separator and the no-break space pass through unchanged.
  void bodyCrossesTheWidgetBoundary_data()
  {
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QByteArray>("savedAgain");
    QTest::newRow("CR LF line breaks") << QByteArray("a\r\nb\r\n") << Text("a\nb\n") << QByteArray("a\r\nb\r\n");
    QTest::newRow("no-break space") << QByteArray("a\xC2\xA0" "b") << Text("a\xC2\xA0" "b")
                                    << QByteArray("a\xC2\xA0" "b");
    QTest::newRow("line separator stays a character")
        << QByteArray("a\xE2\x80\xA8" "b") << Text("a\xE2\x80\xA8" "b") << QByteArray("a\xE2\x80\xA8" "b");
    QTest::newRow("paragraph separator is a line break")
        << QByteArray("a\xE2\x80\xA9" "b") << Text("a\nb") << QByteArray("a\r\nb");
    QTest::newRow("bare LF is a line break") << QByteArray("a\nb") << Text("a\nb") << QByteArray("a\r\nb");
    QTest::newRow("empty") << QByteArray() << QString() << QByteArray();
  }

  void bodyCrossesTheWidgetBoundary()
  {
    QFETCH(QByteArray, stored);
    QFETCH(QString, shown);
    QFETCH(QByteArray, savedAgain);
    // Open also clears both modified flags, though this test compares bytes only.
    Open(stored.toStdString());
    // The widget's own plain-text reading would hide a no-break space; compare raw.
    QCOMPARE(Body()->document()->toRawText().replace(QChar::ParagraphSeparator, QLatin1Char('\n')), shown);
    // Saved without any edit, the page must still write the converted form, so, for example, a
    // stored paragraph separator does not survive a load and save.
    m_pPage->SaveToDocument();
    QCOMPARE(QByteArray::fromStdString(m_pDoc->GetBody()), savedAgain);
  }

  // typed is added by key clicks and shown is the line after typing, so shown minus typed is the
  // line right after loading. An unedited field saves its stored bytes whole, hidden second line
  // or bare CR included, while an edited From keeps the stored CR LF after the new text.
  void lineFieldsShowTheirFirstLineOnly_data()
  {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QByteArray>("saved");
    QTest::newRow("From with CR LF, unedited")
        << "From" << QByteArray("Ann <a@x.org>\r\n") << QString() << "Ann <a@x.org>" << QByteArray("Ann <a@x.org>\r\n");
    QTest::newRow("From with CR LF, edited") << "From" << QByteArray("Ann <a@x.org>\r\n") << "!"
                                             << "Ann <a@x.org>!" << QByteArray("Ann <a@x.org>!\r\n");
    QTest::newRow("To with a second line") << "To" << QByteArray("a@x.org\r\nb@x.org") << QString() << "a@x.org"
                                           << QByteArray("a@x.org\r\nb@x.org");
    QTest::newRow("Subject with a bare CR") << "Subject" << QByteArray("Hi\rthere") << QString() << "Hi"
                                            << QByteArray("Hi\rthere");
  }

  void lineFieldsShowTheirFirstLineOnly()
  {
    QFETCH(QString, field);
    QFETCH(QByteArray, stored);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QByteArray, saved);
    Open();
    // Only the field under test gets the row's bytes; the other fields keep what Open stored.
    if (field == QLatin1String("From"))
      m_pDoc->SetFrom(stored.toStdString());
    else if (field == QLatin1String("To"))
      m_pDoc->SetTo(stored.toStdString());
    else
      m_pDoc->SetSubject(stored.toStdString());
    m_pPage->LoadFromDocument();
    // For the edited From row, shown has 14 characters and typed has 1, so the check expects the
    // first 13, which is the first line as loaded.
    QCOMPARE(Line(field)->text(), shown.left(shown.size() - typed.size()));
    // keyClicks with an empty string types nothing, which leaves the field unedited in the rows
    // without typing.
    QTest::keyClicks(Line(field), typed);
    QCOMPARE(Line(field)->text(), shown);
    m_pPage->SaveToDocument();
    const std::string& result = field == QLatin1String("From") ? m_pDoc->GetMessageTexts().GetFrom()
                                : field == QLatin1String("To") ? m_pDoc->GetMessageTexts().GetTo()
                                                               : m_pDoc->GetMessageTexts().GetSubject();
    QCOMPARE(QByteArray::fromStdString(result), saved);
  }

  // A line break pasted into a one-line field shows as a blank and is kept as one.
  void pastedLineBreakIsStoredAsShown()
  {
    Open();
    // setText places CR LF in the line edit directly, bypassing key handling.
    Line("Subject")->setText(QStringLiteral("one\r\ntwo"));
    m_pPage->SaveToDocument();
    // Two blanks, one for the CR and one for the LF.
    QCOMPARE(m_pDoc->GetMessageTexts().GetSubject(), std::string("one  two"));
  }

  // Every field is covered by an inserting key, and the body also by Delete, which shows that
  // removing text counts like typing.
  void editingMarksTheDocumentModified_data()
  {
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("key");
    QTest::newRow("typing in To") << "To" << int(Qt::Key_X);
    QTest::newRow("typing in From") << "From" << int(Qt::Key_X);
    QTest::newRow("typing in Subject") << "Subject" << int(Qt::Key_X);
    QTest::newRow("typing in Attach") << "Attach" << int(Qt::Key_X);
    QTest::newRow("typing in the body") << "Body" << int(Qt::Key_X);
    QTest::newRow("deleting in the body") << "Body" << int(Qt::Key_Delete);
  }

  void editingMarksTheDocumentModified()
  {
    QFETCH(QString, field);
    QFETCH(int, key);
    Open();
    // A freshly opened page saves without marking anything.
    QVERIFY(!SavedModified());

    QTest::keyClick(Field(field), static_cast<Qt::Key>(key));
    QVERIFY(SavedModified());
    // Until the reset, every save marks the document again.
    m_pDoc->SetModifiedFlag(false);
    QVERIFY(SavedModified());

    // Only ResetModifiedFlags ends the page's edited state; clearing the document's flag alone did
    // not, as the save just before showed.
    m_pPage->ResetModifiedFlags();
    m_pDoc->SetModifiedFlag(false);
    QVERIFY(!SavedModified());
  }

  // Loading sets texts without counting as an edit, and does not forget an edit.
  void loadingNeitherSetsNorClearsTheEditedState()
  {
    Open();
    // Loading other texts into an opened page is not counted as an edit.
    Load("other@example.org", "Bob <b@x.org>", "Other", "", "Other body");
    QVERIFY(!SavedModified());

    QTest::keyClicks(Line("To"), QStringLiteral("x"));
    // This reload comes after typing and keeps the edited state, so the save marks the freshly
    // cleared document.
    m_pPage->LoadFromDocument();
    m_pDoc->SetModifiedFlag(false);
    QVERIFY(SavedModified());
  }

  // Both Return and Enter are covered, and Esc is tried in the multi-line body as well as in a
  // one-line field.
  void enterAndEscLeaveThePage_data()
  {
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("key");
    QTest::newRow("Enter in To") << "To" << int(Qt::Key_Return);
    QTest::newRow("Esc in To") << "To" << int(Qt::Key_Escape);
    QTest::newRow("Enter in Attach") << "Attach" << int(Qt::Key_Enter);
    QTest::newRow("Esc in the body") << "Body" << int(Qt::Key_Escape);
  }

  void enterAndEscLeaveThePage()
  {
    QFETCH(QString, field);
    QFETCH(int, key);
    Open();
    const QString before = FieldText(field);
    QTest::keyClick(Field(field), static_cast<Qt::Key>(key));
    // The page stays visible, the field keeps its text and the document stays unmodified, so
    // neither key closes the page or types anything.
    QVERIFY(m_pPage->isVisible());
    QCOMPARE(FieldText(field), before);
    QVERIFY(!SavedModified());
  }

  // Enter and Shift+Enter in the body both give the line break the document keeps.
  void shiftEnterInTheBodyIsALineBreak()
  {
    // An empty body makes the saved bytes exactly what is typed.
    Open("");
    QTest::keyClicks(Body(), QStringLiteral("a"));
    QTest::keyClick(Body(), Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(Body(), QStringLiteral("b"));
    QTest::keyClick(Body(), Qt::Key_Return);
    m_pPage->SaveToDocument();
    // Both kinds of break are saved as CR LF.
    QCOMPARE(m_pDoc->GetBody(), std::string("a\r\nb\r\n"));
  }

  void textsOverTheirLimitAreCutWithANotice_data()
  {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("kept");
    // One byte short of the limit as the document counts: lines of 98 letters and a
    // CR LF (short lines keep the widget's layout quick).
    QString bodyFill;
    QByteArray keptBodyFill;
    // Each pass adds 100 document bytes (98 letters and CR LF) but only 99 widget characters. The
    // loop stops after 3999 passes, at 399900 bytes, because adding another 100 would reach the
    // limit.
    while (keptBodyFill.size() + 100 < LIMIT) {
      bodyFill += QString(98, QLatin1Char('a')) + "\n";
      keptBodyFill += QByteArray(98, 'a') + "\r\n";
    }
    // Both fills are topped up by LIMIT - 1 minus the kept size, computed before the next line
    // grows keptBodyFill: 399999 - 1 - 399900 = 98 letters, leaving the kept fill one byte short
    // of the limit.
    bodyFill += QString(LIMIT - 1 - keptBodyFill.size(), QLatin1Char('a'));
    keptBodyFill += QByteArray(LIMIT - 1 - keptBodyFill.size(), 'a');
    // One more letter lands exactly on the limit, so it is kept and no notice is expected.
    QTest::newRow("body at the limit") << "Body" << bodyFill + "b" << keptBodyFill + "b";
    // The two-byte character would end one byte past the limit and is dropped whole rather than
    // split, so only the fill is kept.
    QTest::newRow("body: a two-byte letter over the limit") << "Body" << bodyFill + Text("\xC3\xA9") << keptBodyFill;
    // The LF becomes two bytes on save and would pass the limit, so the break and everything after
    // it are dropped.
    QTest::newRow("body: the line break over the limit") << "Body" << bodyFill + "\nb" << keptBodyFill;
    // A one-line field is cut the same way: LIMIT letters fit, and the trailing two-byte character
    // is dropped.
    QTest::newRow("Subject: a letter over the limit")
        << "Subject" << QString(LIMIT - 1, QLatin1Char('a')) + Text("a\xC3\xBC") << QByteArray(LIMIT, 'a');
  }

  void textsOverTheirLimitAreCutWithANotice()
  {
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QByteArray, kept);
    Open();
    if (field == QLatin1String("Body"))
      Body()->setPlainText(text);
    else
      Line(field)->setText(text);
    // The expected cut is computed as the document counts: UTF-8 bytes, with each LF as CR LF. The
    // at-limit row gives exactly LIMIT, so it expects no notice.
    const bool cut = text.toUtf8().replace("\n", "\r\n").size() > LIMIT;

    m_pPage->SaveToDocument();
    const std::string& stored =
        field == QLatin1String("Body") ? m_pDoc->GetBody() : m_pDoc->GetMessageTexts().GetSubject();
    QCOMPARE(QByteArray::fromStdString(stored), kept);
    // One notice for a save that cuts, none otherwise.
    QCOMPARE(m_pBox->m_Texts.size(), cut ? 1u : 0u);
    if (cut) {
      QVERIFY(QString::fromStdString(m_pBox->m_Texts.front()).contains(QStringLiteral("399999")));
      // The page shows what was kept, so the next save has nothing to cut.
      QCOMPARE(FieldText(field).toUtf8().replace("\n", "\r\n"), kept);
      // A second save must add no notice.
      m_pPage->SaveToDocument();
      QCOMPARE(m_pBox->m_Texts.size(), 1u);
    }
  }

  // The host returns chosen, and an empty answer stands for a cancelled chooser that leaves the
  // line as it was.
  void mergeFieldButtonsInsertAtTheCaret_data()
  {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("expected");
    QTest::newRow("To") << "To" << "[[Email]]" << "Hello [[Email]]world";
    QTest::newRow("From") << "From" << "[[Sender]]" << "Hello [[Sender]]world";
    QTest::newRow("Subject") << "Subject" << "[[First Name]]" << "Hello [[First Name]]world";
    QTest::newRow("From, chooser cancelled") << "From" << "" << "Hello world";
  }

  void mergeFieldButtonsInsertAtTheCaret()
  {
    QFETCH(QString, field);
    QFETCH(QString, chosen);
    QFETCH(QString, expected);
    Open();
    Line(field)->setText(QStringLiteral("Hello world"));
    // The reset comes after setText, so only the insertion can make the later save report a
    // change.
    m_pPage->ResetModifiedFlags();
    // Position 6 is just after the blank, so the field goes between the two words.
    Line(field)->setCursorPosition(6);
    m_pHost->m_MergeField = chosen.toStdString();

    // Each field's button is found by the field name followed by Button.
    QTest::mouseClick(m_pPage->findChild<QPushButton*>(field + "Button"), Qt::LeftButton);
    QCOMPARE(Line(field)->text(), expected);
    // The chooser opens over the line it fills.
    QCOMPARE(m_pHost->m_ChooserPoints.size(), 1u);
    QCOMPARE(m_pHost->m_ChooserPoints.front(), Line(field)->mapToGlobal(QPoint(0, 0)));
    // Only a non-empty choice counts as an edit.
    QCOMPARE(SavedModified(), !chosen.isEmpty());
  }

  void rightClickInTheBodyInsertsAtTheCaret()
  {
    Open("Dear ,\r\nthanks");
    Body()->setFocus();
    QTextCursor caret = Body()->textCursor();
    // Position 5 is just before the comma.
    caret.setPosition(5);
    Body()->setTextCursor(caret);
    m_pHost->m_MergeField = "[[Name]]";

    // The right click at (200, 60) goes to the viewport, yet the text is inserted at the caret,
    // not where the click landed.
    QTest::mouseClick(Body()->viewport(), Qt::RightButton, {}, QPoint(200, 60));
    QCOMPARE(Body()->toPlainText(), QStringLiteral("Dear [[Name]],\nthanks"));
    // The host saw one request at (100, 100), not at the click's coordinates.
    QCOMPARE(m_pHost->m_ChooserPoints, std::vector<QPoint>{QPoint(100, 100)});

    // The menu command does the same, wherever the focus is.
    Line("To")->setFocus();
    m_pPage->InsertBodyMergeField();
    // The command inserts at the body's caret, now after the first insertion, even with focus in
    // To; the empty answer after it changes nothing.
    QCOMPARE(Body()->toPlainText(), QStringLiteral("Dear [[Name]][[Name]],\nthanks"));
    m_pHost->m_MergeField.clear();
    m_pPage->InsertBodyMergeField();
    QCOMPARE(Body()->toPlainText(), QStringLiteral("Dear [[Name]][[Name]],\nthanks"));
  }

  // storedType is written to the AttachType setting before the click. With a plain OK on the type
  // dialog, 1 and also 7 lead to the per-recipient field dialog. typeAnswer "same" or "customized"
  // clicks the first or second radio button, and then OK is pressed unless the answer is Cancel.
  // fileDialogs is how many file choosers the host must be asked for.
  void insertAttachment_data()
  {
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("storedType");
    QTest::addColumn<QString>("typeAnswer");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("hasFields");
    QTest::addColumn<QString>("fieldAnswer");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("fileDialogs");
    // fieldAnswer: "" no field dialog expected, "OK" accept the first name, "Cancel",
    // or a name to type.
    QTest::newRow("same file into an empty line")
        << "" << 0 << "same" << "/home/ann/report.pdf" << true << "" << "/home/ann/report.pdf" << 1;
    QTest::newRow("same file after text")
        << "/a.pdf" << 0 << "same" << "/b c.pdf" << true << "" << "/a.pdf; /b c.pdf" << 1;
    QTest::newRow("file dialog cancelled") << "/a.pdf" << 0 << "same" << "" << true << "" << "/a.pdf" << 1;
    QTest::newRow("type dialog cancelled") << "/a.pdf" << 0 << "Cancel" << "/b.pdf" << true << "" << "/a.pdf" << 0;
    QTest::newRow("per recipient, first name")
        << "" << 0 << "customized" << "" << true << "OK" << "[[Email]]" << 0;
    QTest::newRow("per recipient after text")
        << "/a.pdf" << 1 << "OK" << "" << true << "OK" << "/a.pdf; [[Email]]" << 0;
    // A typed name is stored wrapped in double brackets, as a merge token.
    QTest::newRow("per recipient, typed name")
        << "" << 1 << "OK" << "" << true << "Attachment Path" << "[[Attachment Path]]" << 0;
    QTest::newRow("per recipient, field dialog cancelled")
        << "/a.pdf" << 1 << "OK" << "" << true << "Cancel" << "/a.pdf" << 0;
    // Without field names no field dialog opens, since an unexpected one would be counted, and the
    // line stays unchanged.
    QTest::newRow("per recipient without fields") << "/a.pdf" << 1 << "OK" << "" << false << "" << "/a.pdf" << 0;
    QTest::newRow("neither method set counts as per recipient")
        << "" << 7 << "OK" << "" << true << "OK" << "[[Email]]" << 0;
  }

  void insertAttachment()
  {
    QFETCH(QString, line);
    QFETCH(int, storedType);
    QFETCH(QString, typeAnswer);
    QFETCH(QString, file);
    QFETCH(bool, hasFields);
    QFETCH(QString, fieldAnswer);
    QFETCH(QString, expected);
    QFETCH(int, fileDialogs);
    Open();
    // Stored before the click, because the rows with a plain OK rely on this setting to choose the
    // method.
    PutRegistryInt("Settings", "AttachType", storedType);
    if (hasFields)
      m_pDoc->SetFieldNames({"Name", "Email", "Path"});
    Line("Attach")->setText(line);
    m_pPage->ResetModifiedFlags();
    m_pHost->m_File = file.toStdString();

    // Answers are used in the order the dialogs open: the type dialog first, then the field dialog
    // when one is expected.
    CModalAnswers answers;
    answers.Add([typeAnswer](QDialog& dialog) {
      // Radio buttons are taken in child order, the first for the same file and the second for per
      // recipient.
      if (typeAnswer == QLatin1String("same") || typeAnswer == QLatin1String("customized"))
        dialog.findChildren<QRadioButton*>().at(typeAnswer == QLatin1String("same") ? 0 : 1)->click();
      dialog.findChild<QPushButton*>(typeAnswer == QLatin1String("Cancel") ? "CancelButton" : "OkButton")->click();
    });
    if (!fieldAnswer.isEmpty()) {
      answers.Add([fieldAnswer](QDialog& dialog) {
        if (fieldAnswer != QLatin1String("OK") && fieldAnswer != QLatin1String("Cancel"))
          dialog.findChild<QComboBox*>()->setEditText(fieldAnswer);
        dialog.findChild<QPushButton*>(fieldAnswer == QLatin1String("Cancel") ? "CancelButton" : "OkButton")->click();
      });
    }
    QTest::mouseClick(m_pPage->findChild<QPushButton*>(QStringLiteral("AttachButton")), Qt::LeftButton);

    // Every queued answer was used, and no dialog opened beyond them.
    QCOMPARE(answers.Pending(), 0);
    QCOMPARE(answers.Unexpected(), 0);
    QCOMPARE(Line("Attach")->text(), expected);
    QCOMPARE(static_cast<int>(m_pHost->m_FileDialogs.size()), fileDialogs);
    if (fileDialogs > 0)
      QCOMPARE(m_pHost->m_FileDialogs.front(), std::string("Insert Attachment | All Files (*)"));
    // Only a changed line counts as an edit, and the save writes that line into the document.
    QCOMPARE(SavedModified(), expected != line);
    QCOMPARE(m_pDoc->GetMessageTexts().GetAttach(), expected.toStdString());
  }

  // Wherever the caret stands, the new entry is separated from the others and no
  // path is split.
  void insertedAttachmentJoinsNoOtherPath_data()
  {
    // caret and selected are character offsets. In "/a/note.txt; /b c.pdf" the separator is at 11
    // and the second path starts at 13, so 16 is after the blank inside it and 13 with 8 selected
    // covers the whole second path.
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("expected");
    QTest::newRow("caret at the start of a path") << "/a/note.txt" << 0 << 0 << "/a/pic.png; /a/note.txt";
    QTest::newRow("caret inside a path") << "/a/note.txt" << 4 << 0 << "/a/note.txt; /a/pic.png";
    QTest::newRow("caret inside the first of two")
        << "/a/note.txt; /b c.pdf" << 4 << 0 << "/a/note.txt; /a/pic.png; /b c.pdf";
    QTest::newRow("caret before a separator")
        << "/a/note.txt; /b c.pdf" << 11 << 0 << "/a/note.txt; /a/pic.png; /b c.pdf";
    QTest::newRow("caret in the blank after a separator")
        << "/a/note.txt; /b c.pdf" << 12 << 0 << "/a/note.txt; /a/pic.png; /b c.pdf";
    QTest::newRow("caret inside a path with a blank")
        << "/a/note.txt; /b c.pdf" << 16 << 0 << "/a/note.txt; /b c.pdf; /a/pic.png";
    QTest::newRow("caret after a trailing separator") << "/a/note.txt; " << 13 << 0 << "/a/note.txt; /a/pic.png";
    QTest::newRow("a selected entry is replaced")
        << "/a/note.txt; /b c.pdf" << 13 << 8 << "/a/note.txt; /a/pic.png";
  }

  void insertedAttachmentJoinsNoOtherPath()
  {
    QFETCH(QString, line);
    QFETCH(int, caret);
    QFETCH(int, selected);
    QFETCH(QString, expected);
    Open();
    PutRegistryInt("Settings", "AttachType", 0);
    Line("Attach")->setText(line);
    // The menu command leaves the line its focus and selection.
    m_pPage->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_pPage.get()));
    Line("Attach")->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), Line("Attach"));
    if (selected > 0)
      Line("Attach")->setSelection(caret, selected);
    else
      Line("Attach")->setCursorPosition(caret);
    m_pHost->m_File = "/a/pic.png";
    CModalAnswers answers;
    // Only the type dialog is answered; setting 0 and OK take the same-file path, so the host's
    // file is inserted.
    answers.Add([](QDialog& dialog) { dialog.findChild<QPushButton*>("OkButton")->click(); });
    m_pPage->InsertAttachment();
    QCOMPARE(answers.Pending(), 0);
    QCOMPARE(Line("Attach")->text(), expected);
  }

  // Walks the focus chain from the To button and checks each next widget by object name, so each
  // button comes just before the line it fills and the chain reaches the body after Attach.
  void tabOrderFollowsTheLines()
  {
    const QStringList order = {"ToButton",      "To",     "FromButton",   "From", "SubjectButton",
                               "Subject",       "AttachButton", "Attach", "Body"};
    QWidget* pWidget = m_pPage->findChild<QWidget*>(order.front());
    for (qsizetype i = 1; i < order.size(); ++i) {
      pWidget = pWidget->nextInFocusChain();
      QCOMPARE(pWidget->objectName(), order[i]);
    }
  }

  // Pictures of the page and its dialogs for people to look at; only when asked for.
  void pictures()
  {
    // Runs only when this environment variable names a folder, and the images are written straight
    // into it.
    const QByteArray folder = qgetenv("RQ_SCREENSHOT_DIR");
    if (folder.isEmpty())
      QSKIP("RQ_SCREENSHOT_DIR is not set");
    const QString prefix = QString::fromLocal8Bit(folder) + "/";
    Load("[[Email]]", "Ann Example <ann@example.org>\r\n", "Your order [[Order]]", "/home/ann/terms.pdf; [[Invoice]]",
         "Dear [[Name]],\r\n\r\nthank you for your order.\r\n\r\nKind regards,\r\nAnn\r\n");
    m_pPage->resize(640, 360);
    QVERIFY(m_pPage->grab().save(prefix + "message-page.png"));

    const std::vector<std::string> names = {"Name", "Email", "Order", "Invoice", "Attachment"};
    // The dialogs are given the same field names, so their pictures show real entries; the chooser
    // is placed at (100, 100).
    m_pDoc->SetFieldNames(names);
    CAttachTypeDlg typeDialog;
    CCustomAttachmentDlg fieldDialog(names);
    CInsertMergeField chooser(m_pDoc.get(), QPoint(100, 100));
    const std::pair<QDialog*, const char*> dialogs[] = {
        {&typeDialog, "attachment-type.png"}, {&fieldDialog, "custom-attachment.png"}, {&chooser, "merge-field.png"}};
    // Each dialog is shown without a modal loop just long enough to grab it, then closed.
    for (const auto& [pDialog, file] : dialogs) {
      pDialog->show();
      QVERIFY(pDialog->grab().save(prefix + file));
      pDialog->close();
    }
  }
};

// Creates the application object that the widgets need and runs each private slot as a test.
QTEST_MAIN(CMailMessageViewTest)
#include "CMailMessageViewTest.moc"
