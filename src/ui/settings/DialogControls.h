#pragma once

#include <QStringList>
#include <string>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

// Controls of the settings dialogs, named so that tests can find them.

// A drop-down list that cannot be typed in, its items in the given order, showing
// the item of index selected; any other value shows no item.
QComboBox* MakeChoiceList(const char* name, const QStringList& items, int selected, QWidget* parent);

// A check box, checked when the stored value is not 0.
QCheckBox* MakeCheckBox(const char* name, const QString& text, int value, QWidget* parent);

// A one-line field showing a stored text.
QLineEdit* MakeLineEdit(const char* name, const std::string& stored, QWidget* parent);

// A multi-line field showing a stored text, about lines high. Enter makes a new
// line and Tab leaves the field.
QPlainTextEdit* MakeMultiLineEdit(const char* name, const std::string& stored, int lines, QWidget* parent);
