#pragma once

#include <QString>

class QDialog;
class QVBoxLayout;

// The OK and Cancel buttons of a small dialog, stacked at its top right: OK is the
// default button and accepts, Cancel rejects.
QVBoxLayout* MakeOkCancelColumn(QDialog& dialog, const QString& okText, const QString& cancelText);
