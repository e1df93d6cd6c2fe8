/*
 * Runs the message preview: the constructor builds the navigation buttons, three read-only header
 * lines and a read-only body, then shows the first selected record. The record buttons move
 * m_CurrentRecord through the document's selected records, each hit going through
 * ShowCurrentRecord, which merges that record via CPreviewMerge and keeps the merged texts.
 * ShowBody draws the kept body as stored or as readable text by the Text Preview toggle, and
 * OnHtmlPreview writes the same kept body to a file in the program folder for the browser.
 */
#include "ui/preview/CMsgPreviewDlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/IMessageBox.h"
#include "project/CRavenqulDoc.h"
#include "settings/COptionsDlg.h"
#include "ui/preview/CPreviewMerge.h"
#include "ui/preview/PreviewFile.h"
#include "ui/preview/PreviewText.h"

namespace {

// A header line shows on one line: its line end is dropped and a line break within
// it shows as the blank it becomes in the message's header.
QString OneLineText(std::string text)
{
  // Every trailing line end goes, so "Jo\r\n" shows as "Jo".
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n'))
    text.pop_back();
  QString line = QString::fromStdString(text);
  // Inner breaks become blanks: "a\r\nb" shows as "a  b".
  line.replace(QLatin1Char('\r'), QLatin1Char(' '));
  line.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return line;
}

QLineEdit* ReadOnlyLine(QWidget* parent)
{
  auto* edit = new QLineEdit(parent);
  edit->setReadOnly(true);
  return edit;
}

}  // namespace

CMsgPreviewDlg::CMsgPreviewDlg(CRavenqulDoc& doc, std::string programDir, IMessageBox& messageBox,
                               BrowserOpener openInBrowser, QWidget* parent)
    : QDialog(parent),
      m_pDoc(&doc),
      m_ProgramDir(std::move(programDir)),
      m_MessageBox(messageBox),
      m_OpenInBrowser(std::move(openInBrowser)),
      m_pMerge(std::make_unique<CPreviewMerge>(doc))
{
  setWindowTitle(QStringLiteral("Message Preview"));
  auto* first = new QPushButton(QStringLiteral("First Record"), this);
  auto* previous = new QPushButton(QStringLiteral("Previous"), this);
  auto* next = new QPushButton(QStringLiteral("Next"), this);
  auto* last = new QPushButton(QStringLiteral("Last Record"), this);
  m_wndHtmlPreview = new QPushButton(QStringLiteral("HTML Preview"), this);
  m_wndTextPreview = new QPushButton(QStringLiteral("Text Preview"), this);
  // Pressed in, the body shows as its readable text; out, as the message holds it.
  m_wndTextPreview->setCheckable(true);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* button : {first, previous, next, last, m_wndHtmlPreview, m_wndTextPreview}) {
    // No button is the default: Enter presses the focused one and otherwise ends
    // the preview (keyPressEvent).
    button->setAutoDefault(false);
    buttons->addWidget(button);
  }
  buttons->addStretch();

  m_wndTo = ReadOnlyLine(this);
  m_wndFrom = ReadOnlyLine(this);
  m_wndSubject = ReadOnlyLine(this);
  auto* lines = new QGridLayout;
  lines->addWidget(new QLabel(QStringLiteral("To:"), this), 0, 0);
  lines->addWidget(m_wndTo, 0, 1);
  lines->addWidget(new QLabel(QStringLiteral("From:"), this), 1, 0);
  lines->addWidget(m_wndFrom, 1, 1);
  lines->addWidget(new QLabel(QStringLiteral("Subject:"), this), 2, 0);
  lines->addWidget(m_wndSubject, 2, 1);

  m_wndBody = new QPlainTextEdit(this);
  m_wndBody->setReadOnly(true);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addLayout(lines);
  layout->addWidget(m_wndBody, 1);
  resize(640, 440);

  connect(first, &QPushButton::clicked, this, [this] { OnFirstRecord(); });
  connect(previous, &QPushButton::clicked, this, [this] { OnPreviousRecord(); });
  connect(next, &QPushButton::clicked, this, [this] { OnNextRecord(); });
  connect(last, &QPushButton::clicked, this, [this] { OnLastRecord(); });
  connect(m_wndHtmlPreview, &QPushButton::clicked, this, [this] { OnHtmlPreview(); });
  connect(m_wndTextPreview, &QPushButton::clicked, this, [this] { OnTextPreview(); });

  // Both body views only mean something for an HTML message, so plain text leaves them disabled.
  const bool bHtml = m_pDoc->GetOptions().m_MessageFormat == MF_HTML;
  m_wndHtmlPreview->setEnabled(bHtml);
  m_wndTextPreview->setEnabled(bHtml);
  // With no records this is -1, and the first search then finds nothing and leaves every text
  // empty.
  m_LastRecord = m_pDoc->GetRecordCount() - 1;
  OnFirstRecord();
}

CMsgPreviewDlg::~CMsgPreviewDlg() = default;

bool CMsgPreviewDlg::IsAvailable(const CRavenqulDoc* pDoc, IMessageBox& messageBox)
{
  if (pDoc != nullptr)
    return true;
  messageBox.Show(MSG_NO_DOCUMENT, MB_OK);
  return false;
}

// A search that finds no selected record leaves the display as it was and stays at
// the end it reached.
void CMsgPreviewDlg::OnNextRecord()
{
  // Records that are not selected are passed over; from record 2 with only 5 selected among 0 to
  // 5, one press shows 5.
  while (m_CurrentRecord < m_LastRecord) {
    ++m_CurrentRecord;
    if (m_pDoc->IsRecordSelected(m_CurrentRecord) != 0) {
      ShowCurrentRecord();
      return;
    }
  }
}

void CMsgPreviewDlg::OnPreviousRecord()
{
  while (m_CurrentRecord > 0) {
    --m_CurrentRecord;
    if (m_pDoc->IsRecordSelected(m_CurrentRecord) != 0) {
      ShowCurrentRecord();
      return;
    }
  }
}

void CMsgPreviewDlg::OnFirstRecord()
{
  // Starting below zero lets the forward search examine record 0 first.
  m_CurrentRecord = -1;
  OnNextRecord();
}

void CMsgPreviewDlg::OnLastRecord()
{
  // Starting one past the end lets the backward search examine the last record first.
  m_CurrentRecord = m_LastRecord + 1;
  OnPreviousRecord();
}

void CMsgPreviewDlg::ShowCurrentRecord()
{
  // Each showing merges again, so the preview follows the message page as it is now.
  CMergedMessage merged = m_pMerge->Merge(m_CurrentRecord);
  // The merged texts are kept for the accessors, for toggling the body view and for the HTML file.
  m_Body = std::move(merged.m_Body);
  m_ToText = std::move(merged.m_To);
  m_SubjectText = std::move(merged.m_Subject);
  m_FromText = std::move(merged.m_From);
  m_wndTo->setText(OneLineText(m_ToText));
  m_wndFrom->setText(OneLineText(m_FromText));
  m_wndSubject->setText(OneLineText(m_SubjectText));
  ShowBody();
}

void CMsgPreviewDlg::ShowBody()
{
  QString body = QString::fromStdString(m_Body);
  // The body widget takes LF line breaks.
  body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  m_wndBody->setPlainText(m_wndTextPreview->isChecked() ? HtmlToReadableText(body) : body);
}

void CMsgPreviewDlg::OnHtmlPreview()
{
  // The body of the record last shown (empty when none was); each press replaces it.
  const std::string path = PreviewFilePath(m_ProgramDir);
  // The file is written with the message folder, and a failure stops before the browser is asked.
  if (!WritePreviewFile(path, m_Body, m_pDoc->GetMessageFolder())) {
    m_MessageBox.Show("The preview could not be written to " + path + ".", MB_OK);
    return;
  }
  if (!m_OpenInBrowser(path))
    m_MessageBox.Show("The preview " + path + " could not be opened in the web browser.", MB_OK);
}

void CMsgPreviewDlg::OnTextPreview() { ShowBody(); }

void CMsgPreviewDlg::keyPressEvent(QKeyEvent* event)
{
  const bool bEnter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  // Only the keypad flag is ignored, so keypad Enter acts like Return while Shift+Enter or
  // Ctrl+Enter goes to the dialog's default handling.
  if (bEnter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    if (auto* button = qobject_cast<QPushButton*>(focusWidget()))
      button->click();
    else
      accept();
    return;
  }
  // Other keys, Escape among them, get the dialog's usual handling.
  QDialog::keyPressEvent(event);
}
