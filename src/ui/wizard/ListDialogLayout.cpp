/*
 * Lays out a dialog that picks one list entry: the text above the list at the left and the buttons
 * in a column at the right. The list grows to take the extra room.
 */
#include "ui/wizard/ListDialogLayout.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

void LayOutListDialog(QDialog& dialog, QLabel* pText, QListWidget* pList, std::initializer_list<QPushButton*> buttons)
{
  pList->setSelectionMode(QAbstractItemView::SingleSelection);
  pList->setMinimumSize(260, 150);
  pText->setWordWrap(true);
  pText->setBuddy(pList);
  auto* pLeft = new QVBoxLayout;
  pLeft->addWidget(pText);
  pLeft->addWidget(pList, 1);
  auto* pRight = new QVBoxLayout;
  QWidget* pPrevious = pList;
  for (QPushButton* pButton : buttons) {
    pRight->addWidget(pButton);
    QWidget::setTabOrder(pPrevious, pButton);
    pPrevious = pButton;
  }
  pRight->addStretch(1);
  // Passing the dialog makes this the dialog's layout, which owns the inner layouts added to it.
  auto* pLayout = new QHBoxLayout(&dialog);
  pLayout->addLayout(pLeft, 1);
  pLayout->addLayout(pRight);
}
