/*
 * Builds the layout shared by the small dialogs: a horizontal box holding the caller's content and
 * a column of OK and Cancel buttons wired to accept and reject.
 */
#include "ui/message/DialogButtons.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

void LayOutWithOkCancel(QDialog& dialog, QLayout* pContent, const QString& okText, const QString& cancelText)
{
  auto* pLayout = new QHBoxLayout(&dialog);
  // Doubled spacing keeps the buttons apart from the content.
  pLayout->setSpacing(2 * pLayout->spacing());
  pLayout->addLayout(pContent, 1);

  auto* pOk = new QPushButton(okText, &dialog);
  auto* pCancel = new QPushButton(cancelText, &dialog);
  pOk->setObjectName(QStringLiteral("OkButton"));
  pCancel->setObjectName(QStringLiteral("CancelButton"));
  pOk->setDefault(true);
  QObject::connect(pOk, &QPushButton::clicked, &dialog, &QDialog::accept);
  QObject::connect(pCancel, &QPushButton::clicked, &dialog, &QDialog::reject);

  auto* pButtons = new QVBoxLayout;
  pButtons->addWidget(pOk);
  pButtons->addWidget(pCancel);
  // The stretch pushes both buttons to the top.
  pButtons->addStretch();
  pLayout->addLayout(pButtons);
}
