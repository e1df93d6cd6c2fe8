/*
 * Builds the filter dialog: two rows of field list, comparison list and value box, the And/Or
 * join, the unselect option, and OK and Cancel. The field lists hold the document's field names by
 * index and start with none chosen. The comparison lists carry each FilterComparison code as item
 * data. OK reads every control into the public members, and the dialog stays open until the needed
 * fields are chosen, with the reason shown through the document's message box.
 */
#include "ui/mailinglist/CQueryDlg.h"

#include <array>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/IMessageBox.h"
#include "project/CRavenqulDoc.h"
#include "project/FilterComparison.h"

namespace {

// The comparisons of each row, in the order the row lists them. The second row has
// always listed the last two the other way round; each entry hands back its code.
constexpr std::array<int, 9> ROW1_COMPARISONS = {FC_EQUALS,        FC_NOT_EQUAL, FC_CONTAINS,
                                                 FC_GREATER,       FC_GREATER_EQUAL, FC_LESS,
                                                 FC_LESS_EQUAL,    FC_VALID_ADDRESS, FC_SEND_FAILED};
constexpr std::array<int, 9> ROW2_COMPARISONS = {FC_EQUALS,        FC_NOT_EQUAL, FC_CONTAINS,
                                                 FC_GREATER,       FC_GREATER_EQUAL, FC_LESS,
                                                 FC_LESS_EQUAL,    FC_SEND_FAILED, FC_VALID_ADDRESS};

const char* const MSG_NO_FIELD1 = "Please select a field in the first row.";
const char* const MSG_NO_FIELD2 = "Please select a field in the second row.";

// Each item's data is its code, so ReadControls gets the code whatever the row's order; index 0
// (equals) starts chosen.
QComboBox* NewComparisonList(const std::array<int, 9>& comparisons)
{
  auto* pList = new QComboBox;
  for (int code : comparisons)
    pList->addItem(CQueryDlg::ComparisonLabel(code), code);
  pList->setCurrentIndex(0);
  return pList;
}

QComboBox* NewFieldList(const CRavenqulDoc& doc)
{
  auto* pList = new QComboBox;
  // In the document's order, so that a position is the field's index.
  for (int i = 0; i < doc.GetFieldCount(); ++i)
    pList->addItem(QString::fromStdString(doc.GetFieldNames()[static_cast<std::size_t>(i)]));
  // No field is chosen at first: currentIndex stays -1 until the user picks one, and accept checks
  // for that.
  pList->setCurrentIndex(-1);
  // With this policy the box's width follows the 12-character minimum, not the longest field name,
  // so long names do not widen the dialog.
  pList->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  pList->setMinimumContentsLength(12);
  return pList;
}

}  // namespace

// Maps a code to its translatable text; a code outside the nine handled here gives an empty
// string.
QString CQueryDlg::ComparisonLabel(int comparison)
{
  switch (comparison) {
  case FC_EQUALS:
    return tr("equals");
  case FC_NOT_EQUAL:
    return tr("does not equal");
  case FC_CONTAINS:
    return tr("contains");
  case FC_GREATER:
    return tr("greater than");
  case FC_GREATER_EQUAL:
    return tr("greater than or equal");
  case FC_LESS:
    return tr("less than");
  case FC_LESS_EQUAL:
    return tr("less than or equal");
  case FC_VALID_ADDRESS:
    return tr("valid email address");
  case FC_SEND_FAILED:
    return tr("send failed \"x\" entries");
  default:
    return QString();
  }
}

CQueryDlg::CQueryDlg(CRavenqulDoc& doc, QWidget* pParent)
    : QDialog(pParent),
      m_wndField1(NewFieldList(doc)),
      m_wndComparison1(NewComparisonList(ROW1_COMPARISONS)),
      m_wndValue1(new QLineEdit),
      m_wndAnd(new QRadioButton(tr("And"))),
      m_wndOr(new QRadioButton(tr("Or"))),
      m_wndField2(NewFieldList(doc)),
      m_wndComparison2(NewComparisonList(ROW2_COMPARISONS)),
      m_wndValue2(new QLineEdit),
      m_wndUnselectFirst(new QCheckBox(tr("Unselect all recipients before applying filter"))),
      m_wndOK(new QPushButton(tr("&OK"))),
      m_wndCancel(new QPushButton(tr("&Cancel"))),
      m_pDoc(&doc)
{
  setWindowTitle(tr("Filter"));
  setModal(true);

  // Neither And nor Or is set at first; once one is, one of them stays set.
  auto* pJoin = new QButtonGroup(this);
  pJoin->addButton(m_wndAnd);
  pJoin->addButton(m_wndOr);

  auto* pRows = new QGridLayout;
  pRows->addWidget(m_wndField1, 0, 0);
  pRows->addWidget(m_wndComparison1, 0, 1);
  pRows->addWidget(m_wndValue1, 0, 2);
  auto* pJoinRow = new QHBoxLayout;
  pJoinRow->addWidget(m_wndAnd);
  pJoinRow->addWidget(m_wndOr);
  pJoinRow->addStretch();
  pRows->addLayout(pJoinRow, 1, 0, 1, 3);
  pRows->addWidget(m_wndField2, 2, 0);
  pRows->addWidget(m_wndComparison2, 2, 1);
  pRows->addWidget(m_wndValue2, 2, 2);
  // Only the value column stretches, so any extra width goes to the text boxes.
  pRows->setColumnStretch(2, 1);
  m_wndValue1->setMinimumWidth(140);

  m_wndOK->setDefault(true);
  auto* pButtons = new QHBoxLayout;
  pButtons->addStretch();
  pButtons->addWidget(m_wndOK);
  pButtons->addWidget(m_wndCancel);

  auto* pLayout = new QVBoxLayout(this);
  pLayout->addLayout(pRows);
  pLayout->addWidget(m_wndUnselectFirst);
  pLayout->addStretch();
  pLayout->addLayout(pButtons);

  // Tab goes left to right through the first row, then the join, the second row, the option and
  // the buttons.
  QWidget::setTabOrder(m_wndField1, m_wndComparison1);
  QWidget::setTabOrder(m_wndComparison1, m_wndValue1);
  QWidget::setTabOrder(m_wndValue1, m_wndAnd);
  QWidget::setTabOrder(m_wndAnd, m_wndOr);
  QWidget::setTabOrder(m_wndOr, m_wndField2);
  QWidget::setTabOrder(m_wndField2, m_wndComparison2);
  QWidget::setTabOrder(m_wndComparison2, m_wndValue2);
  QWidget::setTabOrder(m_wndValue2, m_wndUnselectFirst);
  QWidget::setTabOrder(m_wndUnselectFirst, m_wndOK);
  QWidget::setTabOrder(m_wndOK, m_wndCancel);

  // OK goes to the overridden accept, which checks the input; Cancel rejects without reading the
  // controls, so the members keep their defaults.
  connect(m_wndOK, &QPushButton::clicked, this, &CQueryDlg::accept);
  connect(m_wndCancel, &QPushButton::clicked, this, &CQueryDlg::reject);
}

void CQueryDlg::ReadControls()
{
  // Neither radio button checked gives FJ_SINGLE, which is how the dialog opens.
  m_AndOr = m_wndAnd->isChecked() ? FJ_AND : m_wndOr->isChecked() ? FJ_OR : FJ_SINGLE;
  // A position in the list is a field index because NewFieldList adds the names in the document's
  // order; -1 means none chosen.
  m_Field1 = m_wndField1->currentIndex();
  m_Field2 = m_wndField2->currentIndex();
  // The code is taken from the item data, not the position, because the two rows list their last
  // two comparisons in different orders.
  m_Comparison1 = m_wndComparison1->currentData().toInt();
  m_Comparison2 = m_wndComparison2->currentData().toInt();
  // toStdString converts the typed text to UTF-8.
  m_Value1 = m_wndValue1->text().toStdString();
  m_Value2 = m_wndValue2->text().toStdString();
  m_bUnselectFirst = m_wndUnselectFirst->isChecked();
}

void CQueryDlg::accept()
{
  ReadControls();
  // With no first field there is nothing to filter: the message is shown and the dialog stays
  // open, with the values read so far kept in the members.
  if (m_Field1 == -1) {
    m_pDoc->GetMessageBox().Show(MSG_NO_FIELD1, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  // A second row counts only when And or Or joins it; then it needs its field.
  if (m_AndOr != FJ_SINGLE && m_Field2 == -1) {
    m_pDoc->GetMessageBox().Show(MSG_NO_FIELD2, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  QDialog::accept();
}
