#include "ui/message/CCustomAttachmentDlg.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/message/DialogButtons.h"
#include "ui/message/LocaleSort.h"

CCustomAttachmentDlg::CCustomAttachmentDlg(std::span<const std::string> fieldNames, QWidget* pParent)
    : QDialog(pParent), m_pFieldCombo(new QComboBox)
{
  setWindowTitle(tr("Custom Attachment"));

  auto* pPrompt =
      new QLabel(tr("Select the field name in your database which contains the full path and filename of the "
                    "attachment:"));
  pPrompt->setWordWrap(true);
  // A wrapped label takes the narrowest width it can; give the prompt two lines' room.
  pPrompt->setMinimumWidth(pPrompt->fontMetrics().horizontalAdvance(pPrompt->text()) / 2 + 20);

  m_pFieldCombo->setObjectName(QStringLiteral("FieldCombo"));
  m_pFieldCombo->setEditable(true);
  // What is typed is returned as typed: no completion to a listed name, and no
  // typed name is added to the list.
  m_pFieldCombo->setCompleter(nullptr);
  m_pFieldCombo->setInsertPolicy(QComboBox::NoInsert);
  QStringList names;
  for (const std::string& name : fieldNames)
    names.append(QString::fromStdString(name));
  m_pFieldCombo->addItems(SortedCaseBlind(names));
  m_pFieldCombo->setCurrentIndex(names.isEmpty() ? -1 : 0);

  auto* pLeft = new QVBoxLayout;
  pLeft->addWidget(pPrompt);
  pLeft->addWidget(m_pFieldCombo);
  pLeft->addStretch();

  LayOutWithOkCancel(*this, pLeft, tr("&OK"), tr("&Cancel"));
}

void CCustomAttachmentDlg::accept()
{
  m_FieldName = m_pFieldCombo->currentText().toStdString();
  QDialog::accept();
}
