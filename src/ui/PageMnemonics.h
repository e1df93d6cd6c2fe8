#pragma once

#include <QKeySequence>
#include <QObject>
#include <vector>

class QAbstractButton;
class QKeyEvent;
class QWidget;

// The mnemonics of a page's buttons act while the keyboard focus is in the page,
// and the menu bar's while it is elsewhere. Qt would register both for the one main
// window, and press neither where they share a letter (the Sent Items page's
// "&Save" and the "&Send" menu): a key both claim only moves the focus.
class CPageMnemonics : public QObject
{
public:
  // Takes over the mnemonics of the page's buttons as they are now.
  explicit CPageMnemonics(QWidget& page);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QAbstractButton* ButtonFor(const QKeyEvent& key) const;

  QWidget& m_Page;
  std::vector<std::pair<QAbstractButton*, QKeySequence>> m_Buttons;
};
