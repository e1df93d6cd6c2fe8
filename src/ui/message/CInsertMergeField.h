#pragma once

#include <QDialog>
#include <QPoint>

#include <string>

class CFieldListBox;
class CRavenqulDoc;

// The list of the project's field names, in the list's own order, that pops up at
// a screen point to choose a merge field.
class CInsertMergeField : public QDialog
{
  Q_OBJECT

public:
  // pDoc may be null: the list is then empty.
  CInsertMergeField(const CRavenqulDoc* pDoc, const QPoint& screenPoint, QWidget* pParent = nullptr);

  // Runs the chooser and returns "[[" name "]]" for a chosen field, or "" when the
  // user cancelled or chose nothing.
  static std::string ChooseMergeField(const CRavenqulDoc* pDoc, int x, int y, QWidget* pParent = nullptr);

  // The chosen name after OK; empty when no entry was selected.
  std::string m_FieldName;

  void accept() override;

private:
  void FillFieldList(const CRavenqulDoc* pDoc);

  CFieldListBox* m_pFields;
};
