#pragma once

#include <QString>

class QDialog;
class QLayout;

// Lays out a small dialog: its content at the left, the OK and Cancel buttons
// stacked at its top right. OK is the default button and accepts, Cancel rejects.
void LayOutWithOkCancel(QDialog& dialog, QLayout* pContent, const QString& okText, const QString& cancelText);
