/*
 * Builds the input widgets of the settings dialogs. Each gets an object name and is filled from a
 * stored value. The one-line and multi-line editors convert stored text through ToLineText and
 * ToMultiLineText.
 */
#include "ui/settings/DialogControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "ui/settings/WidgetText.h"

QComboBox* MakeChoiceList(const char* name, const QStringList& items, int selected, QWidget* parent)
{
  auto* list = new QComboBox(parent);
  list->setObjectName(name);
  list->addItems(items);
  // An out-of-range index such as -1 or items.size() is passed as -1, so the list shows no item.
  list->setCurrentIndex(selected >= 0 && selected < items.size() ? selected : -1);
  return list;
}

QCheckBox* MakeCheckBox(const char* name, const QString& text, int value, QWidget* parent)
{
  auto* box = new QCheckBox(text, parent);
  box->setObjectName(name);
  box->setChecked(value != 0);
  return box;
}

QLineEdit* MakeLineEdit(const char* name, const std::string& stored, QWidget* parent)
{
  auto* edit = new QLineEdit(ToLineText(stored), parent);
  edit->setObjectName(name);
  return edit;
}

QPlainTextEdit* MakeMultiLineEdit(const char* name, const std::string& stored, int lines, QWidget* parent)
{
  auto* edit = new QPlainTextEdit(parent);
  edit->setObjectName(name);
  edit->setPlainText(ToMultiLineText(stored));
  edit->setTabChangesFocus(true);
  edit->setFixedHeight(QFontMetrics(edit->font()).lineSpacing() * lines + 2 * edit->frameWidth() +
                       static_cast<int>(edit->document()->documentMargin() * 2));
  return edit;
}
