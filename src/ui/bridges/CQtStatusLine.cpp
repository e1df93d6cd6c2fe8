#include "ui/bridges/CQtStatusLine.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QStatusBar>

namespace {

const char* const IDLE_TEXT = "Ready";

}  // namespace

CQtStatusLine::CQtStatusLine(QStatusBar& statusBar, const QFont& font)
{
  for (QLabel*& pane : m_pPanes) {
    pane = new QLabel(&statusBar);
    pane->setFont(font);
    pane->setTextFormat(Qt::PlainText);
  }
  m_pPanes[0]->setText(IDLE_TEXT);
  // The status tips of menus and buttons come to pane 0 through the frame, which
  // keeps the bar from showing them over both panes.
  statusBar.addWidget(m_pPanes[0], 1);
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    m_pPanes[1]->setMinimumWidth(screen->geometry().width() / 4);
  statusBar.addPermanentWidget(m_pPanes[1]);
}

void CQtStatusLine::SetPaneText(int pane, const std::string& text)
{
  if (pane < 0 || pane > 1)
    return;
  m_pPanes[pane]->setText(QString::fromStdString(text));
  // A send tick keeps the event loop waiting: draw the text now.
  m_pPanes[pane]->repaint();
}

QString CQtStatusLine::PaneText(int pane) const
{
  return pane >= 0 && pane <= 1 ? m_pPanes[pane]->text() : QString();
}

void CQtStatusLine::ShowPrompt(const QString& prompt)
{
  m_pPanes[0]->setText(prompt.isEmpty() ? QString::fromLatin1(IDLE_TEXT) : prompt);
}
