#pragma once

#include <initializer_list>

class QDialog;
class QLabel;
class QListWidget;
class QPushButton;

// The layout of the dialogs that choose one entry of a list: the text and the list
// at the left, the buttons stacked at the top right; Tab goes from the list to the
// buttons in their order. The list chooses one entry at a time.
void LayOutListDialog(QDialog& dialog, QLabel* pText, QListWidget* pList, std::initializer_list<QPushButton*> buttons);
