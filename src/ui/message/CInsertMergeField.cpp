/*
 * Shows the project's field names in a small dialog and turns the one the user picks into a
 * merge-field text. ChooseMergeField builds the dialog, runs it modally and reads m_FieldName,
 * which the accept override fills from the list's selection. The constructor fills the list in the
 * document's own order and places the dialog at a screen point.
 */
#include "ui/message/CInsertMergeField.h"

#include <QVBoxLayout>

#include "project/CRavenqulDoc.h"
#include "ui/message/CFieldListBox.h"
#include "ui/message/DialogButtons.h"
#include "ui/message/ScreenPlacement.h"

CInsertMergeField::CInsertMergeField(const CRavenqulDoc* pDoc, const QPoint& screenPoint, QWidget* pParent)
    : QDialog(pParent), m_pFields(new CFieldListBox)
{
  setWindowTitle(tr("Insert Merge Field"));
  m_pFields->setObjectName(QStringLiteral("FieldList"));
  // A double-click ends the dialog through the same accept override as OK, so the name is read in
  // one place.
  connect(m_pFields, &CFieldListBox::itemDoubleClicked, this, &CInsertMergeField::accept);

  auto* pList = new QVBoxLayout;
  pList->addWidget(m_pFields);
  LayOutWithOkCancel(*this, pList, tr("OK"), tr("Cancel"));
  // The list takes the focus so typing searches it at once.
  m_pFields->setFocus();

  FillFieldList(pDoc);
  // The top-left corner goes to the point as given, even where the window then
  // reaches past the screen's edge.
  move(PlaceableScreenPoint(screenPoint));
}

std::string CInsertMergeField::ChooseMergeField(const CRavenqulDoc* pDoc, int x, int y, QWidget* pParent)
{
  CInsertMergeField dialog(pDoc, QPoint(x, y), pParent);
  // OK with nothing selected counts as a cancel.
  if (dialog.exec() != QDialog::Accepted || dialog.m_FieldName.empty())
    return {};
  // A chosen name "City" comes back as "[[City]]".
  return "[[" + dialog.m_FieldName + "]]";
}

void CInsertMergeField::accept()
{
  const QList<QListWidgetItem*> selected = m_pFields->selectedItems();
  // The list allows a single selection, so the front item is the only one.
  m_FieldName = selected.isEmpty() ? std::string() : selected.front()->text().toStdString();
  QDialog::accept();
}

void CInsertMergeField::FillFieldList(const CRavenqulDoc* pDoc)
{
  QStringList names;
  // A null document is caught in the loop's test, so the list is still cleared and stays empty.
  for (int i = 0; pDoc != nullptr && i < pDoc->GetFieldCount(); ++i)
    names.append(QString::fromStdString(pDoc->GetFieldNames()[static_cast<std::size_t>(i)]));
  m_pFields->SetNames(names);
}
