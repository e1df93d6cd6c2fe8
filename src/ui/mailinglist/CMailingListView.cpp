#include "ui/mailinglist/CMailingListView.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/IMessageBox.h"
#include "project/CRavenqulDoc.h"
#include "project/ListStructureCheck.h"
#include "project/RecordStatus.h"
#include "ui/CommandIds.h"
#include "ui/mailinglist/CMailingListModel.h"
#include "ui/mailinglist/CMailingListTable.h"
#include "ui/mailinglist/CPathCaption.h"
#include "ui/mailinglist/CSelectionMenu.h"
#include "ui/mailinglist/FilterCommand.h"
#include "ui/mailinglist/IMailingListHost.h"

namespace {

const char* const MSG_CLEAR_INTERRUPTED =
    "Your last send operation did not complete.  Are you sure you want to clear all status flags?  ";
const char* const MSG_CHANGE_DB =
    "Press OK to select a new database file for this project.  Please note that the new database must be of the "
    "same type and structure as the existing database file.";
const char* const MSG_OTHER_STRUCTURE =
    "Please note that the new database must be of the same type and structure as the existing database file.";
const char* const CHANGE_DB_TITLE = "Select Database File";
const char* const CHANGE_DB_FILTER =
    "All Files (*);;Text Files (*.txt);;Access Database Files (*.mdb);;Excel Files (*.xls)";

}  // namespace

CMailingListView::CMailingListView(IMailingListHost& host, QWidget* pParent)
    : QWidget(pParent),
      m_Host(host),
      m_pModel(new CMailingListModel(this)),
      m_pList(new CMailingListTable),
      m_pCaption(new CPathCaption),
      m_pSelectRecipients(new QPushButton(tr("Select &Recipients"))),
      m_pClearStatus(new QPushButton(tr("&Clear Status"))),
      m_pChangeDB(new QPushButton(tr("Change &DB")))
{
  m_pList->setModel(m_pModel);

  auto* pButtons = new QHBoxLayout;
  pButtons->setSpacing(4);
  pButtons->addWidget(m_pSelectRecipients);
  pButtons->addWidget(m_pClearStatus);
  pButtons->addSpacing(8);
  pButtons->addWidget(m_pChangeDB);
  pButtons->addWidget(m_pCaption, 1);

  auto* pLayout = new QVBoxLayout(this);
  pLayout->setContentsMargins(0, 0, 0, 0);
  pLayout->setSpacing(4);
  pLayout->addLayout(pButtons);
  pLayout->addWidget(m_pList, 1);

  QWidget::setTabOrder(m_pSelectRecipients, m_pClearStatus);
  QWidget::setTabOrder(m_pClearStatus, m_pChangeDB);
  QWidget::setTabOrder(m_pChangeDB, m_pList);
  // The page itself takes no input: focus given to it goes to the list.
  setFocusProxy(m_pList);

  connect(m_pSelectRecipients, &QPushButton::clicked, this, &CMailingListView::OnSelectRecipients);
  connect(m_pClearStatus, &QPushButton::clicked, this, &CMailingListView::OnClearStatus);
  connect(m_pChangeDB, &QPushButton::clicked, this, &CMailingListView::OnChangeDB);
  connect(m_pList, &CMailingListTable::RecordClicked, this, &CMailingListView::OnRecordClicked);
  connect(m_pList, &CMailingListTable::SpacePressed, this, &CMailingListView::OnSpace);
}

CMailingListView::~CMailingListView() = default;

void CMailingListView::SetDocument(CRavenqulDoc* pDoc)
{
  m_pDoc = pDoc;
  m_pModel->SetDocument(pDoc);
  m_LastClickedRecord = -1;
}

void CMailingListView::FillList(bool bRebuild)
{
  if (m_pDoc == nullptr)
    return;
  m_pCaption->SetPath(QString::fromStdString(m_pDoc->GetListSourceName()));
  if (!bRebuild)
    return;
  // New rows may be another list: a click on one must not extend a range from a
  // record of the old one.
  m_LastClickedRecord = -1;
  m_pModel->Rebuild();
}

void CMailingListView::RedrawVisibleRows()
{
  const int rows = m_pModel->rowCount();
  if (rows == 0)
    return;
  const int top = std::max(m_pList->rowAt(0), 0);
  // One row past the last one that shows whole, as far as the list goes.
  const int bottom = m_pList->rowAt(m_pList->viewport()->height() - 1);
  m_pModel->RowsChanged(top, bottom < 0 ? rows - 1 : bottom + 1);
}

void CMailingListView::RedrawRow(int row) { m_pModel->RowsChanged(row, row); }

void CMailingListView::ClearList()
{
  m_LastClickedRecord = -1;
  m_pModel->Clear();
}

int CMailingListView::ListedRecordCount() const
{
  return m_pDoc == nullptr ? 0 : std::min(m_pModel->rowCount(), m_pDoc->GetRecordCount());
}

void CMailingListView::OnRecordClicked(int row, bool bShift)
{
  if (row < 0 || row >= ListedRecordCount())
    return;
  m_pDoc->ToggleRecordSelection(row);
  RedrawRow(row);
  const int anchor = m_LastClickedRecord;
  // An anchor outside the rows on screen is no anchor: a range never reaches a
  // record the user has not seen.
  if (bShift && anchor >= 0 && anchor < ListedRecordCount() && anchor != row)
    SelectRange(anchor, row);
  m_LastClickedRecord = row;
}

void CMailingListView::SelectRange(int anchor, int record)
{
  const bool bSelect = m_pDoc->IsRecordSelected(record) != 0;
  // Ends that disagree leave the range alone.
  if ((m_pDoc->IsRecordSelected(anchor) != 0) != bSelect)
    return;
  const int low = std::min(anchor, record);
  const int high = std::max(anchor, record);
  // Every record of the range takes the ends' state.
  m_pDoc->SetRecordsSelected(low, high, bSelect);
  m_pModel->RowsChanged(low, high);
}

void CMailingListView::OnSpace()
{
  const int row = m_pList->GetSelectedRow();
  if (row < 0 || row >= ListedRecordCount())
    return;
  m_pDoc->ToggleRecordSelection(row);
  RedrawRow(row);
}

void CMailingListView::OnSelectRecipients()
{
  if (!m_Host.MayRunCommand())
    return;
  CSelectionMenu menu(this);
  const QPoint below = m_pSelectRecipients->mapToGlobal(QPoint(0, m_pSelectRecipients->height()));
  const int command = CSelectionMenu::CommandOf(m_Host.PopupMenu(menu, below));
  // A run may have gone on while the menu was open.
  if (command != 0 && m_Host.MayRunCommand())
    OnSelectionCommand(command);
}

void CMailingListView::OnSelectionCommand(int id)
{
  if (m_pDoc == nullptr)
    return;
  switch (id) {
  case ID_SELECT_ALL_RECIPIENTS:
    m_pDoc->OnSelectAllRecipients();
    break;
  case ID_UNSELECT_ALL_RECIPIENTS:
    m_pDoc->OnUnselectAllRecipients();
    break;
  case ID_SELECT_FAILED:
    m_pDoc->OnSelectFailed();
    break;
  case ID_UNSELECT_SUCCESSFUL:
    m_pDoc->OnUnselectSuccessful();
    break;
  case ID_INVERT_SELECTION:
    m_pDoc->OnInvertSelection();
    break;
  case ID_FILTER_RECIPIENTS:
    OnFilter(*m_pDoc, m_Host, this);
    break;
  default:
    break;
  }
}

void CMailingListView::OnClearStatus()
{
  if (m_pDoc == nullptr || !m_Host.MayChangeList())
    return;
  // The Yes/No box shows the question icon by default.
  if (m_pDoc->GetLastIndexSent() != 0 &&
      (m_pDoc->GetMessageBox().Show(MSG_CLEAR_INTERRUPTED, MB_YESNO) != IDYES || !m_Host.MayChangeList()))
    return;
  m_pDoc->SetLastIndexSent(0);
  m_pDoc->ClearStatus(0);
}

void CMailingListView::OnChangeDB()
{
  if (m_pDoc == nullptr || !m_Host.MayChangeList())
    return;
  IMessageBox& box = m_pDoc->GetMessageBox();
  if (box.Show(MSG_CHANGE_DB, MB_OKCANCEL | MB_ICONINFORMATION) != IDOK)
    return;
  const std::string chosen = m_Host.GetOpenFileName(this, tr(CHANGE_DB_TITLE), tr(CHANGE_DB_FILTER), "txt");
  if (chosen.empty() || !m_Host.MayChangeList())
    return;
  const std::string path = ListFileFor(*m_pDoc, chosen);
  // The selection and results stay with the record numbers, and the message names
  // the fields: another structure would mail the wrong people the wrong values.
  switch (CompareListStructure(*m_pDoc, path)) {
  case ListStructure::LS_SAME:
    // On success the document has every page filled again.
    ShowOutcome(m_pDoc->ChangeDBFile(path), box);
    break;
  case ListStructure::LS_DIFFERENT:
    box.Show(chosen + "\n\n" + MSG_OTHER_STRUCTURE, MB_OK | MB_ICONEXCLAMATION);
    break;
  case ListStructure::LS_UNREADABLE:
    break;
  }
}
