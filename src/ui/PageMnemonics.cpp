#include "ui/PageMnemonics.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QWidget>

CPageMnemonics::CPageMnemonics(QWidget& page) : QObject(&page), m_Page(page)
{
  for (QAbstractButton* button : page.findChildren<QAbstractButton*>()) {
    const QKeySequence mnemonic = QKeySequence::mnemonic(button->text());
    if (mnemonic.isEmpty())
      continue;
    // The button's own shortcut would count for the whole window.
    button->setShortcut(QKeySequence());
    m_Buttons.emplace_back(button, mnemonic);
  }
  // Keys reach the page from the control in it that has the focus.
  page.installEventFilter(this);
}

QAbstractButton* CPageMnemonics::ButtonFor(const QKeyEvent& key) const
{
  const QKeySequence pressed(key.keyCombination());
  for (const auto& [button, mnemonic] : m_Buttons) {
    if (mnemonic == pressed && button->isVisible() && button->isEnabled())
      return button;
  }
  return nullptr;
}

bool CPageMnemonics::eventFilter(QObject* watched, QEvent* event)
{
  if (watched != &m_Page || (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress))
    return QObject::eventFilter(watched, event);
  QAbstractButton* button = ButtonFor(*static_cast<QKeyEvent*>(event));
  if (button == nullptr)
    return QObject::eventFilter(watched, event);
  // Taking the override keeps the key from the menu bar; it then comes as a key press.
  event->accept();
  if (event->type() == QEvent::KeyPress)
    button->animateClick();
  return true;
}
