#pragma once

#include <QString>

#include "delivery/IStatusLine.h"

class QFont;
class QLabel;
class QStatusBar;

// The status bar's two panes: pane 0 takes the room pane 1 leaves and shows "Ready"
// or the prompt of the highlighted command; pane 1 (a quarter of the screen wide)
// shows the selected count and the send texts.
class CQtStatusLine : public IStatusLine
{
public:
  CQtStatusLine(QStatusBar& statusBar, const QFont& font);

  void SetPaneText(int pane, const std::string& text) override;
  QString PaneText(int pane) const;
  // The prompt of a highlighted command, or "Ready" when there is none.
  void ShowPrompt(const QString& prompt);

private:
  QLabel* m_pPanes[2];
};
