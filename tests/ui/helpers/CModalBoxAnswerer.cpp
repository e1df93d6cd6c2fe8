/*
 * Polls every 20 ms for a visible modal QMessageBox and records its text. It clicks the button of
 * the first script entry whose text starts the box's text and whose button the box has.
 */
#include "helpers/CModalBoxAnswerer.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QApplication>

CModalBoxAnswerer::CModalBoxAnswerer(std::vector<CAnswer> script) : m_Script(std::move(script))
{
  connect(&m_Timer, &QTimer::timeout, this, &CModalBoxAnswerer::Check);
  m_Timer.start(20);
}

void CModalBoxAnswerer::Check()
{
  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  // Other modal widgets and boxes not yet shown are left alone.
  if (box == nullptr || !box->isVisible())
    return;
  m_Seen << box->text();
  for (const CAnswer& answer : m_Script) {
    if (box->text().startsWith(answer.m_TextStart)) {
      if (QAbstractButton* button = box->button(answer.m_Button)) {
        button->click();
        return;
      }
    }
  }
  // A box that no entry matches, or whose scripted button it lacks, is recorded and then closed by
  // its default button or by reject, so the test does not hang.
  m_Unexpected << box->text();
  if (QAbstractButton* button = box->defaultButton())
    button->click();
  else
    box->reject();
}
