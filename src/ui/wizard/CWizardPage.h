#pragma once

#include <QDialog>
#include <initializer_list>

class QPushButton;
class QVBoxLayout;

// The frame every page of the new-project wizard shares: the caption, the picture
// at the left, the page's texts and controls at the right, a line across the page
// and the buttons Cancel, "< Back" and "Next >" (or "Finish") below it.
//
// A page ends with WIZ_BACK ("< Back"), WIZ_NEXT ("Next >", "Finish", Enter) or
// IDCANCEL ("Cancel", Esc, the close box). It keeps its members between showings.
class CWizardPage : public QDialog
{
  Q_OBJECT

public:
  // Shows the page modally, as its members say, and returns how it ended.
  int DoModal();

  QPushButton* BackButton() const { return m_pBack; }
  QPushButton* NextButton() const { return m_pNext; }
  QPushButton* CancelButton() const { return m_pCancel; }

protected:
  CWizardPage(int bitmapId, bool bFinish, QWidget* parent);

  // Where the page puts its texts and controls.
  QVBoxLayout* Content() const { return m_pContent; }
  // Tab goes through the page's controls in this order, then to the buttons.
  void SetTabOrder(std::initializer_list<QWidget*> controls);
  // The control that has the focus when the page opens.
  void SetFirstFocus(QWidget* pWidget) { m_pFirstFocus = pWidget; }

  // Before each showing: the members into the controls.
  virtual void OnInitDialog() {}
  // The controls into the members ("< Back" reads them before it ends the page).
  virtual void ReadControls() {}
  // "Next >" or "Finish": false keeps the page open (the user has been told why).
  virtual bool OnWizardNext() { return true; }

  void reject() override;

private:
  void OnBack();
  void OnNext();

  QVBoxLayout* m_pContent = nullptr;
  QPushButton* m_pHelp = nullptr;
  QPushButton* m_pCancel = nullptr;
  QPushButton* m_pBack = nullptr;
  QPushButton* m_pNext = nullptr;
  QWidget* m_pFirstFocus = nullptr;
};
