#include "ui/sentitems/StatusView.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "platform/IMessageBox.h"
#include "project/CRavenqulDoc.h"
#include "project/CSentItems.h"
#include "ui/ICommandGate.h"
#include "ui/PageMnemonics.h"
#include "ui/sentitems/CSentItemsModel.h"
#include "ui/sentitems/StatusImages.h"

namespace {

constexpr int COLUMN_WIDTHS[CSentItemsModel::COLUMN_COUNT] = {200, 200, 600};

}  // namespace

StatusView::StatusView(IMessageBox& messageBox, ReportFileChooser chooseReportFile, QWidget* parent)
    : QWidget(parent), m_MessageBox(messageBox), m_ChooseReportFile(std::move(chooseReportFile))
{
  auto* deleteButton = new QPushButton(QStringLiteral("&Delete"), this);
  auto* deleteAllButton = new QPushButton(QStringLiteral("Delete &All"), this);
  auto* saveButton = new QPushButton(QStringLiteral("&Save"), this);

  m_pModel = new CSentItemsModel(this);
  m_wndList = new QTableView(this);
  m_wndList->setModel(m_pModel);
  m_wndList->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_wndList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_wndList->setShowGrid(true);
  m_wndList->setWordWrap(false);
  m_wndList->setSortingEnabled(false);
  m_wndList->setIconSize(STATUS_IMAGE_SIZE);
  m_wndList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_wndList->verticalHeader()->hide();
  // Rows of one height are laid out without measuring each of many thousands.
  m_wndList->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  m_wndList->verticalHeader()->setDefaultSectionSize(
      std::max(fontMetrics().height(), STATUS_IMAGE_SIZE.height()) + 6);
  QHeaderView* header = m_wndList->horizontalHeader();
  header->setSectionsClickable(false);
  header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  header->setHighlightSections(false);
  for (int column = 0; column < CSentItemsModel::COLUMN_COUNT; ++column)
    header->resizeSection(column, COLUMN_WIDTHS[column]);

  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(0);
  for (QPushButton* button : {deleteButton, deleteAllButton, saveButton}) {
    button->setAutoDefault(false);
    buttons->addWidget(button);
  }
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addLayout(buttons);
  layout->addWidget(m_wndList, 1);
  setTabOrder(deleteButton, deleteAllButton);
  setTabOrder(deleteAllButton, saveButton);
  setTabOrder(saveButton, m_wndList);

  connect(deleteButton, &QPushButton::clicked, this, [this] { OnDelete(); });
  connect(deleteAllButton, &QPushButton::clicked, this, [this] { OnDeleteAll(); });
  connect(saveButton, &QPushButton::clicked, this, [this] { OnSave(); });
  // Alt+S saves while the focus is in the page; elsewhere it opens the Send menu.
  new CPageMnemonics(*this);
}

StatusView::~StatusView() = default;

void StatusView::SetDocument(CRavenqulDoc* pDoc)
{
  m_pDoc = pDoc;
  m_pModel->SetList(pDoc != nullptr ? &pDoc->GetSentItems() : nullptr);
}

int StatusView::PendingCount() const { return m_pModel->PendingCount(); }

void StatusView::OnEntryAdded()
{
  // While another page is in front, as during a send run, the hidden list is not
  // updated for every message.
  if (PendingCount() >= PENDING_CAPACITY || isVisible())
    FlushPendingEntries();
}

void StatusView::FlushPendingEntries() { m_pModel->ShowAddedRows(); }

void StatusView::ClearStatusList()
{
  m_pModel->ChangeList([](CSentItems& items) { items.Clear(); });
}

void StatusView::showEvent(QShowEvent* event)
{
  QWidget::showEvent(event);
  FlushPendingEntries();
}

bool StatusView::WriteStatusReport(const std::string& path)
{
  return m_pDoc != nullptr && m_pDoc->GetSentItems().WriteStatusReport(path);
}

void StatusView::SaveStatusList(bool bSaving)
{
  if (!bSaving || m_pDoc == nullptr)
    return;
  FlushPendingEntries();
  // Archiving ends with the Delete All button's question; results that come in while
  // it is asked were not archived and stay.
  m_pDoc->GetSentItems().Save(m_pDoc->GetPathName(), m_ArchiveThreshold, [this](std::size_t archived) {
    if (ConfirmDeleteAll())
      m_pModel->RemoveFirstEntries(static_cast<int>(archived));
  });
}

void StatusView::LoadStatusList(bool bLoad)
{
  if (m_pDoc == nullptr)
    return;
  if (!bLoad) {
    update();
    return;
  }
  m_pModel->ChangeList([this](CSentItems& items) { items.Load(m_pDoc->GetPathName()); });
}

bool StatusView::MayRunCommand() const { return m_pGate == nullptr || m_pGate->MayRunCommand(); }

void StatusView::OnDelete()
{
  if (!MayRunCommand())
    return;
  std::vector<int> rows;
  for (const QModelIndex& index : m_wndList->selectionModel()->selectedRows())
    rows.push_back(index.row());
  m_pModel->RemoveRows(std::move(rows));
}

bool StatusView::ConfirmDeleteAll()
{
  // No deletion while a delivery is in flight; a run may also have gone on while the
  // question was on the screen.
  return MayRunCommand() && m_MessageBox.Show(MSG_DELETE_ALL, MB_YESNO) == IDYES && MayRunCommand();
}

void StatusView::OnDeleteAll()
{
  if (ConfirmDeleteAll())
    ClearStatusList();
}

void StatusView::OnSave()
{
  if (!MayRunCommand())
    return;
  std::string path = m_ChooseReportFile(REPORT_TITLE, REPORT_FILTER);
  if (path.empty())
    return;
  // A name without an extension gets ".txt"; any other extension stays as chosen.
  // The dialog asked before it gave a name that exists; the name with its added
  // extension is asked about here, so that "report" replaces "report.txt" no more
  // silently than "report.txt" does.
  if (std::filesystem::path(path).extension().empty()) {
    path += ".txt";
    std::error_code ignored;
    if (std::filesystem::exists(path, ignored) &&
        m_MessageBox.Show(path + " already exists.\nDo you want to replace it?", MB_YESNO | MB_ICONEXCLAMATION) !=
            IDYES)
      return;
  }
  WriteStatusReport(path);
}
