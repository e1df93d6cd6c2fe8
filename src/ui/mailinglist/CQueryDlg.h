#pragma once

#include <string>

#include <QDialog>

class CRavenqulDoc;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The "Filter" dialog: one or two conditions (field, comparison, value) joined by
// And or Or, and whether every recipient is unselected first. It only collects and
// checks the input; after OK its members hold what SelectByQuery takes.
class CQueryDlg : public QDialog
{
  Q_OBJECT

public:
  explicit CQueryDlg(CRavenqulDoc& doc, QWidget* pParent = nullptr);

  // The label of a comparison code as both rows offer it.
  static QString ComparisonLabel(int comparison);

  // The controls, in tab order.
  QComboBox* m_wndField1;
  QComboBox* m_wndComparison1;
  QLineEdit* m_wndValue1;
  QRadioButton* m_wndAnd;
  QRadioButton* m_wndOr;
  QComboBox* m_wndField2;
  QComboBox* m_wndComparison2;
  QLineEdit* m_wndValue2;
  QCheckBox* m_wndUnselectFirst;
  QPushButton* m_wndOK;
  QPushButton* m_wndCancel;

  // The query, read from the controls by OK. A field is its position in the
  // document's field list (-1 when none is chosen); a comparison is a
  // FilterComparison code; the join is a FilterJoin (FJ_SINGLE when neither And
  // nor Or is set).
  int m_AndOr = -1;
  int m_Field1 = 0;
  int m_Field2 = -1;
  int m_Comparison1 = 0;
  int m_Comparison2 = 0;
  std::string m_Value1;
  std::string m_Value2;
  bool m_bUnselectFirst = false;
  CRavenqulDoc* m_pDoc;

public slots:
  void accept() override;

private:
  void ReadControls();
};
