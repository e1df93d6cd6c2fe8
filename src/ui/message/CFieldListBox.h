#pragma once

#include <QListWidget>

// A list of field names for choosing one from the keyboard: typing finds the next
// name that starts with the typed letters, whatever their case, and an empty search
// finds nothing. It opens with nothing chosen, and the first Down arrow chooses the
// first name.
class CFieldListBox : public QListWidget
{
  Q_OBJECT

public:
  explicit CFieldListBox(QWidget* pParent = nullptr);

  void keyboardSearch(const QString& search) override;
  // Adds the names in the order given, none of them chosen.
  void SetNames(const QStringList& names);
};
