#pragma once

#include <QListWidget>

// A list of field names for choosing one from the keyboard: typing finds the next
// name that starts with the typed letters, whatever their case (an empty search
// finds nothing), and the first arrow key pressed while nothing is chosen chooses
// the entry under the focus frame instead of skipping past it.
class CFieldListBox : public QListWidget
{
  Q_OBJECT

public:
  explicit CFieldListBox(QWidget* pParent = nullptr);

  void keyboardSearch(const QString& search) override;

protected:
  QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
};
