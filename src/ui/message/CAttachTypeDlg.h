#pragma once

#include <QDialog>

class QRadioButton;

// How an attachment is named: the same file for every recipient, or a file that a
// field of the mailing list names per recipient.
enum AttachType : int
{
  AT_NONE = -1,
  AT_SAME_FILE = 0,
  AT_CUSTOMIZED = 1,
};

// Asks for the attachment method. It opens with the method chosen last (profile
// "Settings"/"AttachType") and remembers the one accepted with OK.
class CAttachTypeDlg : public QDialog
{
  Q_OBJECT

public:
  explicit CAttachTypeDlg(QWidget* pParent = nullptr);

  // AT_SAME_FILE, AT_CUSTOMIZED, or AT_NONE when neither button is set.
  int m_AttachType = AT_NONE;

  void accept() override;

private:
  QRadioButton* m_pSameFile;
  QRadioButton* m_pCustomized;
};
