/*
 * A tab widget holding three pages, Message, Mailing List and Sent Items, whose tab indexes are
 * the PAGE_ constants. It forwards document clearing, loading and saving to them. The keyboard
 * focus is kept inside the current page on every tab change, on keys pressed on the tab strip and
 * on resize. The last focus outside menus is remembered, so that edit commands chosen from an open
 * menu still act on the field the user was in. Edit commands act only on the Message page's text
 * fields.
 */
#include "ui/CProjectView.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "ui/CEqualWidthTabBar.h"
#include "ui/CPageHost.h"
#include "ui/PageFocus.h"
#include "ui/CommandIds.h"
#include "ui/mailinglist/CMailingListView.h"
#include "ui/message/CMailMessageView.h"
#include "ui/sentitems/StatusView.h"

namespace {

bool ClipboardHoldsText()
{
  // Missing MIME data counts as no text, so Paste stays disabled.
  const QMimeData* data = QApplication::clipboard()->mimeData();
  return data != nullptr && data->hasText();
}

bool IsMenu(const QWidget* widget)
{
  // While a menu is open it holds the focus, so FocusField uses this test to look past it.
  return qobject_cast<const QMenuBar*>(widget) != nullptr || qobject_cast<const QMenu*>(widget) != nullptr;
}

}  // namespace

CProjectView::CProjectView(QWidget* parent, const QFont& tabFont, CPageHost& pageHost, IMessageBox& messageBox)
    : QTabWidget(parent)
{
  setTabBar(new CEqualWidthTabBar(this));
  tabBar()->setFont(tabFont);
  m_pMessageView = new CMailMessageView(pageHost, this);
  m_pMailingListView = new CMailingListView(pageHost, this);
  // The report file is chosen through the host, whose dialog starts in the project folder.
  // pageHost is captured by reference and must outlive this view.
  m_pStatusView = new StatusView(
      messageBox,
      [&pageHost](const std::string& title, const std::string& filter) {
        return pageHost.ChooseReportFile(title, filter);
      },
      this);
  m_pStatusView->SetCommandGate(&pageHost);
  // The tab order must match PAGE_MESSAGE, PAGE_MAILING_LIST and PAGE_SENT_ITEMS, because Page()
  // and ShowPage treat tab indexes as page constants.
  addTab(m_pMessageView, QStringLiteral("Message"));
  addTab(m_pMailingListView, QStringLiteral("Mailing List"));
  addTab(m_pStatusView, QStringLiteral("Sent Items"));
  // A key on the tab strip puts the focus into the page before the strip acts on it.
  tabBar()->installEventFilter(this);
  // The signal fires for tab clicks and keys as well as for calls, so every tab change moves the
  // focus into the new page.
  connect(this, &QTabWidget::currentChanged, this, [this] { ShowCurrentPage(); });
  SelectTabAndFocusStrip(PAGE_MESSAGE);
}

void CProjectView::SetDocument(CRavenqulDoc* pDoc, int archiveThreshold)
{
  m_pMessageView->m_pDoc = pDoc;
  m_pMailingListView->SetDocument(pDoc);
  m_pStatusView->SetDocument(pDoc);
  m_pStatusView->SetArchiveThreshold(archiveThreshold);
}

void CProjectView::InsertBodyMergeField() { m_pMessageView->InsertBodyMergeField(); }

void CProjectView::InsertAttachment() { m_pMessageView->InsertAttachment(); }

QWidget* CProjectView::Page(int page) const
{
  switch (page) {
  case PAGE_MESSAGE:
    return m_pMessageView;
  case PAGE_MAILING_LIST:
    return m_pMailingListView;
  case PAGE_SENT_ITEMS:
    return m_pStatusView;
  default:
    return nullptr;
  }
}

void CProjectView::ShowCurrentPage()
{
  // An index with no page, such as -1 while there are no tabs, does nothing.
  if (QWidget* page = Page(currentIndex())) {
    page->update();
    GivePageFocus(*page);
  }
}

void CProjectView::SelectTabAndFocusStrip(int page)
{
  setCurrentIndex(page);
  ShowCurrentPage();
  tabBar()->setFocus(Qt::OtherFocusReason);
}

void CProjectView::ShowPage(int page)
{
  setCurrentIndex(page);
  // setCurrentIndex emits currentChanged only when the index changes. The direct call still moves
  // the focus into the page when the requested tab was already current.
  ShowCurrentPage();
}

void CProjectView::ClearPages()
{
  m_pMailingListView->ClearList();
  m_pMessageView->ClearPage();
  m_pStatusView->ClearStatusList();
}

void CProjectView::LoadPages(bool bFull)
{
  m_pMailingListView->FillList(bFull);
  m_pMessageView->LoadFromDocument();
  m_pStatusView->LoadStatusList(bFull);
  // Only a full load returns to the Message tab, with the focus on the strip.
  if (bFull)
    SelectTabAndFocusStrip(PAGE_MESSAGE);
}

void CProjectView::SavePages(bool bSaveStatus)
{
  m_pMessageView->SaveToDocument();
  m_pStatusView->SaveStatusList(bSaveStatus);
}

void CProjectView::ClearModifiedFlags() { m_pMessageView->ResetModifiedFlags(); }

void CProjectView::RedrawMailingList() { m_pMailingListView->RedrawVisibleRows(); }

void CProjectView::ShowRecordResult(int record, const std::string& /*address*/, int /*code*/,
                                    const std::string& /*statusText*/)
{
  // The page shows the entry the document has recorded.
  m_pStatusView->OnEntryAdded();
  // The address, code and status text are not used; the row and the new entry are redrawn from the
  // document.
  m_pMailingListView->RedrawRow(record);
}

void CProjectView::ShowMailingListTab() { SelectTabAndFocusStrip(PAGE_MAILING_LIST); }

QWidget* CProjectView::FocusField() const
{
  if (currentIndex() != PAGE_MESSAGE)
    return nullptr;
  // While the Edit menu is open over, say, a line edit on the Message page, focusWidget is the
  // menu, so the remembered line edit is used in its place.
  QWidget* focus = window()->focusWidget();
  if (IsMenu(focus))
    focus = m_pFocusOutsideMenus;
  if (focus == nullptr || !m_pMessageView->isAncestorOf(focus))
    return nullptr;
  if (qobject_cast<QLineEdit*>(focus) || qobject_cast<QTextEdit*>(focus) || qobject_cast<QPlainTextEdit*>(focus))
    return focus;
  return nullptr;
}

bool CProjectView::FollowFocus(QWidget* now)
{
  // A menu never replaces the remembered widget, and a null focus keeps it too. Only null focus
  // returns true.
  if (IsMenu(now))
    return false;
  if (now != nullptr)
    m_pFocusOutsideMenus = now;
  return true;
}

bool CProjectView::IsEditCommandEnabled(int commandId) const
{
  QWidget* field = FocusField();
  if (field == nullptr)
    return false;
  // FocusField returns only one of these three kinds, so plain is dereferenced only when line and
  // text are both null.
  auto* line = qobject_cast<QLineEdit*>(field);
  auto* text = qobject_cast<QTextEdit*>(field);
  auto* plain = qobject_cast<QPlainTextEdit*>(field);
  switch (commandId) {
  case ID_EDIT_UNDO:
    return line ? line->isUndoAvailable()
                : (text ? text->document() : plain->document())->isUndoAvailable();
  case ID_EDIT_CUT:
  case ID_EDIT_COPY:
    return line ? line->hasSelectedText() : (text ? text->textCursor() : plain->textCursor()).hasSelection();
  case ID_EDIT_PASTE:
    return ClipboardHoldsText();
  case ID_SELECT_ALL_TEXT:
    return true;
  default:
    return false;
  }
}

void CProjectView::OnEditCommand(int commandId)
{
  QWidget* field = FocusField();
  if (field == nullptr)
    return;
  // The three field kinds share these slots by name.
  const char* slot = nullptr;
  switch (commandId) {
  case ID_EDIT_UNDO:
    slot = "undo";
    break;
  case ID_EDIT_CUT:
    slot = "cut";
    break;
  case ID_EDIT_COPY:
    slot = "copy";
    break;
  case ID_EDIT_PASTE:
    slot = "paste";
    break;
  case ID_SELECT_ALL_TEXT:
    slot = "selectAll";
    break;
  default:
    return;
  }
  // QLineEdit, QTextEdit and QPlainTextEdit all declare these slots by the same names.
  // DirectConnection runs the slot now, before OnCommand refreshes the states.
  QMetaObject::invokeMethod(field, slot, Qt::DirectConnection);
}

bool CProjectView::eventFilter(QObject* watched, QEvent* event)
{
  // The focus moves into the page before the strip handles the key. The event is passed to the
  // base filter here rather than consumed.
  if (watched == tabBar() && event->type() == QEvent::KeyPress) {
    if (QWidget* page = Page(currentIndex()))
      GivePageFocus(*page);
  }
  return QTabWidget::eventFilter(watched, event);
}

void CProjectView::resizeEvent(QResizeEvent* event)
{
  QTabWidget::resizeEvent(event);
  // Every resize leaves the keyboard focus on the current page; where it already is
  // in the page, it stays in its field, so that typing goes on where it was.
  QWidget* page = Page(currentIndex());
  // A hidden view, or an index with no page, gets no focus.
  if (!isVisible() || page == nullptr)
    return;
  QWidget* focus = window()->focusWidget();
  if (focus != page && !page->isAncestorOf(focus))
    GivePageFocus(*page);
}
