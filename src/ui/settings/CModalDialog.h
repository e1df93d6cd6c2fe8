#pragma once

#include <QDialog>
#include <initializer_list>
#include <vector>

class QBoxLayout;
class QPushButton;

// A modal dialog with OK and Cancel at its bottom right. OK asks OnOK whether the
// dialog may close; Cancel, Esc and the close box close it and change nothing.
class CModalDialog : public QDialog
{
  Q_OBJECT

public:
  // IDOK after OK, IDCANCEL after Cancel, Esc or the close box.
  int DoModal();

protected:
  CModalDialog(const QString& caption, QWidget* parent);

  // Puts the OK button (the default one) and the Cancel button under the content.
  void AddButtons(QBoxLayout* layout, const QString& okText, const QString& cancelText);
  // Tab goes from each widget to the next, in this order; the dialog opens with the
  // focus on the first one that is enabled.
  void SetTabOrder(std::initializer_list<QWidget*> widgets);
  // A width that holds about this many average characters of the widget's font.
  static int CharsWide(const QWidget* widget, int chars);

  // Reads and saves the dialog's values; false keeps the dialog open (the user has
  // been told why).
  virtual bool OnOK() { return true; }

  void showEvent(QShowEvent* event) override;

  QPushButton* m_pOkButton = nullptr;
  QPushButton* m_pCancelButton = nullptr;

private:
  std::vector<QWidget*> m_TabOrder;
};
