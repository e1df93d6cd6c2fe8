#pragma once

#include <QDialog>

#include <span>
#include <string>

class QComboBox;

// Asks which field of the mailing list holds each recipient's attachment path. The
// field names are offered sorted, the first one already chosen; the user may also
// type a name.
class CCustomAttachmentDlg : public QDialog
{
  Q_OBJECT

public:
  explicit CCustomAttachmentDlg(std::span<const std::string> fieldNames, QWidget* pParent = nullptr);

  // The text of the field box when OK was pressed: a name from the list, or
  // whatever was typed there (possibly nothing).
  std::string m_FieldName;

  void accept() override;

private:
  QComboBox* m_pFieldCombo;
};
