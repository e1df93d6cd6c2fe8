#include "ui/message/CMailMessageView.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>

#include <algorithm>
#include <limits>

#include "platform/IMessageBox.h"
#include "project/CRavenqulDoc.h"
#include "project/CutNotice.h"
#include "project/ProjectLimits.h"
#include "ui/message/AttachmentEntry.h"
#include "ui/message/CAttachTypeDlg.h"
#include "ui/message/CCustomAttachmentDlg.h"
#include "ui/message/IMessagePageHost.h"
#include "ui/message/MessageFieldText.h"

namespace {

// A line field is read through the same work buffer as the body.
constexpr std::size_t MAX_LINE_FIELD_BYTES = MAX_BODY_BYTES;

// Where the merge-field chooser opens for the body, whatever was clicked.
constexpr int BODY_CHOOSER_X = 100;
constexpr int BODY_CHOOSER_Y = 100;

const char* const FIELD_NAMES[] = {"To line", "From line", "Subject line", "attachment line", "message body"};

}  // namespace

CMailMessageView::CMailMessageView(IMessagePageHost& host, QWidget* pParent)
    : QWidget(pParent), m_Host(host)
{
  auto* pLayout = new QGridLayout(this);
  pLayout->setContentsMargins(0, 0, 0, 0);
  pLayout->setColumnStretch(1, 1);

  const struct
  {
    Field m_Field;
    const char* m_ButtonText;
    const char* m_Name;
  } lines[] = {
      {F_TO, QT_TR_NOOP("To:"), "To"},
      {F_FROM, QT_TR_NOOP("From:"), "From"},
      {F_SUBJECT, QT_TR_NOOP("Subject:"), "Subject"},
      {F_ATTACH, QT_TR_NOOP("Attach:"), "Attach"},
  };
  QWidget* pPrevious = nullptr;
  for (const auto& line : lines) {
    QPushButton* pButton = AddLineField(line.m_Field, tr(line.m_ButtonText), QString::fromLatin1(line.m_Name));
    pLayout->addWidget(pButton, line.m_Field, 0);
    pLayout->addWidget(m_LineFields[line.m_Field], line.m_Field, 1);
    if (pPrevious != nullptr)
      setTabOrder(pPrevious, pButton);
    setTabOrder(pButton, m_LineFields[line.m_Field]);
    pPrevious = m_LineFields[line.m_Field];
  }

  m_pBody = new QPlainTextEdit(this);
  m_pBody->setObjectName(QStringLiteral("Body"));
  // A right click asks for a merge field; a context menu would open over the chooser.
  m_pBody->setContextMenuPolicy(Qt::NoContextMenu);
  m_pBody->viewport()->installEventFilter(this);
  m_pBody->installEventFilter(this);
  connect(m_pBody->document(), &QTextDocument::contentsChange, this, [this](int, int removed, int added) {
    if (!m_bLoading && (removed != 0 || added != 0))
      m_bEdited[F_BODY] = true;
  });
  pLayout->addWidget(m_pBody, F_BODY, 0, 1, 2);
  pLayout->setRowStretch(F_BODY, 1);
  setTabOrder(pPrevious, m_pBody);
}

QPushButton* CMailMessageView::AddLineField(Field field, const QString& buttonText, const QString& name)
{
  auto* pButton = new QPushButton(buttonText, this);
  pButton->setObjectName(name + QStringLiteral("Button"));
  auto* pEdit = new QLineEdit(this);
  pEdit->setObjectName(name);
  // Qt would cut a longer text silently when it is set; the document's limit is
  // applied on saving instead, with a notice.
  pEdit->setMaxLength(std::numeric_limits<int>::max());
  pEdit->installEventFilter(this);
  m_LineFields[field] = pEdit;
  connect(pEdit, &QLineEdit::textChanged, this, [this, field] {
    if (!m_bLoading)
      m_bEdited[field] = true;
  });
  connect(pButton, &QPushButton::clicked, this, [this, field] {
    if (!m_Host.MayRunCommand())
      return;
    if (field == F_ATTACH)
      InsertAttachment();
    else
      InsertLineMergeField(field);
  });
  return pButton;
}

void CMailMessageView::SaveToDocument()
{
  if (m_pDoc == nullptr)
    return;
  std::array<std::string, F_COUNT> texts;
  for (int field = 0; field < F_COUNT; ++field)
    texts[field] = TextForDocument(static_cast<Field>(field));

  if (std::find(m_bEdited.begin(), m_bEdited.end(), true) != m_bEdited.end())
    m_pDoc->SetModifiedFlag(true);

  m_pDoc->SetSubject(texts[F_SUBJECT]);
  m_pDoc->SetFrom(texts[F_FROM]);
  m_pDoc->SetTo(texts[F_TO]);
  m_pDoc->SetAttach(texts[F_ATTACH]);
  m_pDoc->SetBody(texts[F_BODY]);
}

void CMailMessageView::LoadFromDocument()
{
  if (m_pDoc == nullptr)
    return;
  const QScopedValueRollback<bool> loading(m_bLoading, true);
  SetFieldText(F_FROM, m_pDoc->GetMessageTexts().GetFrom());
  SetFieldText(F_SUBJECT, m_pDoc->GetMessageTexts().GetSubject());
  SetFieldText(F_TO, m_pDoc->GetMessageTexts().GetTo());
  SetFieldText(F_ATTACH, m_pDoc->GetMessageTexts().GetAttach());
  SetFieldText(F_BODY, m_pDoc->GetBody());
  update();
}

void CMailMessageView::ResetModifiedFlags() { m_bEdited.fill(false); }

void CMailMessageView::InsertBodyMergeField()
{
  const std::string text = m_Host.ChooseMergeField(BODY_CHOOSER_X, BODY_CHOOSER_Y);
  if (!text.empty())
    InsertAtCaret(F_BODY, QString::fromStdString(text));
}

void CMailMessageView::InsertLineMergeField(Field field)
{
  // The chooser opens over the line it fills, not over the button.
  const QPoint corner = m_LineFields[field]->mapToGlobal(QPoint(0, 0));
  const std::string text = m_Host.ChooseMergeField(corner.x(), corner.y());
  if (!text.empty())
    InsertAtCaret(field, QString::fromStdString(text));
}

void CMailMessageView::InsertAttachment()
{
  CAttachTypeDlg typeDialog(this);
  if (typeDialog.exec() != QDialog::Accepted)
    return;
  std::string text;
  if (typeDialog.m_AttachType == AT_SAME_FILE) {
    text = m_Host.ChooseAttachmentFile("Insert Attachment", "All Files (*)");
  } else {
    // A per-recipient attachment is named by a field; a list without fields has none.
    if (m_pDoc == nullptr || m_pDoc->GetFieldCount() <= 0)
      return;
    CCustomAttachmentDlg fieldDialog(m_pDoc->GetFieldNames(), this);
    if (fieldDialog.exec() != QDialog::Accepted)
      return;
    text = "[[" + fieldDialog.m_FieldName + "]]";
  }
  if (text.empty())
    return;
  // The selection is replaced; the entry then goes in where it joins no other path.
  QLineEdit* line = m_LineFields[F_ATTACH];
  if (line->hasSelectedText())
    line->del();
  const CAttachmentInsertion insertion =
      PlaceAttachmentEntry(line->text(), line->cursorPosition(), QString::fromStdString(text));
  line->setCursorPosition(static_cast<int>(insertion.m_Position));
  line->insert(insertion.m_Text);
}

void CMailMessageView::InsertAtCaret(Field field, const QString& text)
{
  if (field == F_BODY)
    m_pBody->insertPlainText(text);
  else
    m_LineFields[field]->insert(text);
}

void CMailMessageView::SetFieldText(Field field, std::string_view stored)
{
  if (field == F_BODY) {
    m_pBody->setPlainText(BodyToWidget(stored));
    return;
  }
  CLineFieldText text = SplitLineFieldText(stored);
  m_LineFields[field]->setText(text.m_Shown);
  m_HiddenTexts[field] = std::move(text.m_Hidden);
}

std::string CMailMessageView::TextForDocument(Field field)
{
  std::string text = field == F_BODY ? BodyFromWidget(*m_pBody->document())
                                     : JoinLineFieldText(m_LineFields[field]->text(), m_HiddenTexts[field]);
  const std::size_t limit = field == F_BODY ? MAX_BODY_BYTES : MAX_LINE_FIELD_BYTES;
  if (CutToByteLimit(text, limit)) {
    // The page shows what the document will hold.
    SetFieldText(field, text);
    ShowCutNotice(field, limit);
  }
  return text;
}

void CMailMessageView::ShowCutNotice(Field field, std::size_t limit)
{
  m_pDoc->GetMessageBox().Show(CutNoticeText(FIELD_NAMES[field], limit), MB_OK | MB_ICONEXCLAMATION);
}

bool CMailMessageView::eventFilter(QObject* pWatched, QEvent* pEvent)
{
  if (pEvent->type() == QEvent::FocusOut && static_cast<QFocusEvent*>(pEvent)->reason() == Qt::MenuBarFocusReason &&
      qobject_cast<QLineEdit*>(pWatched) != nullptr) {
    // A line gives up its selection when the menu bar takes the focus (Alt, F10),
    // though not for a menu opened with the mouse; the Edit menu acts on it either way.
    QFocusEvent keepSelection(QEvent::FocusOut, Qt::PopupFocusReason);
    QCoreApplication::sendEvent(pWatched, &keepSelection);
    return true;
  }
  if (pWatched == m_pBody->viewport() && pEvent->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(pEvent)->button() == Qt::RightButton) {
    // The field goes in at the caret, not where the click was; the body then takes
    // the click as usual.
    InsertBodyMergeField();
    return false;
  }
  if (pWatched == m_pBody && pEvent->type() == QEvent::KeyPress) {
    const auto* pKey = static_cast<QKeyEvent*>(pEvent);
    // Shift+Enter would put a Unicode line separator into the mail; a line break is
    // what the user typed.
    if ((pKey->key() == Qt::Key_Return || pKey->key() == Qt::Key_Enter) &&
        (pKey->modifiers() & Qt::ShiftModifier)) {
      m_pBody->insertPlainText(QStringLiteral("\n"));
      return true;
    }
  }
  return QWidget::eventFilter(pWatched, pEvent);
}
