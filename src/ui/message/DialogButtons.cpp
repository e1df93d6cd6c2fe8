#include "ui/message/DialogButtons.h"

#include <QDialog>
#include <QPushButton>
#include <QVBoxLayout>

QVBoxLayout* MakeOkCancelColumn(QDialog& dialog, const QString& okText, const QString& cancelText)
{
  auto* pOk = new QPushButton(okText, &dialog);
  auto* pCancel = new QPushButton(cancelText, &dialog);
  pOk->setObjectName(QStringLiteral("OkButton"));
  pCancel->setObjectName(QStringLiteral("CancelButton"));
  pOk->setDefault(true);
  QObject::connect(pOk, &QPushButton::clicked, &dialog, &QDialog::accept);
  QObject::connect(pCancel, &QPushButton::clicked, &dialog, &QDialog::reject);

  auto* pColumn = new QVBoxLayout;
  pColumn->addWidget(pOk);
  pColumn->addWidget(pCancel);
  pColumn->addStretch();
  return pColumn;
}
