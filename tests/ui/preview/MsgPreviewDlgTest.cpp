/*
 * Tests the message preview dialog over a ten-record comma list loaded in init, with a document
 * whose To, Subject and body hold merge tokens. The dialog is built with the document, the program
 * folder, the recording box and a callback that records every path it is asked to open and returns
 * m_bBrowserOpens, so browser launches are observed without starting one. The tests cover stepping
 * over selected records, merged texts that include unsaved page edits, and button states by
 * message format. They also cover the text and HTML previews, the mode and link handling of the
 * Preview.htm file, failure notices and the Enter key.
 */
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QUrl>
#include <QtTest>
#include <filesystem>
#include <memory>
#include <sys/stat.h>

#include "project/CRavenqulDoc.h"
#include "project/IProjectView.h"
#include "settings/CMessageSettings.h"
#include "settings/COptionsDlg.h"
#include "support/CRecordingMessageBox.h"
#include "support/TestHome.h"
#include "ui/preview/CMsgPreviewDlg.h"

namespace {

// Ten recipients; the address of record n is pn@example.com.
std::string TenRecords()
{
  // The header names the First and Email columns that the merge tokens use, and every row ends in
  // CR LF.
  std::string csv = "First,Email\r\n";
  for (int i = 0; i < 10; ++i)
    csv += "P" + std::to_string(i) + ",p" + std::to_string(i) + "@example.com\r\n";
  return csv;
}

// The message page as the merge sees it: what the user typed but did not save yet.
class CTypedPage : public CNullProjectView
{
public:
  explicit CTypedPage(CRavenqulDoc& doc) : m_Doc(doc) {}
  // Registered as a view, this stands for unsaved page edits: the save writes the typed subject
  // into the document, and an empty one leaves the stored subject; the bool argument is ignored.
  void SavePages(bool) override
  {
    if (!m_TypedSubject.empty())
      m_Doc.SetSubject(m_TypedSubject);
  }
  // Held by reference, so the document must outlive this object.
  CRavenqulDoc& m_Doc;
  std::string m_TypedSubject;
};

}  // namespace

class MsgPreviewDlgTest : public QObject
{
  Q_OBJECT

private:
  std::unique_ptr<CTestHome> m_pHome;
  std::unique_ptr<CRecordingMessageBox> m_pBox;
  std::unique_ptr<CRavenqulDoc> m_pDoc;
  std::vector<std::string> m_Opened;
  // What the open callback answers; false stands for a browser that failed to start.
  bool m_bBrowserOpens = true;

  std::string ProgramDir() const { return m_pHome->Path("program"); }
  // The tests expect the preview at Preview.htm in the program folder.
  std::string PreviewPath() const { return ProgramDir() + "/Preview.htm"; }

  // Clears every selection, then toggles each listed record on; records are zero-based, so record
  // 2 is the one with first name P2.
  void Select(std::initializer_list<int> records)
  {
    m_pDoc->OnUnselectAllRecipients();
    for (const int record : records)
      m_pDoc->ToggleRecordSelection(record);
  }

  // Each call builds a new dialog, which opens on the first selected record.
  std::unique_ptr<CMsgPreviewDlg> Open()
  {
    return std::make_unique<CMsgPreviewDlg>(*m_pDoc, ProgramDir(), *m_pBox, [this](const std::string& path) {
      m_Opened.push_back(path);
      return m_bBrowserOpens;
    });
  }

  // Returns the first child of type T whose text equals the label, or null; buttons are found by
  // their captions.
  template <typename T>
  static T* Child(QWidget& dialog, const char* text)
  {
    for (T* child : dialog.findChildren<T*>())
      if (child->text() == QLatin1String(text))
        return child;
    return nullptr;
  }

  // Line edits in child order, which the checks read as 0 To, 1 From and 2 Subject.
  static QString Line(QWidget& dialog, int n) { return dialog.findChildren<QLineEdit*>().at(n)->text(); }
  static QString Body(QWidget& dialog) { return dialog.findChild<QPlainTextEdit*>()->toPlainText(); }

  // lstat describes a link itself rather than its target, which the link test relies on.
  static mode_t Mode(const std::string& path)
  {
    struct stat st {};
    lstat(path.c_str(), &st);
    return st.st_mode;
  }

private slots:
  void init()
  {
    m_pHome = std::make_unique<CTestHome>();
    // The program folder exists before any preview is written into it.
    std::filesystem::create_directories(ProgramDir());
    CMessageSettings settings;
    // The message settings are saved with m_bWrapText set to 0 before the document is built.
    settings.m_bWrapText = 0;
    settings.SaveSettings();
    m_pBox = std::make_unique<CRecordingMessageBox>();
    m_pDoc = std::make_unique<CRavenqulDoc>(*m_pBox);
    WriteTestFile(m_pHome->Path("list.csv"), TenRecords());
    m_pDoc->SetListSource(LSK_COMMA_TEXT, m_pHome->Path("list.csv"), "");
    // QVERIFY ends the slot if the list did not load.
    QVERIFY(ShowOutcome(m_pDoc->LoadMailingList(), m_pDoc->GetMessageBox()));
    m_pDoc->SetTo("[[Email]]");
    m_pDoc->SetFrom("News <news@example.com>\r\n");
    m_pDoc->SetSubject("Hello [[First]]");
    // The default body is HTML with CR LF breaks, used by tests that set no body of their own.
    m_pDoc->SetBody("<p>Dear <b>[[First]]</b>,</p>\r\n<p>see you</p>\r\n");
    m_Opened.clear();
    m_bBrowserOpens = true;
  }

  void cleanup()
  {
    m_pDoc.reset();
    m_pBox.reset();
    m_pHome.reset();
  }

  void StepsOverSelectedRecordsOnly_data()
  {
    // Step letters are N next, P previous, L last and F first, and shown lists the record expected
    // after each step.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QList<int>>("shown");
    // Records 2 and 5 of ten are selected. A search that finds nothing leaves the
    // display and stays at the end it reached.
    QTest::newRow("opens on the first") << "" << QList<int>{2};
    QTest::newRow("next") << "N" << QList<int>{5};
    QTest::newRow("next past the last") << "NN" << QList<int>{5, 5};
    QTest::newRow("back from the end") << "NNPP" << QList<int>{5, 5, 5, 2};
    QTest::newRow("previous before the first") << "P" << QList<int>{2};
    QTest::newRow("last and first") << "LF" << QList<int>{5, 2};
  }

  void StepsOverSelectedRecordsOnly()
  {
    QFETCH(QString, steps);
    QFETCH(QList<int>, shown);
    Select({2, 5});
    auto dialog = Open();
    QCOMPARE(dialog->CurrentRecord(), 2);
    QCOMPARE(Line(*dialog, 0), QStringLiteral("p2@example.com"));
    const char* const buttons[] = {"Next", "Previous", "Last Record", "First Record"};
    for (int i = 0; i < steps.size(); ++i) {
      // Maps each step letter to the caption at the same index in buttons.
      const char* button = buttons[QStringLiteral("NPLF").indexOf(steps[i])];
      QTest::mouseClick(Child<QPushButton>(*dialog, button), Qt::LeftButton);
      const QString record = QString::number(shown[i]);
      QCOMPARE(Line(*dialog, 0), QStringLiteral("p%1@example.com").arg(record));
      // The subject shows the merged first name, P followed by the record number.
      QCOMPARE(Line(*dialog, 2), QStringLiteral("Hello P%1").arg(record));
    }
  }

  void OnlyTheFirstRecordSelected()
  {
    Select({0});
    auto dialog = Open();
    QCOMPARE(dialog->CurrentRecord(), 0);
    // Previous on the first selected record stays on it.
    dialog->OnPreviousRecord();
    QCOMPARE(dialog->CurrentRecord(), 0);
    QCOMPARE(Line(*dialog, 0), QStringLiteral("p0@example.com"));
  }

  void NothingSelectedShowsNothing()
  {
    Select({});
    auto dialog = Open();
    // All four navigation calls are made with nothing selected; the fields stay empty and the HTML
    // preview reads back as empty.
    for (auto step : {&CMsgPreviewDlg::OnNextRecord, &CMsgPreviewDlg::OnLastRecord, &CMsgPreviewDlg::OnPreviousRecord,
                      &CMsgPreviewDlg::OnFirstRecord})
      (dialog.get()->*step)();
    QCOMPARE(Line(*dialog, 0), QString());
    QCOMPARE(Line(*dialog, 1), QString());
    QCOMPARE(Body(*dialog), QString());
    dialog->OnHtmlPreview();
    QCOMPARE(ReadTestFile(PreviewPath()), std::string());
  }

  void ShowsTheMergedTextsOfThePage()
  {
    Select({3});
    CTypedPage page(*m_pDoc);
    page.m_TypedSubject = "Typed for [[First]]";
    // Added before the dialog opens, so the typed subject replaces the stored one in the merge,
    // and removed before the page object goes away.
    m_pDoc->AddView(page);
    auto dialog = Open();
    QCOMPARE(Line(*dialog, 0), QStringLiteral("p3@example.com"));
    // A From line stored with its line end shows without it.
    QCOMPARE(Line(*dialog, 1), QStringLiteral("News <news@example.com>"));
    // FromText still gives the stored bytes, CR LF included.
    QCOMPARE(dialog->FromText(), std::string("News <news@example.com>\r\n"));
    QCOMPARE(Line(*dialog, 2), QStringLiteral("Typed for P3"));
    // The body shows LF where the stored body has CR LF.
    QCOMPARE(Body(*dialog), QStringLiteral("<p>Dear <b>P3</b>,</p>\n<p>see you</p>\n"));
    m_pDoc->RemoveView(page);
  }

  void PreviewButtonsFollowTheMessageFormat_data()
  {
    QTest::addColumn<int>("format");
    QTest::newRow("plain text") << int(MF_PLAIN_TEXT);
    QTest::newRow("HTML") << int(MF_HTML);
  }

  void PreviewButtonsFollowTheMessageFormat()
  {
    QFETCH(int, format);
    // Set before the dialog is built.
    m_pDoc->GetOptions().m_MessageFormat = format;
    auto dialog = Open();
    for (const char* name : {"HTML Preview", "Text Preview"})
      QCOMPARE(Child<QPushButton>(*dialog, name)->isEnabled(), format == MF_HTML);
    for (const char* name : {"First Record", "Previous", "Next", "Last Record"})
      QVERIFY(Child<QPushButton>(*dialog, name)->isEnabled());
  }

  void TextPreviewShowsTheReadableText()
  {
    m_pDoc->GetOptions().m_MessageFormat = MF_HTML;
    m_pDoc->SetBody("<p>Dear <b>[[First]]</b>,</p><p>see <img src=\"/etc/hostname\">you</p>");
    Select({1, 4});
    auto dialog = Open();
    QPushButton* textPreview = Child<QPushButton>(*dialog, "Text Preview");
    QTest::mouseClick(textPreview, Qt::LeftButton);
    // The text preview drops the tags, the image included, and puts LF between the two paragraphs.
    QCOMPARE(Body(*dialog), QStringLiteral("Dear P1,\nsee you"));
    // The text view stays on while stepping, and a second click returns to the merged HTML.
    dialog->OnNextRecord();
    QCOMPARE(Body(*dialog), QStringLiteral("Dear P4,\nsee you"));
    QTest::mouseClick(textPreview, Qt::LeftButton);
    QCOMPARE(Body(*dialog), QStringLiteral("<p>Dear <b>P4</b>,</p><p>see <img src=\"/etc/hostname\">you</p>"));
  }

  void HtmlPreviewWritesAPrivateFileAndOpensIt()
  {
    m_pDoc->GetOptions().m_MessageFormat = MF_HTML;
    m_pDoc->SetBody("<p>[[First]]</p>\r\n<p>two</p>\n");
    Select({1, 2});
    auto dialog = Open();
    QTest::mouseClick(Child<QPushButton>(*dialog, "HTML Preview"), Qt::LeftButton);
    QCOMPARE(m_Opened, std::vector<std::string>{PreviewPath()});
    // One CR LF per line break, whether the body had CR LF or LF.
    QCOMPARE(ReadTestFile(PreviewPath()), std::string("<p>P1</p>\r\n<p>two</p>\r\n"));
    // Masked to the permission bits, only owner read and write remain.
    QCOMPARE(Mode(PreviewPath()) & 07777, mode_t(0600));

    // The next record replaces it; a file of wider mode at its place does not widen it.
    chmod(PreviewPath().c_str(), 0644);
    dialog->OnNextRecord();
    dialog->OnHtmlPreview();
    QCOMPARE(ReadTestFile(PreviewPath()), std::string("<p>P2</p>\r\n<p>two</p>\r\n"));
    QCOMPARE(Mode(PreviewPath()) & 07777, mode_t(0600));
    QVERIFY(m_pBox->m_Texts.empty());
  }

  void HtmlPreviewTakesPicturesFromTheMessageFolder_data()
  {
    QTest::addColumn<QString>("folder");
    // The name has blanks, an ampersand, a hash and a percent sign, which the base href has to
    // carry so that resolving gives the folder back.
    QTest::newRow("plain") << "project";
    QTest::newRow("blanks and signs") << "Spring & Co #1 100%";
  }

  void HtmlPreviewTakesPicturesFromTheMessageFolder()
  {
    QFETCH(QString, folder);
    const std::string messageFolder = m_pHome->Path(folder.toStdString());
    m_pDoc->GetFiles().SetMessageFile(messageFolder + "/Spring.msg");
    m_pDoc->GetOptions().m_MessageFormat = MF_HTML;
    m_pDoc->SetBody("<p><img src=\"logo.png\"> [[First]]</p>");
    Select({0});
    auto dialog = Open();
    dialog->OnHtmlPreview();

    // The browser takes the relative picture from where the mail takes it.
    const QString file = QString::fromStdString(ReadTestFile(PreviewPath()));
    // The file must start with a base element and CR LF ahead of the merged body.
    const QRegularExpressionMatch base = QRegularExpression(QStringLiteral("^<base href=\"([^\"]*)\">\r\n")).match(file);
    QVERIFY2(base.hasMatch(), qPrintable(file));
    QString href = base.captured(1);
    // The href is HTML-escaped text, so & is restored before it is parsed as a URL.
    href.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    // Resolving the relative picture against the base must land in the message folder.
    QCOMPARE(QUrl(href).resolved(QUrl(QStringLiteral("logo.png"))).toLocalFile(),
             QString::fromStdString(messageFolder + "/logo.png"));
    // After the base line, the body differs from the stored one only by the merge.
    QCOMPARE(file.mid(base.capturedLength()), QStringLiteral("<p><img src=\"logo.png\"> P0</p>"));
  }

  void HtmlPreviewNeverWritesThroughALink()
  {
    const std::string target = m_pHome->Path("elsewhere.html");
    WriteTestFile(target, "keep me");
    // Preview.htm starts as a symlink to another file.
    std::filesystem::create_symlink(target, PreviewPath());
    Select({0});
    auto dialog = Open();
    dialog->OnHtmlPreview();
    // The target keeps its text, and the link is replaced by a regular file of mode 0600.
    QCOMPARE(ReadTestFile(target), std::string("keep me"));
    QVERIFY(S_ISREG(Mode(PreviewPath())));
    QCOMPARE(Mode(PreviewPath()) & 07777, mode_t(0600));
  }

  void HtmlPreviewFailuresAreSaid()
  {
    Select({0});
    auto dialog = Open();
    // The callback now reports failure, and the dialog must say so once, naming the preview file.
    m_bBrowserOpens = false;
    dialog->OnHtmlPreview();
    QCOMPARE(m_pBox->m_Texts.size(), std::size_t(1));
    QVERIFY(m_pBox->m_Texts[0].find("Preview.htm") != std::string::npos);

    // No program folder: nothing is opened, and the user is told.
    std::filesystem::remove_all(ProgramDir());
    m_Opened.clear();
    dialog->OnHtmlPreview();
    QCOMPARE(m_pBox->m_Texts.size(), std::size_t(2));
    QVERIFY(m_pBox->m_Texts[1].find(PreviewPath()) != std::string::npos);
    QVERIFY(m_Opened.empty());
  }

  void EnterPressesTheFocusedButtonElseEndsThePreview()
  {
    Select({1, 6});
    auto dialog = Open();
    dialog->show();
    // Keys reach the focused widget only once the window is active.
    QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    QPushButton* next = Child<QPushButton>(*dialog, "Next");
    next->setFocus();
    // Return on the focused Next button steps to record 6 and leaves the dialog open.
    QTest::keyClick(next, Qt::Key_Return);
    QCOMPARE(dialog->CurrentRecord(), 6);
    QVERIFY(dialog->isVisible());
    QLineEdit* to = dialog->findChildren<QLineEdit*>().at(0);
    to->setFocus();
    // Return in a line edit accepts the dialog and hides it.
    QTest::keyClick(to, Qt::Key_Return);
    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
  }

  void NoDocumentIsSaid()
  {
    // Without a document the check fails and shows the dialog's own notice text, and with the
    // document it passes.
    QVERIFY(!CMsgPreviewDlg::IsAvailable(nullptr, *m_pBox));
    QCOMPARE(m_pBox->m_Texts, std::vector<std::string>{CMsgPreviewDlg::MSG_NO_DOCUMENT});
    QVERIFY(CMsgPreviewDlg::IsAvailable(m_pDoc.get(), *m_pBox));
  }
};

// Creates the application object the dialogs need and runs each private slot as a test.
QTEST_MAIN(MsgPreviewDlgTest)
#include "MsgPreviewDlgTest.moc"
